/*
 * Test fixture for GerarSAT that stores a sale and turns it into a coupon. Grava writes the sale's
 * header, then each item, then each payment through TDmZarvell's record sets, saving every row
 * with GravaAlteracoes and returning the header's ID. Gera and Problemas pass that ID to GerarSAT
 * with the fixture's modules. Problemas expects the run to stop with EVendaNaoEnviada and returns
 * that exception's problem list. Regime rewrites the company's CRT and calls Configura again, so
 * later Gera calls use the new regime.
 */
#include "tests/issuing/cfe/VendaGravada.h"

#include "data/recordset/GravaAlteracoes.h"
#include "issuing/cfe/GerarSAT.h"
#include "issuing/cfe/VendaNaoEnviada.h"
#include "sat/cfe/CFe.h"

void GerarSATTest::SetUp() {
    IssuingTest::SetUp();
    // Configura runs only after the base set-up, which opens the scratch database and builds the
    // modules it works on.
    Configura();
}

int GerarSATTest::Grava(const Venda& venda) {
    records::TDmZarvell& z = *zarvell_;
    z.Dados_Pedido(0, 0);
    z.CdsPedidos.Append();
    z.CdsPedidos.FieldByName("CNPJCPF").SetAsString(venda.cnpjcpf);
    z.CdsPedidos.FieldByName("CLIENTE").SetAsString(venda.cliente);
    z.CdsPedidos.FieldByName("CAIXA").SetAsString(pafecf_->gCaixa);
    EXPECT_TRUE(db::GravaAlteracoes(z.ctx, z.CdsPedidos));
    // The ID is read only after the header is saved, because the save fills it; the item and
    // payment record sets are then opened on it.
    const int id = static_cast<int>(z.CdsPedidos.FieldByName("ID").AsInteger());

    z.Dados_PedidoItens(id);
    for (const ItemVenda& item : venda.itens) {
        // Loads the demo product so its DESCRICAO, EAN13 and PRECO_VENDA can be copied into the
        // item row.
        produtos_->Dados_Produto(item.produto);
        const db::TClientDataSet& produto = produtos_->CdsProdutos;
        z.CdsPedidoItens.Append();
        auto campo = [&z](const char* nome) -> db::TField& { return z.CdsPedidoItens.FieldByName(nome); };
        campo("IDPRODUTO").SetAsInteger(item.produto);
        campo("DESCRICAO").SetAsString(produto.FieldByName("DESCRICAO").AsString());
        campo("EAN13").SetAsString(produto.FieldByName("EAN13").AsString());
        campo("QUANTIDADE").SetAsFloat(item.quantidade);
        // With valor empty the product's PRECO_VENDA is used, otherwise the given value (2.5 gives
        // 2.5); VALOR and VALOR_REAL always get the same number.
        const double valor = item.valor ? *item.valor : produto.FieldByName("PRECO_VENDA").AsFloat();
        campo("VALOR").SetAsFloat(valor);
        campo("VALOR_REAL").SetAsFloat(valor);
        campo("DESCONTO").SetAsFloat(item.desconto);
        campo("ACRESCIMO").SetAsFloat(item.acrescimo);
        // CST and CANCELADO are written only when given, so a null leaves whatever the record set
        // put there.
        if (item.cst != nullptr) campo("CST").SetAsString(item.cst);
        if (item.cancelado != nullptr) campo("CANCELADO").SetAsString(item.cancelado);
        EXPECT_TRUE(db::GravaAlteracoes(z.ctx, z.CdsPedidoItens));
        // The header is put in edit and saved again after every item, so its save runs with the
        // items stored so far.
        z.CdsPedidos.Edit();
        EXPECT_TRUE(db::GravaAlteracoes(z.ctx, z.CdsPedidos));
    }

    z.Dados_PedidoFP(id, false);
    for (const PagamentoVenda& pagamento : venda.pagamentos) {
        z.CdsPedidoFP.Append();
        auto campo = [&z](const char* nome) -> db::TField& { return z.CdsPedidoFP.FieldByName(nome); };
        campo("ID_FORMAPAG_CUPOM").SetAsInteger(1);
        campo("TIPO_DOCUMENTO").SetAsInteger(pagamento.tipo);
        campo("VALOR").SetAsFloat(pagamento.valor);
        campo("TROCO").SetAsFloat(pagamento.troco);
        if (pagamento.tef != nullptr) campo("TIPO_TEF").SetAsString(pagamento.tef);
        EXPECT_TRUE(db::GravaAlteracoes(z.ctx, z.CdsPedidoFP));
    }
    // Storing the sale must not have shown any message box or question.
    EXPECT_TRUE(boxes_.Calls().empty());
    return id;
}

bool GerarSATTest::Gera(int idPedido) {
    return issuing::GerarSAT(*zarvell_, *produtos_, config_, *fiscal_, idPedido);
}

std::vector<cfe::TProblemaCFe> GerarSATTest::Problemas(int idPedido) {
    try {
        Gera(idPedido);
    } catch (const issuing::EVendaNaoEnviada& e) {
        return e.Problemas();
    }
    // Reached only when GerarSAT returned without throwing, so the test fails and an empty list
    // comes back.
    ADD_FAILURE() << "GerarSAT não parou a venda " << idPedido;
    return {};
}

void GerarSATTest::Regime(int crt) {
    // The CRT is bound as a 64-bit value, and Configura reloads the company so the SAT settings
    // pick up the new regime.
    Executa("update empresa set crt = ? where id = 1", {std::int64_t{crt}});
    Configura();
}
