// The rules of a sale item: numbering and linking when it is appended, and
// the checks, line total, margin and taxes of every save.
#include <cstdlib>
#include <stdexcept>

#include "data/modules/LibraryDb.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "data/util/Library.h"
#include "records/common/Recusa.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

namespace {

// Keeps two decimal places through util::TruncaValor. The margin, the reduced base and every tax
// value below pass through it, while VALOR_TOTAL, the unreduced base and BASE_ICMS_ST are stored
// as computed.
double Corta(double valor) {
    return util::TruncaValor(2, valor).ToDouble();
}

// Where an item's tax data comes from: the state rate row (state variant)
// or the product itself (product variant).
struct Aliquota {
    std::string cst;
    std::string csosn;
    std::string cfop;
    // Both are percentages: reducao is the share taken off the base, and icms is the rate used for
    // both ICMS and ICMS-ST.
    double reducao = 0;
    double icms = 0;
};

}  // namespace

// sNumItem is counted before it is stored. A new header resets it to 0, so its first appended item
// gets NUM_ITEM 1. IDPEDIDO is whatever header CdsPedidos stands on at that moment.
void TDmZarvell::CdsPedidoItensNewRecord(db::TClientDataSet& ds) {
    ++sNumItem;
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "PEDIDO_ITENS"));
    ds.FieldByName("IDPEDIDO").SetAsInteger(CdsPedidos.FieldByName("ID").AsInteger());
    for (const char* coluna :
         {"VALOR", "VALOR_REAL", "DESCONTO", "ACRESCIMO", "VALOR_TOTAL", "VALOR_REENBOLSO", "VALOR_SUBSIDIO"})
        ds.FieldByName(coluna).SetAsFloat(0);
    ds.FieldByName("CANCELADO").SetAsString("N");
    ds.FieldByName("NUM_ITEM").SetAsInteger(sNumItem);
}

