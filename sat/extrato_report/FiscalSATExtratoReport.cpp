/*
 * Prints, exports to PDF, or writes as HTML the report form of a SAT extrato. Each public print
 * call lets the base class run first, then hands the documents to Gera. Gera checks its settings,
 * sizes a single page to the painted height, picks the output and paints once, either directly or
 * through the preview dialog. The roll width and EspacoFinal are in 96-dpi pixels; the margins are
 * in millimetres.
 */
#include "sat/extrato_report/FiscalSATExtratoReport.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <exception>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/extrato_report/BandasExtrato.h"
#include "sat/extrato_report/HtmlExtrato.h"
#include "sat/extrato_report/PintorExtrato.h"

namespace sat {
namespace {

constexpr double kPixelsPorMilimetro = 3.7795275590551181103;  // 96 dpi

// Dialogs need a widget application on a real display; elsewhere the receipt goes straight out.
bool ModoGrafico() {
    // A plain QGuiApplication, or the offscreen and minimal platforms, cannot show dialogs, so
    // printing goes out without them.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

std::string Texto(const QString& s) {
    return s.toStdString();
}

}  // namespace

void TFiscalSATExtratoReport::ImprimirExtrato(const cfe::TCFe* ACFe) {
    // The base class call comes first; if it throws, nothing is generated.
    TFiscalSATExtratoClass::ImprimirExtrato(ACFe);
    Gera(DocumentoCFe(ACFe), nullptr);
}

void TFiscalSATExtratoReport::ImprimirExtratoResumido(const cfe::TCFe* ACFe) {
    TFiscalSATExtratoClass::ImprimirExtratoResumido(ACFe);
    Gera(DocumentoCFe(ACFe), nullptr);
}

void TFiscalSATExtratoReport::ImprimirExtratoCancelamento(const cfe::TCFe* ACFe,
                                                          const cfe::TCFeCanc* ACFeCanc) {
    TFiscalSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    Gera(DocumentoCFe(ACFe), &DocumentoCFeCanc(ACFeCanc));
}

void TFiscalSATExtratoReport::Gera(const cfe::TCFe& CFe, const cfe::TCFeCanc* CFeCanc) {
    // Painting needs a running QGuiApplication; without one the call fails before anything is
    // built.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw EFiscalSATErro(
            "O extrato em relatório precisa de uma aplicação gráfica (QGuiApplication) em execução");
    if (LarguraBobina <= 0)
        throw EFiscalSATErro("Largura da bobina inválida: " + std::to_string(LarguraBobina));

    relatorio::TOpcoesBandas opcoes;
    opcoes.layOut = LayOut();
    opcoes.logo = PictureLogo;
    opcoes.mask_qCom = Mask_qCom;
    opcoes.mask_vUnCom = Mask_vUnCom;
    opcoes.imprimeQRCode = ImprimeQRCode;
    opcoes.softwareHouse = SoftwareHouse;
    opcoes.site = Site;
    const std::vector<relatorio::TBanda> bandas = relatorio::MontaBandas(CFe, CFeCanc, opcoes);
    const QString titulo = relatorio::TituloRelatorio(CFe, CFeCanc);

    const std::string arquivo = NomeArquivo();
    // PDF and HTML both need a target file; only direct printing works without one.
    if (Filtro != TFiltroExtrato::fiNenhum && arquivo.empty())
        throw EFiscalSATErro("Nome do arquivo para exportação do extrato não informado");

    // HTML needs no printer or painting: the text is written and the call returns. A failed open,
    // a short write or a failed flush is reported with Qt's error text.
    if (Filtro == TFiltroExtrato::fiHTML) {
        QFile saida(QString::fromStdString(arquivo));
        const QByteArray html = relatorio::HtmlExtrato(bandas, titulo, LarguraBobina, Margens.Esquerda,
                                                       Margens.Topo, Margens.Direita, Margens.Fundo)
                                    .toUtf8();
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(html) != html.size() ||
            !saida.flush())
            throw EFiscalSATErro("Não foi possível gravar o extrato em " + arquivo + ": " +
                                 Texto(saida.errorString()));
        return;
    }

    // The margins are converted from millimetres to pixels. A 302-pixel roll with 2 mm on each
    // side leaves about 302 - 4 × 3.78 ≈ 286.9 pixels to draw in.
    const double largura = LarguraBobina - (Margens.Esquerda + Margens.Direita) * kPixelsPorMilimetro;
    if (largura <= 0) throw EFiscalSATErro("As margens do extrato não cabem na largura da bobina");
    const relatorio::TPintorExtrato pintor(bandas, largura);
    // The page height is the content plus EspacoFinal, converted to millimetres, plus the top and
    // bottom margins, so one page holds the whole receipt.
    const double alturaMm =
        (pintor.Altura() + EspacoFinal) / kPixelsPorMilimetro + Margens.Topo + Margens.Fundo;

    QPrinter printer(QPrinter::HighResolution);
    if (Filtro == TFiltroExtrato::fiPDF) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(arquivo));
    } else {
        if (!PrinterName.empty()) {
            if (QPrinterInfo::printerInfo(QString::fromStdString(PrinterName)).isNull())
                throw EFiscalSATErro("Impressora não encontrada: " + PrinterName);
            printer.setPrinterName(QString::fromStdString(PrinterName));
        } else if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            throw EFiscalSATErro("Nenhuma impressora instalada para imprimir o extrato");
        }
        // The copy count is set only for printers, and a value below 1 is raised to 1.
        printer.setCopyCount(std::max(1, NumCopias));
    }
    printer.setDocName(titulo);
    printer.setCreator(QStringLiteral("Monitor SAT"));
    printer.setFullPage(true);
    // The exact page size and zero page margins keep the page at the receipt's own size; the
    // extrato margins are applied when painting instead.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(LarguraBobina / kPixelsPorMilimetro, alturaMm),
                                                QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

    auto pinta = [&](QPrinter* destino) {
        QPainter painter;
        if (!painter.begin(destino))
            throw EFiscalSATErro(Filtro == TFiltroExtrato::fiPDF
                                     ? "Não foi possível gravar o extrato em " + arquivo
                                     : "Não foi possível iniciar a impressão do extrato");
        // The painter works in 96-dpi pixels whatever the device; at 600 dpi the scale is 6.25.
        const double escala = destino->resolution() / 96.0;
        painter.scale(escala, escala);
        pintor.Pinta(painter, Margens.Esquerda * kPixelsPorMilimetro, Margens.Topo * kPixelsPorMilimetro);
        painter.end();
    };

    const bool dialogos = Filtro == TFiltroExtrato::fiNenhum && ModoGrafico();
    if (dialogos && MostrarSetup) {
        QPrintDialog dialogo(&printer);
        // A rejected setup dialog ends the call without printing and without an error.
        if (dialogo.exec() != QDialog::Accepted) return;
    }
    if (dialogos && MostrarPreview) {
        // An error must not cross Qt's event loop: it is kept and raised once the dialog is closed.
        std::string falha;
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
            try {
                pinta(p);
            } catch (const std::exception& e) {
                falha = e.what();
            }
        });
        // The preview dialog does the painting and printing itself, so the direct paint below is
        // skipped.
        preview.exec();
        if (!falha.empty()) throw EFiscalSATErro(falha);
        return;
    }
    // Without dialogs, or after only the setup dialog is accepted, the receipt is painted straight
    // to the printer or the PDF file.
    pinta(&printer);
}

}  // namespace sat
