#include "issuing/importacao/ImportacaoPedido.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "data/recordset/GravaAlteracoes.h"
#include "data/recordset/LibraryState.h"
#include "data/recordset/SQLQuery.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "issuing/importacao/ArquivoPedido.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "platform/core/CodePage.h"
#include "platform/core/PontoDeParada.h"
#include "platform/core/Utf8.h"
#include "records/zarvell/DmZarvell.h"

namespace issuing {
namespace {

// A row that was not stored. Its own box (the rule's refusal, the write
// path's error) has already been shown.
class GravacaoRecusada : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string LeArquivo(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível abrir o arquivo " + arquivo.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Não foi possível ler o arquivo " + arquivo.string());
    return bytes;
}

void Preenche(db::TClientDataSet& ds, const Linha& linha) {
    for (const ValorColuna& v : linha) {
        db::TField& campo = ds.FieldByName(v.coluna);
        if (const auto* texto = std::get_if<std::string>(&v.valor))
            campo.SetAsString(*texto);
        else if (const auto* numero = std::get_if<double>(&v.valor))
            campo.SetAsFloat(*numero);
        else if (const auto* inteiro = std::get_if<std::int64_t>(&v.valor))
            campo.SetAsInteger(*inteiro);
        else
            campo.SetAsDateTime(std::get<ValorColuna::DataHora>(v.valor).valor);
    }
}

void Grava(db::TClientDataSet& ds) {
    if (!db::GravaAlteracoes(ds)) throw GravacaoRecusada(ds.Name());
}

}  // namespace

TImportacaoPedido::TImportacaoPedido(records::TDmZarvell& dm, std::chrono::milliseconds esperaAntesDeApagar)
    : dm_(dm), espera_(esperaAntesDeApagar) {}

bool TImportacaoPedido::VerificaExistenciaDAV(const std::string& pNumDAV) {
    // NUMDAV holds 10 characters: a longer number is in no row, and the
    // database would refuse it as a parameter of that column's width.
    if (utf8::CountChars(pNumDAV) > 10) return false;
    db::TSQLQuery consulta(db::gConexao);
    consulta.SetSQL(
        {"select x.numdav from pedido x", "where x.numdav = :pNumDAV", "and x.idempresa = :pIDEmpresa"});
    consulta.ParamByName("pNumDAV").SetAsString(pNumDAV);
    consulta.ParamByName("pIDEmpresa").SetAsInteger(db::gIDEmpresa);
    consulta.Open();
    return !consulta.IsEmpty();
}

