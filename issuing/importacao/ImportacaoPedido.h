#pragma once
// The import of one sale hand-off file into the sale record sets of
// TDmZarvell, whose new-row and before-save rules complete and check every
// row. The importer holds the data module by reference; the module must
// outlive it.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace records {
class TDmZarvell;
}

namespace issuing {

struct VendaArquivo;

class TImportacaoPedido {
  public:
    // `esperaAntesDeApagar`: the pause between reading a file and deleting it,
    // left to a front end that may still hold the file open.
    explicit TImportacaoPedido(records::TDmZarvell& dm,
                               std::chrono::milliseconds esperaAntesDeApagar = std::chrono::seconds(1));

    // Imports the sales of `ArquivoTXT`. True when a sale was stored; the
    // current row of CdsPedidos is then the last header stored. Every line is
    // converted before any row is written; a file that fails, in its text or
    // while its rows are stored, leaves nothing of its sales in the database
    // and stays in place for a later cycle. A file whose first sale number the
    // company already has is deleted with a warning.
    bool CarregaDadosClientDataSet(const std::filesystem::path& ArquivoTXT);

    // Whether the current company already has a header with that sale number.
    bool VerificaExistenciaDAV(const std::string& pNumDAV);

  private:
    void GravaVenda(const VendaArquivo& venda, std::vector<int>& gravados);
    void RemoveVendas(const std::vector<int>& gravados);
    void ReabreVazios();

    records::TDmZarvell& dm_;
    std::chrono::milliseconds espera_;
};

}  // namespace issuing
