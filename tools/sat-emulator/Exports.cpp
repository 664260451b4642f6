// The library's C entry points: each takes the caller's arguments as a maker's library does and
// runs the matching command of the emulated device. Null texts count as empty.
#include "tools/sat-emulator/sat_emulador.h"

#include "tools/sat-emulator/Commands.h"
#include "tools/sat-emulator/Emulator.h"

#include <string>

namespace {

// Null becomes empty, so a command cannot tell a null argument from an empty text.
std::string S(const char* text) {
    return text ? std::string(text) : std::string();
}

// The text lives in the calling thread's buffer kept by Run and stays valid until that thread
// calls again; the caller must copy it and does not own it, and const is dropped only to fit the
// char* return of the C interface.
char* Out(const char* answer) {
    return const_cast<char*>(answer);
}

}  // namespace

using namespace satemu;

extern "C" {

// Arguments are copied into strings before Run so null pointers reach the command as empty; the
// lambda runs inside Run, under its lock, so capturing them by reference is enough. The family
// "04" prefixes the codes Run builds itself, such as 04098 when the state lock is busy and 04099
// when the state folder is unreachable.
char* SAT_EMULADOR_CALL AtivarSAT(int numeroSessao, int subComando, char* codigoDeAtivacao, char* CNPJ,
                                  int cUF) {
    const std::string code = S(codigoDeAtivacao), cnpj = S(CNPJ);
    return Out(Run("AtivarSAT", "04", numeroSessao,
                   [&](CallContext& c) { return commands::AtivarSAT(c, subComando, code, cnpj, cUF); }));
}

char* SAT_EMULADOR_CALL ComunicarCertificadoICPBRASIL(int numeroSessao, char* codigoDeAtivacao,
                                                      char* certificado) {
    const std::string code = S(codigoDeAtivacao), cert = S(certificado);
    return Out(Run("ComunicarCertificadoICPBRASIL", "05", numeroSessao,
                   [&](CallContext& c) { return commands::ComunicarCertificadoICPBRASIL(c, code, cert); }));
}

// The sale XML goes to the command as received; a configured fault in Run may answer before the
// command ever runs.
char* SAT_EMULADOR_CALL EnviarDadosVenda(int numeroSessao, char* codigoDeAtivacao, char* dadosVenda) {
    const std::string code = S(codigoDeAtivacao), xml = S(dadosVenda);
    return Out(Run("EnviarDadosVenda", "06", numeroSessao,
                   [&](CallContext& c) { return commands::EnviarDadosVenda(c, code, xml); }));
}

char* SAT_EMULADOR_CALL CancelarUltimaVenda(int numeroSessao, char* codigoDeAtivacao, char* chave,
                                            char* dadosCancelamento) {
    const std::string code = S(codigoDeAtivacao), key = S(chave), xml = S(dadosCancelamento);
    return Out(Run("CancelarUltimaVenda", "07", numeroSessao,
                   [&](CallContext& c) { return commands::CancelarUltimaVenda(c, code, key, xml); }));
}

// No activation code is taken, so nothing is converted; numeroSessao is still needed to name and
// keep this call's answer.
char* SAT_EMULADOR_CALL ConsultarSAT(int numeroSessao) {
    return Out(
        Run("ConsultarSAT", "08", numeroSessao, [&](CallContext& c) { return commands::ConsultarSAT(c); }));
}

// Takes the same arguments as EnviarDadosVenda but runs its own command under family "09".
char* SAT_EMULADOR_CALL TesteFimAFim(int numeroSessao, char* codigoDeAtivacao, char* dadosVenda) {
    const std::string code = S(codigoDeAtivacao), xml = S(dadosVenda);
    return Out(Run("TesteFimAFim", "09", numeroSessao,
                   [&](CallContext& c) { return commands::TesteFimAFim(c, code, xml); }));
}

char* SAT_EMULADOR_CALL ConsultarStatusOperacional(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("ConsultarStatusOperacional", "10", numeroSessao,
                   [&](CallContext& c) { return commands::ConsultarStatusOperacional(c, code); }));
}

