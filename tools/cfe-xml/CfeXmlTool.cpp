/*
 * Implements the cfe-xml command. Executa parses the arguments into Opcoes, reads the whole file
 * and refuses text that is blank or the wrong kind of document. It then loads the text into a TCFe
 * or TCFeCanc and writes the XML that object generates to the output stream. Each stage writes its
 * own message to the error stream and returns nothing on failure, so Executa only maps the outcome
 * to exit code 0, 1 or 2. Exceptions from the XML classes are caught and also give 1.
 */
#include "tools/cfe-xml/CfeXmlTool.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "platform/core/WholeFile.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"

namespace cfexml {
namespace {

// The help repeats the options that LeOpcoes accepts and the exit codes of Executa, so it must
// change with them.
constexpr const char* kAjuda =
    "Uso: cfe-xml ARQUIVO [--full|--app] [--indent] [--regime-normal]\n"
    "     cfe-xml --cancel ARQUIVO [--full|--app] [--indent]\n"
    "     cfe-xml --help\n"
    "\n"
    "Lê um CF-e-SAT (o cupom autorizado que o SAT devolve ou o XML que a aplicação\n"
    "envia) com o leitor do monitor e o escreve de novo com o gerador do monitor na\n"
    "saída padrão, byte a byte, como o monitor o guardaria.\n"
    "\n"
    "  --full           forma completa, com todos os campos (padrão)\n"
    "  --app            somente as tags da aplicação (o que é enviado ao SAT)\n"
    "  --indent         uma tag por linha, com 3 espaços por nível\n"
    "  --cancel         o arquivo é um cancelamento (CFeCanc)\n"
    "  --regime-normal  emitente do regime normal quando o XML não traz cRegTrib\n"
    "                   (o XML da aplicação não o traz; sem a opção vale o Simples\n"
    "                   Nacional, e os grupos de ICMS saem pelas regras dele)\n"
    "  --help           mostra esta ajuda\n"
    "\n"
    "Saída: 0 escrito; 1 arquivo ilegível ou que não é um CF-e; 2 uso incorreto.\n";

struct Opcoes {
    std::string arquivo;
    bool apenasApp = false;
    bool identar = false;
    bool cancelamento = false;
    bool regimeNormal = false;
    bool ajuda = false;
};

// Nothing when the arguments are wrong (the reason is already written).
std::optional<Opcoes> LeOpcoes(const std::vector<std::string>& argumentos, std::ostream& erros) {
    Opcoes opcoes;
    // --full matters only for the conflict check with --app; the full form is already the default
    // whenever apenasApp is false.
    bool full = false;
    int arquivos = 0;
    for (const std::string& a : argumentos) {
        if (a == "--help" || a == "-h") {
            opcoes.ajuda = true;
        } else if (a == "--app") {
            opcoes.apenasApp = true;
        } else if (a == "--full") {
            full = true;
        } else if (a == "--indent") {
            opcoes.identar = true;
        } else if (a == "--cancel") {
            opcoes.cancelamento = true;
        } else if (a == "--regime-normal") {
            opcoes.regimeNormal = true;
        } else if (a.size() > 1 && a[0] == '-') {
            erros << "cfe-xml: opção desconhecida: " << a << " (veja cfe-xml --help)\n";
            return std::nullopt;
        } else {
            // Every non-option is counted, so two names give arquivos 2 and are refused below.
            opcoes.arquivo = a;
            ++arquivos;
        }
    }
    // Help is answered before any other check, so "cfe-xml x y --help" prints the help and exits
    // 0.
    if (opcoes.ajuda) return opcoes;
    if (opcoes.apenasApp && full) {
        erros << "cfe-xml: escolha --app ou --full, não as duas\n";
        return std::nullopt;
    }
    if (opcoes.cancelamento && opcoes.regimeNormal) {
        erros << "cfe-xml: --regime-normal não se aplica a um cancelamento\n";
        return std::nullopt;
    }
    if (arquivos != 1) {
        erros << "cfe-xml: " << (arquivos == 0 ? "informe o arquivo XML" : "informe um arquivo XML só")
              << " (veja cfe-xml --help)\n";
        return std::nullopt;
    }
    return opcoes;
}

// The file's bytes; nothing when it cannot be read (the reason is already written).
std::optional<std::string> LeArquivo(const std::string& nome, std::ostream& erros) {
    const std::filesystem::path caminho(nome);
    std::error_code erro;
    // With an error code given, a failure to query the path also lands here and is reported as not
    // found.
    if (!std::filesystem::exists(caminho, erro)) {
        erros << "cfe-xml: " << nome << ": arquivo não encontrado\n";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(caminho, erro)) {
        erros << "cfe-xml: " << nome << ": é uma pasta, não um arquivo XML\n";
        return std::nullopt;
    }
    std::string texto;
    if (platform::ReadWholeFile(caminho, texto) != platform::ReadFault::None) {
        erros << "cfe-xml: " << nome << ": não foi possível ler o arquivo (verifique as permissões)\n";
        return std::nullopt;
    }
    return texto;
}

// Why the text is not the kind of document asked for; empty when it is.
std::string Recusa(const std::string& texto, bool cancelamento) {
    // A file holding only spaces, tabs and line breaks is refused as empty before any tag is
    // looked for.
    if (texto.find_first_not_of(" \t\r\n") == std::string::npos) return "arquivo vazio";
    const bool temCanc = texto.find("<CFeCanc") != std::string::npos;
    // The kind check comes before the <infCFe search. A sale given --cancel, or a cancellation
    // without it, therefore gets the message that names the option to change.
    if (cancelamento && !temCanc)
        return "não é um cancelamento (falta <CFeCanc>); para um CF-e de venda tire --cancel";
    if (!cancelamento && temCanc) return "é um cancelamento (CFeCanc): use --cancel";
    if (texto.find("<infCFe") == std::string::npos) return "não contém um CF-e (falta o grupo <infCFe>)";
    return {};
}

std::string Converte(const Opcoes& opcoes, const std::string& texto) {
    if (opcoes.cancelamento) {
        cfe::TCFeCanc canc;
        canc.IdentarXML = opcoes.identar;
        canc.SetXMLString(texto);
        // apenasApp chooses between the application's tags and the full form for both kinds of
        // document.
        return canc.GerarXML(opcoes.apenasApp);
    }
    cfe::TCFe cupom;
    cupom.IdentarXML = opcoes.identar;
    // Read over: a coupon that states cRegTrib still replaces this.
    if (opcoes.regimeNormal) cupom.Emit.cRegTrib = cfe::RTRegimeNormal;
    cupom.SetXMLString(texto);
    return cupom.GerarXML(opcoes.apenasApp);
}

}  // namespace

int Executa(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erros) {
    const std::optional<Opcoes> opcoes = LeOpcoes(argumentos, erros);
    if (!opcoes) return 2;
    if (opcoes->ajuda) {
        saida << kAjuda;
        return 0;
    }
    const std::optional<std::string> texto = LeArquivo(opcoes->arquivo, erros);
    if (!texto) return 1;
    if (const std::string recusa = Recusa(*texto, opcoes->cancelamento); !recusa.empty()) {
        erros << "cfe-xml: " << opcoes->arquivo << ": " << recusa << "\n";
        return 1;
    }
    try {
        const std::string xml = Converte(*opcoes, *texto);
        // Writing with the explicit size sends every byte of the generated XML, zero bytes
        // included.
        saida.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        saida.flush();
        // The flush comes first, so a failure in buffered output shows in the stream state before
        // 0 is returned.
        if (!saida) {
            erros << "cfe-xml: não foi possível escrever na saída padrão\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        erros << "cfe-xml: " << opcoes->arquivo << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace cfexml
