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
    //
    // Each sale carries the stage Importando (PEDIDO_SAT) from before its
    // header is stored; once every sale of the file is stored, they all go to
    // Reenviar (to send) in one transaction, and only then is the file
    // deleted. What a stop leaves under Importando, the recovery removes.
    bool CarregaDadosClientDataSet(const std::filesystem::path& ArquivoTXT);

    // Whether the current company already has a header with that sale number.
    bool VerificaExistenciaDAV(const std::string& pNumDAV);

  private:
    void GravaVenda(const VendaArquivo& venda, std::vector<int>& gravados);
    void ReabreVazios();

    records::TDmZarvell& dm_;
    std::chrono::milliseconds espera_;
    bool tabelaGarantida_ = false;
};

}  // namespace issuing