bool TImportacaoPedido::CarregaDadosClientDataSet(const std::filesystem::path& ArquivoTXT) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(ArquivoTXT, erro)) return false;

    std::vector<VendaArquivo> vendas;
    try {
        const std::string texto = platform::ToUtf8(LeArquivo(ArquivoTXT), platform::CodePage::Cp1252);
        vendas = LeArquivoPedido(texto, dm_.PAFECF.gCaixa);
    } catch (const std::exception& e) {
        ui::Current().ShowMessage(e.what());
        return false;
    }

    bool importado = false;
    bool apagar = false;
    std::vector<int> gravados;
    try {
        // A file of another terminal's sales touches nothing.
        if (!tabelaGarantida_ && !vendas.empty()) {
            GaranteTabelaEtapas(*db::gConexao);
            tabelaGarantida_ = true;
        }
        for (const VendaArquivo& venda : vendas) {
            if (VerificaExistenciaDAV(venda.numDav)) {
                ui::Current().ShowWarning("O pedido número: " + venda.numDav +
                                          ", já foi importado anteriormente. Verifique!");
                apagar = true;
                break;
            }
            GravaVenda(venda, gravados);
            importado = true;
            apagar = true;
        }
        if (apagar && espera_.count() > 0) std::this_thread::sleep_for(espera_);
        // Whole now: from here the sales are sent even when a stop keeps the
        // file from being deleted (the next scan then finds the first sale
        // stored, warns and deletes the file). A stop before this leaves them
        // to the recovery, which removes them so that the file goes in whole.
        ConcluiImportacao(*db::gConexao, gravados);
    } catch (const std::exception& e) {
        // Without the connection nothing can be undone now: the file stays,
        // the marks of the import under way go with the recovery after the
        // reconnection, and the cycle tells about the loss once.
        if (db::gConexao != nullptr && db::gConexao->Lost()) throw;
        // A sale stored in part would be taken for a duplicate at the next
        // cycle and its file deleted: nothing of this file stays stored, and
        // the file stays for a later cycle to import whole.
        if (!dynamic_cast<const GravacaoRecusada*>(&e) && !dynamic_cast<const db::EAbort*>(&e))
            ui::Current().ShowMessage(e.what());
        try {
            ApagaPedidos(*db::gConexao, gravados);
            ReabreVazios();
            ui::Current().ShowMessage("O arquivo " + ArquivoTXT.filename().string() +
                                      " não foi importado e permanece na pasta para nova tentativa.");
        } catch (const std::exception& remocao) {
            // Its sales keep the mark of an import under way, which the
            // recovery removes before the next scan.
            ui::Current().ShowError(
                "O arquivo " + ArquivoTXT.filename().string() +
                " foi importado em parte e não pôde ser desfeito agora: " + remocao.what() +
                ". O pedido será removido do banco de dados antes da próxima importação.");
        }
        return false;
    }

    if (apagar) {
        platform::PontoDeParada("apagar");
        std::filesystem::remove(ArquivoTXT, erro);
        if (erro)
            ui::Current().ShowMessage("Não foi possível apagar o arquivo " + ArquivoTXT.string() + ": " +
                                      erro.message());
    }
    return importado;
}

void TImportacaoPedido::GravaVenda(const VendaArquivo& venda, std::vector<int>& gravados) {
    db::TClientDataSet& pedidos = dm_.CdsPedidos;
    pedidos.Append();
    const int id = static_cast<int>(pedidos.FieldByName("ID").AsInteger());
    gravados.push_back(id);
    // Committed before the header: whatever a stop leaves of this sale is
    // known to be part of an import under way.
    GravaEtapa(*db::gConexao, id, EtapaEnvio::Importando,
               DonoDaImportacao(dm_.PAFECF.gCaixa, db::gIDEmpresa));
    Preenche(pedidos, venda.cabecalho);
    const rtl::TDateTime agora = rtl::Now();
    pedidos.FieldByName("DATA_ENTREGA").SetAsDateTime(rtl::DateOf(agora));
    pedidos.FieldByName("HORA_ENTREGA").SetAsDateTime(rtl::TimeOf(agora));
    pedidos.FieldByName("CONFIRMADA").SetAsString("S");
    pedidos.FieldByName("ENTREGUE").SetAsString("S");
    pedidos.FieldByName("TIPO_FRETE").SetAsInteger(1);
    pedidos.FieldByName("CAIXA").SetAsString(dm_.PAFECF.gCaixa);
    Grava(pedidos);
    platform::PontoDeParada("importacao");

    for (const Linha& item : venda.itens) {
        dm_.CdsPedidoItens.Append();
        Preenche(dm_.CdsPedidoItens, item);
        Grava(dm_.CdsPedidoItens);
        // The header's save rules total the stored items again.
        pedidos.Edit();
        Grava(pedidos);
    }
    for (const Linha& pagamento : venda.pagamentos) {
        dm_.CdsPedidoFP.Append();
        Preenche(dm_.CdsPedidoFP, pagamento);
        dm_.CdsPedidoFP.FieldByName("ID_FORMAPAG_CUPOM").SetAsInteger(1);
        Grava(dm_.CdsPedidoFP);
    }
}

void TImportacaoPedido::ReabreVazios() {
    // Rows the write path refused stay in the change logs; reopening empty
    // drops them, so that no later save offers them again.
    dm_.Dados_Pedido(0, 0);
    dm_.Dados_PedidoItens(0);
    dm_.Dados_PedidoFP(0, false);
}

}  // namespace issuing
