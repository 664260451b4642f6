/*
 * Runs the SAT device component. It picks the device binding by model and keeps the initialized
 * state. It keeps the two-way links with the receipt and mail components, and frames each command
 * with a session number and a log line. IniciaComando must come first and needs Inicializar to
 * have succeeded. FinalizaComando takes the raw answer, converts it by the configured code page,
 * loads it into resposta_, raises the SEFAZ event and logs it.
 */
#include "sat/device/FiscalSAT.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/core/CodePage.h"
#include "platform/core/Folders.h"
#include "platform/core/Text.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATDinamico_cdecl.h"
#include "sat/device/FiscalSATDinamico_stdcall.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/FiscalSATExtratoClass.h"
#include "sat/device/FiscalSATMailClass.h"
#include "sat/device/SATTexto.h"

namespace sat {

namespace {

// satNenhum, and any value not listed, gets the base TFiscalSATClass binding.
std::unique_ptr<TFiscalSATClass> CriarBinding(TFiscalSATModelo modelo, TFiscalSAT* owner) {
    switch (modelo) {
        case TFiscalSATModelo::satDinamico_cdecl:
            return std::make_unique<TFiscalSATDinamico_cdecl>(owner);
        case TFiscalSATModelo::satDinamico_stdcall:
            return std::make_unique<TFiscalSATDinamico_stdcall>(owner);
        case TFiscalSATModelo::satNenhum:
            break;
    }
    return std::make_unique<TFiscalSATClass>(owner);
}

// The answer's bytes read in the device's code page, as UTF-8 text.
std::string ConverterResposta(const std::string& bytes, unsigned paginaDeCodigo) {
    // A code page not listed leaves the bytes unchanged.
    switch (paginaDeCodigo) {
        case 437:
            return platform::ToUtf8(bytes, platform::CodePage::Cp437);
        case 850:
            return platform::ToUtf8(bytes, platform::CodePage::Cp850);
        case 852:
            return platform::ToUtf8(bytes, platform::CodePage::Cp852);
        case 860:
            return platform::ToUtf8(bytes, platform::CodePage::Cp860);
        case 1252:
            return platform::ToUtf8(bytes, platform::CodePage::Cp1252);
        default:
            return bytes;  // 0 (as they are) and 65001 (already UTF-8)
    }
}

std::string CarimboDoLog() {
    const rtl::DateTimeParts p = rtl::DecodeDateTime(rtl::Now());
    char texto[40];
    // Day/month/two-digit year, then hours:minutes:seconds:milliseconds.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%02d %02d:%02d:%02d:%03d", p.day, p.month, p.year % 100,
                  p.hour, p.minute, p.second, p.millisecond);
    return texto;
}

}  // namespace

TFiscalSAT::TFiscalSAT()
    : config_(this),
      configArquivos_(this),
      cfe_(std::make_unique<cfe::TCFe>()),
      cfeCanc_(std::make_unique<cfe::TCFeCanc>()),
      sat_(CriarBinding(TFiscalSATModelo::satNenhum, this)) {
    status_.Clear();
}

TFiscalSAT::~TFiscalSAT() {
    // extrato_ is cleared before the unlink. A call back into SetExtrato during it then finds
    // extrato_ already null and returns at once.
    TFiscalSATExtratoClass* extrato = extrato_;
    extrato_ = nullptr;
    if (extrato != nullptr && extrato->FiscalSAT() == this) extrato->SetFiscalSAT(nullptr);
    SetMAIL(nullptr);
    // The binding unloads the library itself; no log line is written from a
    // component being destroyed.
}

void TFiscalSAT::SetModelo(TFiscalSATModelo modelo) {
    if (modelo == modelo_) return;
    if (inicializado_) throw EFiscalSATErro("Não é possível mudar o Modelo com o SAT Inicializado");
    // The new binding is built before the swap, so if building it throws, the old binding and
    // modelo_ stay as they were.
    auto novo = CriarBinding(modelo, this);
    sat_ = std::move(novo);
    modelo_ = modelo;
}

std::string TFiscalSAT::ModeloStr() const {
    return sat_->GetModeloStr();
}

void TFiscalSAT::SetNomeDLL(const std::string& nome) {
    std::string valor = platform::Trimmed(nome);
    // A value naming only a folder ("c:\sat\", "/opt/sat/") gets the default file name.
    if (!valor.empty() && (valor.back() == '\\' || valor.back() == '/')) valor += "SAT.DLL";
    nomeDLL_ = std::move(valor);
}

void TFiscalSAT::SetInicializado(bool valor) {
    if (valor) {
        Inicializar();
    } else {
        DesInicializar();
    }
}

std::string TFiscalSAT::codigoDeAtivacao() const {
    std::string chave;
    // The key comes only from the handler; with no handler set it is empty.
    if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
    return chave;
}

