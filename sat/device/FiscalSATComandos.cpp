// TFiscalSAT: the device queries, the administrative commands and the
// hand-off of the documents to the receipt component.
#include <ostream>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/Text.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/Base64.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/FiscalSATExtratoClass.h"
#include "sat/device/FiscalSATMailClass.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

// Replaces secrets in the logged command text: the network key and passwords, and both activation
// codes in TrocarCodigoDeAtivacao.
constexpr const char* kMascara = "********";

// The network document with its wireless key and passwords hidden, for the log.
std::string MascararSenhasRede(std::string xml) {
    // Each occurrence of each tag has its content replaced. For example, "<senha>abc</senha>"
    // becomes "<senha>********</senha>". An empty element such as "<senha></senha>" is left
    // unchanged.
    for (const char* tag : {"codigo", "senha", "proxy_senha"}) {
        const std::string abre = std::string("<") + tag + ">";
        const std::string fecha = std::string("</") + tag + ">";
        std::size_t inicio = 0;
        while ((inicio = xml.find(abre, inicio)) != std::string::npos) {
            inicio += abre.size();
            const auto fim = xml.find(fecha, inicio);
            // An opening tag with no closing tag stops the scan for that tag, and the rest of the
            // text is left as it is.
            if (fim == std::string::npos) break;
            if (fim > inicio) xml.replace(inicio, fim - inicio, kMascara);
            // The replacement changed the length, so the closing tag is searched for again from
            // inicio to step past it.
            inicio = xml.find(fecha, inicio) + fecha.size();
        }
    }
    return xml;
}

}  // namespace

std::string TFiscalSAT::ConsultarSAT() {
    comando_ = "ConsultarSAT";
    IniciaComando();
    std::string resposta;
    // A handler that fills the answer takes the place of the device. If it leaves the answer
    // empty, the library is called. ConsultarSAT passes no activation code.
    if (OnConsultarSAT) OnConsultarSAT(resposta);
    if (resposta.empty()) resposta = sat_->ConsultarSAT(numeroSessao_);
    return FinalizaComando(resposta);
}

std::string TFiscalSAT::ConsultarStatusOperacional() {
    comando_ = "ConsultarStatusOperacional";
    IniciaComando();
    std::string resposta;
    if (OnConsultaStatusOperacional) OnConsultaStatusOperacional(resposta);
    if (resposta.empty()) resposta = sat_->ConsultarStatusOperacional(numeroSessao_, codigoDeAtivacao());
    FinalizaComando(resposta);
    // Status and the network fields of Rede are rebuilt only on code 10000. Any other code leaves
    // their earlier values in place.
    if (resposta_.codigoDeRetorno == 10000) LerStatusOperacional();
    return respostaComando_;
}

void TFiscalSAT::LerStatusOperacional() {
    // Each value is field i of the parsed answer with surrounding blanks removed. Reading starts
    // at field 5.
    const auto campo = [this](std::size_t i) { return platform::Trimmed(resposta_.Campo(i)); };
    status_.Clear();
    status_.NSERIE = campo(5);
    rede_.tipoLan = StrToTipoLan(campo(6));
    rede_.lanIP = campo(7);
    status_.LAN_MAC = campo(8);
    rede_.lanMask = campo(9);
    rede_.lanGW = campo(10);
    rede_.lanDNS1 = campo(11);
    rede_.lanDNS2 = campo(12);
    status_.STATUS_LAN = StrToStatusLan(campo(13));
    status_.NIVEL_BATERIA = StrToNivelBateria(campo(14));
    status_.MT_TOTAL = campo(15);
    status_.MT_USADA = campo(16);
    status_.DH_ATUAL = DataHoraSATToDateTime(campo(17));
    status_.VER_SB = campo(18);
    status_.VER_LAYOUT = campo(19);
    status_.ULTIMO_CFe = campo(20);
    status_.LISTA_INICIAL = campo(21);
    // With 28 or more fields, LISTA_FINAL is field 22, DH_CFe is field 23 and ESTADO_OPERACAO is
    // field 27. With fewer fields, DH_CFe is field 22 and ESTADO_OPERACAO is field 26.
    std::size_t i = 22;
    // Older layouts have no LISTA_FINAL; the fields after it shift by one.
    if (resposta_.RetornoLst.size() >= 28) status_.LISTA_FINAL = campo(i++);
    status_.DH_CFe = DataHoraSATToDateTime(campo(i++));
    status_.DH_ULTIMA = DataHoraSATToDateTime(campo(i++));
    status_.CERT_EMISSAO = DataHoraSATToDateTime(campo(i++));
    status_.CERT_VENCIMENTO = DataHoraSATToDateTime(campo(i++));
    // The last field uses i without incrementing it, because nothing is read after it.
    status_.ESTADO_OPERACAO = StrToEstadoOperacao(campo(i));
}

