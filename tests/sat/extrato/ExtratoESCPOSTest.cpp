// The ESC/POS receipt's composition per printer model and column count, its options, its errors
// and its hand-off from the SAT component.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ExtratoTeste.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/extrato/TextoExtrato.h"

namespace {

using namespace extrato_teste;
using sat::TFiscalPosPrinterModelo;
using Linhas = std::vector<std::string>;

// The 44-digit access key of the fixture coupon. Depending on the case, the tests expect it as one
// bar code, as two 22-digit halves, or grouped by four as text.
const std::string kChave = "35240508272582000177599000040190001234829170";

// Matches a whole line exactly, not a substring. Tag prefixes such as "</ae><c>" must therefore be
// part of the expected text.
bool Tem(const Linhas& l, const std::string& linha) {
    return std::find(l.begin(), l.end(), linha) != l.end();
}

long Conta(const Linhas& l, const std::function<bool(const std::string&)>& p) {
    return std::count_if(l.begin(), l.end(), p);
}

// Runs the action and returns the message of any std::exception it throws. When nothing is thrown
// it returns a fixed marker, so an expected error message also fails visibly if the call succeeds.
std::string Mensagem(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nenhum erro)";
}

// One row per model and normal column count: the condensed and expanded widths the receipt must
// use, and how the key must be laid out as bar code and text.
struct CasoModelo {
    const char* nome;
    TFiscalPosPrinterModelo modelo;
    int colunas;
    // In the table, expanded is always half the normal width (45→22). Epson's condensed width is
    // four thirds of normal rounded down (46→61, 40→53). Daruma at 48 is the exception, with 57
    // instead of 64.
    int condensada;
    int expandida;
    const char* barras;  // bar-code tag used for the key
    int linhasDeBarras;  // one bar code of 44 digits, or two halves of 22
    bool chaveEmGrupos;  // the grouped key fits the condensed width
};

void PrintTo(const CasoModelo& c, std::ostream* os) {
    *os << c.nome;
}

class SatExtratoModelos : public ::testing::TestWithParam<CasoModelo> {};

TEST_P(SatExtratoModelos, LargurasEChave) {
    const CasoModelo& c = GetParam();
    ImpressoraEmMemoria imp(c.modelo, c.colunas);
    const Linhas l = imp.extrato.LinhasExtrato(CupomAutorizado(), false);

    // The legend fills the condensed width, the TOTAL line the expanded one.
    const auto legenda =
        std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("#", 0) == 0; });
    ASSERT_NE(legenda, l.end());
    EXPECT_EQ(sat::extrato::Comprimento(*legenda), static_cast<std::size_t>(c.condensada)) << *legenda;
    // Justifica receives only the text, so the surrounding tags take no width. At 24 columns,
    // "TOTAL R$" (8) and "123,11" (6) leave 10 blanks between them.
    const std::string total =
        "</ae></fn><e>" + sat::extrato::Justifica("TOTAL R$|123,11", c.expandida) + "</e>";
    EXPECT_TRUE(Tem(l, total)) << total;

    const std::string abre = std::string("<") + c.barras + ">";
    const std::string fecha = std::string("</") + c.barras + ">";
    if (c.linhasDeBarras == 1) {
        EXPECT_TRUE(Tem(l, abre + kChave + fecha));
    } else {
        EXPECT_TRUE(Tem(l, abre + kChave.substr(0, 22) + fecha));
        EXPECT_TRUE(Tem(l, abre + kChave.substr(22) + fecha));
    }
    // "<code128" matches both code128 and code128c. Counting every match ensures that no bar code
    // beyond the expected halves is printed.
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("<code128") != std::string::npos; }),
              c.linhasDeBarras);
    // The grouped key is 11 groups of four plus 10 blanks, 54 characters. It fits at 56 (Epson42)
    // and 57 (Daruma) but not at 53 (Epson40), where the key is printed ungrouped.
    EXPECT_TRUE(Tem(l, c.chaveEmGrupos ? "<c>" + sat::extrato::ChaveEmGrupos(kChave) + "</fn>"
                                       : "<c>" + kChave + "</fn>"));
}

