// Reads and checks the application's sale XML (the application-tags form of a CF-e) the way a
// device does, and derives the item values and totals that do not depend on the tax groups.
// A refusal is a ValidationError whose text names the rule; the Sale owns the parsed document.
#pragma once

#include "tools/sat-emulator/EmulatorSettings.h"
#include "tools/sat-emulator/ValidationError.h"
#include "tools/sat-emulator/XmlTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace satemu {

struct SaleItem {
    int nItem = 0;
    XmlNode* det = nullptr;
    XmlNode* prod = nullptr;
    XmlNode* imposto = nullptr;
    bool issqn = false;      // the item carries ISSQN instead of ICMS
    std::int64_t vProd = 0;  // cents: qCom x vUnCom, rounded or cut as indRegra says
    std::int64_t vDesc = 0, vOutro = 0, vRatDesc = 0, vRatAcr = 0;
    std::int64_t vItem = 0;  // vProd - vDesc + vOutro - vRatDesc + vRatAcr
};

struct Payment {
    XmlNode* mp = nullptr;
    std::int64_t vMP = 0;
};

struct Sale {
    XmlDocPtr doc;
    XmlNode* infCFe = nullptr;
    XmlNode* ide = nullptr;
    XmlNode* emit = nullptr;
    XmlNode* dest = nullptr;
    XmlNode* entrega = nullptr;
    XmlNode* total = nullptr;
    XmlNode* pgto = nullptr;
    XmlNode* infAdic = nullptr;
    std::string versaoDadosEnt;  // "0.07"
    std::string softwareHouseCnpj, signAC, numeroCaixa;
    std::string issuerCnpj;
    std::string buyerDocument;  // digits of dest CNPJ or CPF, may be empty
    int regime = 1;             // cRegTrib the device was activated with: 1 Simples Nacional, 3 normal
    std::vector<SaleItem> items;
    std::vector<Payment> payments;
    std::int64_t vDescSubtot = 0, vAcresSubtot = 0;
    std::int64_t vCFe = 0, paid = 0;
};

// Largest sale XML a device takes (1,500 KB).
constexpr size_t kMaxSaleXmlBytes = 1500 * 1024;

// Throws ValidationError. Checks the layout (SchemaWalk) and the document rules (SaleRules) against
// the taxpayer the device was activated for; the signAC and CNPJ pair link is the caller's.
Sale ReadSale(const std::string& xml, const TaxpayerSettings& taxpayer);

// The value of a decimal element, or a ValidationError naming path when it is malformed.
std::int64_t RequiredDecimal(const XmlNode* parent, const char* name, int scale, const std::string& path);
std::int64_t OptionalDecimal(const XmlNode* parent, const char* name, int scale, const std::string& path);

}  // namespace satemu