// Checks run in this order: amounts, stock (only when ESTOQUE_NEGATICO is "N"), product, state
// rate and cost. The derived values are written only after all of them.
void TDmZarvell::CdsPedidoItensBeforePost(db::TClientDataSet& ds) {
    if (!produtos_) throw std::logic_error("TDmZarvell: items are saved only with the product module linked");
    const auto campo = [&ds](const char* nome) -> db::TField& { return ds.FieldByName(nome); };

    const rtl::Currency valor = campo("VALOR").AsCurrency();
    const double quantidade = campo("QUANTIDADE").AsFloat();
    const double desconto = campo("DESCONTO").AsFloat();
    const double acrescimo = campo("ACRESCIMO").AsFloat();
    // Discount and surcharge may be 0, but the unit price and the quantity must both be above 0.
    if (desconto < 0 || acrescimo < 0 || valor <= rtl::Currency() || quantidade <= 0)
        Recusa(ctx.Ui(), "Não é permitido valores negativos!!!");
    const int idProduto = static_cast<int>(campo("IDPRODUTO").AsInteger());
    if (ESTOQUE_NEGATICO == "N" && !db::EstoqueSuficiente(ctx, idProduto, quantidade))
        Recusa(ctx.Ui(), "O produto não pode fica com estoque negativo. Verifique!!!");
    if (idProduto == 0) Recusa(ctx.Ui(), "É necessário selecionar o produto!!!");

    // TIPO_PEDIDO and MODELO are header values that the header's save fills from its
    // classification. Only type 0 with model "55" takes its rates from the delivery state.
    const bool porEstado = CdsPedidos.FieldByName("TIPO_PEDIDO").AsInteger() == 0 &&
                           SemBrancos(CdsPedidos.FieldByName("MODELO").AsString()) == "55";
    db::TClientDataSet& produto = produtos_->CdsProdutos;
    db::TClientDataSet& estadual = produtos_->CdsProduto_Aliquota;
    if (porEstado && !produtos_->Dados_Produto_Aliquota(
                         idProduto, SemBrancos(CdsPedidos.FieldByName("UF_END_ENTREGA").AsString())))
        Recusa(ctx.Ui(), "É necessário cadastrar a aliquota do produto para o estado do cliente!!!");
    // Loads the product into produtos_->CdsProdutos. doProduto and the cost, margin, PIS, COFINS,
    // IPI and MVA reads all come from that row.
    produtos_->Dados_Produto(idProduto);
    const auto doProduto = [&produto](const char* nome) -> db::TField& { return produto.FieldByName(nome); };

    const rtl::Currency custo = doProduto("PRECO_COMPRA").AsCurrency();
    if (PERMITIRVALORNEGATIVO == "N" && valor < custo)
        Recusa(ctx.Ui(), "O Preco de Venda não pode ser menor que preço de compra!!!");
    // A price differing from VALOR_REAL gives a margin over the sale price. For example, valor 10
    // and custo 7 give (3 / 10) * 100 = 30.00. Otherwise the product's own MARGEM_LUCRO is used.
    if (campo("VALOR_REAL").AsCurrency() != valor)
        campo("MARGEM").SetAsFloat(Corta((valor - custo).ToDouble() / valor.ToDouble() * 100));
    else
        campo("MARGEM").SetAsFloat(Corta(doProduto("MARGEM_LUCRO").AsFloat()));
    // Example: valor 10, quantity 3, discount 2 and surcharge 1 give 30 - 2 + 1 = 29.
    const double total = valor.ToDouble() * quantidade - desconto + acrescimo;
    campo("VALOR_TOTAL").SetAsFloat(total);

    Aliquota aliquota;
    if (porEstado) {
        aliquota = {estadual.FieldByName("CST").AsString(), estadual.FieldByName("CSOSN").AsString(),
                    estadual.FieldByName("CFOP").AsString(), estadual.FieldByName("REDUCAO_BASE").AsFloat(),
                    estadual.FieldByName("ALIQUOTA").AsFloat()};
    } else {
        aliquota = {doProduto("CST_INTERNO").AsString(), doProduto("CSOSN_INTERNO").AsString(),
                    doProduto("CFOP_INTERNO").AsString(), doProduto("REDUCAO_BASE").AsFloat(),
                    doProduto("ALIQUOTA_ICMS").AsFloat()};
    }
    // Codes the caller sent are kept; empty ones come from the rate.
    if (SemBrancos(campo("CST").AsString()).empty()) campo("CST").SetAsString(aliquota.cst);
    if (SemBrancos(campo("CSOSN").AsString()).empty()) campo("CSOSN").SetAsString(aliquota.csosn);
    if (SemBrancos(campo("CFOP").AsString()).empty()) campo("CFOP").SetAsString(aliquota.cfop);
    campo("REDUCAO_BASE").SetAsFloat(aliquota.reducao);
    const double mva = doProduto("MVA").AsFloat();
    campo("MVA").SetAsFloat(mva);

    double base = total;
    // With a 20 percent reduction, a total of 29 becomes 0.8 * 29 = 23.20. That same base feeds
    // PIS, COFINS, IPI and ICMS.
    if (aliquota.reducao > 0) base = Corta((100 - aliquota.reducao) / 100 * base);

    campo("CST_PIS").SetAsString(doProduto("CST_PIS").AsString());
    campo("BASE_PIS").SetAsFloat(base);
    campo("ALIQ_PIS").SetAsFloat(doProduto("ALIQUOTA_PIS").AsFloat());
    // Example: base 23.20 at 1.65 percent gives 0.3828, kept as 0.38.
    campo("VALOR_PIS").SetAsFloat(Corta(base * campo("ALIQ_PIS").AsFloat() / 100));
    campo("CST_COFINS").SetAsString(doProduto("CST_COFINS").AsString());
    campo("BASE_COFINS").SetAsFloat(base);
    campo("ALIQ_COFINS").SetAsFloat(doProduto("ALIQUOTA_COFINS").AsFloat());
    campo("VALOR_COFINS").SetAsFloat(Corta(base * campo("ALIQ_COFINS").AsFloat() / 100));
    campo("BASE_IPI").SetAsFloat(base);
    campo("ALIQ_IPI").SetAsFloat(doProduto("ALIQUOTA_IPI").AsFloat());
    campo("VALOR_IPI").SetAsFloat(Corta(base * campo("ALIQ_IPI").AsFloat() / 100));

    // The six ICMS columns are zeroed first, so a re-save under a CST without ICMS leaves none of
    // the earlier values.
    for (const char* coluna :
         {"BASE_ICMS", "ALIQ_ICMS", "VALOR_ICMS", "BASE_ICMS_ST", "ALIQ_ICMS_ST", "VALOR_ICMS_ST"})
        campo(coluna).SetAsFloat(0);
    // The situation is the rate's, not the item's own CST.
    const std::string situacao = aliquota.cst.size() >= 3 ? aliquota.cst.substr(1, 2) : std::string();
    if (situacao == "00" || situacao == "10" || situacao == "20") {
        campo("BASE_ICMS").SetAsFloat(base);
        campo("ALIQ_ICMS").SetAsFloat(aliquota.icms);
        campo("VALOR_ICMS").SetAsFloat(Corta(base * aliquota.icms / 100));
    }
    if (situacao == "10" || situacao == "60" || situacao == "70") {
        // Example: base 23.20 with MVA 40 gives 32.48. At 18 percent that is 5.8464, kept as 5.84.
        const double baseST = base + base * mva / 100;
        campo("BASE_ICMS_ST").SetAsFloat(baseST);
        campo("ALIQ_ICMS_ST").SetAsFloat(aliquota.icms);
        campo("VALOR_ICMS_ST").SetAsFloat(Corta(aliquota.icms * baseST / 100));
    }

    const rtl::Currency diferenca = valor - doProduto("PRECO_VENDA").AsCurrency();
    // The price is written back only when its Scaled() difference from PRECO_VENDA exceeds 100, so
    // smaller differences leave the product alone.
    if (ATUALIZAR_PRECO == "S" && std::llabs(diferenca.Scaled()) > 100)
        db::AtualizaPrecoProduto(ctx, idProduto, 1, valor);

    // The fiscal numbers are copied from the current header on every save, and the hash is taken
    // last so that it covers them.
    for (const char* coluna : {"COO", "CCF", "GNF"})
        campo(coluna).SetAsInteger(CdsPedidos.FieldByName(coluna).AsInteger());
    campo("NUMSERIEECF").SetAsString(CdsPedidos.FieldByName("NUMSERIEECF").AsString());
    campo("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

}  // namespace records
