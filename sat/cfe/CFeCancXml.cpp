// TCFeCanc's XML operations that go through the writer and the file system.
#include "sat/cfe/CFeArquivo.h"
#include "sat/cfe/CFeCanc.h"
#include "sat/cfe/CFeCancW.h"

namespace cfe {

std::string TCFeCanc::GerarXML(bool ApenasTagsAplicacao) {
    TCFeCancW writer(*this);
    writer.RetirarAcentos = RetirarAcentos;
    writer.IdentarXML = IdentarXML;
    writer.TamanhoIdentacao = TamanhoIdentacao;
    writer.AjustarTagNro = AjustarTagNro;
    // The result is kept in XMLOriginal, so later AsXMLString calls return it without generating
    // again.
    XMLOriginal = writer.GerarXml(ApenasTagsAplicacao);
    return XMLOriginal;
}

std::string TCFeCanc::AsXMLString() {
    // Text already held, whether read in or generated earlier, wins over the current field values.
    // Only an empty XMLOriginal triggers a full-form generation.
    if (!XMLOriginal.empty()) return XMLOriginal;
    return GerarXML(false);
}

void TCFeCanc::SaveToFile(const std::filesystem::path& AFileName) {
    GravaArquivoXml(AFileName, AsXMLString());
    NomeArquivo = AFileName.string();
}

}  // namespace cfe
