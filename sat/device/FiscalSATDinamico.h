#pragma once

#include <string>

#include "platform/dynlib/DynamicLibrary.h"
#include "sat/device/FiscalSATClass.h"

// On 32-bit x86 the maker's library uses one of two conventions; on every
// other target (x86-64 included) there is a single C convention.
#if defined(_M_IX86) || defined(__i386__)
#define SAT_CONVENCAO_STDCALL __stdcall
#define SAT_CONVENCAO_CDECL __cdecl
#else
#define SAT_CONVENCAO_STDCALL
#define SAT_CONVENCAO_CDECL
#endif

// The fifteen library functions' pointer types in one calling convention,
// exactly as the ER SAT declares them (non-const text in and out).
#define SAT_ASSINATURAS(CONV)                                              \
    using AssociarAssinatura = char*(CONV*)(int, char*, char*, char*);     \
    using AtivarSAT = char*(CONV*)(int, int, char*, char*, int);           \
    using AtualizarSoftwareSAT = char*(CONV*)(int, char*);                 \
    using BloquearSAT = char*(CONV*)(int, char*);                          \
    using CancelarUltimaVenda = char*(CONV*)(int, char*, char*, char*);    \
    using ComunicarCertificadoICPBRASIL = char*(CONV*)(int, char*, char*); \
    using ConfigurarInterfaceDeRede = char*(CONV*)(int, char*, char*);     \
    using ConsultarNumeroSessao = char*(CONV*)(int, char*, int);           \
    using ConsultarSAT = char*(CONV*)(int);                                \
    using ConsultarStatusOperacional = char*(CONV*)(int, char*);           \
    using DesbloquearSAT = char*(CONV*)(int, char*);                       \
    using EnviarDadosVenda = char*(CONV*)(int, char*, char*);              \
    using ExtrairLogs = char*(CONV*)(int, char*);                          \
    using TesteFimAFim = char*(CONV*)(int, char*, char*);                  \
    using TrocarCodigoDeAtivacao = char*(CONV*)(int, char*, int, char*, char*)

namespace sat {

struct TConvencaoStdcall {
    SAT_ASSINATURAS(SAT_CONVENCAO_STDCALL);
};

struct TConvencaoCdecl {
    SAT_ASSINATURAS(SAT_CONVENCAO_CDECL);
};

// A binding that loads the library named by the owner's NomeDLL at run time
// and calls its fifteen functions directly. It owns the loaded library and the
// function pointers into it; both are released by DesInicializar and on
// destruction. `Convencao` only fixes the pointer types.
template <class Convencao>
class TFiscalSATDinamico : public TFiscalSATClass {
  public:
    explicit TFiscalSATDinamico(TFiscalSAT* owner);
    ~TFiscalSATDinamico() override;

    void LoadDLLFunctions() override;

    std::string AssociarAssinatura(int numeroSessao, const std::string& codigoDeAtivacao,
                                   const std::string& CNPJvalue, const std::string& assinaturaCNPJs) override;
    std::string AtivarSAT(int numeroSessao, int subComando, const std::string& codigoDeAtivacao,
                          const std::string& CNPJ, int cUF) override;
    std::string AtualizarSoftwareSAT(int numeroSessao, const std::string& codigoDeAtivacao) override;
    std::string BloquearSAT(int numeroSessao, const std::string& codigoDeAtivacao) override;
    std::string CancelarUltimaVenda(int numeroSessao, const std::string& codigoDeAtivacao,
                                    const std::string& chave, const std::string& dadosCancelamento) override;
    std::string ComunicarCertificadoICPBRASIL(int numeroSessao, const std::string& codigoDeAtivacao,
                                              const std::string& certificado) override;
    std::string ConfigurarInterfaceDeRede(int numeroSessao, const std::string& codigoDeAtivacao,
                                          const std::string& dadosConfiguracao) override;
    std::string ConsultarNumeroSessao(int numeroSessao, const std::string& codigoDeAtivacao,
                                      int cNumeroDeSessao) override;
    std::string ConsultarSAT(int numeroSessao) override;
    std::string ConsultarStatusOperacional(int numeroSessao, const std::string& codigoDeAtivacao) override;
    std::string DesbloquearSAT(int numeroSessao, const std::string& codigoDeAtivacao) override;
    std::string EnviarDadosVenda(int numeroSessao, const std::string& codigoDeAtivacao,
                                 const std::string& dadosVenda) override;
    std::string ExtrairLogs(int numeroSessao, const std::string& codigoDeAtivacao) override;
    std::string TesteFimAFim(int numeroSessao, const std::string& codigoDeAtivacao,
                             const std::string& dadosVenda) override;
    std::string TrocarCodigoDeAtivacao(int numeroSessao, const std::string& codigoDeAtivacao, int opcao,
                                       const std::string& novoCodigo,
                                       const std::string& confNovoCodigo) override;

  protected:
    void UnLoadDLLFunctions() override;

    // Resolves one export into `ponteiro` unless it is already set.
    template <class Ponteiro>
    void FunctionDetect(const char* nome, Ponteiro& ponteiro);

  private:
    // Calls a resolved function; a function left unresolved raises the base
    // class's "não implementada" error instead of jumping to null.
    template <class Ponteiro, class... Argumentos>
    std::string Chamar(const char* nome, Ponteiro ponteiro, Argumentos&&... argumentos);

    platform::DynamicLibrary biblioteca_;
    typename Convencao::AssociarAssinatura xSAT_AssociarAssinatura = nullptr;
    typename Convencao::AtivarSAT xSAT_AtivarSAT = nullptr;
    typename Convencao::AtualizarSoftwareSAT xSAT_AtualizarSoftwareSAT = nullptr;
    typename Convencao::BloquearSAT xSAT_BloquearSAT = nullptr;
    typename Convencao::CancelarUltimaVenda xSAT_CancelarUltimaVenda = nullptr;
    typename Convencao::ComunicarCertificadoICPBRASIL xSAT_ComunicarCertificadoICPBRASIL = nullptr;
    typename Convencao::ConfigurarInterfaceDeRede xSAT_ConfigurarInterfaceDeRede = nullptr;
    typename Convencao::ConsultarNumeroSessao xSAT_ConsultarNumeroSessao = nullptr;
    typename Convencao::ConsultarSAT xSAT_ConsultarSAT = nullptr;
    typename Convencao::ConsultarStatusOperacional xSAT_ConsultarStatusOperacional = nullptr;
    typename Convencao::DesbloquearSAT xSAT_DesbloquearSAT = nullptr;
    typename Convencao::EnviarDadosVenda xSAT_EnviarDadosVenda = nullptr;
    typename Convencao::ExtrairLogs xSAT_ExtrairLogs = nullptr;
    typename Convencao::TesteFimAFim xSAT_TesteFimAFim = nullptr;
    typename Convencao::TrocarCodigoDeAtivacao xSAT_TrocarCodigoDeAtivacao = nullptr;
};

extern template class TFiscalSATDinamico<TConvencaoStdcall>;
extern template class TFiscalSATDinamico<TConvencaoCdecl>;

}  // namespace sat
