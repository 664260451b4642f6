// The header, item, total, payment and additional-information groups.
#include <gtest/gtest.h>

#include "tests/sat/cfe/CFeWriterFixture.h"

namespace cfe {
namespace {
using teste::M;
using teste::Trecho;
using teste::VendaSimples;

// In the application form an empty CNPJ is written as fourteen zeros, an empty signAC as a
// self-closing tag, and numeroCaixa 0 as 000. A nine-digit value is left-padded to eleven digits
// and written under CPF instead of CNPJ.
TEST(CFeWGrupos, IdeComCNPJVazioOuCurto) {
    TCFe cfe = VendaSimples();
    cfe.ide.CNPJ = "";
    cfe.ide.signAC = "";
    cfe.ide.numeroCaixa = 0;
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "ide"),
              "<ide><CNPJ>00000000000000</CNPJ><signAC/><numeroCaixa>000</numeroCaixa></ide>");
    cfe.ide.CNPJ = "123456789";
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "ide"),
              "<ide><CPF>00123456789</CPF><signAC/><numeroCaixa>000</numeroCaixa></ide>");
}

// In the full form, ide fields that VendaSimples leaves at zero or empty are absent, and tpAmb is
// written as its code, 1 for production.
TEST(CFeWGrupos, IdeDaFormaCompletaOmiteZeros) {
    TCFe cfe = VendaSimples();
    cfe.ide.tpAmb = taProducao;
    EXPECT_EQ(Trecho(cfe.GerarXML(false), "ide"),
              "<ide><tpAmb>1</tpAmb><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT</signAC>"
              "<numeroCaixa>001</numeroCaixa></ide>");
}

// An IM that is empty or only spaces is omitted. cRegTribISSQN appears with an IM and a regime
// other than RTISSNenhum, with RTISSMEI written as 5 and RTISSMEEPP as 6. The full form also adds
// enderEmit and cRegTrib.
TEST(CFeWGrupos, EmitComInscricaoMunicipal) {
    struct Caso {
        const char* im;
        TRegTribISSQN regTribISSQN;
        bool app;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", RTISSMEI, true,
         "<emit><CNPJ>61099008000141</CNPJ><IE>111111111111</IE><indRatISSQN>N</indRatISSQN></emit>"},
        {"  ", RTISSMEI, true,
         "<emit><CNPJ>61099008000141</CNPJ><IE>111111111111</IE><indRatISSQN>N</indRatISSQN></emit>"},
        {"123", RTISSNenhum, true,
         "<emit><CNPJ>61099008000141</CNPJ><IE>111111111111</IE><IM>123</IM><indRatISSQN>N</indRatISSQN></"
         "emit>"},
        {"123", RTISSMEI, true,
         "<emit><CNPJ>61099008000141</CNPJ><IE>111111111111</IE><IM>123</IM><cRegTribISSQN>5</cRegTribISSQN>"
         "<indRatISSQN>N</indRatISSQN></emit>"},
        {"123", RTISSMEEPP, false,
         "<emit><CNPJ>61099008000141</CNPJ><enderEmit></enderEmit><IE>111111111111</IE><IM>123</"
         "IM><cRegTrib>3</cRegTrib>"
         "<cRegTribISSQN>6</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"},
    };
    for (const Caso& c : casos) {
        TCFe cfe = VendaSimples();
        cfe.Emit.IM = c.im;
        cfe.Emit.cRegTribISSQN = c.regTribISSQN;
        EXPECT_EQ(Trecho(cfe.GerarXML(c.app), "emit"), c.esperado) << "IM '" << c.im << "'";
    }
}