// Two sessions: numeroSessao is this call's own, under which its answer is kept, while
// cNumeroDeSessao is the earlier one being looked up.
char* SAT_EMULADOR_CALL ConsultarNumeroSessao(int numeroSessao, char* codigoDeAtivacao, int cNumeroDeSessao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("ConsultarNumeroSessao", "11", numeroSessao, [&](CallContext& c) {
        return commands::ConsultarNumeroSessao(c, code, cNumeroDeSessao);
    }));
}

// Shares family "11" with ConsultarNumeroSessao, so refusals Run makes itself carry the same codes
// for both; the log tells them apart by function name.
char* SAT_EMULADOR_CALL ConsultarUltimaSessaoFiscal(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("ConsultarUltimaSessaoFiscal", "11", numeroSessao,
                   [&](CallContext& c) { return commands::ConsultarUltimaSessaoFiscal(c, code); }));
}

char* SAT_EMULADOR_CALL ConfigurarInterfaceDeRede(int numeroSessao, char* codigoDeAtivacao,
                                                  char* dadosConfiguracao) {
    const std::string code = S(codigoDeAtivacao), xml = S(dadosConfiguracao);
    return Out(Run("ConfigurarInterfaceDeRede", "12", numeroSessao,
                   [&](CallContext& c) { return commands::ConfigurarInterfaceDeRede(c, code, xml); }));
}

// CNPJvalue arrives as one text and is passed on whole as cnpjs, next to the signature.
char* SAT_EMULADOR_CALL AssociarAssinatura(int numeroSessao, char* codigoDeAtivacao, char* CNPJvalue,
                                           char* assinaturaCNPJs) {
    const std::string code = S(codigoDeAtivacao), cnpjs = S(CNPJvalue), signAC = S(assinaturaCNPJs);
    return Out(Run("AssociarAssinatura", "13", numeroSessao,
                   [&](CallContext& c) { return commands::AssociarAssinatura(c, code, cnpjs, signAC); }));
}

char* SAT_EMULADOR_CALL AtualizarSoftwareSAT(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("AtualizarSoftwareSAT", "14", numeroSessao,
                   [&](CallContext& c) { return commands::AtualizarSoftwareSAT(c, code); }));
}

// Run appends the load-time log lines before the command runs, so the logs extracted here already
// include this call's configuration warnings.
char* SAT_EMULADOR_CALL ExtrairLogs(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("ExtrairLogs", "15", numeroSessao,
                   [&](CallContext& c) { return commands::ExtrairLogs(c, code); }));
}

char* SAT_EMULADOR_CALL BloquearSAT(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("BloquearSAT", "16", numeroSessao,
                   [&](CallContext& c) { return commands::BloquearSAT(c, code); }));
}

char* SAT_EMULADOR_CALL DesbloquearSAT(int numeroSessao, char* codigoDeAtivacao) {
    const std::string code = S(codigoDeAtivacao);
    return Out(Run("DesbloquearSAT", "17", numeroSessao,
                   [&](CallContext& c) { return commands::DesbloquearSAT(c, code); }));
}

// The new code and its confirmation are passed separately; comparing them and acting on opcao is
// left to the command.
char* SAT_EMULADOR_CALL TrocarCodigoDeAtivacao(int numeroSessao, char* codigoDeAtivacao, int opcao,
                                               char* novoCodigo, char* confNovoCodigo) {
    const std::string code = S(codigoDeAtivacao), fresh = S(novoCodigo), again = S(confNovoCodigo);
    return Out(Run("TrocarCodigoDeAtivacao", "18", numeroSessao, [&](CallContext& c) {
        return commands::TrocarCodigoDeAtivacao(c, code, opcao, fresh, again);
    }));
}

}  // extern "C"
