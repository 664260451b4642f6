/*
 * Implements the run-time binding to the maker's library for both calling conventions.
 * LoadDLLFunctions resolves each of the fifteen exports through FunctionDetect, which loads the
 * file named by the owner's NomeDLL when needed and reloads it if that name now points elsewhere;
 * a failure at any step unloads everything. Each command copies its text arguments into writable
 * buffers and calls the resolved pointer through Chamar, returning the device's answer as a new
 * string. UnLoadDLLFunctions clears every pointer and unloads the library, and the destructor
 * calls it.
 */
#include "sat/device/FiscalSATDinamico.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/SATTexto.h"

namespace sat {

template <class Convencao>
TFiscalSATDinamico<Convencao>::TFiscalSATDinamico(TFiscalSAT* owner) : TFiscalSATClass(owner) {}

template <class Convencao>
TFiscalSATDinamico<Convencao>::~TFiscalSATDinamico() {
    // Inside the destructor this virtual call resolves to this class's own version, so the
    // pointers are cleared and the library is released while this part of the object still exists.
    UnLoadDLLFunctions();
}

template <class Convencao>
template <class Ponteiro>
void TFiscalSATDinamico<Convencao>::FunctionDetect(const char* nome, Ponteiro& ponteiro) {
    // A resolved pointer is kept as it is, so the file check and the reload below run only for
    // null pointers; UnLoadDLLFunctions is what resets them to null.
    if (ponteiro != nullptr) return;
    const std::string& nomeDLL = Owner().NomeDLL();
    const std::filesystem::path caminho = TextoParaCaminho(nomeDLL);
    std::error_code erro;
    // The error_code overload keeps is_regular_file from throwing, so a path that cannot be
    // examined counts as missing; an empty name gives "Arquivo não encontrado: " with nothing
    // after it.
    if (nomeDLL.empty() || !std::filesystem::is_regular_file(caminho, erro)) {
        throw EFiscalSATErro("Arquivo não encontrado: " + nomeDLL);
    }
    // The library is loaded on the first lookup and loaded again only when NomeDLL names a
    // different path, so all fifteen lookups of one LoadDLLFunctions share a single load.
    if (!biblioteca_.IsLoaded() || biblioteca_.Path() != caminho) biblioteca_.Load(caminho);
    // If nothing is loaded after Load, the symbol is treated as missing and reported by the error
    // below.
    void* endereco = biblioteca_.IsLoaded() ? biblioteca_.Symbol(nome) : nullptr;
    if (endereco == nullptr) {
        ponteiro = nullptr;
        // The message names both the export and the library file, so the operator can tell a wrong
        // library from a wrong convention or version of exports.
        throw EFiscalSATErro("Erro ao carregar a função: " + std::string(nome) +
                             " na Biblioteca: " + nomeDLL);
    }
    // Nothing checks the signature at run time: the type declared in Convencao must match the
    // export, or each call passes arguments the library does not expect.
    ponteiro = reinterpret_cast<Ponteiro>(endereco);
}

template <class Convencao>
void TFiscalSATDinamico<Convencao>::LoadDLLFunctions() {
    // The order only decides which missing export is reported: the first one absent raises, and
    // the rest are not looked up.
    try {
        FunctionDetect("AssociarAssinatura", xSAT_AssociarAssinatura);
        FunctionDetect("AtivarSAT", xSAT_AtivarSAT);
        FunctionDetect("AtualizarSoftwareSAT", xSAT_AtualizarSoftwareSAT);
        FunctionDetect("BloquearSAT", xSAT_BloquearSAT);
        FunctionDetect("CancelarUltimaVenda", xSAT_CancelarUltimaVenda);
        FunctionDetect("ComunicarCertificadoICPBRASIL", xSAT_ComunicarCertificadoICPBRASIL);
        FunctionDetect("ConfigurarInterfaceDeRede", xSAT_ConfigurarInterfaceDeRede);
        FunctionDetect("ConsultarNumeroSessao", xSAT_ConsultarNumeroSessao);
        FunctionDetect("ConsultarSAT", xSAT_ConsultarSAT);
        FunctionDetect("ConsultarStatusOperacional", xSAT_ConsultarStatusOperacional);
        FunctionDetect("DesbloquearSAT", xSAT_DesbloquearSAT);
        FunctionDetect("EnviarDadosVenda", xSAT_EnviarDadosVenda);
        FunctionDetect("ExtrairLogs", xSAT_ExtrairLogs);
        FunctionDetect("TesteFimAFim", xSAT_TesteFimAFim);
        FunctionDetect("TrocarCodigoDeAtivacao", xSAT_TrocarCodigoDeAtivacao);
    } catch (...) {
        // A half-loaded library must not stay mapped behind pointers that a
        // later attempt would reuse: release it all and let the caller retry.
        UnLoadDLLFunctions();
        // Rethrows the original exception, so the caller still gets the message naming the file or
        // the export that failed.
        throw;
    }
}

template <class Convencao>
void TFiscalSATDinamico<Convencao>::UnLoadDLLFunctions() {
    // Clearing every pointer makes the next LoadDLLFunctions resolve each export again against the
    // library it then loads, since FunctionDetect skips any non-null pointer.
    xSAT_AssociarAssinatura = nullptr;
    xSAT_AtivarSAT = nullptr;
    xSAT_AtualizarSoftwareSAT = nullptr;
    xSAT_BloquearSAT = nullptr;
    xSAT_CancelarUltimaVenda = nullptr;
    xSAT_ComunicarCertificadoICPBRASIL = nullptr;
    xSAT_ConfigurarInterfaceDeRede = nullptr;
    xSAT_ConsultarNumeroSessao = nullptr;
    xSAT_ConsultarSAT = nullptr;
    xSAT_ConsultarStatusOperacional = nullptr;
    xSAT_DesbloquearSAT = nullptr;
    xSAT_EnviarDadosVenda = nullptr;
    xSAT_ExtrairLogs = nullptr;
    xSAT_TesteFimAFim = nullptr;
    xSAT_TrocarCodigoDeAtivacao = nullptr;
    biblioteca_.Unload();
}

namespace {

// The library takes writable buffers; it gets private copies so that nothing
// it might do to them can reach the caller's strings.
struct Texto {
    // A temporary Texto lives until the end of the full expression holding the Chamar call, so its
    // buffer stays valid for the whole library call.
    explicit Texto(const std::string& valor) : copia(valor) {}
    // This conversion lets a Texto be passed where the signatures take char*; a non-const string's
    // data() is writable and ends with a zero byte.
    operator char*() { return copia.data(); }
    std::string copia;
};

}  // namespace

template <class Convencao>
template <class Ponteiro, class... Argumentos>
std::string TFiscalSATDinamico<Convencao>::Chamar(const char* nome, Ponteiro ponteiro,
                                                  Argumentos&&... argumentos) {
    // A null pointer, for example when LoadDLLFunctions was never called or failed, is reported
    // through ErroAbstract and never called.
    if (ponteiro == nullptr) ErroAbstract(nome);
    // The library owns the answer buffer and may reuse it on the next call.
    const char* resposta = ponteiro(std::forward<Argumentos>(argumentos)...);
    // A null answer becomes an empty string; any other answer is copied up to its first zero byte
    // before a later call can reuse the library's buffer.
    return resposta != nullptr ? std::string(resposta) : std::string();
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::AssociarAssinatura(int numeroSessao,
                                                              const std::string& codigoDeAtivacao,
                                                              const std::string& CNPJvalue,
                                                              const std::string& assinaturaCNPJs) {
    // Arguments are forwarded in the export's own order: each std::string goes through Texto, and
    // each int is passed as it is.
    return Chamar("AssociarAssinatura", xSAT_AssociarAssinatura, numeroSessao, Texto(codigoDeAtivacao),
                  Texto(CNPJvalue), Texto(assinaturaCNPJs));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::AtivarSAT(int numeroSessao, int subComando,
                                                     const std::string& codigoDeAtivacao,
                                                     const std::string& CNPJ, int cUF) {
    // cUF goes last, after the two texts, matching the (int, int, char*, char*, int) shape of
    // AtivarSAT.
    return Chamar("AtivarSAT", xSAT_AtivarSAT, numeroSessao, subComando, Texto(codigoDeAtivacao), Texto(CNPJ),
                  cUF);
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::AtualizarSoftwareSAT(int numeroSessao,
                                                                const std::string& codigoDeAtivacao) {
    return Chamar("AtualizarSoftwareSAT", xSAT_AtualizarSoftwareSAT, numeroSessao, Texto(codigoDeAtivacao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::BloquearSAT(int numeroSessao,
                                                       const std::string& codigoDeAtivacao) {
    return Chamar("BloquearSAT", xSAT_BloquearSAT, numeroSessao, Texto(codigoDeAtivacao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::CancelarUltimaVenda(int numeroSessao,
                                                               const std::string& codigoDeAtivacao,
                                                               const std::string& chave,
                                                               const std::string& dadosCancelamento) {
    return Chamar("CancelarUltimaVenda", xSAT_CancelarUltimaVenda, numeroSessao, Texto(codigoDeAtivacao),
                  Texto(chave), Texto(dadosCancelamento));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ComunicarCertificadoICPBRASIL(int numeroSessao,
                                                                         const std::string& codigoDeAtivacao,
                                                                         const std::string& certificado) {
    return Chamar("ComunicarCertificadoICPBRASIL", xSAT_ComunicarCertificadoICPBRASIL, numeroSessao,
                  Texto(codigoDeAtivacao), Texto(certificado));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ConfigurarInterfaceDeRede(int numeroSessao,
                                                                     const std::string& codigoDeAtivacao,
                                                                     const std::string& dadosConfiguracao) {
    return Chamar("ConfigurarInterfaceDeRede", xSAT_ConfigurarInterfaceDeRede, numeroSessao,
                  Texto(codigoDeAtivacao), Texto(dadosConfiguracao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ConsultarNumeroSessao(int numeroSessao,
                                                                 const std::string& codigoDeAtivacao,
                                                                 int cNumeroDeSessao) {
    // The session being looked up, cNumeroDeSessao, follows the activation code as a plain int.
    return Chamar("ConsultarNumeroSessao", xSAT_ConsultarNumeroSessao, numeroSessao, Texto(codigoDeAtivacao),
                  cNumeroDeSessao);
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ConsultarSAT(int numeroSessao) {
    // The only command here that takes no activation code, so it passes no Texto at all.
    return Chamar("ConsultarSAT", xSAT_ConsultarSAT, numeroSessao);
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ConsultarStatusOperacional(int numeroSessao,
                                                                      const std::string& codigoDeAtivacao) {
    return Chamar("ConsultarStatusOperacional", xSAT_ConsultarStatusOperacional, numeroSessao,
                  Texto(codigoDeAtivacao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::DesbloquearSAT(int numeroSessao,
                                                          const std::string& codigoDeAtivacao) {
    return Chamar("DesbloquearSAT", xSAT_DesbloquearSAT, numeroSessao, Texto(codigoDeAtivacao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::EnviarDadosVenda(int numeroSessao,
                                                            const std::string& codigoDeAtivacao,
                                                            const std::string& dadosVenda) {
    return Chamar("EnviarDadosVenda", xSAT_EnviarDadosVenda, numeroSessao, Texto(codigoDeAtivacao),
                  Texto(dadosVenda));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::ExtrairLogs(int numeroSessao,
                                                       const std::string& codigoDeAtivacao) {
    return Chamar("ExtrairLogs", xSAT_ExtrairLogs, numeroSessao, Texto(codigoDeAtivacao));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::TesteFimAFim(int numeroSessao, const std::string& codigoDeAtivacao,
                                                        const std::string& dadosVenda) {
    // Same (session, code, data) shape as EnviarDadosVenda, but through its own export.
    return Chamar("TesteFimAFim", xSAT_TesteFimAFim, numeroSessao, Texto(codigoDeAtivacao),
                  Texto(dadosVenda));
}

template <class Convencao>
std::string TFiscalSATDinamico<Convencao>::TrocarCodigoDeAtivacao(int numeroSessao,
                                                                  const std::string& codigoDeAtivacao,
                                                                  int opcao, const std::string& novoCodigo,
                                                                  const std::string& confNovoCodigo) {
    // opcao sits between the current code and the new code with its confirmation, as in (int,
    // char*, int, char*, char*).
    return Chamar("TrocarCodigoDeAtivacao", xSAT_TrocarCodigoDeAtivacao, numeroSessao,
                  Texto(codigoDeAtivacao), opcao, Texto(novoCodigo), Texto(confNovoCodigo));
}

// Both conventions are instantiated explicitly here to match the extern declarations in the
// header, so other translation units need not see these member definitions.
template class TFiscalSATDinamico<TConvencaoStdcall>;
template class TFiscalSATDinamico<TConvencaoCdecl>;

}  // namespace sat
