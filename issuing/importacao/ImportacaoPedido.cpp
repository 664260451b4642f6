#include "issuing/importacao/ImportacaoPedido.h"

#include <optional>
#include <stdexcept>
#include <thread>

#include "data/recordset/Contexto.h"
#include "data/recordset/GravaAlteracoes.h"
#include "data/recordset/SQLQuery.h"
#include "data/recordset/TransacaoDeGravacao.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/user_interface.h"
#include "issuing/importacao/ArquivoPedido.h"
#include "issuing/importacao/CaixasRecolhidas.h"
#include "issuing/recuperacao/DesfechoEnvio.h"
#include "issuing/recuperacao/EtapaEnvio.h"
#include "issuing/retorno/ArquivoRetorno.h"
#include "issuing/retorno/RegistroSAT.h"
#include "platform/core/CodePage.h"
#include "platform/core/Folders.h"
#include "platform/core/PontoDeParada.h"
#include "platform/core/Utf8.h"
#include "platform/core/WholeFile.h"
#include "records/zarvell/DmZarvell.h"

namespace issuing {
namespace {

// A row that was not stored. Its own box (the rule's refusal, the write
// path's error) has already been shown or held back.
class GravacaoRecusada : public std::runtime_error {
  public:
    // `linha`: which row of the file ("item 2 (produto 15)"); `regra`: the
    // rule's refusal, empty when no rule refused it (a database error).
    GravacaoRecusada(std::string linha, std::string regra)
        : std::runtime_error(linha), linha_(std::move(linha)), regra_(std::move(regra)) {}
    const std::string& Linha() const { return linha_; }
    const std::string& Regra() const { return regra_; }

  private:
    std::string linha_;
    std::string regra_;
};

std::string LeArquivo(const std::filesystem::path& arquivo) {
    std::string bytes;
    const platform::ReadFault falha = platform::ReadWholeFile(arquivo, bytes);
    if (falha == platform::ReadFault::CannotOpen)
        throw std::runtime_error("Não foi possível abrir o arquivo " + arquivo.string());
    if (falha == platform::ReadFault::ReadFailed)
        throw std::runtime_error("Não foi possível ler o arquivo " + arquivo.string());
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

void Grava(db::Contexto& ctx, db::TClientDataSet& ds, const std::string& linha,
           const CaixasRecolhidas& caixas) {
    const db::SaveResult gravado = db::GravaAlteracoes(ctx, ds);
    if (!gravado) throw GravacaoRecusada(linha, gravado.aborted ? caixas.UltimoAviso() : std::string());
}

std::string Texto(const Linha& linha, std::string_view coluna) {
    for (const ValorColuna& v : linha) {
        if (coluna == v.coluna) {
            if (const auto* texto = std::get_if<std::string>(&v.valor)) return *texto;
        }
    }
    return {};
}

std::string Inteiro(const Linha& linha, std::string_view coluna) {
    for (const ValorColuna& v : linha) {
        if (coluna == v.coluna) {
            if (const auto* inteiro = std::get_if<std::int64_t>(&v.valor)) return std::to_string(*inteiro);
        }
    }
    return {};
}

}  // namespace

TImportacaoPedido::TImportacaoPedido(records::TDmZarvell& dm, std::chrono::milliseconds esperaAntesDeApagar,
                                     TRegistroSAT* registro)
    : dm_(dm), espera_(esperaAntesDeApagar), registro_(registro) {}

bool TImportacaoPedido::VerificaExistenciaDAV(const std::string& pNumDAV) {
    // NUMDAV holds 10 characters: a longer number is in no row, and the
    // database would refuse it as a parameter of that column's width.
    if (utf8::CountChars(pNumDAV) > 10) return false;
    db::TSQLQuery consulta(dm_.ctx.conexao);
    consulta.SetSQL(
        {"select x.numdav from pedido x", "where x.numdav = :pNumDAV", "and x.idempresa = :pIDEmpresa"});
    consulta.ParamByName("pNumDAV").SetAsString(pNumDAV);
    consulta.ParamByName("pIDEmpresa").SetAsInteger(dm_.ctx.idEmpresa);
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
        dm_.ctx.Ui().ShowMessage(e.what());
        return false;
    }

    substituidos_.clear();
    recusa_.clear();
    // Known before anything is stored: a number that cannot name its return file would reach the
    // device, and the front end would never learn of a coupon that exists.
    for (const VendaArquivo& venda : vendas) {
        try {
            NomeArquivoRetorno({}, venda.numDav);
        } catch (const std::invalid_argument& e) {
            RecusaArquivo(ArquivoTXT, venda, e.what(), false);
            return false;
        }
    }