// Punctuation is stripped from the document, and 11 digits are written as CPF while 14 are written
// as CNPJ. The name has its accent removed, and empty fields leave no tag.
TEST(CFeWGrupos, DestEEntrega) {
    struct Caso {
        const char* documento;
        const char* nome;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", "CONSUMIDOR", "<dest><xNome>CONSUMIDOR</xNome></dest>"},
        {"", "", "<dest></dest>"},
        {"123.456.789-09", "Jos\xC3\xA9", "<dest><CPF>12345678909</CPF><xNome>Jose</xNome></dest>"},
        {"61.099.008/0001-41", "", "<dest><CNPJ>61099008000141</CNPJ></dest>"},
    };
    for (const Caso& c : casos) {
        TCFe cfe = VendaSimples();
        cfe.Dest.CNPJCPF = c.documento;
        cfe.Dest.xNome = c.nome;
        EXPECT_EQ(Trecho(cfe.GerarXML(true), "dest"), c.esperado);
    }

    // The default sale has no entrega group; setting UF makes it appear. xLgr, nro, xBairro and
    // xMun are then written even when empty, as self-closing tags, while xCpl appears only when
    // filled. nro is zero-padded to three digits unless AjustarTagNro is false.
    TCFe cfe = VendaSimples();
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "entrega"), "");
    cfe.Entrega.UF = "SP";
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "entrega"),
              "<entrega><xLgr/><nro/><xBairro/><xMun/><UF>SP</UF></entrega>");
    cfe.Entrega.xLgr = "Av. Paulista";
    cfe.Entrega.nro = "12";
    cfe.Entrega.xCpl = "ap 1";
    cfe.Entrega.xBairro = "Bela Vista";
    cfe.Entrega.xMun = "S\xC3\xA3o Paulo";
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "entrega"),
              "<entrega><xLgr>Av. Paulista</xLgr><nro>012</nro><xCpl>ap 1</xCpl><xBairro>Bela Vista</xBairro>"
              "<xMun>Sao Paulo</xMun><UF>SP</UF></entrega>");
    cfe.AjustarTagNro = false;
    EXPECT_NE(cfe.GerarXML(true).find("<nro>12</nro>"), std::string::npos);
}

// For a non-fuel item the price is written with two decimals (3.456 becomes 3.46) and indRegra A.
// For fuel it keeps three decimals and indRegra T. Generation also writes the chosen rule back
// into prod.indRegra, overriding a value set by hand.
TEST(CFeWGrupos, QuantidadePrecoECombustivel) {
    TCFe cfe = VendaSimples();
    TProd& prod = cfe.Det[0].Prod;
    prod.qCom = M(1.5);
    prod.vUnCom = 3.456;
    std::string xml = cfe.GerarXML(true);
    EXPECT_NE(xml.find("<qCom>1.5000</qCom><vUnCom>3.46</vUnCom><indRegra>A</indRegra>"), std::string::npos);

    prod.EhCombustivel = true;
    xml = cfe.GerarXML(true);
    EXPECT_NE(xml.find("<qCom>1.5000</qCom><vUnCom>3.456</vUnCom><indRegra>T</indRegra>"), std::string::npos);
    EXPECT_EQ(prod.indRegra, irTruncamento);  // the model follows

    prod.EhCombustivel = false;
    prod.indRegra = irTruncamento;
    cfe.GerarXML(true);
    EXPECT_EQ(prod.indRegra, irArredondamento);
}

