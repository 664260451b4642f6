// The query operations of TDmProdutos. Every value from outside reaches the
// server as a bound parameter, never as text of the statement.
#include "records/common/Recarga.h"
#include "records/produtos/DmProdutos.h"

namespace records {

// The id goes out as the 64-bit parameter pID, and the statement is the same as the starting text
// that the constructor gives Liga for this record set.
bool TDmProdutos::Dados_Produto(int fID) {
    return Recarrega(CdsProdutos, QryProdutos, {"select * from produtos", "where produtos.id = :pID"},
                     {{"pID", std::int64_t{fID}}});
}

// The barcode is bound as text and is not a key, so more than one product can load; the call still
// returns true.
bool TDmProdutos::Dados_Produto(const std::string& pEAN13) {
    return Recarrega(CdsProdutos, QryProdutos, {"select * from produtos", "where produtos.EAN13 = :pEAN13"},
                     {{"pEAN13", pEAN13}});
}

// There is no filter and no parameter, so the whole table loads.
bool TDmProdutos::Dados_Produto() {
    return Recarrega(CdsProdutos, QryProdutos, {"select * from produtos"}, {});
}

bool TDmProdutos::Dados_Produto_Aliquota(int pIDProd, const std::string& pUF) {
    // An empty UF selects the shorter statement with no uf condition, so one call returns the
    // product's rows for every state.
    if (pUF.empty()) {
        return Recarrega(CdsProduto_Aliquota, QryProduto_Aliquota,
                         {"select * from produto_aliquota", "where produto_aliquota.idproduto = :pID"},
                         {{"pID", std::int64_t{pIDProd}}});
    }
    // The product id and the UF are both bound, so only the rows for that one state load.
    return Recarrega(CdsProduto_Aliquota, QryProduto_Aliquota,
                     {"select * from produto_aliquota", "where produto_aliquota.idproduto = :pID",
                      "and produto_aliquota.uf = :pUF"},
                     {{"pID", std::int64_t{pIDProd}}, {"pUF", pUF}});
}

bool TDmProdutos::Dados_NCM() {
    return Recarrega(CdsNCM, QryNCM, {"select * from NCM"}, {});
}

// The code and the exception are the two key columns of NCM, and both are bound together.
bool TDmProdutos::Dados_NCM(const std::string& pCodigo, int pExcecao) {
    return Recarrega(CdsNCM, QryNCM,
                     {"select * from NCM", "where NCM.codigo = :pCodigo", "and NCM.excecao = :pExcecao"},
                     {{"pCodigo", pCodigo}, {"pExcecao", std::int64_t{pExcecao}}});
}

// Recarrega is not used here: the statement text stays the one given to Liga, and only the two
// parameters that the constructor added are set. Close comes first, so the next Open runs the
// query again with the new values.
bool TDmProdutos::Dados_Estoque(int pIDProd, int pIDEmpresa) {
    CdsEstoque.Close();
    CdsEstoque.ParamByName("pIDProd").SetAsInteger(pIDProd);
    CdsEstoque.ParamByName("pIDEmpresa").SetAsInteger(pIDEmpresa);
    CdsEstoque.Open();
    return CdsEstoque.RecordCount() > 0;
}

}  // namespace records