std::string TFiscalSAT::signAC() const {
    std::string chave;
    if (OnGetsignAC) OnGetsignAC(chave);
    return chave;
}

void TFiscalSAT::SetExtrato(TFiscalSATExtratoClass* extrato) {
    if (extrato == extrato_) return;
    TFiscalSATExtratoClass* antigo = extrato_;
    extrato_ = extrato;
    // The old receipt is unlinked only if it still points here, and the new one is linked only if
    // it does not already. This stops the mutual calls when SetFiscalSAT calls back.
    if (antigo != nullptr && antigo->FiscalSAT() == this) antigo->SetFiscalSAT(nullptr);
    if (extrato != nullptr && extrato->FiscalSAT() != this) extrato->SetFiscalSAT(this);
}

void TFiscalSAT::SetMAIL(TFiscalSATMailClass* mail) {
    if (mail == mail_) return;
    if (mail_ != nullptr && mail_->fiscalSAT_ == this) mail_->fiscalSAT_ = nullptr;
    mail_ = mail;
    if (mail_ != nullptr) {
        // A mail component serves one SAT component: take it from the previous one.
        if (mail_->fiscalSAT_ != nullptr && mail_->fiscalSAT_ != this) mail_->fiscalSAT_->SetMAIL(nullptr);
        mail_->fiscalSAT_ = this;
    }
}

void TFiscalSAT::Inicializar() {
    if (inicializado_) return;
    if (modelo_ == TFiscalSATModelo::satNenhum) throw EFiscalSATErro("Modelo de SAT não definido");
    // inicializado_ is set only after the binding's Inicializar returns, so an exception there
    // leaves the component uninitialized.
    sat_->Inicializar();
    // The session generator is reseeded from the clock on every initialization.
    gerador_.seed(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    DoLog("FiscalSAT.Inicializado");
    inicializado_ = true;
    prefixoCFe_ = "CFe";
}

void TFiscalSAT::DesInicializar() {
    if (!inicializado_) return;
    sat_->DesInicializar();
    DoLog("FiscalSAT.DesInicializado");
    inicializado_ = false;
    status_.Clear();
    resposta_.Clear();
    rede_.Clear();
}

void TFiscalSAT::GerarnumeroSessao() {
    // Both ends are included: 0 to 999998. The handler may then replace the number.
    std::uniform_int_distribution<int> sorteio(0, 999998);
    numeroSessao_ = sorteio(gerador_);
    if (OnGetNumeroSessao) OnGetNumeroSessao(numeroSessao_);
}

void TFiscalSAT::DoLog(const std::string& texto) {
    bool tratado = false;
    if (OnGravarLog) OnGravarLog(texto, tratado);
    // A handler that sets tratado, or an empty arqLOG_, keeps the line out of the file.
    if (tratado || arqLOG_.empty()) return;
    try {
        const std::string linha = CarimboDoLog() + " - " + texto + "\r\n";
        // The log grows line by line: appended in place, only its folder made on the way.
        platform::CreateParentFolders(TextoParaCaminho(arqLOG_));
        std::ofstream arquivo(TextoParaCaminho(arqLOG_), std::ios::binary | std::ios::app);
        // The UTF-8 line is written in code page 1252; any error is swallowed by the catch below.
        arquivo << platform::FromUtf8(linha, platform::CodePage::Cp1252);
    } catch (...) {
        // The log must never stop a sale.
    }
}

void TFiscalSAT::IniciaComando() {
    if (!inicializado_) throw EFiscalSATErro("FiscalSAT não foi inicializado corretamente");
    GerarnumeroSessao();
    respostaComando_.clear();
    std::string linha = "NumeroSessao: " + std::to_string(numeroSessao_);
    // FinalizaComando clears comando_, so a command's name is logged with one session only.
    if (!comando_.empty()) linha += " - Comando: " + comando_;
    DoLog(linha);
}

std::string TFiscalSAT::FinalizaComando(const std::string& resposta) {
    respostaComando_ = ConverterResposta(resposta, config_.PaginaDeCodigo);
    comando_.clear();
    resposta_.CarregarRetorno(respostaComando_);
    // The event fires only when the answer carries a SEFAZ code above 0 or a message.
    if (OnMensagemSEFAZ && (resposta_.codigoSEFAZ > 0 || !resposta_.mensagemSEFAZ.empty())) {
        OnMensagemSEFAZ(resposta_.codigoSEFAZ, resposta_.mensagemSEFAZ);
    }
    std::string linha = "NumeroSessao: " + std::to_string(numeroSessao_) + " - Resposta:";
    if (!respostaComando_.empty()) linha += respostaComando_;
    DoLog(linha);
    return respostaComando_;
}

}  // namespace sat
