#pragma once

#include <type_traits>

#include "sat/device/FiscalSATDinamico.h"

namespace sat {

// Pinned here rather than only derived from the shared list: on 32-bit x86 the caller pops the arguments
// (cdecl), and a pointer of the other convention would unbalance the stack at every call. Elsewhere (x86-64
// included) there is one C convention and the pointers are plain.
#if defined(_M_IX86) || defined(__i386__)
#define SAT_PINO_CDECL __attribute__((cdecl))
static_assert(!std::is_same_v<TConvencaoCdecl::ConsultarSAT, TConvencaoStdcall::ConsultarSAT>);
#else
#define SAT_PINO_CDECL
#endif
static_assert(
    std::is_same_v<TConvencaoCdecl::AssociarAssinatura, char*(SAT_PINO_CDECL*)(int, char*, char*, char*)>);
static_assert(
    std::is_same_v<TConvencaoCdecl::AtivarSAT, char*(SAT_PINO_CDECL*)(int, int, char*, char*, int)>);
static_assert(std::is_same_v<TConvencaoCdecl::AtualizarSoftwareSAT, char*(SAT_PINO_CDECL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::BloquearSAT, char*(SAT_PINO_CDECL*)(int, char*)>);
static_assert(
    std::is_same_v<TConvencaoCdecl::CancelarUltimaVenda, char*(SAT_PINO_CDECL*)(int, char*, char*, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::ComunicarCertificadoICPBRASIL,
                             char*(SAT_PINO_CDECL*)(int, char*, char*)>);
static_assert(
    std::is_same_v<TConvencaoCdecl::ConfigurarInterfaceDeRede, char*(SAT_PINO_CDECL*)(int, char*, char*)>);
static_assert(
    std::is_same_v<TConvencaoCdecl::ConsultarNumeroSessao, char*(SAT_PINO_CDECL*)(int, char*, int)>);
static_assert(std::is_same_v<TConvencaoCdecl::ConsultarSAT, char*(SAT_PINO_CDECL*)(int)>);
static_assert(
    std::is_same_v<TConvencaoCdecl::ConsultarStatusOperacional, char*(SAT_PINO_CDECL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::DesbloquearSAT, char*(SAT_PINO_CDECL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::EnviarDadosVenda, char*(SAT_PINO_CDECL*)(int, char*, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::ExtrairLogs, char*(SAT_PINO_CDECL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::TesteFimAFim, char*(SAT_PINO_CDECL*)(int, char*, char*)>);
static_assert(std::is_same_v<TConvencaoCdecl::TrocarCodigoDeAtivacao,
                             char*(SAT_PINO_CDECL*)(int, char*, int, char*, char*)>);
#undef SAT_PINO_CDECL

// Binding for makers' libraries exported with the cdecl convention.
class TFiscalSATDinamico_cdecl final : public TFiscalSATDinamico<TConvencaoCdecl> {
  public:
    using TFiscalSATDinamico::TFiscalSATDinamico;
    std::string GetModeloStr() const override { return "Emulador_SAT_Dinamico_cdecl"; }
};

}  // namespace sat
