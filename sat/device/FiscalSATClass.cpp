/*
 * A binding with no library behind it. The constructor refuses a null owner, and GetModeloStr
 * reports "Não Definido". Inicializar runs LoadDLLFunctions, which here raises, so a component on
 * this base model cannot be initialised. DesInicializar runs UnLoadDLLFunctions, which does
 * nothing here. Every device operation ignores its arguments and raises through ErroAbstract.
 * Because the message takes the model name from the virtual GetModeloStr, a derived binding that
 * overrides GetModeloStr but not some operation gets its own model named in the error.
 */
#include "sat/device/FiscalSATClass.h"

#include "sat/device/FiscalSATErro.h"

namespace sat {

TFiscalSATClass::TFiscalSATClass(TFiscalSAT* owner) : owner_(owner) {
    // Owner() dereferences owner_ without a check, so the null case is stopped here.
    if (owner_ == nullptr) throw EFiscalSATErro("Essa Classe deve ser instanciada por TFiscalSAT");
}

TFiscalSATClass::~TFiscalSATClass() = default;

std::string TFiscalSATClass::GetModeloStr() const {
    return "Não Definido";
}

void TFiscalSATClass::ErroAbstract(const std::string& nomeProcedure) const {
    // GetModeloStr is virtual, so the model in the text is that of the most-derived binding.
    throw EFiscalSATErro("Procedure: " + nomeProcedure +
                         " \r\n não implementada para o SAT: " + GetModeloStr() +
                         "\r\n\r\nEscolha um Modelo de SAT com biblioteca (cdecl ou stdcall)\r\n"
                         "e informe o caminho da biblioteca do fabricante em NomeDLL.");
}

void TFiscalSATClass::LoadDLLFunctions() {
    ErroAbstract("LoadDLLFunctions");
}

// Nothing is loaded in this base, so there is nothing to release and DesInicializar never raises
// here.
void TFiscalSATClass::UnLoadDLLFunctions() {}

void TFiscalSATClass::Inicializar() {
    // Derived bindings that override only LoadDLLFunctions get their loading run through this
    // call.
    LoadDLLFunctions();
}

void TFiscalSATClass::DesInicializar() {
    UnLoadDLLFunctions();
}

std::string TFiscalSATClass::AssociarAssinatura(int, const std::string&, const std::string&,
                                                const std::string&) {
    // No return statement is needed: ErroAbstract is [[noreturn]], so control never reaches the
    // end of the function.
    ErroAbstract("AssociarAssinatura");
}

std::string TFiscalSATClass::AtivarSAT(int, int, const std::string&, const std::string&, int) {
    ErroAbstract("AtivarSAT");
}

std::string TFiscalSATClass::AtualizarSoftwareSAT(int, const std::string&) {
    ErroAbstract("AtualizarSoftwareSAT");
}

std::string TFiscalSATClass::BloquearSAT(int, const std::string&) {
    ErroAbstract("BloquearSAT");
}

std::string TFiscalSATClass::CancelarUltimaVenda(int, const std::string&, const std::string&,
                                                 const std::string&) {
    ErroAbstract("CancelarUltimaVenda");
}

std::string TFiscalSATClass::ComunicarCertificadoICPBRASIL(int, const std::string&, const std::string&) {
    ErroAbstract("ComunicarCertificadoICPBRASIL");
}

std::string TFiscalSATClass::ConfigurarInterfaceDeRede(int, const std::string&, const std::string&) {
    ErroAbstract("ConfigurarInterfaceDeRede");
}

std::string TFiscalSATClass::ConsultarNumeroSessao(int, const std::string&, int) {
    ErroAbstract("ConsultarNumeroSessao");
}

std::string TFiscalSATClass::ConsultarSAT(int) {
    ErroAbstract("ConsultarSAT");
}

std::string TFiscalSATClass::ConsultarStatusOperacional(int, const std::string&) {
    ErroAbstract("ConsultarStatusOperacional");
}

std::string TFiscalSATClass::DesbloquearSAT(int, const std::string&) {
    ErroAbstract("DesbloquearSAT");
}

std::string TFiscalSATClass::EnviarDadosVenda(int, const std::string&, const std::string&) {
    ErroAbstract("EnviarDadosVenda");
}

std::string TFiscalSATClass::ExtrairLogs(int, const std::string&) {
    ErroAbstract("ExtrairLogs");
}

std::string TFiscalSATClass::TesteFimAFim(int, const std::string&, const std::string&) {
    ErroAbstract("TesteFimAFim");
}

std::string TFiscalSATClass::TrocarCodigoDeAtivacao(int, const std::string&, int, const std::string&,
                                                    const std::string&) {
    ErroAbstract("TrocarCodigoDeAtivacao");
}

}  // namespace sat
