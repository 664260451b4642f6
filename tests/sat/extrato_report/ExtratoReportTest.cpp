// The report receipt written as PDF and HTML, checked with the tools a person would use: the PDF's
// text (pdftotext), its first page rendered (pdftoppm) and the codes on it read back (zbarimg).

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "RelatorioTeste.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/extrato/TextoExtrato.h"
#include "sat/extrato_report/FiscalSATExtratoReport.h"

namespace {

using namespace relatorio_teste;
using sat::TFiltroExtrato;

// The 44-digit key of the fixture coupon; the page carries it as two Code 128 codes of 22 digits
// each.
const std::string kChave = "35240508272582000177599000040190001234829170";

// Runs the action and returns the text of the std::exception it throws, or "(nenhum erro)" when it
// returns normally. An EXPECT_EQ failure then shows either the wrong message or that nothing was
// thrown.
std::string Mensagem(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nenhum erro)";
}

// Share of dark pixels of an image: 0 for a blank page.
double Tinta(const QImage& imagem) {
    long escuros = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128) ++escuros;
    // Converting both factors to double keeps the division from truncating to 0.
    return static_cast<double>(escuros) / (static_cast<double>(imagem.width()) * imagem.height());
}

// Prints the short form as a PDF and checks it four ways: its text with pdftotext, its title with
// pdfinfo, its first page rendered at 300 dpi for width and ink, and the three codes zbarimg reads
// back from that page.
TEST(SatExtratoReport, PdfDoResumidoTemTextoImagemEQRCodeLegivel) {
    PastaTemporaria pasta;
    const cfe::TCFe cfe = CupomAutorizado();
    sat::TFiscalSATExtratoReport extrato;
    extrato.Filtro = TFiltroExtrato::fiPDF;
    extrato.SetNomeArquivo((pasta / "resumido.pdf").string());
    extrato.ImprimirExtratoResumido(&cfe);

    ASSERT_EQ(Roda("pdftotext -layout '" + (pasta / "resumido.pdf").string() + "' -", pasta / "texto.txt"),
              0);
    const std::string texto = Le(pasta / "texto.txt");
    // The key is expected in groups of four digits separated by spaces.
    for (const char* esperado :
         {"MERCEARIA S&J", "CNPJ:08272582000177 IE:111111111119 IM:12345", "Extrato N°: 123",
          "CUPOM FISCAL ELETRÔNICO - SAT", "CPF/CNPJ Consumidor: 123.456.789-09", "TOTAL R$", "123,11",
          "Cartão de Crédito", "Troco R$", "SAT N°: 900004019", "14/05/2024 10:15:22",
          "3524 0508 2725 8200 0177 5990 0004 0190 0012 3482 9170"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("LEITE INTEGRAL"), std::string::npos);  // no items on the short form

    ASSERT_EQ(Roda("pdfinfo '" + (pasta / "resumido.pdf").string() + "'", pasta / "info.txt"), 0);
    EXPECT_NE(Le(pasta / "info.txt").find("CFe: 3524 0508 2725"), std::string::npos);

    // With -singlefile, pdftoppm writes the page to the prefix plus .png, without a page number,
    // which is the name read next.
    ASSERT_EQ(Roda("pdftoppm -r 300 -png -f 1 -l 1 -singlefile '" + (pasta / "resumido.pdf").string() +
                       "' '" + (pasta / "pagina").string() + "'",
                   pasta / "ppm.txt"),
              0);
    const QImage pagina(QString::fromStdString((pasta / "pagina.png").string()));
    ASSERT_FALSE(pagina.isNull());
    // An 80 mm roll at 300 dpi.
    EXPECT_NEAR(pagina.width(), 945, 3);
    EXPECT_GT(Tinta(pagina), 0.02);

    ASSERT_EQ(Roda("zbarimg -q '" + (pasta / "pagina.png").string() + "'", pasta / "codigos.txt"), 0);
    const std::string codigos = Le(pasta / "codigos.txt");
    // The expected QR text is built by the same function from the key, the buyer's CPF/CNPJ, the
    // QR signature, the total and the issue time.
    const std::string qr = sat::extrato::CalcularConteudoQRCode(
        kChave, cfe.Dest.CNPJCPF, cfe.ide.assinaturaQRCODE, cfe.Total.vCFe, cfe.ide.DataHoraEmissao());
    EXPECT_NE(codigos.find("QR-Code:" + qr + "\n"), std::string::npos) << codigos;
    // zbarimg lists each code on its own line; the key's first 22 digits and its last 22 digits
    // must each appear as a separate Code 128.
    EXPECT_NE(codigos.find("CODE-128:" + kChave.substr(0, 22) + "\n"), std::string::npos) << codigos;
    EXPECT_NE(codigos.find("CODE-128:" + kChave.substr(22) + "\n"), std::string::npos) << codigos;
}

// Setting tpAmb to homologation is what makes the full form print the test marking. The same
// object then prints the cancellation after a new file name is set, so the first PDF is kept.
TEST(SatExtratoReport, CompletoHomologacaoECancelamento) {
    PastaTemporaria pasta;
    cfe::TCFe cfe = CupomAutorizado();
    cfe.ide.tpAmb = cfe::taHomologacao;
    sat::TFiscalSATExtratoReport extrato;
    extrato.Filtro = TFiltroExtrato::fiPDF;
    extrato.SetNomeArquivo((pasta / "completo.pdf").string());
    extrato.ImprimirExtrato(&cfe);
    ASSERT_EQ(Roda("pdftotext '" + (pasta / "completo.pdf").string() + "' -", pasta / "completo.txt"), 0);
    const std::string completo = Le(pasta / "completo.txt");
    // pdftotext reads the spaced-out letters as one word.
    EXPECT_NE(completo.find("=TESTE="), std::string::npos) << completo;
    for (const char* esperado : {"Extrato N°: 000000", "LEITE INTEGRAL 1L", "desconto -0,50", "Subtotal",
                                 "Descontos", "*Valor aproximado dos tributos do item"})
        EXPECT_NE(completo.find(esperado), std::string::npos) << esperado << "\n" << completo;

    const cfe::TCFeCanc canc = CancelamentoAutorizado();
    extrato.SetNomeArquivo((pasta / "cancelamento.pdf").string());
    extrato.ImprimirExtratoCancelamento(&cfe, &canc);
    ASSERT_EQ(Roda("pdftotext '" + (pasta / "cancelamento.pdf").string() + "' -", pasta / "canc.txt"), 0);
    const std::string cancelamento = Le(pasta / "canc.txt");
    for (const char* esperado :
         {"DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO", "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO",
          "14/05/2024 10:20:03", "3524 0508 2725 8200 0177 5990 0004 0190 0012 4517 7314"})
        EXPECT_NE(cancelamento.find(esperado), std::string::npos) << esperado << "\n" << cancelamento;
    ASSERT_EQ(Roda("pdfinfo '" + (pasta / "cancelamento.pdf").string() + "'", pasta / "info.txt"), 0);
    EXPECT_NE(Le(pasta / "info.txt").find("CFeCan: 3524"), std::string::npos);
}

// Writes the short form as HTML and counts its inline PNG images, before and after a logo is
// loaded into the same object.
TEST(SatExtratoReport, HtmlAutossuficiente) {
    PastaTemporaria pasta;
    const cfe::TCFe cfe = CupomAutorizado();
    sat::TFiscalSATExtratoReport extrato;
    extrato.Filtro = TFiltroExtrato::fiHTML;
    extrato.SetNomeArquivo((pasta / "extrato.html").string());
    extrato.ImprimirExtratoResumido(&cfe);
    const std::string html = Le(pasta / "extrato.html");
    EXPECT_NE(html.find("<title>CFe: 3524 0508"), std::string::npos);
    EXPECT_NE(html.find("MERCEARIA S&amp;J"), std::string::npos);
    EXPECT_NE(html.find("TOTAL R$"), std::string::npos);
    EXPECT_NE(html.find("width:302px"), std::string::npos);
    // Two bar codes and the QR code, all inline; a logo adds one more in the header.
    auto Imagens = [](const std::string& texto) {
        // Each search resumes one past the last match, so every occurrence is counted once.
        std::size_t n = 0;
        for (std::size_t p = texto.find("data:image/png;base64,"); p != std::string::npos;
             p = texto.find("data:image/png;base64,", p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(Imagens(html), 3u);

    // A 40×20 all-black image is enough to be loaded as a logo.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(QString::fromStdString((pasta / "logo.png").string())));
    ASSERT_TRUE(extrato.CarregarLogo(pasta / "logo.png"));
    extrato.ImprimirExtratoResumido(&cfe);
    const std::string comLogo = Le(pasta / "extrato.html");
    EXPECT_EQ(Imagens(comLogo), 4u);
    // The first inline image must come before the shop name, so the logo sits above the header
    // text.
    EXPECT_LT(comLogo.find("data:image/png"), comLogo.find("MERCEARIA"));
}

// Each step changes one setting so that the next error is reached. The steps run in order: the
// default filter with an unknown printer, then PDF without a file name, then a path whose folder
// is absent, and last the call without a coupon.
TEST(SatExtratoReport, Erros) {
    const cfe::TCFe cfe = CupomAutorizado();
    sat::TFiscalSATExtratoReport extrato;
    extrato.PrinterName = "IMPRESSORA-QUE-NAO-EXISTE";
    EXPECT_EQ(Mensagem([&] { extrato.ImprimirExtratoResumido(&cfe); }),
              "Impressora não encontrada: IMPRESSORA-QUE-NAO-EXISTE");
    extrato.Filtro = TFiltroExtrato::fiPDF;
    EXPECT_EQ(Mensagem([&] { extrato.ImprimirExtratoResumido(&cfe); }),
              "Nome do arquivo para exportação do extrato não informado");
    extrato.SetNomeArquivo("/pasta/que/nao/existe/extrato.pdf");
    EXPECT_EQ(Mensagem([&] { extrato.ImprimirExtratoResumido(&cfe); }),
              "Não foi possível gravar o extrato em /pasta/que/nao/existe/extrato.pdf");
    EXPECT_EQ(Mensagem([&] { extrato.ImprimirExtratoResumido(); }), "Componente FiscalSAT não atribuído");
}

}  // namespace