// Epson prints the key as one code128c from 46 columns up and splits it at 45 and below. The other
// models at 48 columns always use two code128 halves.
INSTANTIATE_TEST_SUITE_P(
    Tabela, SatExtratoModelos,
    ::testing::Values(
        CasoModelo{"Epson48", TFiscalPosPrinterModelo::ppEscPosEpson, 48, 64, 24, "code128c", 1, true},
        CasoModelo{"Epson46", TFiscalPosPrinterModelo::ppEscPosEpson, 46, 61, 23, "code128c", 1, true},
        CasoModelo{"Epson45", TFiscalPosPrinterModelo::ppEscPosEpson, 45, 60, 22, "code128c", 2, true},
        CasoModelo{"Epson42", TFiscalPosPrinterModelo::ppEscPosEpson, 42, 56, 21, "code128c", 2, true},
        CasoModelo{"Epson40", TFiscalPosPrinterModelo::ppEscPosEpson, 40, 53, 20, "code128c", 2, false},
        CasoModelo{"Bematech48", TFiscalPosPrinterModelo::ppEscBematech, 48, 64, 24, "code128", 2, true},
        CasoModelo{"Elgin48", TFiscalPosPrinterModelo::ppEscElgin, 48, 64, 24, "code128", 2, true},
        CasoModelo{"Daruma48", TFiscalPosPrinterModelo::ppEscDaruma, 48, 57, 24, "code128", 2, true},
        CasoModelo{"Diebold48", TFiscalPosPrinterModelo::ppEscDiebold, 48, 64, 24, "code128", 2, true},
        CasoModelo{"Texto48", TFiscalPosPrinterModelo::ppTexto, 48, 64, 24, "code128", 2, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// ImprimeChaveEmUmaLinha overrides the model's default in both directions. rSim gives Bematech one
// bar code although it splits at 48, and rNao splits Epson's key although Epson keeps it whole at
// 48. The true argument selects the short layout, as in ResumidoSemItensNemSubtotal.
TEST(SatExtratoESCPOS, ChaveEmUmaLinhaForcadaOuRecusada) {
    ImpressoraEmMemoria bematech(TFiscalPosPrinterModelo::ppEscBematech);
    bematech.extrato.ImprimeChaveEmUmaLinha = sat::TAutoSimNao::rSim;
    EXPECT_TRUE(
        Tem(bematech.extrato.LinhasExtrato(CupomAutorizado(), true), "<code128>" + kChave + "</code128>"));

    ImpressoraEmMemoria epson;
    epson.extrato.ImprimeChaveEmUmaLinha = sat::TAutoSimNao::rNao;
    EXPECT_TRUE(Tem(epson.extrato.LinhasExtrato(CupomAutorizado(), true),
                    "<code128c>" + kChave.substr(0, 22) + "</code128c>"));
}

// In homologation the extrato number prints as zeros, a " = T E S T E =" banner and three
// full-width lines of 48 '>' appear. An emptied Dest gives the anonymous-consumer line and no name
// line. Switching back to production restores the coupon's number 000123.
TEST(SatExtratoESCPOS, HomologacaoConsumidorAnonimoECodigoSobABarra) {
    cfe::TCFe cfe = CupomAutorizado();
    cfe.ide.tpAmb = cfe::taHomologacao;
    cfe.Dest = {};
    ImpressoraEmMemoria imp;
    imp.printer.ConfigBarras().MostrarCodigo = true;
    const Linhas l = imp.extrato.LinhasExtrato(cfe, true);

    EXPECT_TRUE(Tem(l, "</fn></ce><n>Extrato No. 000000"));
    EXPECT_TRUE(Tem(l, " = T E S T E ="));
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s == std::string(48, '>'); }), 3);
    EXPECT_TRUE(Tem(l, "</ae><c>CPF/CNPJ do Consumidor: CONSUMIDOR NÃO IDENTIFICADO"));
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.rfind("Razão Social/Nome", 0) == 0; }), 0);
    // The printer shows the digits under the bar code: no key text line.
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("3524 0508") != std::string::npos; }), 0);

    cfe.ide.tpAmb = cfe::taProducao;
    EXPECT_TRUE(Tem(imp.extrato.LinhasExtrato(cfe, true), "</fn></ce><n>Extrato No. 000123"));
}

