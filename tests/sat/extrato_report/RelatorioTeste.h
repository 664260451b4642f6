#pragma once
// Shared helpers of the report receipt tests: fixtures, a scratch folder, and the poppler and zbar
// command-line tools run on the files the receipt writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCanc.h"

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

class PastaTemporaria {
  public:
    PastaTemporaria() {
        std::random_device aleatorio;
        caminho_ = std::filesystem::temp_directory_path() / ("extrato-report-" + std::to_string(aleatorio()));
        std::filesystem::create_directories(caminho_);
    }
    ~PastaTemporaria() {
        std::error_code erro;
        std::filesystem::remove_all(caminho_, erro);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }

  private:
    std::filesystem::path caminho_;
};

// Runs a command line with its standard output into `saida`; returns the exit status.
inline int Roda(const std::string& comando, const std::filesystem::path& saida) {
    return std::system((comando + " > '" + saida.string() + "' 2>/dev/null").c_str());
}

}  // namespace relatorio_teste
