// The rules bound on the record sets of TDmProdutos: defaults of new rows,
// the checks and derived values of a product save, and the stock row that
// follows the current product.
#include <string>

#include "data/modules/LibraryDb.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "data/util/Library.h"
#include "records/common/Recusa.h"
#include "records/produtos/DmProdutos.h"
#include "records/produtos/PrecoVenda.h"

namespace records {

namespace {

// The message shown when method 1 cannot derive a price from the margin.
constexpr char kMargemSemPreco[] =
    "A margem de lucro deve ser menor que 100% para calcular o preço de venda pela margem!!!";

void Texto(db::TClientDataSet& ds, const char* field, const char* value) {
    ds.FieldByName(field).SetAsString(value);
}

void Numero(db::TClientDataSet& ds, const char* field, double value) {
    ds.FieldByName(field).SetAsFloat(value);
}

}  // namespace

// A new product takes its ID from ProximoID for PRODUTOS and its margin from the company setting
// MARGEM_LUCRO held by the module.
void TDmProdutos::CdsProdutosNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "PRODUTOS"));
    Texto(ds, "ATIVO", "T");
    Texto(ds, "CONTROLAR_ESTOQUE", "S");
    // PRECO_VENDA starts at 0, and that zero is what later makes CdsProdutosBeforePost derive the
    // price.
    for (const char* field :
         {"PERC_DESC", "PERC_COM", "PRECO_COMPRA", "PRECO_VENDA", "ESTOQUE", "ALIQUOTA_ICMS", "ALIQUOTA_IPI"})
        Numero(ds, field, 0);
    Numero(ds, "QUANT_CAIXA", 1);
    ds.FieldByName("TIPOPROD").SetAsInteger(0);
    ds.FieldByName("TIPO_PRODUTO").SetAsInteger(0);
    Numero(ds, "MARGEM_LUCRO", MARGEM_LUCRO);
    Texto(ds, "IPPT", "T");
    Texto(ds, "IAT", "T");
    Texto(ds, "EDITA_DESC_PED", "N");
    ds.FieldByName("EXCECAO_NCM").SetAsInteger(0);
    for (const char* field : {"BENS_CONSUMO", "PROD_COMPONENTE", "FRACIONADO", "PESAVEL", "COMBUSTIVEL"})
        Texto(ds, field, "N");
}

void TDmProdutos::CdsProdutosBeforePost(db::TClientDataSet& ds) {
    db::TField& precoVenda = ds.FieldByName("PRECO_VENDA");
    // Only a zero price is derived, so a price typed by the user is kept. For example, with method
    // 0, a cost of 10, a margin of 30 and 2 places, the result is 13.00.
    if (precoVenda.AsFloat() == 0) {
        const std::optional<rtl::Currency> preco =
            PrecoVendaDerivado(ds.FieldByName("PRECO_COMPRA").AsFloat(),
                               ds.FieldByName("MARGEM_LUCRO").AsFloat(), TIPO_CALC_PERC, CasasDecimais());
        // A margin of 100 or more under method 1 gives no price, and the save goes to Recusa with
        // kMargemSemPreco.
        if (!preco) Recusa(ctx.Ui(), kMargemSemPreco);
        precoVenda.SetAsCurrency(*preco);
    }
    db::TField& ean13 = ds.FieldByName("EAN13");
    // An empty barcode is filled from the product ID, brought to 13 characters by CompletaZeros.
    if (ean13.AsString().empty())
        ean13.SetAsString(util::CompletaZeros(std::to_string(ds.FieldByName("ID").AsInteger()), 13));
    // Every save marks the row as not yet synchronized.
    Texto(ds, "SINCRONIZADO", "N");
    // The digest is computed last, after every other field this handler sets, so it covers those
    // values.
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

void TDmProdutos::CdsProdutosAfterScroll(db::TClientDataSet& ds) {
    // The ID is narrowed to int to fit Dados_Estoque's parameter.
    Dados_Estoque(static_cast<int>(ds.FieldByName("ID").AsInteger()), ctx.idEmpresa);
}

void TDmProdutos::CdsProduto_AliquotaNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "PRODUTO_ALIQUOTA"));
    // The owner is taken from the current row of CdsProdutos, so that record set must be on the
    // right product before a rate is appended.
    ds.FieldByName("IDPRODUTO").SetAsInteger(CdsProdutos.FieldByName("ID").AsInteger());
    Numero(ds, "ALIQUOTA", 0);
    Numero(ds, "REDUCAO_BASE", 0);
}

void TDmProdutos::CdsNCMNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("EXCECAO").SetAsInteger(0);
}

void TDmProdutos::CdsEstoqueBeforePost(db::TClientDataSet& ds) {
    // Every table that carries a digest stores it as the last step of its save.
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

}  // namespace records