TEST(SatExtratoESCPOS, ItemNumaLinhaCortadoNaLarguraCondensada) {
    cfe::TCFe cfe = CupomAutorizado();
    cfe.Det[0].Prod.xProd = "LEITE INTEGRAL LONGA VIDA EMBALAGEM ECONOMICA DE UM LITRO COM TAMPA";
    ImpressoraEmMemoria imp;
    const Linhas l = imp.extrato.LinhasExtrato(cfe, false);
    const std::string esperado = "</ae><c>001 7891000100103 LEITE INTEGRAL LONGA  2 UN X 4,990 (1,42) 9,98";
    ASSERT_TRUE(Tem(l, esperado));
    // The 8 subtracted is the length of "</ae><c>". The description is cut so that the rest of the
    // line fills exactly the 64 condensed columns.
    EXPECT_EQ(sat::extrato::Comprimento(esperado) - 8, 64u);
}

// In two-line mode, the first line shows the EAN when the item has one, and the product code
// otherwise. The discount and surcharge lines also fill 64 columns. For example, "desconto" (8),
// 11 blanks, "-0,50" (5), 36 blanks and "9,48" (4) add up to 64.
TEST(SatExtratoESCPOS, ItemEmDuasLinhasComEanEDesconto) {
    ImpressoraEmMemoria imp;
    imp.extrato.ImprimeEmUmaLinha = false;
    imp.extrato.UsaCodigoEanImpressao = true;
    const Linhas l = imp.extrato.LinhasExtrato(CupomAutorizado(), false);
    EXPECT_TRUE(Tem(l, "</ae><c>001 7891000100103 LEITE INTEGRAL 1L"));
    EXPECT_TRUE(Tem(
        l, "</ae><c>" + sat::extrato::Justifica("2               UN     X 4,990        | (1,42) 9,98", 64)));
    EXPECT_TRUE(Tem(l, "</ae><c>002 GAS01 GASOLINA COMUM"));  // no EAN: the product code
    EXPECT_TRUE(Tem(l, "</ae><c>" + sat::extrato::Justifica(
                                        "10,5000         L      X 5,899        | (20,11) 61,93", 64)));
    EXPECT_TRUE(Tem(l, "</ae><c></ae><c>desconto           -0,50" + std::string(36, ' ') + "9,48"));
    EXPECT_TRUE(Tem(l, "</ae><c></ae><c>acréscimo           +2,00" + std::string(34, ' ') + "52,00"));

    imp.extrato.ImprimeDescAcrescItem = false;
    const Linhas sem = imp.extrato.LinhasExtrato(CupomAutorizado(), false);
    EXPECT_EQ(Conta(sem, [](const std::string& s) { return s.find("desconto ") != std::string::npos; }), 0);
}

// The short layout leaves out item lines, the subtotal and per-item taxes. With
// SetCortaPapel(true), the cut command becomes the very last line.
TEST(SatExtratoESCPOS, ResumidoSemItensNemSubtotal) {
    ImpressoraEmMemoria imp;
    const Linhas l = imp.extrato.LinhasExtrato(CupomAutorizado(), true);
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("LEITE") != std::string::npos; }), 0);
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("Subtotal") != std::string::npos; }), 0);
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("tributos do item") != std::string::npos; }),
              0);
    EXPECT_TRUE(Tem(l, "</pular_linhas>"));
    imp.printer.SetCortaPapel(true);
    EXPECT_EQ(imp.extrato.LinhasExtrato(CupomAutorizado(), true).back(), "</corte_total>");
}

