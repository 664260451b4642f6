// A stand-in SAT library for the binding tests: the fifteen ER SAT functions
// answer canned text that the test chooses, and every call is recorded so the
// test can check what the binding passed. Built twice: complete, and without
// TrocarCodigoDeAtivacao (FAKE_SAT_SEM_TROCAR) to show a missing export.
#include <map>
#include <string>

#ifdef _WIN32
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
// The ER SAT functions in the convention of the build: FAKE_SAT_STDCALL makes them stdcall, as
// most makers ship them for 32-bit Windows (elsewhere there is one convention and it changes nothing).
#if defined(FAKE_SAT_STDCALL) && (defined(_M_IX86) || defined(__i386__))
#define FAKE_SAT_CALL __attribute__((stdcall))
#else
#define FAKE_SAT_CALL
#endif

namespace {

std::map<std::string, std::string>& Respostas() {
    static std::map<std::string, std::string> respostas;
    return respostas;
}

std::string& UltimaChamada() {
    static std::string chamada;
    return chamada;
}

std::string& Buffer() {
    static std::string buffer;
    return buffer;
}

std::string Texto(const char* valor) {
    return valor != nullptr ? valor : "(null)";
}

template <class... Argumentos>
char* Responder(const char* funcao, int sessao, const char* codigoSucesso, const Argumentos&... argumentos) {
    std::string chamada = std::string(funcao) + "|" + std::to_string(sessao);
    ((chamada += "|" + argumentos), ...);
    UltimaChamada() = chamada;
    const auto encontrada = Respostas().find(funcao);
    if (encontrada != Respostas().end()) {
        Buffer() = encontrada->second;
    } else {
        Buffer() = std::to_string(sessao) + "|" + codigoSucesso + "|" + funcao + " OK|0000|";
    }
    return Buffer().data();
}

}  // namespace

// Test controls: the answer of `funcao` (nullptr or "" resets to the default),
// and the record of the last call ("Funcao|sessao|arg|arg...").
FAKE_EXPORT void FakeSat_DefinirResposta(const char* funcao, const char* resposta) {
    if (resposta == nullptr || *resposta == '\0') {
        Respostas().erase(funcao);
    } else {
        Respostas()[funcao] = resposta;
    }
}

FAKE_EXPORT void FakeSat_Limpar() {
    Respostas().clear();
    UltimaChamada().clear();
}

FAKE_EXPORT const char* FakeSat_UltimaChamada() {
    return UltimaChamada().c_str();
}

FAKE_EXPORT char* FAKE_SAT_CALL AssociarAssinatura(int sessao, char* codigo, char* cnpj, char* assinatura) {
    return Responder("AssociarAssinatura", sessao, "13000", Texto(codigo), Texto(cnpj), Texto(assinatura));
}

FAKE_EXPORT char* FAKE_SAT_CALL AtivarSAT(int sessao, int subComando, char* codigo, char* cnpj, int cUF) {
    return Responder("AtivarSAT", sessao, "04000", std::to_string(subComando), Texto(codigo), Texto(cnpj),
                     std::to_string(cUF));
}

FAKE_EXPORT char* FAKE_SAT_CALL AtualizarSoftwareSAT(int sessao, char* codigo) {
    return Responder("AtualizarSoftwareSAT", sessao, "14000", Texto(codigo));
}

FAKE_EXPORT char* FAKE_SAT_CALL BloquearSAT(int sessao, char* codigo) {
    return Responder("BloquearSAT", sessao, "16000", Texto(codigo));
}

FAKE_EXPORT char* FAKE_SAT_CALL CancelarUltimaVenda(int sessao, char* codigo, char* chave, char* xml) {
    return Responder("CancelarUltimaVenda", sessao, "07002", Texto(codigo), Texto(chave), Texto(xml));
}

FAKE_EXPORT char* FAKE_SAT_CALL ComunicarCertificadoICPBRASIL(int sessao, char* codigo, char* certificado) {
    return Responder("ComunicarCertificadoICPBRASIL", sessao, "05000", Texto(codigo), Texto(certificado));
}

FAKE_EXPORT char* FAKE_SAT_CALL ConfigurarInterfaceDeRede(int sessao, char* codigo, char* xml) {
    return Responder("ConfigurarInterfaceDeRede", sessao, "12000", Texto(codigo), Texto(xml));
}

FAKE_EXPORT char* FAKE_SAT_CALL ConsultarNumeroSessao(int sessao, char* codigo, int procurada) {
    return Responder("ConsultarNumeroSessao", sessao, "11003", Texto(codigo), std::to_string(procurada));
}

FAKE_EXPORT char* FAKE_SAT_CALL ConsultarSAT(int sessao) {
    return Responder("ConsultarSAT", sessao, "08000");
}

FAKE_EXPORT char* FAKE_SAT_CALL ConsultarStatusOperacional(int sessao, char* codigo) {
    return Responder("ConsultarStatusOperacional", sessao, "10000", Texto(codigo));
}

FAKE_EXPORT char* FAKE_SAT_CALL DesbloquearSAT(int sessao, char* codigo) {
    return Responder("DesbloquearSAT", sessao, "17000", Texto(codigo));
}

FAKE_EXPORT char* FAKE_SAT_CALL EnviarDadosVenda(int sessao, char* codigo, char* xml) {
    return Responder("EnviarDadosVenda", sessao, "06010", Texto(codigo), Texto(xml));
}

FAKE_EXPORT char* FAKE_SAT_CALL ExtrairLogs(int sessao, char* codigo) {
    return Responder("ExtrairLogs", sessao, "15000", Texto(codigo));
}

FAKE_EXPORT char* FAKE_SAT_CALL TesteFimAFim(int sessao, char* codigo, char* xml) {
    return Responder("TesteFimAFim", sessao, "09001", Texto(codigo), Texto(xml));
}

#ifndef FAKE_SAT_SEM_TROCAR
FAKE_EXPORT char* FAKE_SAT_CALL TrocarCodigoDeAtivacao(int sessao, char* codigo, int opcao, char* novo,
                                                       char* confirmacao) {
    return Responder("TrocarCodigoDeAtivacao", sessao, "18000", Texto(codigo), std::to_string(opcao),
                     Texto(novo), Texto(confirmacao));
}
#endif
