#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sat/device/Componente.h"

namespace cfe {
class TCFe;
class TCFeCanc;
}  // namespace cfe

namespace sat {

class TFiscalSAT;

enum class TFiltroExtrato { fiNenhum, fiPDF, fiHTML };
enum class TLayOutExtrato { lCompleto, lResumido, lCancelamento };

// Base of the receipt components (ESC/POS and report). It is linked to a SAT
// component without owning it; the link is mutual (setting one side sets the
// other and unlinks the previous partners) and is dropped when either side is
// destroyed. The receipt reads the documents at print time and keeps no copy.
//
// Descendants override the three print operations, call the base version
// first (it sets LayOut and checks the documents), then print the documents
// that DocumentoCFe / DocumentoCFeCanc return. Overrides repeat the default
// arguments (= nullptr) so that callers of the derived type keep them.
class TFiscalSATExtratoClass : public TComponente {
  public:
    TFiscalSATExtratoClass();
    ~TFiscalSATExtratoClass() override;

    // The linked SAT component; raises "FiscalSATExtrato.SAT deve ser do tipo
    // TFiscalSAT" when given a component of another kind. nullptr unlinks.
    TFiscalSAT* FiscalSAT() const { return fiscalSAT_; }
    void SetFiscalSAT(TComponente* componente);

    bool ImprimeQRCode = true;
    int NumCopias = 1;
    bool MostrarPreview = false;
    bool MostrarSetup = false;
    TFiltroExtrato Filtro = TFiltroExtrato::fiNenhum;
    std::string PrinterName;
    std::vector<std::uint8_t> PictureLogo;  // image file bytes; empty: no logo
    std::string SoftwareHouse;
    std::string Site;
    std::string Mask_qCom = "0.0000";
    std::string Mask_vUnCom = "0.000";

    // Export file; a name without a folder part lies in the executable's folder.
    std::string NomeArquivo() const;
    void SetNomeArquivo(const std::string& nome) { nomeArquivo_ = nome; }

    TLayOutExtrato LayOut() const { return layOut_; }

    // Loads an image file into PictureLogo; false (logo left empty) when it cannot be read.
    bool CarregarLogo(const std::filesystem::path& arquivo);

    // Without a document the linked SAT component's CFe (and CFeCanc) is
    // printed; without either, "Componente FiscalSAT não atribuído" is raised.
    virtual void ImprimirExtrato(const cfe::TCFe* ACFe = nullptr);
    virtual void ImprimirExtratoResumido(const cfe::TCFe* ACFe = nullptr);
    virtual void ImprimirExtratoCancelamento(const cfe::TCFe* ACFe = nullptr,
                                             const cfe::TCFeCanc* ACFeCanc = nullptr);

  protected:
    void SetLayOut(TLayOutExtrato layOut) { layOut_ = layOut; }

    // The given document, else the SAT component's one.
    const cfe::TCFe& DocumentoCFe(const cfe::TCFe* ACFe) const;
    const cfe::TCFeCanc& DocumentoCFeCanc(const cfe::TCFeCanc* ACFeCanc) const;

  private:
    TFiscalSAT* fiscalSAT_ = nullptr;
    std::string nomeArquivo_;
    TLayOutExtrato layOut_ = TLayOutExtrato::lCompleto;
};

}  // namespace sat