std::string TFiscalSAT::ConsultarNumeroSessao(int cNumeroDeSessao) {
    const std::string sessao = std::to_string(cNumeroDeSessao);
    comando_ = "ConsultarNumeroSessao( " + sessao + " )";
    IniciaComando();
    std::string resposta;
    if (OnConsultarNumeroSessao) OnConsultarNumeroSessao(sessao, resposta);
    if (resposta.empty())
        resposta = sat_->ConsultarNumeroSessao(numeroSessao_, codigoDeAtivacao(), cNumeroDeSessao);
    FinalizaComando(resposta);
    // Both decoders run, and each acts only on its own return code. So the queried session's sale
    // or cancellation lands in CFe or CFeCanc.
    DecodificaRetorno6000();
    DecodificaRetorno7000();
    return respostaComando_;
}

std::string TFiscalSAT::ExtrairLogsTexto() {
    comando_ = "ExtrairLogs";
    IniciaComando();
    std::string resposta;
    if (OnExtrairLogs) OnExtrairLogs(resposta);
    if (resposta.empty()) resposta = sat_->ExtrairLogs(numeroSessao_, codigoDeAtivacao());
    FinalizaComando(resposta);
    // Field 5 holds the log in Base64. On any other code, or with too few fields, the text is
    // empty.
    if (resposta_.RetornoLst.size() > 5 && resposta_.codigoDeRetorno == 15000) {
        return DecodificarBase64(resposta_.Campo(5));
    }
    return std::string();
}

std::string TFiscalSAT::ExtrairLogs(const std::string& NomeArquivo) {
    // The name is checked before the command starts, so a blank name raises without drawing a
    // session or calling the device.
    if (platform::Trimmed(NomeArquivo).empty())
        throw EFiscalSATErro("Nome para Arquivo de Log não especificado");
    const std::string log = ExtrairLogsTexto();
    // The file is written only on code 15000. Otherwise the answer is returned with nothing
    // written. Filesystem failures are raised again as EFiscalSATErro, carrying the system
    // message.
    if (resposta_.codigoDeRetorno == 15000) {
        try {
            platform::WriteFileAtomic(TextoParaCaminho(NomeArquivo), log);
        } catch (const std::filesystem::filesystem_error& falha) {
            throw EFiscalSATErro("Não foi possível gravar o arquivo: " + NomeArquivo + " (" +
                                 falha.code().message() + ")");
        }
    }
    return respostaComando_;
}

std::string TFiscalSAT::ExtrairLogs(std::vector<std::string>& Linhas) {
    const std::string log = ExtrairLogsTexto();
    if (resposta_.codigoDeRetorno == 15000) {
        // Linhas is cleared only on success. On a refusal, the caller's list is left untouched.
        Linhas.clear();
        std::istringstream entrada(log);
        std::string linha;
        while (std::getline(entrada, linha)) {
            // A trailing carriage return is removed, so CRLF lines come out bare. A final line
            // without a newline is still kept.
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            Linhas.push_back(linha);
        }
    }
    return respostaComando_;
}

std::string TFiscalSAT::ExtrairLogs(std::ostream& Destino) {
    const std::string log = ExtrairLogsTexto();
    // The stream receives the log only on code 15000.
    if (resposta_.codigoDeRetorno == 15000) Destino << log;
    return respostaComando_;
}

std::string TFiscalSAT::AtivarSAT(int subComando, const std::string& CNPJ, int cUF) {
    // The CNPJ is reduced to digits for both the log and the device. For example,
    // "12.345.678/0001-90" becomes "12345678000190".
    const std::string cnpj = platform::DigitsOnly(CNPJ);
    comando_ = "AtivarSAT( " + std::to_string(subComando) + ", " + cnpj + ", " + std::to_string(cUF) + " )";
    IniciaComando();
    return FinalizaComando(sat_->AtivarSAT(numeroSessao_, subComando, codigoDeAtivacao(), cnpj, cUF));
}

std::string TFiscalSAT::AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) {
    const std::string cnpjs = platform::DigitsOnly(CNPJvalue);
    // Only the CNPJ list is reduced to digits. The signature is logged and sent as given.
    comando_ = "AssociarAssinatura( " + cnpjs + ", " + assinaturaCNPJs + " )";
    IniciaComando();
    return FinalizaComando(
        sat_->AssociarAssinatura(numeroSessao_, codigoDeAtivacao(), cnpjs, assinaturaCNPJs));
}

