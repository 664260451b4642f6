#pragma once
// The check a sale's CF-e passes before it goes to the SAT device: what the
// layout of the sale asks of each group, read from the document model as the
// writer will write it (application-tags form): code lists of the tax groups,
// sizes and formats of the fields, check digits of CNPJ, CPF and GTIN, the
// item numbering, and payments that cover the total. It knows nothing of the
// device or of the database; the device still has the last word.

#include <string>
#include <vector>

#include "sat/cfe/CFe.h"

namespace cfe {

// One thing to correct. Messages are the shop's: Portuguese, naming what is
// wrong and what to do.
struct TProblemaCFe {
    int nItem = 0;         // the item's number; 0 when the problem is the sale's
    std::string cProd;     // the item's product code as the coupon carries it
    std::string campo;     // the field, by its place in the layout ("dest/CPF", "imposto/PIS/CST")
    std::string mensagem;  // what is wrong and what to do
    // "item 2, produto 7, imposto/PIS/CST: ..." or "dest/CPF: ...".
    std::string Texto() const;
    bool operator==(const TProblemaCFe&) const = default;
};

// Every problem of the document, items in their order; empty when it may be sent.
std::vector<TProblemaCFe> ValidaCFe(const TCFe& cfe);

}  // namespace cfe