// The full form adds vProd, vItem and vRatDesc. Both forms keep cEAN, vDesc, vOutro and
// obsFiscoDet, with the observation text escaped. infAdProd follows imposto inside det, and nItem
// comes from the det.
TEST(CFeWGrupos, ProdCompletoComObservacoesDoFisco) {
    TCFe cfe = VendaSimples();
    TDet& det = cfe.Det[0];
    det.nItem = 7;
    det.Prod.cEAN = "7891234567895";
    det.Prod.vProd = M(1);
    det.Prod.vDesc = M(0.1);
    det.Prod.vOutro = M(0.05);
    det.Prod.vItem = M(0.95);
    det.Prod.vRatDesc = M(0.01);
    TObsFiscoDet& obs = det.Prod.obsFiscoDet.New();
    obs.xCampoDet = "Cod.Produto ANP";
    obs.xTextoDet = "a<b";
    det.infAdProd = "lote 42";
    const std::string prod =
        "<prod><cProd>0020004</cProd><cEAN>7891234567895</cEAN><xProd>Arroz</xProd><NCM>10063021</NCM>"
        "<CFOP>5102</CFOP><uCom>kg</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom>%s<indRegra>A</indRegra>"
        "<vDesc>0.10</vDesc><vOutro>0.05</vOutro>%s"
        "<obsFiscoDet xCampoDet=\"Cod.Produto ANP\"><xTextoDet>a&lt;b</xTextoDet></obsFiscoDet></prod>";
    // Fills the two %s placeholders in order with the parts that differ between the two forms.
    auto com = [&](const char* a, const char* b) {
        std::string texto = prod;
        texto.replace(texto.find("%s"), 2, a);
        texto.replace(texto.find("%s"), 2, b);
        return texto;
    };
    std::string xml = cfe.GerarXML(false);
    EXPECT_EQ(Trecho(xml, "prod"),
              com("<vProd>1.00</vProd>", "<vItem>0.95</vItem><vRatDesc>0.01</vRatDesc>"));
    EXPECT_NE(xml.find("<det nItem=\"7\"><prod>"), std::string::npos);
    EXPECT_NE(xml.find("</imposto><infAdProd>lote 42</infAdProd></det>"), std::string::npos);
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "prod"), com("", ""));
}

// The characters &, < and > are escaped in both modes. RetirarAcentos is on unless cleared and
// strips the accent from the letter; turning it off keeps the original UTF-8 bytes.
TEST(CFeWGrupos, ValoresFiltradosComESemRetiradaDeAcentos) {
    TCFe cfe = VendaSimples();
    cfe.Det[0].Prod.xProd = "A & B <\xC3\xA7>";
    EXPECT_NE(cfe.GerarXML(true).find("<xProd>A &amp; B &lt;c&gt;</xProd>"), std::string::npos);
    cfe.RetirarAcentos = false;
    EXPECT_NE(cfe.GerarXML(true).find("<xProd>A &amp; B &lt;\xC3\xA7&gt;</xProd>"), std::string::npos);
}

// CEST is written between NCM and CFOP when versaoDadosEnt is 0.08 and CEST is non-empty; it is
// absent at 0.07.
TEST(CFeWGrupos, CESTSoAPartirDaVersao008) {
    TCFe cfe = VendaSimples();
    cfe.Det[0].Prod.CEST = "0100100";
    EXPECT_EQ(cfe.GerarXML(true).find("CEST"), std::string::npos);
    cfe.infCFe.versaoDadosEnt = 0.08;
    EXPECT_NE(cfe.GerarXML(true).find("<NCM>10063021</NCM><CEST>0100100</CEST><CFOP>"), std::string::npos);
    cfe.Det[0].Prod.CEST = "";
    EXPECT_EQ(cfe.GerarXML(true).find("CEST"), std::string::npos);
}

// With only vCFe set, the full form writes no ICMSTot, ISSQNtot or DescAcrEntr. A single non-zero
// value makes its whole group appear, with zeros for the other fields. The application form keeps
// only DescAcrEntr and vCFeLei12741.
TEST(CFeWGrupos, Totais) {
    TCFe cfe = VendaSimples();
    TTotal& t = cfe.Total;
    t.vCFe = M(10);
    EXPECT_EQ(Trecho(cfe.GerarXML(false), "total"),
              "<total><vCFe>10.00</vCFe><vCFeLei12741>0.00</vCFeLei12741></total>");

    t.ICMSTot.vOutro = M(1);
    t.ISSQNtot.vCOFINSST = M(2);
    t.DescAcrEntr.vAcresSubtot = M(0.5);
    t.vCFeLei12741 = M(3.21);
    EXPECT_EQ(Trecho(cfe.GerarXML(false), "total"),
              "<total><ICMSTot><vICMS>0.00</vICMS><vProd>0.00</vProd><vDesc>0.00</vDesc><vPIS>0.00</vPIS>"
              "<vCOFINS>0.00</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST><vOutro>1.00</vOutro></"
              "ICMSTot>"
              "<vCFe>10.00</vCFe>"
              "<ISSQNtot><vBC>0.00</vBC><vISS>0.00</vISS><vPIS>0.00</vPIS><vCOFINS>0.00</"
              "vCOFINS><vPISST>0.00</vPISST>"
              "<vCOFINSST>2.00</vCOFINSST></ISSQNtot>"
              "<DescAcrEntr><vAcresSubtot>0.50</vAcresSubtot></DescAcrEntr>"
              "<vCFeLei12741>3.21</vCFeLei12741></total>");
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "total"),
              "<total><DescAcrEntr><vAcresSubtot>0.50</vAcresSubtot></DescAcrEntr>"
              "<vCFeLei12741>3.21</vCFeLei12741></total>");
    t.DescAcrEntr = {};
    t.DescAcrEntr.vDescSubtot = M(-1);  // not greater than zero: no group
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "total"), "<total><vCFeLei12741>3.21</vCFeLei12741></total>");
}

