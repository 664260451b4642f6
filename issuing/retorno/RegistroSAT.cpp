/*
 * Records a SAT answer in three places: Grava_DadosSAT writes key, code and session into the sale
 * header, GravaArquivoXML hands the raw answer to the nfe_xml_iu procedure, and the return-file
 * methods build a DadosRetorno and write it through Grava. Most of them read the current rows of
 * CdsPedidos and CdsEmpresa, so the caller must position those first; GravaRetornoNaoGravado takes
 * the sale's values as arguments instead, and RegravaRetornoEmitido positions CdsPedidos itself.
 */
#include "issuing/retorno/RegistroSAT.h"

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/SQLQuery.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "issuing/retorno/ArquivoRetorno.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Folders.h"
#include "platform/core/WholeFile.h"
#include "records/zarvell/DmZarvell.h"
#include "sat/device/FiscalSATResposta.h"

namespace issuing {

TRegistroSAT::TRegistroSAT(records::TDmZarvell& dm, std::filesystem::path pastaPrograma)
    : dm_(dm), pastaRetorno_(std::move(pastaPrograma) / "Retorno") {}

bool TRegistroSAT::Grava_DadosSAT(int pIDPedido, const std::string& pChaveSat, int pCodigoSefaz,
                                  int pNumeroSessao) {
    try {
        db::TSQLQuery comando(dm_.ctx.conexao);
        comando.SetSQL({"update pedido x set", "x.chave_nfe    = :pChaveSat,",
                        "x.codigosefaz  = :pCodigoSefaz,", "x.numerosessao = :pNumeroSessao",
                        "where x.id = :pID"});
        comando.ParamByName("pChaveSat").SetAsString(pChaveSat);
        comando.ParamByName("pCodigoSefaz").SetAsInteger(pCodigoSefaz);
        comando.ParamByName("pNumeroSessao").SetAsInteger(pNumeroSessao);
        comando.ParamByName("pID").SetAsInteger(pIDPedido);
        comando.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        dm_.ctx.Ui().ShowMessage(e.what());
        return false;
    }
}

void TRegistroSAT::GravaArquivoXML(const std::string& Chave_nfe, const std::string& Arquivoxml) {
    db::TSQLQuery comando(dm_.ctx.conexao);
    comando.SetSQL({"execute procedure nfe_xml_iu(:Chave,", "                             :Usuario,",
                    "                             :Arquivo)"});
    comando.ParamByName("Chave").SetAsString(Chave_nfe);
    // The operator name is read from the data module's PAF settings at the moment of the call.
    comando.ParamByName("Usuario").SetAsString(dm_.PAFECF.gNomeOperador);
    comando.ParamByName("Arquivo").SetAsString(Arquivoxml);
    comando.ExecSQL();
}

std::filesystem::path TRegistroSAT::ArquivoRetorno() const {
    return pastaRetorno_ / NomeArquivoRetorno(dm_.CdsEmpresa.FieldByName("CNPJ_CPF").AsString(),
                                              dm_.CdsPedidos.FieldByName("NUMDAV").AsString());
}

void TRegistroSAT::GravaArquivoRetornoSAT(const std::string& pCodRetorno, const std::string& pMensagem) {
    Grava(DadosDoPedido(pCodRetorno, pMensagem));
}

bool TRegistroSAT::ArquivoRetornoGravado(const std::string& pCodRetorno, const std::string& pMensagem) const {
    std::string gravado;
    // A missing or unreadable file counts as not written, never as an error.
    if (platform::ReadWholeFile(ArquivoRetorno(), gravado) != platform::ReadFault::None) return false;
    // The expected text is built and converted to Windows-1252 just as Grava does, so a
    // byte-for-byte match means writing again would change nothing.
    return gravado == platform::FromUtf8(LinhaRetorno(DadosDoPedido(pCodRetorno, pMensagem)),
                                         platform::CodePage::Cp1252);
}

DadosRetorno TRegistroSAT::DadosDoPedido(const std::string& pCodRetorno, const std::string& pMensagem) const {
    const db::TClientDataSet& pedido = dm_.CdsPedidos;
    DadosRetorno dados;
    dados.numDav = pedido.FieldByName("NUMDAV").AsString();
    dados.cnpjEmitente = dm_.CdsEmpresa.FieldByName("CNPJ_CPF").AsString();
    dados.dataEntrega = pedido.FieldByName("DATA_ENTREGA").AsDateTime();
    dados.codigoRetorno = pCodRetorno;
    dados.mensagemRetorno = pMensagem;
    dados.documentoCliente = pedido.FieldByName("CNPJCPF").AsString();
    return dados;
}

void TRegistroSAT::GravaRetornoNaoGravado(const std::string& numDav, const std::string& documentoCliente,
                                          const std::string& pCodRetorno, const std::string& pMensagem) {
    DadosRetorno dados;
    dados.numDav = numDav;
    dados.cnpjEmitente = dm_.CdsEmpresa.FieldByName("CNPJ_CPF").AsString();
    // A sale that was not stored has no DATA_ENTREGA, so the date part of the context's current
    // time fills it.
    dados.dataEntrega = rtl::DateOf(dm_.ctx.Agora());
    dados.codigoRetorno = pCodRetorno;
    dados.mensagemRetorno = pMensagem;
    dados.documentoCliente = documentoCliente;
    Grava(dados);
}

void TRegistroSAT::RegravaRetornoEmitido(int pIDPedido) {
    // Loads the sale into CdsPedidos, which the key read below and GravaArquivoRetornoSAT then use
    // as the current row.
    dm_.Dados_Pedido(pIDPedido, 0);
    const std::string chave = dm_.CdsPedidos.FieldByName("CHAVE_NFE").AsString();
    sat::TFiscalSATResposta resposta;
    const db::RowSet guardada =
        dm_.ctx.conexao->Select("select arquivo from nfe_xml where chave = ?", {chave});
    // Only the first row is read; with no answer kept under the key, the message is whatever a
    // fresh TFiscalSATResposta holds.
    if (!guardada.rows.empty()) resposta.CarregarRetorno(db::ValueToText(guardada.rows[0][0]));
    GravaArquivoRetornoSAT("6000", resposta.mensagemRetorno);
}

void TRegistroSAT::Grava(const DadosRetorno& dados) {
    // The name is checked here, before the folder is created, so a refused sale number leaves
    // nothing on disk.
    const std::filesystem::path arquivo =
        pastaRetorno_ / NomeArquivoRetorno(dados.cnpjEmitente, dados.numDav);
    platform::CreateFolders(pastaRetorno_);
    platform::WriteFileAtomic(arquivo, platform::FromUtf8(LinhaRetorno(dados), platform::CodePage::Cp1252));
}

}  // namespace issuing
