/*
 * Base for extract printers linked to a TFiscalSAT. The link goes both ways: SetFiscalSAT and the
 * destructor keep fiscalSAT_ and the component's Extrato pointing at each other, and each side is
 * updated only when it does not already point at the other. DocumentoCFe and DocumentoCFeCanc
 * return an explicit document or fall back to the linked component's current one. The Imprimir
 * methods here only set the layout and fetch the documents, raising when none can be found.
 */
#include "sat/device/FiscalSATExtratoClass.h"

#include "platform/core/ExecutablePath.h"
#include "platform/core/WholeFile.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATErro.h"
#include "sat/device/SATTexto.h"

namespace sat {

TFiscalSATExtratoClass::TFiscalSATExtratoClass() = default;

TFiscalSATExtratoClass::~TFiscalSATExtratoClass() {
    // The field is cleared before SetExtrato is called, so any call back into this object finds no
    // link left to undo.
    TFiscalSAT* sat = fiscalSAT_;
    fiscalSAT_ = nullptr;
    if (sat != nullptr && sat->Extrato() == this) sat->SetExtrato(nullptr);
}

void TFiscalSATExtratoClass::SetFiscalSAT(TComponente* componente) {
    TFiscalSAT* novo = nullptr;
    if (componente != nullptr) {
        novo = dynamic_cast<TFiscalSAT*>(componente);
        if (novo == nullptr) throw EFiscalSATErro("FiscalSATExtrato.SAT deve ser do tipo TFiscalSAT");
    }
    // Linking the same component again, or null when already unlinked, changes nothing.
    if (novo == fiscalSAT_) return;
    TFiscalSAT* antigo = fiscalSAT_;
    fiscalSAT_ = novo;
    // The old component is detached only while it still points here, so one already moved to
    // another extract is left alone.
    if (antigo != nullptr && antigo->Extrato() == this) antigo->SetExtrato(nullptr);
    if (novo != nullptr && novo->Extrato() != this) novo->SetExtrato(this);
}

std::string TFiscalSATExtratoClass::NomeArquivo() const {
    if (nomeArquivo_.empty()) return nomeArquivo_;
    // A name with any folder part, relative or absolute, is returned as it is; only a bare file
    // name is placed in the executable's folder.
    if (TextoParaCaminho(nomeArquivo_).has_parent_path()) return nomeArquivo_;
    return ComDelimitador(CaminhoParaTexto(platform::ExecutableDirectory())) + nomeArquivo_;
}

bool TFiscalSATExtratoClass::CarregarLogo(const std::filesystem::path& arquivo) {
    std::string bytes;
    // On any read fault PictureLogo keeps its previous bytes and the method returns false.
    if (platform::ReadWholeFile(arquivo, bytes) != platform::ReadFault::None) return false;
    PictureLogo.assign(bytes.begin(), bytes.end());
    return true;
}

const cfe::TCFe& TFiscalSATExtratoClass::DocumentoCFe(const cfe::TCFe* ACFe) const {
    if (ACFe != nullptr) return *ACFe;
    if (fiscalSAT_ == nullptr) throw EFiscalSATErro("Componente FiscalSAT não atribuído");
    return fiscalSAT_->CFe();
}

const cfe::TCFeCanc& TFiscalSATExtratoClass::DocumentoCFeCanc(const cfe::TCFeCanc* ACFeCanc) const {
    if (ACFeCanc != nullptr) return *ACFeCanc;
    if (fiscalSAT_ == nullptr) throw EFiscalSATErro("Componente FiscalSAT não atribuído");
    return fiscalSAT_->CFeCanc();
}

void TFiscalSATExtratoClass::ImprimirExtrato(const cfe::TCFe* ACFe) {
    SetLayOut(TLayOutExtrato::lCompleto);
    // The returned document goes unused; this call only raises when there is neither ACFe nor a
    // linked component.
    DocumentoCFe(ACFe);
}

void TFiscalSATExtratoClass::ImprimirExtratoResumido(const cfe::TCFe* ACFe) {
    SetLayOut(TLayOutExtrato::lResumido);
    DocumentoCFe(ACFe);
}

void TFiscalSATExtratoClass::ImprimirExtratoCancelamento(const cfe::TCFe* ACFe,
                                                         const cfe::TCFeCanc* ACFeCanc) {
    SetLayOut(TLayOutExtrato::lCancelamento);
    DocumentoCFe(ACFe);
    DocumentoCFeCanc(ACFeCanc);
}

}  // namespace sat
