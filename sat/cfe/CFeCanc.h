#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Currency.h"
#include "sat/cfe/CFeCollection.h"
#include "sat/cfe/CFeDataHora.h"
#include "sat/cfe/CFeIdentificacao.h"
#include "sat/cfe/CFePagtoInfAdic.h"
#include "sat/cfe/CFeSignature.h"

// TCFeCanc: the cancellation of a CF-e (CFeCanc), as the application fills it
// and as the device returns it. It owns all its groups; its holder (the SAT
// component) owns it. The writer is TCFeCancW, the reader TCFeCancR.

namespace cfe {

// dEmi()/hEmi(): emission of the coupon being cancelled.
struct TCancInfCFe : TDataHoraEmissao {
    double versao = 0;
    std::string ID;
    std::string chCanc;  // "CFe" + key of the coupon being cancelled
    bool operator==(const TCancInfCFe&) const = default;
};

// dEmi()/hEmi(): emission of the cancellation.
struct TCancIde : TDataHoraEmissao {
    int cUF = 0;
    int cNF = 0;
    int modelo = 0;
    int nserieSAT = 0;
    int nCFe = 0;
    int cDV = 0;
    std::string CNPJ;
    std::string signAC;
    std::string assinaturaQRCODE;
    int numeroCaixa = 0;
    bool operator==(const TCancIde&) const = default;
};

struct TCancEmit {
    std::string CNPJ;
    std::string xNome;
    std::string xFant;
    TEnderEmit EnderEmit;
    std::string IE;
    std::string IM;
    bool operator==(const TCancEmit&) const = default;
};

struct TCancDest {
    std::string CNPJCPF;
    bool operator==(const TCancDest&) const = default;
};

struct TCancTotal {
    rtl::Currency vCFe;
    bool operator==(const TCancTotal&) const = default;
};

struct TCancInfAdic {
    TCollectionOf<TObsFisco> obsFisco;
    bool operator==(const TCancInfAdic&) const = default;
};

class TCFeCanc {
  public:
    TCancInfCFe infCFe;
    TCancIde ide;
    TCancEmit Emit;
    TCancDest Dest;
    TCancTotal Total;
    TCancInfAdic InfAdic;
    TSignature Signature;

    std::string XMLOriginal;
    std::string NomeArquivo;

    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool RetirarAcentos = true;
    bool AjustarTagNro = true;

    // Empties every group, XMLOriginal and NomeArquivo; keeps the options.
    void Clear();

    // Same contracts as the TCFe operations of the same names.
    std::string GerarXML(bool ApenasTagsAplicacao = false);
    std::string AsXMLString();
    void SetXMLString(const std::string& AValue);
    void LoadFromFile(const std::filesystem::path& AFileName);
    void SaveToFile(const std::filesystem::path& AFileName);

    bool operator==(const TCFeCanc&) const = default;
};

}  // namespace cfe
