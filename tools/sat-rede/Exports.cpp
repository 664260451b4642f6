// The sixteen functions of a SAT library, each forwarded to the hub. The
// activation code given by the caller never leaves this process: the hub holds
// its own. Each answer stays valid until the same thread's next call, as a
// device library's answer buffer does.
#include <string>

#include "tools/sat-rede/ClienteHub.h"

#if defined(_WIN32)
#define SAT_REDE_API extern "C" __declspec(dllexport)
#else
#define SAT_REDE_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

char* Responde(std::string resposta) {
    thread_local std::string buffer;
    buffer = std::move(resposta);
    return buffer.data();
}

std::string Texto(const char* c) {
    return c != nullptr ? std::string(c) : std::string();
}

char* Chama(const char* nome, int sessao, const satrede::Campos& campos = {}) {
    try {
        return Responde(satrede::ChamaHub(*sathub::FuncaoPorNome(nome), sessao, campos));
    } catch (...) {
        // Nothing may cross the C boundary; the caller still gets a line to read.
        return Responde(sathub::LinhaDeRecusa(sessao, sathub::FuncaoPorNome(nome)->familia, 96,
                                              "SAT em rede: falha interna da biblioteca"));
    }
}

}  // namespace

SAT_REDE_API char* AtivarSAT(int numeroSessao, int subComando, char*, char* cnpj, int cUF) {
    return Chama("AtivarSAT", numeroSessao,
                 {{"tipo_certificado", std::to_string(subComando)},
                  {"cnpj", Texto(cnpj)},
                  {"codigo_uf", std::to_string(cUF)}});
}

SAT_REDE_API char* ComunicarCertificadoICPBRASIL(int numeroSessao, char*, char* certificado) {
    return Chama("ComunicarCertificadoICPBRASIL", numeroSessao, {{"certificado", Texto(certificado)}});
}

SAT_REDE_API char* EnviarDadosVenda(int numeroSessao, char*, char* dadosVenda) {
    return Chama("EnviarDadosVenda", numeroSessao, {{"dados_venda", Texto(dadosVenda)}});
}

SAT_REDE_API char* CancelarUltimaVenda(int numeroSessao, char*, char* chave, char* dadosCancelamento) {
    return Chama("CancelarUltimaVenda", numeroSessao,
                 {{"chave_cfe", Texto(chave)}, {"dados_cancelamento", Texto(dadosCancelamento)}});
}

SAT_REDE_API char* ConsultarSAT(int numeroSessao) {
    return Chama("ConsultarSAT", numeroSessao);
}

SAT_REDE_API char* TesteFimAFim(int numeroSessao, char*, char* dadosVenda) {
    return Chama("TesteFimAFim", numeroSessao, {{"dados_venda", Texto(dadosVenda)}});
}

SAT_REDE_API char* ConsultarStatusOperacional(int numeroSessao, char*) {
    return Chama("ConsultarStatusOperacional", numeroSessao);
}

SAT_REDE_API char* ConsultarNumeroSessao(int numeroSessao, char*, int cNumeroDeSessao) {
    return Chama("ConsultarNumeroSessao", numeroSessao, {{"numero_sessao", std::to_string(cNumeroDeSessao)}});
}

SAT_REDE_API char* ConfigurarInterfaceDeRede(int numeroSessao, char*, char* dadosConfiguracao) {
    return Chama("ConfigurarInterfaceDeRede", numeroSessao, {{"configuracao", Texto(dadosConfiguracao)}});
}

SAT_REDE_API char* AssociarAssinatura(int numeroSessao, char*, char* cnpjs, char* assinatura) {
    return Chama("AssociarAssinatura", numeroSessao,
                 {{"sequencia_cnpj", Texto(cnpjs)}, {"assinatura_ac", Texto(assinatura)}});
}

SAT_REDE_API char* AtualizarSoftwareSAT(int numeroSessao, char*) {
    return Chama("AtualizarSoftwareSAT", numeroSessao);
}

SAT_REDE_API char* ExtrairLogs(int numeroSessao, char*) {
    return Chama("ExtrairLogs", numeroSessao);
}

SAT_REDE_API char* BloquearSAT(int numeroSessao, char*) {
    return Chama("BloquearSAT", numeroSessao);
}

SAT_REDE_API char* DesbloquearSAT(int numeroSessao, char*) {
    return Chama("DesbloquearSAT", numeroSessao);
}

// Option 1 changes the activation code the hub holds (the current one stays
// there); option 2 unlocks with the emergency code, which must travel.
SAT_REDE_API char* TrocarCodigoDeAtivacao(int numeroSessao, char* codigo, int opcao, char* novoCodigo,
                                          char* confNovoCodigo) {
    if (Texto(novoCodigo) != Texto(confNovoCodigo))
        return Responde(sathub::LinhaDeRecusa(numeroSessao, 18, 99,
                                              "o novo código de ativação e a sua confirmação diferem"));
    return Chama("TrocarCodigoDeAtivacao", numeroSessao,
                 {{"novo_codigo_ativacao", Texto(novoCodigo)},
                  {"opcao", std::to_string(opcao)},
                  {"codigo_emergencia", opcao == 2 ? Texto(codigo) : std::string()}});
}

SAT_REDE_API char* ConsultarUltimaSessaoFiscal(int numeroSessao, char*) {
    return Chama("ConsultarUltimaSessaoFiscal", numeroSessao);
}