    bool importado = false;
    bool apagar = false;
    std::vector<int> gravados;
    std::vector<int> substituidos;
    int emitidoOutraVez = 0;
    // The file's sales are stored in one transaction: whole, or not at all.
    std::optional<db::TransacaoDeGravacao> transacao;
    try {
        if (!vendas.empty()) transacao.emplace(*dm_.ctx.conexao);
        std::string duplicada;          // the number of the sale found stored already
        std::string recusadaPelaRegra;  // the row and the rule that refused it
        std::size_t atual = 0;
        {
            CaixasRecolhidas caixas(dm_.ctx);
            try {
                for (; atual < vendas.size(); ++atual) {
                    const VendaArquivo& venda = vendas[atual];
                    if (VerificaExistenciaDAV(venda.numDav)) {
                        const Existente existente = Pesa(venda.numDav);
                        if (existente.substituir.empty()) {
                            duplicada = venda.numDav;
                            emitidoOutraVez = existente.emitido;
                            apagar = true;
                            break;
                        }
                        // Refused and sent again corrected: the old rows go when the new ones are whole.
                        substituidos.insert(substituidos.end(), existente.substituir.begin(),
                                            existente.substituir.end());
                    }
                    GravaVenda(venda, gravados, caixas);
                    importado = true;
                    apagar = true;
                }
            } catch (const GravacaoRecusada& recusa) {
                const bool perdida = dm_.ctx.conexao != nullptr && dm_.ctx.conexao->Lost();
                if (recusa.Regra().empty() || perdida) {
                    caixas.Mostra();
                    throw;
                }
                // Told once, below, in the import's own words.
                caixas.Descarta();
                recusadaPelaRegra = recusa.Linha() + ": " + recusa.Regra();
            } catch (...) {
                caixas.Mostra();
                throw;
            }
            caixas.Mostra();
        }
        if (!recusadaPelaRegra.empty()) {
            transacao->Desfaz();
            ReabreVazios();
            RecusaArquivo(ArquivoTXT, vendas.at(atual), recusadaPelaRegra, true);
            return false;
        }
        if (!duplicada.empty())
            dm_.ctx.Ui().ShowWarning("O pedido número: " + duplicada +
                                     ", já foi importado anteriormente. Verifique!");
        // Whole now: from here the sales are sent even when a stop keeps the
        // file from being deleted (the next scan then finds the first sale
        // stored, warns and deletes the file). A stop before this stores
        // nothing of the file.
        ConcluiSubstituicao(*dm_.ctx.conexao, gravados, substituidos);
        if (transacao) transacao->Confirma();
        substituidos_ = substituidos;
        if (apagar && espera_.count() > 0) std::this_thread::sleep_for(espera_);
    } catch (const std::exception& e) {
        // Without the connection the server drops the transaction: the file
        // stays, and the cycle tells about the loss once.
        if (dm_.ctx.conexao != nullptr && dm_.ctx.conexao->Lost()) throw;
        // A sale stored in part would be taken for a duplicate at the next
        // cycle and its file deleted: nothing of this file stays stored, and
        // the file stays for a later cycle to import whole.
        if (!dynamic_cast<const GravacaoRecusada*>(&e) && !dynamic_cast<const db::EAbort*>(&e))
            dm_.ctx.Ui().ShowMessage(e.what());
        try {
            if (transacao) transacao->Desfaz();
            ReabreVazios();
            dm_.ctx.Ui().ShowMessage("O arquivo " + ArquivoTXT.filename().string() +
                                     " não foi importado e permanece na pasta para nova tentativa.");
        } catch (const std::exception& remocao) {
            // Never committed: the server drops what the transaction stored.
            dm_.ctx.Ui().ShowError("O arquivo " + ArquivoTXT.filename().string() +
                                   " não foi importado e permanece na pasta para nova tentativa (" +
                                   remocao.what() + ").");
        }
        return false;
    }

    if (emitidoOutraVez > 0 && registro_ != nullptr) {
        // The front end sent an issued sale again: it gets that coupon's
        // answer once more, and the sale this file stored stays current.
        try {
            registro_->RegravaRetornoEmitido(emitidoOutraVez);
        } catch (const std::exception& e) {
            // The file stays in `txt`: after the reconnection it is found
            // again and its return file written then; the cycle tells about
            // the loss once.
            if (dm_.ctx.conexao != nullptr && dm_.ctx.conexao->Lost()) throw;
            dm_.ctx.Ui().ShowError("O arquivo de retorno do pedido já emitido não foi gravado: " +
                                   std::string(e.what()));
        }
        if (importado) dm_.Dados_Pedido(gravados.back(), 0);
    }

