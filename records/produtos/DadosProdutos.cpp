// The query operations of TDmProdutos. Every value from outside reaches the
// server as a bound parameter, never as text of the statement.
#include "records/produtos/DmProdutos.h"

namespace records {

namespace {

// Rewrite shape: new text, parameters taken from the provider, then set by the caller.
template <typename SetParams>
bool Recarrega(db::TSQLQuery& query, db::TClientDataSet& dataSet, const std::vector<std::string>& sql,
               SetParams setParams) {
    dataSet.Close();
    dataSet.Params().Clear();
    query.Close();
    query.SetSQL(sql);
    dataSet.FetchParams();
    setParams(dataSet);
    dataSet.Open();
    return dataSet.RecordCount() > 0;
}

}  // namespace

bool TDmProdutos::Dados_Produto(int fID) {
    return Recarrega(QryProdutos, CdsProdutos, {"select * from produtos", "where produtos.id = :pID"},
                     [fID](db::TClientDataSet& ds) { ds.ParamByName("pID").SetAsInteger(fID); });
}

bool TDmProdutos::Dados_Produto(const std::string& pEAN13) {
    return Recarrega(QryProdutos, CdsProdutos, {"select * from produtos", "where produtos.EAN13 = :pEAN13"},
                     [&pEAN13](db::TClientDataSet& ds) { ds.ParamByName("pEAN13").SetAsString(pEAN13); });
}

bool TDmProdutos::Dados_Produto() {
    return Recarrega(QryProdutos, CdsProdutos, {"select * from produtos"}, [](db::TClientDataSet&) {});
}

bool TDmProdutos::Dados_Produto_Aliquota(int pIDProd, const std::string& pUF) {
    std::vector<std::string> sql = {"select * from produto_aliquota",
                                    "where produto_aliquota.idproduto = :pID"};
    if (!pUF.empty()) sql.push_back("and produto_aliquota.uf = :pUF");
    return Recarrega(QryProduto_Aliquota, CdsProduto_Aliquota, sql, [&](db::TClientDataSet& ds) {
        ds.ParamByName("pID").SetAsInteger(pIDProd);
        if (!pUF.empty()) ds.ParamByName("pUF").SetAsString(pUF);
    });
}

bool TDmProdutos::Dados_NCM() {
    return Recarrega(QryNCM, CdsNCM, {"select * from NCM"}, [](db::TClientDataSet&) {});
}

bool TDmProdutos::Dados_NCM(const std::string& pCodigo, int pExcecao) {
    return Recarrega(QryNCM, CdsNCM,
                     {"select * from NCM", "where NCM.codigo = :pCodigo", "and NCM.excecao = :pExcecao"},
                     [&](db::TClientDataSet& ds) {
                         ds.ParamByName("pCodigo").SetAsString(pCodigo);
                         ds.ParamByName("pExcecao").SetAsInteger(pExcecao);
                     });
}

bool TDmProdutos::Dados_Estoque(int pIDProd, int pIDEmpresa) {
    CdsEstoque.Close();
    CdsEstoque.ParamByName("pIDProd").SetAsInteger(pIDProd);
    CdsEstoque.ParamByName("pIDEmpresa").SetAsInteger(pIDEmpresa);
    CdsEstoque.Open();
    return CdsEstoque.RecordCount() > 0;
}

}  // namespace records
