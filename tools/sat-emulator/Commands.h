// The ER SAT commands of the emulated device, each run inside Emulator::Run with the
// state loaded and locked. They return the complete answer text.
#pragma once

#include "tools/sat-emulator/CallContext.h"

#include <string>

namespace satemu::commands {

std::string AtivarSAT(CallContext& c, int subComando, const std::string& code, const std::string& cnpj,
                      int cUF);
std::string ComunicarCertificadoICPBRASIL(CallContext& c, const std::string& code,
                                          const std::string& certificate);
std::string EnviarDadosVenda(CallContext& c, const std::string& code, const std::string& xml);
std::string CancelarUltimaVenda(CallContext& c, const std::string& code, const std::string& chave,
                                const std::string& xml);
std::string ConsultarSAT(CallContext& c);
std::string TesteFimAFim(CallContext& c, const std::string& code, const std::string& xml);
std::string ConsultarStatusOperacional(CallContext& c, const std::string& code);
std::string ConsultarNumeroSessao(CallContext& c, const std::string& code, int wanted);
std::string ConsultarUltimaSessaoFiscal(CallContext& c, const std::string& code);
std::string ConfigurarInterfaceDeRede(CallContext& c, const std::string& code, const std::string& xml);
std::string AssociarAssinatura(CallContext& c, const std::string& code, const std::string& cnpjs,
                               const std::string& signAC);
std::string AtualizarSoftwareSAT(CallContext& c, const std::string& code);
std::string ExtrairLogs(CallContext& c, const std::string& code);
std::string BloquearSAT(CallContext& c, const std::string& code);
std::string DesbloquearSAT(CallContext& c, const std::string& code);
std::string TrocarCodigoDeAtivacao(CallContext& c, const std::string& code, int opcao,
                                   const std::string& newCode, const std::string& confirmation);

}  // namespace satemu::commands

namespace satemu::commands {

// family + last3 in the simple layout, logged.
std::string Refusal(CallContext& c, const char* last3, const std::string& message);
// XX001 for a wrong activation code, XX002 while not activated; empty when both are fine.
std::string CheckAccess(CallContext& c, const std::string& code);

}  // namespace satemu::commands
