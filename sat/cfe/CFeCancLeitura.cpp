// TCFeCanc's XML reading entry points, through TCFeCancR.
#include "sat/cfe/CFeArquivo.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeCancR.h"

namespace cfe {

void TCFeCanc::SetXMLString(const std::string& AValue) {
    TCFeCancR leitor(*this, AValue);
    leitor.LerXml();
    XMLOriginal = AValue;
}

void TCFeCanc::LoadFromFile(const std::filesystem::path& AFileName) {
    SetXMLString(LeArquivoXml(AFileName));
    NomeArquivo = AFileName.string();
}

}  // namespace cfe
