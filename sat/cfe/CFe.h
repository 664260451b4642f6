#pragma once

#include <filesystem>
#include <string>

#include "sat/cfe/CFeCollection.h"
#include "sat/cfe/CFeDet.h"
#include "sat/cfe/CFeIdentificacao.h"
#include "sat/cfe/CFePagtoInfAdic.h"
#include "sat/cfe/CFeSignature.h"
#include "sat/cfe/CFeTotal.h"

// TCFe: the CF-e-SAT in memory, as the application fills it and as it is read
// back from the device's authorised coupon. It owns all its groups and lists;
// whoever holds the TCFe (the SAT component) owns it. Money, rates and
// quantities are rtl::Currency (four decimals); vUnCom alone is a double.
// Enumerations and their codes: CFeEnums.h, CFeCodes.h.

namespace cfe {

class TCFe {
  public:
    TInfCFe infCFe;
    TIde ide;
    TEmit Emit;
    TDest Dest;
    TEntrega Entrega;
    TCollectionOf<TDet> Det;
    TTotal Total;
    TPagto Pagto;
    TInfAdic InfAdic;
    TSignature signature;

    std::string XMLOriginal;  // the XML last generated or read (8-bit text)
    std::string NomeArquivo;  // the file last loaded or saved

    bool IdentarXML = false;     // one element per line, indented
    int TamanhoIdentacao = 3;    // blanks per indentation level
    bool RetirarAcentos = true;  // strip accents and unusual characters from values
    bool AjustarTagNro = true;   // zero-fill short numeric street numbers

    // Empties everything, issuer and fixed identification included.
    void Clear();
    // Empties the sale: keeps infCFe, the fixed part of ide (cUF, modelo,
    // nserieSAT, tpAmb, CNPJ, signAC, numeroCaixa) and Emit.
    void ClearSessao();

    // Writes the XML (the application-tags form when ApenasTagsAplicacao,
    // else the full form), keeps it in XMLOriginal and returns it.
    std::string GerarXML(bool ApenasTagsAplicacao = false);

    // XMLOriginal, or the full form generated now (and kept) when there is none.
    std::string AsXMLString();
    // Reads an XML text into the document (TCFeR) and keeps it as XMLOriginal.
    void SetXMLString(const std::string& AValue);

    // Reads the file's bytes as SetXMLString does and sets NomeArquivo.
    void LoadFromFile(const std::filesystem::path& AFileName);
    // Writes AsXMLString() byte for byte (created or replaced) and sets NomeArquivo.
    // Throws ECFeErro when the file cannot be written.
    void SaveToFile(const std::filesystem::path& AFileName);

    bool operator==(const TCFe&) const = default;
};

}  // namespace cfe
