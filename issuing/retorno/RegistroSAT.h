#pragma once
// What the monitor records once the SAT device has answered a sale: the key,
// tax-authority code and session in the sale header, the device's raw answer
// in the shared database, and the return file for the front end. Operations
// of the sale data module, held by reference (it must outlive this object).

#include <filesystem>
#include <string>

namespace records {
class TDmZarvell;
}

namespace issuing {

struct DadosRetorno;

class TRegistroSAT {
  public:
    // `pastaPrograma`: the folder of the executable, where `Retorno` lives.
    TRegistroSAT(records::TDmZarvell& dm, std::filesystem::path pastaPrograma);

    // CHAVE_NFE, CODIGOSEFAZ and NUMEROSESSAO of the header `pIDPedido`. A
    // database error is shown in a message box and goes no further; false
    // then, so that the caller can leave the key to the recovery.
    bool Grava_DadosSAT(int pIDPedido, const std::string& pChaveSat, int pCodigoSefaz, int pNumeroSessao);

    // Keeps `Arquivoxml` under `Chave_nfe` with the terminal's operator name,
    // through the database procedure nfe_xml_iu. Errors reach the caller.
    void GravaArquivoXML(const std::string& Chave_nfe, const std::string& Arquivoxml);

    // Writes Retorno/<CNPJ>_<NUMDAV>.txt for the current rows of CdsPedidos
    // and CdsEmpresa, whole or not at all, in Windows-1252. Errors (a sale
    // number that cannot name a file, a file that cannot be written) reach
    // the caller.
    void GravaArquivoRetornoSAT(const std::string& pCodRetorno, const std::string& pMensagem);

    // The return file of a sale that was not stored (a record rule refused
    // its file): the sale number and customer document as the file gave
    // them, the date of today. Errors reach the caller.
    void GravaRetornoNaoGravado(const std::string& numDav, const std::string& documentoCliente,
                                const std::string& pCodRetorno, const std::string& pMensagem);

    // The return file of the authorised sale `pIDPedido` written again, with
    // 6000 and the device's message from the answer kept under its key
    // (CdsPedidos is left on that sale). For a front end that sent an issued
    // sale again. Errors reach the caller.
    void RegravaRetornoEmitido(int pIDPedido);

    // The file GravaArquivoRetornoSAT writes for the current rows.
    std::filesystem::path ArquivoRetorno() const;
    // Whether that file holds exactly what GravaArquivoRetornoSAT would write now.
    bool ArquivoRetornoGravado(const std::string& pCodRetorno, const std::string& pMensagem) const;

  private:
    void Grava(const DadosRetorno& dados);
    DadosRetorno DadosDoPedido(const std::string& pCodRetorno, const std::string& pMensagem) const;

    records::TDmZarvell& dm_;
    std::filesystem::path pastaRetorno_;
};

}  // namespace issuing