    if (apagar) {
        platform::PontoDeParada("apagar");
        std::filesystem::remove(ArquivoTXT, erro);
        if (erro)
            dm_.ctx.Ui().ShowMessage("Não foi possível apagar o arquivo " + ArquivoTXT.string() + ": " +
                                     erro.message());
    }
    return importado;
}

void TImportacaoPedido::GravaVenda(const VendaArquivo& venda, std::vector<int>& gravados,
                                   const CaixasRecolhidas& caixas) {
    db::TClientDataSet& pedidos = dm_.CdsPedidos;
    pedidos.Append();
    const int id = static_cast<int>(pedidos.FieldByName("ID").AsInteger());
    gravados.push_back(id);
    // In the file's transaction: a stop leaves nothing of the sale, and the
    // stage is Reenviar from the commit on.
    GravaEtapa(*dm_.ctx.conexao, id, EtapaEnvio::Importando,
               DonoDaImportacao(dm_.PAFECF.gCaixa, dm_.ctx.idEmpresa));
    Preenche(pedidos, venda.cabecalho);
    const rtl::TDateTime agora = dm_.ctx.Agora();
    pedidos.FieldByName("DATA_ENTREGA").SetAsDateTime(rtl::DateOf(agora));
    pedidos.FieldByName("HORA_ENTREGA").SetAsDateTime(rtl::TimeOf(agora));
    pedidos.FieldByName("CONFIRMADA").SetAsString("S");
    pedidos.FieldByName("ENTREGUE").SetAsString("S");
    pedidos.FieldByName("TIPO_FRETE").SetAsInteger(1);
    pedidos.FieldByName("CAIXA").SetAsString(dm_.PAFECF.gCaixa);
    Grava(dm_.ctx, pedidos, "Cabeçalho do pedido " + venda.numDav, caixas);
    platform::PontoDeParada("importacao");

    int numero = 0;
    for (const Linha& item : venda.itens) {
        const std::string linha =
            "Item " + std::to_string(++numero) + " (produto " + Inteiro(item, "IDPRODUTO") + ")";
        dm_.CdsPedidoItens.Append();
        Preenche(dm_.CdsPedidoItens, item);
        Grava(dm_.ctx, dm_.CdsPedidoItens, linha, caixas);
        // The header's save rules total the stored items again.
        pedidos.Edit();
        Grava(dm_.ctx, pedidos, linha, caixas);
    }
    numero = 0;
    for (const Linha& pagamento : venda.pagamentos) {
        dm_.CdsPedidoFP.Append();
        Preenche(dm_.CdsPedidoFP, pagamento);
        dm_.CdsPedidoFP.FieldByName("ID_FORMAPAG_CUPOM").SetAsInteger(1);
        Grava(dm_.ctx, dm_.CdsPedidoFP, "Pagamento " + std::to_string(++numero), caixas);
    }
}

TImportacaoPedido::Existente TImportacaoPedido::Pesa(const std::string& numDav) {
    Existente existente;
    const std::vector<PedidoGravado> pedidos = PedidosDoNumero(*dm_.ctx.conexao, numDav, dm_.ctx.idEmpresa);
    bool todosSubstituiveis = !pedidos.empty();
    for (const PedidoGravado& p : pedidos) {
        if (!Substituivel(p, dm_.PAFECF.gCaixa)) todosSubstituiveis = false;
        const bool comChave = p.chave.find_first_not_of(' ') != std::string::npos;
        // Finished: key, nothing left to record. Another terminal's return files are not ours.
        if (comChave && p.etapa == 0 && p.caixa == dm_.PAFECF.gCaixa) existente.emitido = p.id;
    }
    if (todosSubstituiveis) {
        for (const PedidoGravado& p : pedidos) existente.substituir.push_back(p.id);
    }
    return existente;
}

void TImportacaoPedido::RecusaArquivo(const std::filesystem::path& arquivo, const VendaArquivo& venda,
                                      const std::string& motivo, bool comRetorno) {
    const std::string mensagem = "Pedido recusado na importação: " + motivo;
    const std::filesystem::path pasta = arquivo.parent_path() / "recusados";
    std::string destino = "txt/recusados";
    recusa_ = motivo;
    if (registro_ == nullptr) comRetorno = false;
    try {
        // Out of the scan's way: the same rule would refuse it every minute.
        platform::CreateFolders(pasta);
        std::filesystem::rename(arquivo, pasta / arquivo.filename());
        if (comRetorno)
            registro_->GravaRetornoNaoGravado(venda.numDav, Texto(venda.cabecalho, "CNPJCPF"),
                                              std::to_string(kCodigoRecusadoPelaRegra), mensagem);
    } catch (const std::exception& e) {
        dm_.ctx.Ui().ShowError("O arquivo " + arquivo.filename().string() + " foi recusado (" + motivo +
                               ") e não pôde ser movido para " + destino +
                               " nem ter o retorno gravado: " + e.what());
        return;
    }
    dm_.ctx.Ui().ShowWarning("O arquivo " + arquivo.filename().string() + " foi recusado: " + motivo +
                             (motivo.ends_with(".") ? " " : ". ") + "Ele foi movido para " + destino +
                             (comRetorno ? " e o retorno foi gravado" : "") +
                             "; corrija o pedido e envie-o de novo.");
}

void TImportacaoPedido::ReabreVazios() {
    // Rows the write path refused stay in the change logs; reopening empty
    // drops them, so that no later save offers them again.
    dm_.Dados_Pedido(0, 0);
    dm_.Dados_PedidoItens(0);
    dm_.Dados_PedidoFP(0, false);
}

}  // namespace issuing
