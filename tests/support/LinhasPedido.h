#pragma once
// Lines of a sale hand-off file for tests: every field has a sound default,
// and a test changes only the fields it is about (by field number).

#include <map>
#include <string>

namespace teste {

using Campos = std::map<int, std::string>;

// "|N|..." with 37 fields: terminal 001, sale number 0000000123, 13/12/2026 10:30:00,
// goods 27.90, total 27.90, a delivery address and customer, document model 59.
std::string LinhaN(const Campos& mudancas = {});
// "|I|..." with 33 fields: product 1, quantity 1, unit price 27.90, total 27.90.
std::string LinhaI(const Campos& mudancas = {});
// "|P|..." with 7 fields: 30.00 tendered, 2.10 change, kind 0 (cash).
std::string LinhaP(const Campos& mudancas = {});

}  // namespace teste