std::string TFiscalSAT::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
    comando_ = "ComunicarCertificadoICPBRASIL( " + certificado + " )";
    IniciaComando();
    return FinalizaComando(
        sat_->ComunicarCertificadoICPBRASIL(numeroSessao_, codigoDeAtivacao(), certificado));
}

std::string TFiscalSAT::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
    std::string xml;
    // Data made only of blanks counts as empty. Non-blank data also updates Rede, and the device
    // receives it unchanged.
    if (!platform::Trimmed(dadosConfiguracao).empty()) {
        rede_.LerXML(dadosConfiguracao);
        xml = dadosConfiguracao;
    } else {
        xml = rede_.GerarXML();
    }
    // Only the logged copy is masked. The device receives xml with the real key and passwords.
    comando_ = "ConfigurarInterfaceDeRede( " + MascararSenhasRede(xml) + " )";
    IniciaComando();
    return FinalizaComando(sat_->ConfigurarInterfaceDeRede(numeroSessao_, codigoDeAtivacao(), xml));
}

std::string TFiscalSAT::TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int opcao,
                                               const std::string& novoCodigo) {
    // Neither the current nor the new code may reach the log in clear.
    comando_ = std::string("TrocarCodigoDeAtivacao(") + kMascara + ", " + std::to_string(opcao) + ", " +
               kMascara + " )";
    IniciaComando();
    // An empty first argument falls back to the event's activation code.
    const std::string codigo =
        codigoDeAtivacaoOuEmergencia.empty() ? codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia;
    return FinalizaComando(
        sat_->TrocarCodigoDeAtivacao(numeroSessao_, codigo, opcao, novoCodigo, novoCodigo));
}

std::string TFiscalSAT::AtualizarSoftwareSAT() {
    comando_ = "AtualizarSoftwareSAT";
    IniciaComando();
    return FinalizaComando(sat_->AtualizarSoftwareSAT(numeroSessao_, codigoDeAtivacao()));
}

std::string TFiscalSAT::BloquearSAT() {
    comando_ = "BloquearSAT";
    IniciaComando();
    return FinalizaComando(sat_->BloquearSAT(numeroSessao_, codigoDeAtivacao()));
}

std::string TFiscalSAT::DesbloquearSAT() {
    comando_ = "DesbloquearSAT";
    IniciaComando();
    return FinalizaComando(sat_->DesbloquearSAT(numeroSessao_, codigoDeAtivacao()));
}

void TFiscalSAT::EnviarEmail(const std::string& para, const std::string& assunto,
                             const std::vector<std::string>& mensagem) {
    if (mail_ == nullptr) throw EFiscalSATErro("Componente FiscalMail não associado");
    // The separator is chosen once for the whole string. If any ';' is present, commas are not
    // split: "a,b;c" yields "a,b" and "c".
    const char separador = para.find(';') != std::string::npos ? ';' : ',';
    std::vector<std::string> destinatarios;
    std::size_t inicio = 0;
    for (;;) {
        const auto fim = para.find(separador, inicio);
        const std::string endereco =
            platform::Trimmed(para.substr(inicio, fim == std::string::npos ? fim : fim - inicio));
        // Empty pieces, from doubled or trailing separators, are dropped.
        if (!endereco.empty()) destinatarios.push_back(endereco);
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    // The attachment is built from the CFe currently in memory. Its name uses the document key.
    mail_->Enviar(destinatarios, assunto, mensagem, "AD" + cfe_->infCFe.ID + ".xml", cfe_->AsXMLString());
}

void TFiscalSAT::VerificarExtrato() const {
    if (extrato_ == nullptr) throw EFiscalSATErro("Nenhum componente \"FiscalSATExtrato\" associado");
}

void TFiscalSAT::ImprimirExtrato() {
    VerificarExtrato();
    // An empty key means no sale has been decoded or loaded into CFe.
    if (cfe_->infCFe.ID.empty()) throw EFiscalSATErro("Nenhum CFe carregado na memória");
    extrato_->ImprimirExtrato(cfe_.get());
}

void TFiscalSAT::ImprimirExtratoResumido() {
    VerificarExtrato();
    if (cfe_->infCFe.ID.empty()) throw EFiscalSATErro("Nenhum CFe carregado na memória");
    extrato_->ImprimirExtratoResumido(cfe_.get());
}

void TFiscalSAT::ImprimirExtratoCancelamento() {
    VerificarExtrato();
    // A cancellation receipt needs at least one of the two documents. Both are passed to the
    // receipt component.
    if (cfeCanc_->infCFe.ID.empty() && cfe_->infCFe.ID.empty()) {
        throw EFiscalSATErro("Nenhum CFeCanc ou CFe carregado na memória");
    }
    extrato_->ImprimirExtratoCancelamento(cfe_.get(), cfeCanc_.get());
}

}  // namespace sat
