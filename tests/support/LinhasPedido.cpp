/*
 * Builds one pipe-separated sale line per call from a fixed list of default fields, after
 * overwriting the fields a test names in a map from 1-based field number to new text. LinhaN,
 * LinhaI and LinhaP each hand their own defaults to the shared joiner Monta. Monta puts a "|"
 * after every field, so the empty first field makes every line start with "|" and end with "|".
 */
#include "tests/support/LinhasPedido.h"

#include <vector>

namespace teste {
namespace {

// The field list is taken by value, so the defaults can be overwritten in place. Key k goes to
// index k-1, so key 2 is the record letter. A key of 0 or below, or one past the last field, makes
// at() throw std::out_of_range.
std::string Monta(std::vector<std::string> campos, const Campos& mudancas) {
    for (const auto& [k, texto] : mudancas) campos.at(static_cast<std::size_t>(k - 1)) = texto;
    std::string linha;
    // The last field gets its separator too: {"", "P", "30.00"} gives "|P|30.00|".
    for (std::size_t i = 0; i < campos.size(); ++i) linha += campos[i] + "|";
    return linha;
}

}  // namespace

// Field numbers count the empty leading field as 1. So {{7, "50.00"}} replaces the first "27.90",
// which sits at index 6.
std::string LinhaN(const Campos& mudancas) {
    return Monta({"",           "N",        "001",         "0000000123",
                  "13/12/2026", "10:30:00", "27.90",       "0.00",
                  "0.00",       "0.00",     "27.90",       "RUA DAS FLORES",
                  "120",        "APTO 5",   "CENTRO",      "SAO PAULO",
                  "SP",         "01001000", "MARIA SOUZA", "",
                  "",           "VENDA",    "0",           "0",
                  "0",          "0",        "0",           "0",
                  "0",          "0",        "0",           "0",
                  "9",          "1.50",     "0.25",        "0.75",
                  "59"},
                 mudancas);
}

// Key 4 replaces the description "ARROZ BRANCO TIPO 1 5KG", at index 3.
std::string LinhaI(const Campos& mudancas) {
    return Monta({"",
                  "I",
                  "1",
                  "ARROZ BRANCO TIPO 1 5KG",
                  "1",
                  "UN",
                  "27.90",
                  "0",
                  "0",
                  "27.90",
                  "7896543210012",
                  "000",
                  "5102",
                  "7",
                  "27.90",
                  "1.95",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "01",
                  "0",
                  "0",
                  "0",
                  "01",
                  "0",
                  "0",
                  "0",
                  "50",
                  "0",
                  "0",
                  "0"},
                 mudancas);
}

std::string LinhaP(const Campos& mudancas) {
    return Monta({"", "P", "30.00", "2.10", "0", "DINHEIRO", "N"}, mudancas);
}

}  // namespace teste
