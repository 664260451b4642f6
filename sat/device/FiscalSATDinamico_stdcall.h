#pragma once

#include <type_traits>

#include "sat/device/FiscalSATDinamico.h"

namespace sat {

// Pinned here rather than only derived from the shared list: on 32-bit x86 the library pops its own arguments
// (stdcall), and a pointer of the other convention would unbalance the stack at every call. Elsewhere (x86-64
// included) there is one C convention and the pointers are plain.
#if defined(_M_IX86) || defined(__i386__)
#define SAT_PINO_STDCALL __attribute__((stdcall))
static_assert(!std::is_same_v<TConvencaoStdcall::ConsultarSAT, TConvencaoCdecl::ConsultarSAT>);
#else
#define SAT_PINO_STDCALL
#endif
static_assert(std::is_same_v<TConvencaoStdcall::AssociarAssinatura,
                             char*(SAT_PINO_STDCALL*)(int, char*, char*, char*)>);
static_assert(
    std::is_same_v<TConvencaoStdcall::AtivarSAT, char*(SAT_PINO_STDCALL*)(int, int, char*, char*, int)>);
static_assert(std::is_same_v<TConvencaoStdcall::AtualizarSoftwareSAT, char*(SAT_PINO_STDCALL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::BloquearSAT, char*(SAT_PINO_STDCALL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::CancelarUltimaVenda,
                             char*(SAT_PINO_STDCALL*)(int, char*, char*, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::ComunicarCertificadoICPBRASIL,
                             char*(SAT_PINO_STDCALL*)(int, char*, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::ConfigurarInterfaceDeRede,
                             char*(SAT_PINO_STDCALL*)(int, char*, char*)>);
static_assert(
    std::is_same_v<TConvencaoStdcall::ConsultarNumeroSessao, char*(SAT_PINO_STDCALL*)(int, char*, int)>);
static_assert(std::is_same_v<TConvencaoStdcall::ConsultarSAT, char*(SAT_PINO_STDCALL*)(int)>);
static_assert(
    std::is_same_v<TConvencaoStdcall::ConsultarStatusOperacional, char*(SAT_PINO_STDCALL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::DesbloquearSAT, char*(SAT_PINO_STDCALL*)(int, char*)>);
static_assert(
    std::is_same_v<TConvencaoStdcall::EnviarDadosVenda, char*(SAT_PINO_STDCALL*)(int, char*, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::ExtrairLogs, char*(SAT_PINO_STDCALL*)(int, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::TesteFimAFim, char*(SAT_PINO_STDCALL*)(int, char*, char*)>);
static_assert(std::is_same_v<TConvencaoStdcall::TrocarCodigoDeAtivacao,
                             char*(SAT_PINO_STDCALL*)(int, char*, int, char*, char*)>);
#undef SAT_PINO_STDCALL

// Binding for makers' libraries exported with the stdcall convention.
class TFiscalSATDinamico_stdcall final : public TFiscalSATDinamico<TConvencaoStdcall> {
  public:
    using TFiscalSATDinamico::TFiscalSATDinamico;
    std::string GetModeloStr() const override { return "Emulador_SAT_Dinamico"; }
};

}  // namespace sat
