#pragma once
// Reading a stored sale row into the CF-e model: a column as text or number,
// and an amount at the document's four decimal places.

#include <string>

#include "platform/core/Currency.h"

namespace db {
class TClientDataSet;
}

namespace issuing {

// Multiplied by 10000 and taken to the nearest integer, ties to even. Throws
// std::out_of_range, naming the value, for one the document cannot hold.
rtl::Currency Fixo(double valor);

std::string Texto(const db::TClientDataSet& cds, const char* coluna);
double Real(const db::TClientDataSet& cds, const char* coluna);

}  // namespace issuing
