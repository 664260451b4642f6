#pragma once
// TDmProdutos: the record sets of products, their state tax rates, NCM codes
// and stock rows, their query operations and the rules that fill and check a
// product when it is created or saved. The module owns its queries, providers
// and record sets; it works in the context it is given (its connection and
// current company), which must outlive it, as must the terminal settings.

#include <string>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/SQLQuery.h"

namespace settings {
class TFuncoesPAF;
}

namespace records {

class TDmProdutos {
  public:
    // DataModuleCreate: chains, fields, events and field formats. Without
    // terminal settings, money fields get no format and prices are cut to 2
    // decimal places.
    explicit TDmProdutos(db::Contexto& ctx, const settings::TFuncoesPAF* pafecf = nullptr);
    TDmProdutos(const TDmProdutos&) = delete;
    TDmProdutos& operator=(const TDmProdutos&) = delete;

    // --- query operations: true when at least one row was loaded ---

    // The product of that id (0: open and empty, ready for appending).
    bool Dados_Produto(int fID);
    // The products with that barcode.
    bool Dados_Produto(const std::string& pEAN13);
    // Every product.
    bool Dados_Produto();
    // The state rates of a product; every state's rows when `pUF` is empty.
    bool Dados_Produto_Aliquota(int pIDProd, const std::string& pUF);
    // The whole NCM table.
    bool Dados_NCM();
    // One NCM code and exception.
    bool Dados_NCM(const std::string& pCodigo, int pExcecao);
    // The stock row of a product in a company (fixed text, parameters only).
    bool Dados_Estoque(int pIDProd, int pIDEmpresa);

    // The connection and company this module works with.
    db::Contexto& ctx;

    // --- company settings read by the product rules (CONFIG, loaded at start) ---
    double MARGEM_LUCRO = 0;  // margin of a new product, percent
    int TIPO_CALC_PERC = 0;   // price method: 0 mark-up, 1 margin on the sale price

    db::TSQLQuery QryProdutos;
    db::TDataSetProvider DspProdutos;
    db::TClientDataSet CdsProdutos{"CdsProdutos"};

    db::TSQLQuery QryProduto_Aliquota;
    db::TDataSetProvider DspProduto_Aliquota;
    db::TClientDataSet CdsProduto_Aliquota{"CdsProduto_Aliquota"};

    db::TSQLQuery QryNCM;
    db::TDataSetProvider DspNCM;
    db::TClientDataSet CdsNCM{"CdsNCM"};

    db::TSQLQuery QryEstoque;
    db::TDataSetProvider DspEstoque;
    db::TClientDataSet CdsEstoque{"CdsEstoque"};

  private:
    void AplicaFormatos();

    // Rules bound on the record sets (RegrasProdutos.cpp).
    void CdsProdutosNewRecord(db::TClientDataSet& dataSet);
    void CdsProdutosBeforePost(db::TClientDataSet& dataSet);
    void CdsProdutosAfterScroll(db::TClientDataSet& dataSet);
    void CdsProduto_AliquotaNewRecord(db::TClientDataSet& dataSet);
    void CdsNCMNewRecord(db::TClientDataSet& dataSet);
    void CdsEstoqueBeforePost(db::TClientDataSet& dataSet);

    // Decimal places of a derived sale price: the terminal's DECIMAIS.
    int CasasDecimais() const;

    const settings::TFuncoesPAF* pafecf_;
};

}  // namespace records