// An empty payment list still writes the pgto element, and vTroco appears only in the full form.
// cMP is two digits, cAdmC is three digits (5 becomes 005), and a zero vMP is still written.
TEST(CFeWGrupos, Pagamentos) {
    TCFe cfe = VendaSimples();
    cfe.Pagto.Clear();
    EXPECT_EQ(Trecho(cfe.GerarXML(true), "pgto"), "<pgto></pgto>");
    EXPECT_EQ(Trecho(cfe.GerarXML(false), "pgto"), "<pgto><vTroco>0.00</vTroco></pgto>");

    TMP& cartao = cfe.Pagto.New();
    cartao.cMP = mpCartaodeCredito;
    cartao.vMP = M(45);
    cartao.cAdmC = 5;
    TMP& outros = cfe.Pagto.New();
    outros.cMP = mpOutros;
    outros.vMP = M(0);
    cfe.Pagto.vTroco = M(5);
    EXPECT_EQ(Trecho(cfe.GerarXML(false), "pgto"),
              "<pgto><MP><cMP>03</cMP><vMP>45.00</vMP><cAdmC>005</cAdmC></MP>"
              "<MP><cMP>99</cMP><vMP>0.00</vMP></MP><vTroco>5.00</vTroco></pgto>");
}

// infCpl is trimmed, and a blank one is dropped. Each CRLF becomes ';', with the trailing one
// removed, while double spaces inside the text are kept. obsFisco is written only in the full
// form, with xCampo trimmed and runs of spaces in xTexto collapsed to one. The application form
// writes an empty infAdic when there are only observations, and with neither infCpl nor
// observations no group is written at all.
TEST(CFeWGrupos, InformacoesAdicionais) {
    struct Caso {
        const char* infCpl;
        int observacoes;
        bool app;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", 0, false, ""},
        {"   ", 0, true, ""},
        {"Valor do troco: R$5,00\r\nOPERADOR: Ana  Maria - Caixa: 001\r\n", 0, true,
         "<infAdic><infCpl>Valor do troco: R$5,00;OPERADOR: Ana  Maria - Caixa: 001</infCpl></infAdic>"},
        {"", 1, true, "<infAdic></infAdic>"},
        {"", 2, false,
         "<infAdic><obsFisco xCampo=\"xCampo1\"><xTexto>texto 1</xTexto></obsFisco>"
         "<obsFisco xCampo=\"xCampo2\"><xTexto>texto 2</xTexto></obsFisco></infAdic>"},
        {"obs", 1, true, "<infAdic><infCpl>obs</infCpl></infAdic>"},
    };
    for (const Caso& c : casos) {
        TCFe cfe = VendaSimples();
        cfe.InfAdic.infCpl = c.infCpl;
        for (int i = 1; i <= c.observacoes; ++i) {
            TObsFisco& obs = cfe.InfAdic.obsFisco.New();
            obs.xCampo = " xCampo" + std::to_string(i) + " ";
            obs.xTexto = "texto  " + std::to_string(i);
        }
        EXPECT_EQ(Trecho(cfe.GerarXML(c.app), "infAdic"), c.esperado) << c.infCpl << "/" << c.observacoes;
    }
}

}  // namespace
}  // namespace cfe
