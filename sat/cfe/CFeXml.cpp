// TCFe's XML operations that go through the writer and the file system.
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeArquivo.h"
#include "sat/cfe/CFeR.h"
#include "sat/cfe/CFeW.h"

namespace cfe {

// The writer's options are copied from the document, and the result is kept in XMLOriginal so that
// AsXMLString returns it afterwards.
std::string TCFe::GerarXML(bool ApenasTagsAplicacao) {
    TCFeW writer(*this);
    writer.RetirarAcentos = RetirarAcentos;
    writer.IdentarXML = IdentarXML;
    writer.TamanhoIdentacao = TamanhoIdentacao;
    writer.AjustarTagNro = AjustarTagNro;
    XMLOriginal = writer.GerarXml(ApenasTagsAplicacao);
    return XMLOriginal;
}

std::string TCFe::AsXMLString() {
    // A kept text is returned as it is, even if the document changed after it was made; only when
    // there is none is the full form generated.
    if (!XMLOriginal.empty()) return XMLOriginal;
    return GerarXML(false);
}

void TCFe::SetXMLString(const std::string& AValue) {
    TCFeR leitor(*this, AValue);
    leitor.LerXml();
    // XMLOriginal is set after the read, so AsXMLString returns the text that was read, not a
    // regenerated one.
    XMLOriginal = AValue;
}

void TCFe::LoadFromFile(const std::filesystem::path& AFileName) {
    SetXMLString(LeArquivoXml(AFileName));
    NomeArquivo = AFileName.string();
}

void TCFe::SaveToFile(const std::filesystem::path& AFileName) {
    GravaArquivoXml(AFileName, AsXMLString());
    NomeArquivo = AFileName.string();
}

}  // namespace cfe
