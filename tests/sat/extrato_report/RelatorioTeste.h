#pragma once
// Shared helpers of the report receipt tests: fixtures, a scratch folder, and the poppler and zbar
// command-line tools run on the files the receipt writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"
#include "tests/support/TempFolder.h"

namespace relatorio_teste {

inline const std::filesystem::path kFixtures(SAT_EXTRATO_FIXTURES);

inline cfe::TCFe CupomAutorizado() {
    cfe::TCFe c;
    c.LoadFromFile(kFixtures / "cfe-venda.xml");
    return c;
}

inline cfe::TCFeCanc CancelamentoAutorizado() {
    cfe::TCFeCanc c;
    c.LoadFromFile(kFixtures / "cfecanc.xml");
    return c;
}

inline std::string Le(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
}

using PastaTemporaria = TempFolder;

// Runs a command line with its standard output into `saida`; returns the exit status.
inline int Roda(const std::string& comando, const std::filesystem::path& saida) {
    return std::system((comando + " > '" + saida.string() + "' 2>/dev/null").c_str());
}

}  // namespace relatorio_teste
