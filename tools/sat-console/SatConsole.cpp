/*
 * Runs one sat-console verb through the vendor SAT library. Configurar prepares a TFiscalSAT from
 * the options (calling convention, library, log, code page, activation code callback and the SAT/
 * folders for saved XML), and Executar then sends the verb's command and prints the raw answer
 * with its fields, plus the status, the access key or the saved files when they apply. The
 * saved-file list is filled by the log callback while the command runs, so Executar owns it and
 * passes it to Configurar by reference. The exit code compares the device's return code with the
 * verb's success code.
 */
#include "tools/sat-console/SatConsole.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/WholeFile.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATStatus.h"
#include "sat/device/SATTexto.h"

namespace satconsole {

namespace {

namespace fs = std::filesystem;

// Lowers ASCII letters only; every other byte, accented ones included, is kept.
std::string Minusculas(std::string texto) {
    for (char& c : texto) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texto;
}

// The XML file as UTF-8 text: files declared in Windows-1252 or Latin-1 (as
// some Windows front ends write them) are converted; anything else is kept.
std::string LerXML(const std::string& arquivo) {
    std::string xml;
    if (platform::ReadWholeFile(sat::TextoParaCaminho(arquivo), xml) != platform::ReadFault::None)
        throw std::runtime_error("não foi possível ler o arquivo " + arquivo);
    // Only the first 100 bytes are searched, without regard to case, for the encoding declaration.
    const std::string inicio = Minusculas(xml.substr(0, 100));
    if (inicio.find("encoding=\"windows-1252\"") != std::string::npos ||
        inicio.find("encoding=\"iso-8859-1\"") != std::string::npos) {
        // Both declarations are converted as code page 1252. The XML declaration is then dropped,
        // since after conversion it would still name the old encoding; text that does not start
        // with "<?xml" keeps it.
        xml = platform::ToUtf8(xml, platform::CodePage::Cp1252);
        const auto fim = xml.find("?>");
        if (xml.rfind("<?xml", 0) == 0 && fim != std::string::npos) xml = xml.substr(fim + 2);
    }
    return xml;
}

// Returns 0 for sessao, whose result Executar judges separately.
int CodigoDeSucesso(const std::string& verbo) {
    if (verbo == "ativar") return 4000;
    if (verbo == "consultar") return 8000;
    if (verbo == "status") return 10000;
    if (verbo == "enviar") return 6000;
    if (verbo == "cancelar") return 7000;
    if (verbo == "logs") return 15000;
    if (verbo == "teste") return 9000;
    return 0;  // sessao: judged apart
}

// The first line is the device's answer exactly as received, and the parsed fields follow.
void MostrarResposta(const sat::TFiscalSAT& fiscal, std::ostream& saida) {
    const sat::TFiscalSATResposta& r = fiscal.Resposta();
    saida << fiscal.RespostaComando() << '\n'
          << "numeroSessao: " << r.numeroSessao << '\n'
          << "codigoDeRetorno: " << r.codigoDeRetorno << '\n'
          << "codigoDeErro: " << r.codigoDeErro << '\n'
          << "mensagemRetorno: " << r.mensagemRetorno << '\n'
          << "codigoSEFAZ: " << r.codigoSEFAZ << '\n'
          << "mensagemSEFAZ: " << r.mensagemSEFAZ << '\n';
}

void MostrarStatus(sat::TFiscalSAT& fiscal, std::ostream& saida) {
    const sat::TFiscalSATStatus& s = fiscal.Status();
    saida << "NSERIE: " << s.NSERIE << '\n'
          << "TIPO_LAN: " << sat::TipoLanToStr(fiscal.Rede().tipoLan) << '\n'
          << "LAN_IP: " << fiscal.Rede().lanIP << '\n'
          << "LAN_MAC: " << s.LAN_MAC << '\n'
          << "LAN_MASK: " << fiscal.Rede().lanMask << '\n'
          << "LAN_GW: " << fiscal.Rede().lanGW << '\n'
          << "LAN_DNS_1: " << fiscal.Rede().lanDNS1 << '\n'
          << "LAN_DNS_2: " << fiscal.Rede().lanDNS2 << '\n'
          << "STATUS_LAN: " << sat::StatusLanToStr(s.STATUS_LAN) << '\n'
          << "NIVEL_BATERIA: " << sat::NivelBateriaToStr(s.NIVEL_BATERIA) << '\n'
          << "MT_TOTAL: " << s.MT_TOTAL << '\n'
          << "MT_USADA: " << s.MT_USADA << '\n'
          << "VER_SB: " << s.VER_SB << '\n'
          << "VER_LAYOUT: " << s.VER_LAYOUT << '\n'
          << "ULTIMO_CFe: " << s.ULTIMO_CFe << '\n'
          << "LISTA_INICIAL: " << s.LISTA_INICIAL << '\n'
          << "LISTA_FINAL: " << s.LISTA_FINAL << '\n'
          << "ESTADO_OPERACAO: " << sat::EstadoOperacaoToStr(s.ESTADO_OPERACAO) << '\n';
}

// The activation code is copied into its callback, while gravados is captured by reference, so
// Executar declares it before fiscal and keeps it alive for every command.
void Configurar(sat::TFiscalSAT& fiscal, const OpcoesConsole& opcoes, std::vector<std::string>& gravados) {
    fiscal.SetModelo(opcoes.cdecl ? sat::TFiscalSATModelo::satDinamico_cdecl
                                  : sat::TFiscalSATModelo::satDinamico_stdcall);
    fiscal.SetNomeDLL(opcoes.biblioteca);
    fiscal.SetArqLOG(opcoes.arquivoLog);
    fiscal.Config().PaginaDeCodigo = static_cast<std::uint16_t>(opcoes.paginaDeCodigo);
    const std::string codigo = opcoes.codigoDeAtivacao;
    fiscal.OnGetcodigoDeAtivacao = [codigo](std::string& chave) { chave = codigo; };
    // The saved files are named in the log; the console shows them too.
    fiscal.OnGravarLog = [&gravados](const std::string& linha, bool&) {
        const std::string prefixo = "  Gravando XML ";
        // Only log lines starting with the prefix are kept, minus the two leading spaces: "
        // Gravando XML x" becomes "Gravando XML x".
        if (linha.rfind(prefixo, 0) == 0) gravados.push_back(linha.substr(2));
    };

    // The three folders go under --pasta when given, else under the current folder, e.g.
    // base/SAT/CFeVenda.
    const fs::path base = opcoes.pasta.empty() ? fs::current_path() : sat::TextoParaCaminho(opcoes.pasta);
    sat::TFiscalSATConfigArquivos& arquivos = fiscal.ConfigArquivos();
    arquivos.SetPastaCFeVenda(sat::CaminhoParaTexto(base / "SAT" / "CFeVenda"));
    arquivos.SetPastaCFeCancelamento(sat::CaminhoParaTexto(base / "SAT" / "CFeCanc"));
    arquivos.SetPastaEnvio(sat::CaminhoParaTexto(base / "SAT" / "Envio"));
    arquivos.SalvarCFe = true;
    arquivos.SalvarCFeCanc = true;
    arquivos.SalvarEnvio = true;
}

}  // namespace

int Executar(const OpcoesConsole& opcoes, std::ostream& saida, std::ostream& erros) {
    try {
        std::vector<std::string> gravados;
        sat::TFiscalSAT fiscal;
        Configurar(fiscal, opcoes, gravados);
        // Only a warning: the command still runs, and consultar is left out of it.
        if (!opcoes.codigoInformado && opcoes.verbo != "consultar") {
            erros << "aviso: sem código de ativação (use --code ou SAT_CODIGO_ATIVACAO)\n";
        }
        // Set before any command is sent and cleared after the output is printed.
        fiscal.SetInicializado(true);

        std::string logDoEquipamento;
        const std::string& verbo = opcoes.verbo;
        if (verbo == "ativar") {
            fiscal.AtivarSAT(opcoes.certificado, opcoes.argumento, opcoes.uf);
        } else if (verbo == "consultar") {
            fiscal.ConsultarSAT();
        } else if (verbo == "status") {
            fiscal.ConsultarStatusOperacional();
        } else if (verbo == "enviar") {
            fiscal.EnviarDadosVenda(LerXML(opcoes.argumento));
        } else if (verbo == "teste") {
            fiscal.TesteFimAFim(LerXML(opcoes.argumento));
        } else if (verbo == "cancelar") {
            // The CF-e to cancel is loaded into fiscal's own CFe, and one without an access key is
            // refused before CancelarUltimaVenda is called.
            fiscal.CFe().LoadFromFile(sat::TextoParaCaminho(opcoes.argumento));
            if (fiscal.CFe().infCFe.ID.empty()) {
                throw std::runtime_error("o arquivo " + opcoes.argumento +
                                         " não traz um CF-e autorizado (sem chave)");
            }
            fiscal.CancelarUltimaVenda();
        } else if (verbo == "sessao") {
            // LerOpcoes has already accepted this argument as a non-negative integer.
            fiscal.ConsultarNumeroSessao(std::stoi(opcoes.argumento));
        } else if (verbo == "logs") {
            std::ostringstream log;
            fiscal.ExtrairLogs(log);
            logDoEquipamento = log.str();
        }

        MostrarResposta(fiscal, saida);
        const int codigo = fiscal.Resposta().codigoDeRetorno;
        if (verbo == "status" && codigo == 10000) MostrarStatus(fiscal, saida);
        // sessao returns the stored answer of the looked-up command, so a 6000 or 7000 there
        // prints the same key line as enviar or cancelar.
        if ((verbo == "enviar" && codigo == 6000) || (verbo == "teste" && codigo == 9000) ||
            (verbo == "sessao" && codigo == 6000)) {
            saida << "chave: " << fiscal.CFe().infCFe.ID << '\n';
        }
        if ((verbo == "cancelar" || verbo == "sessao") && codigo == 7000) {
            saida << "chave do cancelamento: " << fiscal.CFeCanc().infCFe.ID << '\n';
        }
        for (const std::string& linha : gravados) saida << linha << '\n';
        if (verbo == "logs" && codigo == 15000) saida << logDoEquipamento;
        fiscal.SetInicializado(false);

        if (verbo == "sessao") {
            // The device answers with the looked-up command's own answer; its
            // own family (11xxx) means the session was not found or refused.
            return codigo != 0 && codigo / 1000 != 11 ? 0 : 1;
        }
        // An ICP-Brasil activation succeeds by creating the certificate request.
        if (verbo == "ativar" && opcoes.certificado == 2) return codigo == 4006 ? 0 : 1;
        return codigo == CodigoDeSucesso(verbo) ? 0 : 1;
    } catch (const std::exception& erro) {
        erros << "erro: " << erro.what() << '\n';
        return 2;
    }
}

}  // namespace satconsole
