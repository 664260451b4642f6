/*
 * Runs the extrato command: LerOpcoes checks the arguments, then the CF-e is loaded from its XML
 * file (and, for the cancellation form, the CFeCanc too), and the receipt is either printed
 * through ESC/POS on a port or written as a PDF or HTML report. Both outputs go through Imprime,
 * which picks the short, full or cancellation print on whichever extrato object is passed. A
 * problem with files, documents or printing is shown on the error stream with exit code 1; a usage
 * problem is shown with the usage text and exit code 2.
 */
#include "tools/extrato/ExtratoTool.h"

#ifndef EXTRATO_SEM_RELATORIO
#include <QGuiApplication>
#endif
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/escpos/FiscalPosPrinter.h"
#include "sat/extrato/FiscalSATExtratoESCPOS.h"
#ifndef EXTRATO_SEM_RELATORIO
#include "sat/extrato_report/FiscalSATExtratoReport.h"
#endif
#include "tools/extrato/OpcoesExtrato.h"

namespace extratotool {
namespace {

// A failure the technician can act on; its text is the whole message.
struct Falha : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The error_code overload makes a missing or unreadable path give false instead of throwing; a
// folder also fails, since only regular files pass.
void ConfereArquivo(const std::string& caminho) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(caminho, erro)) throw Falha("arquivo não encontrado: " + caminho);
}

cfe::TCFe LeCFe(const std::string& caminho) {
    ConfereArquivo(caminho);
    cfe::TCFe doc;
    doc.LoadFromFile(caminho);
    // A document whose infCFe has no Id is rejected here, before any printer or report is set up.
    if (doc.infCFe.ID.empty())
        throw Falha(caminho + " não é um CF-e autorizado: falta a chave de acesso (atributo Id de infCFe)");
    return doc;
}

cfe::TCFeCanc LeCancelamento(const std::string& caminho) {
    ConfereArquivo(caminho);
    cfe::TCFeCanc doc;
    doc.LoadFromFile(caminho);
    if (doc.infCFe.ID.empty())
        throw Falha(caminho +
                    " não é um CFeCanc autorizado: falta a chave de acesso (atributo Id de infCFe)");
    return doc;
}

// Takes the base extrato class so the port and report paths share it; canc is null except for the
// Cancelamento form, for which Executa has loaded it.
void Imprime(sat::TFiscalSATExtratoClass& extrato, const OpcoesExtrato& o, const cfe::TCFe& doc,
             const cfe::TCFeCanc* canc) {
    switch (o.forma) {
        case Forma::Resumido:
            extrato.ImprimirExtratoResumido(&doc);
            break;
        case Forma::Completo:
            extrato.ImprimirExtrato(&doc);
            break;
        case Forma::Cancelamento:
            extrato.ImprimirExtratoCancelamento(&doc, canc);
            break;
    }
}

// The printer is fully configured before it is attached to the extrato, and Desativar runs after
// the print call returns.
void ImprimeNaPorta(const OpcoesExtrato& o, const cfe::TCFe& doc, const cfe::TCFeCanc* canc) {
    sat::TFiscalPosPrinter printer;
    printer.SetModelo(o.modelo);
    printer.SetColunasFonteNormal(o.colunas);
    printer.SetPaginaDeCodigo(o.paginaDeCodigo);
    printer.SetPorta(o.porta);
    sat::TFiscalSATExtratoESCPOS extrato;
    extrato.SetPosPrinter(&printer);
    Imprime(extrato, o, doc, canc);
    printer.Desativar();
}

#ifdef EXTRATO_SEM_RELATORIO
// A build without Qt (the Windows build made on Linux) prints on ports only.
void GravaRelatorio(const OpcoesExtrato&, const cfe::TCFe&, const cfe::TCFeCanc*) {
    throw Falha("esta compilação do extrato não grava PDF nem HTML; imprima numa porta com --porta");
}
#else
void GravaRelatorio(const OpcoesExtrato& o, const cfe::TCFe& doc, const cfe::TCFeCanc* canc) {
    // The report is drawn with Qt: use the application running, or run one for this call.
    std::unique_ptr<QGuiApplication> app;
    // With argc 1 Qt sees only the program name; when no display is found argc becomes 3, so Qt
    // also reads "-platform offscreen".
    int argc = 1;
    char nome[] = "extrato";
    char opcao[] = "-platform";
    char plataforma[] = "offscreen";
    char* argv[] = {nome, opcao, plataforma, nullptr};
    // An application that is already running is used as it is; one is created here only when none
    // exists, and the unique_ptr ends it when the call returns.
    if (QCoreApplication::instance() == nullptr) {
        const bool semTela = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
                             std::getenv("QT_QPA_PLATFORM") == nullptr;
        if (semTela) argc = 3;
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    sat::TFiscalSATExtratoReport extrato;
    // When pdf is empty, html is the one set, because LerOpcoes demands exactly one output and
    // this path runs only with no port.
    extrato.Filtro = o.pdf.empty() ? sat::TFiltroExtrato::fiHTML : sat::TFiltroExtrato::fiPDF;
    // An absolute path, so that a bare name lands in the current folder as the user expects.
    extrato.SetNomeArquivo(std::filesystem::absolute(o.pdf.empty() ? o.html : o.pdf).string());
    Imprime(extrato, o, doc, canc);
}
#endif

}  // namespace

int Executa(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros) {
    OpcoesExtrato o;
    try {
        o = LerOpcoes(argumentos);
    } catch (const std::invalid_argument& e) {
        erros << "extrato: " << e.what() << "\n\n" << kUso;
        return 2;
    }
    if (o.ajuda) {
        saida << kUso;
        return 0;
    }
    try {
        const cfe::TCFe doc = LeCFe(o.cfe);
        std::unique_ptr<cfe::TCFeCanc> canc;
        // The cancellation file is read only for that form, so with --short or --full it is never
        // opened.
        if (o.forma == Forma::Cancelamento)
            canc = std::make_unique<cfe::TCFeCanc>(LeCancelamento(o.cancelamento));
        // A port means ESC/POS; otherwise LerOpcoes guarantees exactly one of pdf and html is set.
        if (!o.porta.empty()) {
            ImprimeNaPorta(o, doc, canc.get());
            saida << "Extrato impresso em " << o.porta << "\n";
        } else {
            GravaRelatorio(o, doc, canc.get());
            saida << "Extrato gravado em " << (o.pdf.empty() ? o.html : o.pdf) << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        erros << "extrato: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace extratotool
