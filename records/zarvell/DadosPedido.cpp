// The query operations of a sale and of its reference lists.
#include "data/settings/FuncoesPAF.h"
#include "records/common/Recarga.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

namespace {

// The period, type and terminal lines shared by the header and item period
// selections. The days and the terminal travel as parameters.
void LinhasDoPeriodo(std::vector<std::string>& linhas, const char* inicio, const std::string& pCaixa,
                     int pTipo, bool ApenasConfirmados) {
    // The prefix is "where" when the caller has no condition yet and "and" when it already has
    // one.
    linhas.push_back(std::string(inicio) + " pedido.data_entrega >= :pDatai");
    linhas.push_back("and pedido.data_entrega <= :pDataf");
    // Only type 0 adds these filters: a COO above zero and a model other than 65.
    // ApenasConfirmados has no effect for any other type.
    if (pTipo == 0) {
        if (ApenasConfirmados) linhas.push_back("and pedido.confirmada = 'S'");
        linhas.push_back("and pedido.coo > 0");
        linhas.push_back("and pedido.modelo <> '65'");
    }
    // This line and RecarregaPeriodo both test pCaixa.empty(), so pCaixa is bound exactly when its
    // marker is in the text.
    if (!pCaixa.empty()) linhas.push_back("and pedido.caixa = :pCaixa");
    linhas.push_back("order by pedido.pedido_num");
}

bool RecarregaPeriodo(db::TClientDataSet& dataSet, db::TSQLQuery& query,
                      const std::vector<std::string>& linhas, rtl::TDateTime pDatai, rtl::TDateTime pDataf,
                      const std::string& pCaixa) {
    // Only the date part of each bound is kept. A pDataf at 15:30, for example, goes out as that
    // day's date alone.
    const db::Value inicio = rtl::DateOf(pDatai);
    const db::Value fim = rtl::DateOf(pDataf);
    if (pCaixa.empty()) return Recarrega(dataSet, query, linhas, {{"pDatai", inicio}, {"pDataf", fim}});
    return Recarrega(dataSet, query, linhas, {{"pDatai", inicio}, {"pDataf", fim}, {"pCaixa", pCaixa}});
}

}  // namespace

// A pCOO of 1 matches fID against the coo column; any other value matches it against id.
bool TDmZarvell::Dados_Pedido(int fID, int pCOO) {
    return Recarrega(
        CdsPedidos, QryPedidos,
        {"select * from pedido", pCOO == 1 ? "where pedido.coo = :pID" : "where pedido.id = :pID"},
        {{"pID", std::int64_t{fID}}});
}

bool TDmZarvell::Dados_Pedido(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa,
                              int pTipo, bool ApenasConfirmados) {
    std::vector<std::string> linhas{"select * from pedido"};
    LinhasDoPeriodo(linhas, "where", pCaixa, pTipo, ApenasConfirmados);
    return RecarregaPeriodo(CdsPedidos, QryPedidos, linhas, pDatai, pDataf, pCaixa);
}

bool TDmZarvell::Dados_PedidoItens(int fID) {
    return Recarrega(
        CdsPedidoItens, QryPedidoItens,
        {"select pedido_itens.*,pedido.coo,pedido.ccf", "from pedido_itens",
         "inner join pedido on pedido.id = pedido_itens.idpedido", "where pedido_itens.idpedido = :pID"},
        {{"pID", std::int64_t{fID}}});
}

bool TDmZarvell::Dados_PedidoItens(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa,
                                   int pTipo, bool ApenasConfirmados) {
    // The join is written in the where clause, so the period lines that follow start with "and".
    std::vector<std::string> linhas{"select pedido_itens.*,pedido.coo,pedido.ccf",
                                    "from pedido, pedido_itens", "where pedido.id = pedido_itens.idpedido"};
    LinhasDoPeriodo(linhas, "and", pCaixa, pTipo, ApenasConfirmados);
    return RecarregaPeriodo(CdsPedidoItens, QryPedidoItens, linhas, pDatai, pDataf, pCaixa);
}

bool TDmZarvell::Dados_PedidoFP(int fID, bool pOrdemConf) {
    std::vector<std::string> linhas{"select * from pedido_formapag f", "where f.idpedido = :pIDPedido"};
    // With pOrdemConf, only document types 1 and 2 marked VINCULAR = 'S' load, ordered by
    // confirmado. Otherwise a TEF type other than 0 or 2 sorts document types in descending order.
    if (pOrdemConf) {
        linhas.insert(linhas.end(), {"and (f.tipo_documento = 1 or f.tipo_documento = 2)",
                                     "and f.VINCULAR = 'S'", "order by f.confirmado"});
    } else if (PAFECF.sTipoTef != 0 && PAFECF.sTipoTef != 2) {
        linhas.push_back("order by f.tipo_documento desc");
    } else {
        linhas.push_back("order by f.tipo_documento");
    }
    return Recarrega(CdsPedidoFP, QryPedidoFP, linhas, {{"pIDPedido", std::int64_t{fID}}});
}

// No parameter is set; the reload uses the constructor's text, ordered by description.
bool TDmZarvell::Dados_FormaPagto() {
    CdsFormaPag.Close();
    CdsFormaPag.Open();
    return CdsFormaPag.RecordCount() > 0;
}

// A nonzero fID wins over fTipo. For example, fTipo 3 with fID 7 loads only id 7, and fTipo -1
// with fID 0 loads every classification.
bool TDmZarvell::Dados_PedidoClassificacao(int fTipo, int fID, bool Lista) {
    std::vector<std::string> linhas{"select * from classificacao"};
    if (fID != 0) {
        linhas.push_back("where classificacao.id = :pID");
        linhas.push_back("order by classificacao.descricao");
        return Recarrega(CdsPedidoClass, QryPedidoClass, linhas, {{"pID", std::int64_t{fID}}});
    }
    if (fTipo >= 0) {
        linhas.push_back("where classificacao.tipo_movimento = :pTipo");
        // Lista narrows the type selection to rows marked exibe_lista = 'S'.
        if (Lista) linhas.push_back("and classificacao.exibe_lista = 'S'");
        linhas.push_back("order by classificacao.descricao");
        return Recarrega(CdsPedidoClass, QryPedidoClass, linhas, {{"pTipo", std::int64_t{fTipo}}});
    }
    linhas.push_back("order by classificacao.descricao");
    return Recarrega(CdsPedidoClass, QryPedidoClass, linhas, {});
}

}  // namespace records
