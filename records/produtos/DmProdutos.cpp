/*
 * Builds the product module. Each of the four tables gets a query, a provider on that query and a
 * client record set, and Liga joins them to the context along with the table's column list and a
 * starting statement. The constructor then binds the rule handlers from RegrasProdutos.cpp to
 * record set events and applies display formats, using the terminal's decimal mask when settings
 * were given. CasasDecimais gives the place count that the save rule uses to cut a derived sale
 * price.
 */
#include "records/produtos/DmProdutos.h"

#include "data/modules/FieldFormats.h"
#include "data/settings/FuncoesPAF.h"
#include "records/common/ColumnTable.h"
#include "records/produtos/ColunasProdutos.h"

namespace records {

// Each provider takes its query by reference, and the header declares every query before its
// provider, so the query already exists when the provider is built.
TDmProdutos::TDmProdutos(db::Contexto& contexto, const settings::TFuncoesPAF* pafecf)
    : ctx(contexto),
      DspProdutos(QryProdutos, "DspProdutos"),
      DspProduto_Aliquota(QryProduto_Aliquota, "DspProduto_Aliquota"),
      DspNCM(QryNCM, "DspNCM"),
      DspEstoque(QryEstoque, "DspEstoque"),
      pafecf_(pafecf) {
    Liga(ctx, QryProdutos, DspProdutos, CdsProdutos, "PRODUTOS", ColunasProdutos(),
         {"select * from produtos", "where produtos.id = :pID"});
    Liga(ctx, QryProduto_Aliquota, DspProduto_Aliquota, CdsProduto_Aliquota, "PRODUTO_ALIQUOTA",
         ColunasProdutoAliquota(),
         {"select * from produto_aliquota", "where produto_aliquota.idproduto = :pID"});
    Liga(ctx, QryNCM, DspNCM, CdsNCM, "NCM", ColunasNCM(), {"select * from NCM"});
    Liga(ctx, QryEstoque, DspEstoque, CdsEstoque, "ESTOQUE", ColunasEstoque(),
         {"select * from estoque", "where estoque.idproduto = :pIDProd",
          "and estoque.idempresa = :pIDEmpresa"});
    // The stock record set keeps its design-time text and parameters.
    CdsEstoque.Params().Add("pIDProd");
    // Dados_Estoque sets these two parameters by name, so the names must match the :pIDProd and
    // :pIDEmpresa markers in the text above.
    CdsEstoque.Params().Add("pIDEmpresa");

    // The lambdas capture this. The module can be neither copied nor moved, so the captured
    // pointer always refers to the object that owns these record sets.
    CdsProdutos.OnNewRecord = [this](db::TClientDataSet& ds) { CdsProdutosNewRecord(ds); };
    CdsProdutos.BeforePost = [this](db::TClientDataSet& ds) { CdsProdutosBeforePost(ds); };
    // Each move to another product reloads that product's stock row for the context's company.
    CdsProdutos.AfterScroll = [this](db::TClientDataSet& ds) { CdsProdutosAfterScroll(ds); };
    CdsProduto_Aliquota.OnNewRecord = [this](db::TClientDataSet& ds) { CdsProduto_AliquotaNewRecord(ds); };
    CdsNCM.OnNewRecord = [this](db::TClientDataSet& ds) { CdsNCMNewRecord(ds); };
    CdsEstoque.BeforePost = [this](db::TClientDataSet& ds) { CdsEstoqueBeforePost(ds); };

    AplicaFormatos();
}

void TDmProdutos::AplicaFormatos() {
    using F = db::FormatoCampo;
    // Without terminal settings the mask falls back to a default-constructed string, which every
    // record set below then receives.
    const std::string mascaraDec = pafecf_ ? pafecf_->gMascaraDec : std::string();
    db::AplicaFormatos(CdsProdutos,
                       {{"PRECO_COMPRA", F::Valor},
                        {"PRECO_VENDA", F::Valor},
                        {"ALIQUOTA_ICMS", F::Percentual},
                        {"ALIQUOTA_IPI", F::Percentual},
                        {"MARGEM_LUCRO", F::Percentual},
                        {"REDUCAO_BASE", F::Percentual}},
                       mascaraDec);
    db::AplicaFormatos(CdsProduto_Aliquota, {{"ALIQUOTA", F::Percentual}, {"REDUCAO_BASE", F::Percentual}},
                       mascaraDec);
    db::AplicaFormatos(CdsNCM,
                       {{"ALIQ_NACIONAL", F::Percentual},
                        {"ALIQ_IMPORTACAO", F::Percentual},
                        {"ALIQ_ESTADUAL", F::Percentual},
                        {"ALIQ_MUNICIPAL", F::Percentual}},
                       mascaraDec);
    // Stock rows are the only ones here that get quantity, date and time formats rather than money
    // or percent formats.
    db::AplicaFormatos(CdsEstoque,
                       {{"QUANTIDADE", F::Quantidade},
                        {"ESTOQUE_DIA", F::Quantidade},
                        {"DATA_ESTOQUE", F::Data},
                        {"HORA_ESTOQUE", F::Hora}},
                       mascaraDec);
}

int TDmProdutos::CasasDecimais() const {
    // A terminal whose settings were never read (or name fewer than the two
    // places of money) would cut prices to whole reais; keep two.
    const int decimais = pafecf_ ? pafecf_->gDecimais : 2;
    // For example, a gDecimais of 0 gives 2, and 3 stays 3.
    return decimais < 2 ? 2 : decimais;
}

}  // namespace records
