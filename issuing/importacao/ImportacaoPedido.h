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
class CaixasRecolhidas;
class TRegistroSAT;

class TImportacaoPedido {
  public:
    // `esperaAntesDeApagar`: the pause between reading a file and deleting it,
    // left to a front end that may still hold the file open.
    // `registro`, when given, writes the return files the import owes the
    // front end (a file a record rule refused, an issued sale sent again);
    // it must outlive the importer.
    explicit TImportacaoPedido(records::TDmZarvell& dm,
                               std::chrono::milliseconds esperaAntesDeApagar = std::chrono::seconds(1),
                               TRegistroSAT* registro = nullptr);

    // Imports the sales of `ArquivoTXT`. True when a sale was stored; the
    // current row of CdsPedidos is then the last header stored. Every line is
    // converted before any row is written; a file that fails, in its text or
    // while its rows are stored, leaves nothing of its sales in the database
    // and stays in place for a later cycle. A file whose first sale number the
    // company already has is deleted with a warning; the front end gets the
    // return file of that sale again when it was issued here. A stored sale
    // of this terminal that was refused for its content (no key, nothing at
    // the device) is no duplicate: the file's sale replaces it, the old rows
    // removed in the transaction that makes the new ones whole.
    //
    // A sale number that cannot name its return file (a folder separator,
    // a character Windows refuses) is refused before anything is stored: the
    // file goes to txt/recusados with one box, and no return file (it could
    // not be named).
    //
    // A row that a record rule refuses (stock, a zero quantity) leaves
    // nothing stored: the file goes to txt/recusados, its return file names
    // the row and the rule (code kCodigoRecusadoPelaRegra), and one box says
    // so. The boxes of the rows' saves are held back while the file is stored.
    //
    // The file's sales are stored in one transaction (the record rules run on
    // every row as they are saved in it): each carries the stage Importando
    // (PEDIDO_SAT) while it is stored, and once every sale of the file is
    // stored they all go to Reenviar (to send) and the transaction commits;
    // only then is the file deleted. A stop before the commit stores nothing.
    bool CarregaDadosClientDataSet(const std::filesystem::path& ArquivoTXT);

    // Whether the current company already has a header with that sale number.
    bool VerificaExistenciaDAV(const std::string& pNumDAV);

    // The sales that the last import replaced (their ids, now removed).
    const std::vector<int>& Substituidos() const { return substituidos_; }
    // Why the last file was refused and moved to txt/recusados; empty when it was not.
    const std::string& Recusa() const { return recusa_; }

  private:
    // The stored sales with the number of a file's sale, weighed.
    struct Existente {
        std::vector<int> substituir;  // all of them, when the file may replace them
        int emitido = 0;              // this terminal's issued one, whose return file is owed again
    };
    Existente Pesa(const std::string& numDav);
    void GravaVenda(const VendaArquivo& venda, std::vector<int>& gravados, const CaixasRecolhidas& caixas);
    // `comRetorno`: the front end gets the refusal in the sale's return file.
    void RecusaArquivo(const std::filesystem::path& arquivo, const VendaArquivo& venda,
                       const std::string& motivo, bool comRetorno);
    void ReabreVazios();

    records::TDmZarvell& dm_;
    std::chrono::milliseconds espera_;
    TRegistroSAT* registro_;
    std::vector<int> substituidos_;
    std::string recusa_;
};

}  // namespace issuing
