// One row per check of the emulator: the fixture sale (or its cancellation) broken in one place,
// the code the device answers and a part of its message. The table is printed as it ran.
#include "tests/tools/sat-emulator/EmulatorHarness.h"

#include <functional>
#include <iostream>

namespace satemu_test {
namespace {

using Edit = std::function<std::string(const std::string&)>;

struct Row {
    std::string rule;
    Edit edit;
    std::string code;
    std::string message;  // part of the answer's message
    bool cancellation = false;
    std::string taxpayer = {};  // replaces the harness's [CONTRIBUINTE] lines when not empty
};

Edit R(std::string from, std::string to) {
    return [from, to](const std::string& xml) { return Replace(xml, from, to); };
}

// Several replacements in turn.
Edit Rs(std::vector<std::pair<std::string, std::string>> list) {
    return [list](std::string xml) {
        for (const auto& [from, to] : list) xml = Replace(xml, from, to);
        return xml;
    };
}

const std::string kIcms00 = "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>";
const std::string kIssqn =
    "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>5.00</vAliq><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></"
    "ISSQN>";
const std::string kLinkedNormal =
    "CNPJ=61754786000127\nIE=111111111111\nIM=123123\ncRegTrib=3\n"
    "CNPJSoftwareHouse=11222333000181\nsignAC=AssinaturaDeTesteDoAplicativoComercial\n";

std::vector<Row> Rows() {
    const std::string mp = "<MP><cMP>01</cMP><vMP>20.00</vMP></MP>";
    std::string ninePayments;
    for (int k = 0; k < 9; ++k) ninePayments += "<MP><cMP>01</cMP><vMP>1.00</vMP></MP>";
    return {
        // The link of the commercial application.
        {"R2 no association yet", R("<numeroCaixa>", "<numeroCaixa>"), "06003", "SAT nao vinculado ao AC",
         false, "CNPJ=61754786000127\ncRegTrib=3\n"},
        {"R1 signAC differs from the associated one",
         R("<signAC>AssinaturaDeTesteDoAplicativoComercial</signAC>", "<signAC>OutraAssinatura</signAC>"),
         "06004", "ide/signAC difere"},
        {"R1 CNPJ pair differs from the associated one",
         R("<CNPJ>11222333000181</CNPJ>", "<CNPJ>11444777000161</CNPJ>"), "06004",
         "1144477700016161754786000127"},
        {"R14 document over 1,500 KB",
         [](const std::string& xml) {
             return Replace(xml, "</CFe>",
                            "<!--" + std::string(1600 * 1024, 'x') +
                                "-->"
                                "</CFe>");
         },
         "06005", "1.500KB"},
        {"activated taxpayer: emit/CNPJ of another shop",
         R("<CNPJ>61754786000127</CNPJ>", "<CNPJ>99000111000165</CNPJ>"), "06010",
         "difere do CNPJ do contribuinte ativado"},
        // Layout: order, occurrences, unknown and device elements, types, lengths, decimals, lists.
        {"order: ide children out of order",
         R("<CNPJ>11222333000181</CNPJ><signAC>AssinaturaDeTesteDoAplicativoComercial</signAC>",
           "<signAC>AssinaturaDeTesteDoAplicativoComercial</signAC><CNPJ>11222333000181</CNPJ>"),
         "06010", "ide/CNPJ fora de ordem"},
        {"order: groups of infCFe out of order",
         [](const std::string& xml) {
             const std::string pgto = "<pgto>" + Element(xml, "pgto") + "</pgto>";
             return Replace(Replace(xml, pgto, ""), "<total>", pgto + "<total>");
         },
         "06010", "total fora de ordem"},
        {"device-only: ide/cUF", R("<ide><CNPJ>", "<ide><cUF>35</cUF><CNPJ>"), "06010",
         "ide/cUF e preenchido pelo SAT"},
        {"device-only: ide/nCFe", R("<ide><CNPJ>", "<ide><nCFe>000001</nCFe><CNPJ>"), "06010",
         "ide/nCFe e preenchido pelo SAT"},
        {"device-only: total/vCFe", R("<total>", "<total><vCFe>34.32</vCFe>"), "06010",
         "total/vCFe e preenchido pelo SAT"},
        {"device-only: emit/xNome", R("<IE>", "<xNome>LOJA</xNome><IE>"), "06010",
         "emit/xNome e preenchido pelo SAT"},
        {"device-only: infCFe/@Id", R("versaoDadosEnt=", "Id=\"CFe1\" versaoDadosEnt="), "06010",
         "infCFe/@Id e preenchido pelo SAT"},
        {"unknown element", R("<cProd>0001</cProd>", "<cProd>0001</cProd><codigo>1</codigo>"), "06010",
         "elemento desconhecido det[1]/prod/codigo"},
        {"unknown attribute", R("<det nItem=\"1\">", "<det nItem=\"1\" tipo=\"x\">"), "06010",
         "atributo desconhecido det[1]/@tipo"},
        {"required element missing", R("<numeroCaixa>001</numeroCaixa>", ""), "06010",
         "campo obrigatorio ide/numeroCaixa ausente"},
        {"required group missing",
         R("<dest><CPF>12345678909</CPF><xNome>CLIENTE DE TESTE</xNome></dest>", ""), "06010",
         "grupo obrigatorio dest ausente"},
        {"required attribute missing", R(" versaoDadosEnt=\"0.07\"", ""), "06010",
         "atributo obrigatorio infCFe/@versaoDadosEnt ausente"},
        {"maximum occurrences: 11 payments", R(mp, mp + ninePayments), "06010",
         "pgto/MP aparece 11 vezes: o leiaute aceita no maximo 10"},
        {"maximum occurrences: 501 items",
         [](const std::string& xml) {
             const size_t from = xml.find("<det nItem=\"1\">"), to = xml.find("<det nItem=\"2\">");
             std::string items;
             for (int k = 0; k < 499; ++k) items += xml.substr(from, to - from);
             return xml.substr(0, from) + items + xml.substr(from);
         },
         "06010", "det aparece 501 vezes"},
        {"length: xProd of 300 characters", R("CAFE TORRADO 500G", std::string(300, 'C')), "06010",
         "det[1]/prod/xProd com 300 caracteres: o leiaute aceita de 1 a 120"},
        {"length: uCom of 10 characters", R("<uCom>UN</uCom>", "<uCom>UNIDADE123</uCom>"), "06010",
         "det[1]/prod/uCom com 10 caracteres"},
        {"length: emit/IE of 13 digits", R("<IE>111111111111</IE>", "<IE>1111111111111</IE>"), "06010",
         "emit/IE \"1111111111111\" deve ter de 2 a 12 digitos"},
        {"digits: numeroCaixa of 1 digit",
         R("<numeroCaixa>001</numeroCaixa>", "<numeroCaixa>1</numeroCaixa>"), "06010",
         "ide/numeroCaixa \"1\" deve ter 3 digitos"},
        {"digits: letters in NCM", R("<NCM>09012100</NCM>", "<NCM>0901210A</NCM>"), "06010",
         "det[1]/prod/NCM \"0901210A\" deve ter somente digitos"},
        {"decimals: qCom without decimals", R("<qCom>2.0000</qCom>", "<qCom>2</qCom>"), "06010",
         "det[1]/prod/qCom \"2\" deve ser um numero com 4 casas decimais"},
        {"decimals: pPIS with 2 places", R("<pPIS>0.0165</pPIS>", "<pPIS>0.02</pPIS>"), "06010",
         "pPIS \"0.02\" deve ser um numero com 4 casas decimais"},
        {"code list: indRatISSQN", R("<indRatISSQN>N</indRatISSQN>", "<indRatISSQN>X</indRatISSQN>"), "06010",
         "emit/indRatISSQN \"X\" fora da lista"},
        {"code list: Orig", R("<Orig>0</Orig><CST>00</CST>", "<Orig>9</Orig><CST>00</CST>"), "06010",
         "ICMS00/Orig \"9\" fora da lista"},
        {"code list: cMP", R("<cMP>01</cMP>", "<cMP>14</cMP>"), "06010",
         "pgto/MP[1]/cMP \"14\" fora da lista"},
        {"code list: versaoDadosEnt", R("versaoDadosEnt=\"0.07\"", "versaoDadosEnt=\"0.09\""), "06010",
         "infCFe/@versaoDadosEnt \"0.09\" fora da lista"},
        {"pattern: cListServ",
         R(kIcms00, kIssqn.substr(0, kIssqn.find("<cNatOp>")) + "<cListServ>0101X</cListServ>" +
                        kIssqn.substr(kIssqn.find("<cNatOp>"))),
         "06010", "cListServ \"0101X\": deve ter o formato 99.99"},
        {"check digits: cEAN", R("<cEAN>7891234567895</cEAN>", "<cEAN>7891234567891</cEAN>"), "06010",
         "digito verificador do GTIN"},
        {"check digits: ide/CNPJ", R("<CNPJ>11222333000181</CNPJ>", "<CNPJ>11222333000182</CNPJ>"), "06010",
         "ide/CNPJ \"11222333000182\": CNPJ invalido"},
        {"version: CEST in a 0.07 sale", R("<CFOP>5102</CFOP>", "<CEST>1234567</CEST><CFOP>5102</CFOP>"),
         "06010", "det[1]/prod/CEST nao existe no leiaute 0.07"},
        {"field holding elements", R("<xProd>CAFE TORRADO 500G</xProd>", "<xProd><b>CAFE</b></xProd>"),
         "06010", "det[1]/prod/xProd e um campo e nao pode conter elementos"},
        // Document rules.
        {"R6 nItem out of sequence", R("<det nItem=\"2\">", "<det nItem=\"3\">"), "06010",
         "det/nItem deve seguir a sequencia"},
        {"R7 dest with CNPJ and CPF", R("<dest><CPF>", "<dest><CNPJ>11444777000161</CNPJ><CPF>"), "06010",
         "dest: informe o CNPJ ou o CPF do consumidor, nao ambos"},
        {"R7 dest/CPF check digits", R("<CPF>12345678909</CPF>", "<CPF>12345678900</CPF>"), "06010",
         "dest/CPF \"12345678900\": CPF invalido"},
        {"R8 item without PIS",
         R("<PIS><PISAliq><CST>01</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>", ""), "06010",
         "grupo obrigatorio det[1]/imposto/PIS ausente"},
        {"R8 PIS with two inner groups", R("<PISAliq>", "<PISNT><CST>04</CST></PISNT><PISAliq>"), "06010",
         "det[1]/imposto/PIS deve ter exatamente um dos grupos"},
        {"R8 ICMS and ISSQN in one item", R(kIcms00, kIcms00 + kIssqn), "06010",
         "det[1]/imposto: informe o grupo ICMS ou o grupo ISSQN, nao ambos"},
        {"R8 neither ICMS nor ISSQN", R(kIcms00, ""), "06010",
         "det[1]/imposto: o item deve ter o grupo ICMS"},
        {"R9 Simples Nacional group under regime normal",
         R("<ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00>",
           "<ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>"),
         "06010",
         "ICMSSN102 e grupo do Simples Nacional, mas o contribuinte ativado no SAT e do regime normal"},
        {"R9 regime normal group under Simples Nacional", R("<numeroCaixa>", "<numeroCaixa>"), "06010",
         "ICMS00 e grupo do regime normal, mas o contribuinte ativado no SAT e do Simples Nacional", false,
         Replace(kLinkedNormal, "cRegTrib=3", "cRegTrib=1")},
        {"R10 CST outside its group's list (ICMS00)", R("<CST>00</CST>", "<CST>40</CST>"), "06010",
         "ICMS00/CST \"40\" fora da lista de codigos do leiaute (00, 20, 90)"},
        {"R10 CST outside its group's list (PISAliq)", R("<PISAliq><CST>01</CST>", "<PISAliq><CST>07</CST>"),
         "06010", "PISAliq/CST \"07\" fora da lista"},
        {"R10 CST outside its group's list (COFINSNT)",
         R("<COFINSNT><CST>04</CST>", "<COFINSNT><CST>01</CST>"), "06010",
         "COFINSNT/CST \"01\" fora da lista"},
        {"R10 ICMS40 with CST 50 (suspension is not in its list)",
         R("<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40>", "<ICMS40><Orig>0</Orig><CST>50</CST></ICMS40>"),
         "06010", "ICMS40/CST \"50\" fora da lista de codigos do leiaute (40, 41, 60)"},
        {"R10 PISOutr with a CST other than 99",
         R("<PISAliq><CST>01</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISAliq>",
           "<PISOutr><CST>49</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISOutr>"),
         "06010", "PISOutr/CST \"49\" fora da lista de codigos do leiaute (99)"},
        {"R10 PISSN with a CST other than 49",
         R("<PISAliq><CST>01</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISAliq>",
           "<PISSN><CST>01</CST></PISSN>"),
         "06010", "PISSN/CST \"01\" fora da lista de codigos do leiaute (49)"},
        {"R10 COFINSOutr with a CST other than 99",
         R("<COFINSAliq><CST>01</CST><vBC>24.00</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq>",
           "<COFINSOutr><CST>98</CST><vBC>24.00</vBC><pCOFINS>0.0760</pCOFINS></COFINSOutr>"),
         "06010", "COFINSOutr/CST \"98\" fora da lista de codigos do leiaute (99)"},
        {"R10 COFINSSN with a CST other than 49",
         R("<COFINSNT><CST>04</CST></COFINSNT>", "<COFINSSN><CST>99</CST></COFINSSN>"), "06010",
         "COFINSSN/CST \"99\" fora da lista de codigos do leiaute (49)"},
        {"R11 PISOutr with half a pair",
         R("<PISAliq><CST>01</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISAliq>",
           "<PISOutr><CST>99</CST><vBC>24.00</vBC></PISOutr>"),
         "06010", "PISOutr: informe vBC e pPIS, ou qBCProd e vAliqProd"},
        {"R11 COFINSST with both pairs",
         R("</COFINSAliq></COFINS>",
           "</COFINSAliq></COFINS><COFINSST><vBC>1.00</vBC><pCOFINS>0.0100</pCOFINS>"
           "<qBCProd>1.0000</qBCProd><vAliqProd>1.0000</vAliqProd></COFINSST>"),
         "06010", "COFINSST: informe vBC e pCOFINS, ou qBCProd e vAliqProd"},
        {"R12 subtotal discount and surcharge",
         R("<total>",
           "<total><DescAcrEntr><vDescSubtot>1.00</vDescSubtot><vAcresSubtot>1.00</vAcresSubtot>"
           "</DescAcrEntr>"),
         "06010", "total/DescAcrEntr: informe desconto (vDescSubtot) ou acrescimo"},
        {"R13 ISSQN item without emit/IM", Rs({{"<IM>123123</IM>", ""}, {kIcms00, kIssqn}}), "06010",
         "emit/IM obrigatorio"},
        {"R15 payments below the total", R("<vMP>15.00</vMP>", "<vMP>14.31</vMP>"), "06010",
         "menor que o total do CF-e"},
        {"activation: emit/IE differs", R("<IE>111111111111</IE>", "<IE>222222222222</IE>"), "06010",
         "emit/IE 222222222222 difere da inscricao estadual do contribuinte ativado"},
        {"activation: emit/IM differs", R("<IM>123123</IM>", "<IM>999</IM>"), "06010",
         "emit/IM 999 difere da inscricao municipal"},
        {"item: CFOP of an entry", R("<CFOP>5102</CFOP>", "<CFOP>1102</CFOP>"), "06010",
         "det[1]/prod/CFOP 1102 nao e um CFOP de saida"},
        {"item: two-digit NCM on goods", R("<NCM>09012100</NCM>", "<NCM>09</NCM>"), "06010",
         "det[1]/prod/NCM 09: 2 digitos so para servicos"},
        // Cancellation.
        {"R16 key not the last sale", R("<CFeCanc>", "<CFeCanc>"), "07002", "nao e o ultimo CF-e", true},
        {"R17 cancellation: device-only element",
         R("<emit></emit>", "<emit><CNPJ>61754786000127</CNPJ></emit>"), "07007",
         "emit/CNPJ e preenchido pelo SAT", true},
        {"R17 cancellation: unknown element", R("<total></total>", "<total></total><obs>1</obs>"), "07007",
         "elemento desconhecido obs", true},
        {"R17 cancellation: signAC differs",
         R("<signAC>AssinaturaDeTesteDoAplicativoComercial</signAC>", "<signAC>OutraAssinatura</signAC>"),
         "07007", "ide/signAC difere", true},
        {"R17 cancellation: CNPJ of another software house",
         R("<CNPJ>11222333000181</CNPJ>", "<CNPJ>11444777000161</CNPJ>"), "07007",
         "ide/CNPJ do cancelamento difere", true},
        {"R17 cancellation: chCanc not a key", R("chCanc=\"CFe", "chCanc=\"CFe0"), "07007",
         "infCFe/@chCanc com 48 caracteres", true},
    };
}

class RefusalTable : public EmulatorTest {
  protected:
    std::string Run(const Row& row) {
        taxpayer_ = row.taxpayer.empty() ? kLinkedNormal : row.taxpayer;
        WriteIni("");
        if (!row.cancellation) return Sale(row.edit(SaleXml()), 777);
        std::string code = "12345678", chave = Fields(Sale(SaleXml(), 776))[8];
        if (row.code == "07002") Sale(SaleXml(), 775);  // a newer sale: chave is no longer the last
        std::string xml = row.edit(CancelXml(chave));
        return Sat().CancelarUltimaVenda(777, code.data(), chave.data(), xml.data());
    }
};

TEST_F(RefusalTable, EachRuleIsRefusedWithItsCode) {
    std::cout << "| Rule | Code | Message |\n|---|---|---|\n";
    for (const Row& row : Rows()) {
        std::filesystem::remove_all(folder_ / "estado");  // a fresh device for each row
        const auto f = Fields(Run(row));
        ASSERT_GE(f.size(), 3u) << row.rule;
        EXPECT_EQ(f[1], row.code) << row.rule << ": " << f[2];
        EXPECT_NE(f[2].find(row.message), std::string::npos) << row.rule << ": " << f[2];
        std::cout << "| " << row.rule << " | " << f[1] << " | " << f[2] << " |\n";
    }
}

}  // namespace
}  // namespace satemu_test