// At 40 columns, below Epson's 46-column limit, the sale's key is split while the cancellation's
// key prints whole. The receipt carries two QR codes, one per coupon, and never prints
// SoftwareHouse.
TEST(SatExtratoESCPOS, CancelamentoTrazOsDoisCupons) {
    ImpressoraEmMemoria imp(TFiscalPosPrinterModelo::ppEscPosEpson, 40);
    imp.extrato.SoftwareHouse = "VELMORIA";
    const Linhas l = imp.extrato.LinhasExtratoCancelamento(CupomAutorizado(), CancelamentoAutorizado());
    EXPECT_TRUE(Tem(l, "</fn></ce><n>Extrato No. 000124"));
    EXPECT_TRUE(Tem(l, "</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>"));
    EXPECT_TRUE(Tem(l, "</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>"));
    // At 40 columns the sale's key is split, the cancellation's (rAuto) is not.
    EXPECT_TRUE(Tem(l, "<code128c>" + kChave.substr(0, 22) + "</code128c>"));
    EXPECT_TRUE(Tem(l, "<code128c>35240508272582000177599000040190001245177314</code128c>"));
    EXPECT_TRUE(Tem(l, "14/05/2024 10:20:03"));
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("VELMORIA") != std::string::npos; }), 0);
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("<qrcode>") != std::string::npos; }), 2);
}

// Counting "qrcode" anywhere in a line catches both the QR code itself and its settings tags.
TEST(SatExtratoESCPOS, SemQRCode) {
    ImpressoraEmMemoria imp;
    imp.extrato.ImprimeQRCode = false;
    const Linhas l = imp.extrato.LinhasExtrato(CupomAutorizado(), true);
    EXPECT_EQ(Conta(l, [](const std::string& s) { return s.find("qrcode") != std::string::npos; }), 0);
}

// Each wiring error surfaces as an exception with its own message. Passing a coupon without a
// printer reports the missing PosPrinter. Passing no coupon reports the missing FiscalSAT. An
// empty port name reports the undefined port.
TEST(SatExtratoESCPOS, ErrosDeLigacao) {
    const cfe::TCFe cfe = CupomAutorizado();
    sat::TFiscalSATExtratoESCPOS semImpressora;
    EXPECT_EQ(Mensagem([&] { semImpressora.ImprimirExtratoResumido(&cfe); }),
              "Componente PosPrinter não associado");
    EXPECT_EQ(Mensagem([&] { semImpressora.ImprimirExtratoResumido(); }),
              "Componente FiscalSAT não atribuído");

    ImpressoraEmMemoria semPorta;
    semPorta.printer.SetPorta("");
    EXPECT_EQ(Mensagem([&] { semPorta.extrato.ImprimirExtrato(&cfe); }), "Porta não definida");
}

// Printing through the SAT component routes to the extrato attached with SetFiscalSAT and records
// the short layout. It writes NumCopias copies and leaves the printer active with an empty buffer.
TEST(SatExtratoESCPOS, ImpressoPeloComponenteSATEmCopias) {
    sat::TFiscalSAT fiscal;
    ImpressoraEmMemoria imp;
    imp.extrato.SetFiscalSAT(&fiscal);
    imp.extrato.NumCopias = 2;
    fiscal.CFe() = CupomAutorizado();
    fiscal.ImprimirExtratoResumido();

    EXPECT_EQ(imp.extrato.LayOut(), sat::TLayOutExtrato::lResumido);
    EXPECT_TRUE(imp.printer.Ativo());  // the port stays open for the next sale
    EXPECT_TRUE(imp.printer.Buffer().Empty());
    const std::string& b = imp.Bytes();
    const std::string marca = "Extrato No. 000123";
    const auto primeira = b.find(marca);
    ASSERT_NE(primeira, std::string::npos);
    // Searching again from one past the first hit finds the marker only if a second copy was
    // written.
    EXPECT_NE(b.find(marca, primeira + 1), std::string::npos);
}

}  // namespace
