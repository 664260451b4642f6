#pragma once
// TDmZarvell: the work data module's record sets of a sale (header, items,
// payments), of the payment forms and classifications, and of the company,
// its configuration, the technical data and the document control; their query
// operations; and the rules that complete and check a row when it is created
// or saved. The module owns its queries, providers and record sets. It works
// in the context it is given: its connection (which must be open before the
// module is made), the current company, the user interface and the clock. The
// context, the terminal settings it is given, and the product module it is
// linked to, are not owned and must outlive it.

#include <cstdint>
#include <string>

#include "data/recordset/ClientDataSet.h"
#include "data/recordset/Contexto.h"
#include "data/recordset/DataSetProvider.h"
#include "data/recordset/SQLQuery.h"
#include "platform/core/DateTime.h"
#include "records/zarvell/ValoresTributarios.h"

namespace settings {
class TFuncoesPAF;
}

namespace records {

class TDmProdutos;

class TDmZarvell {
  public:
    // DataModuleCreate, from the display formats on (the in-memory tables and
    // the terminal settings, read from ArqVerifica.ini, come from the data
    // layer's start-up): field formats, the two flags, the document control
    // opened empty and the technical data loaded, both handed to `pafecf`.
    // A database error in those loads is shown as an error box and ends the
    // creation step; the module is usable all the same.
    TDmZarvell(db::Contexto& ctx, settings::TFuncoesPAF& pafecf);
    TDmZarvell(const TDmZarvell&) = delete;
    TDmZarvell& operator=(const TDmZarvell&) = delete;

    // The product module made after this one; the item rules read its
    // product and state-rate record sets. Items cannot be saved without it.
    void LigaProdutos(TDmProdutos& produtos) { produtos_ = &produtos; }

    // --- query operations: true when at least one row was loaded ---

    // One header by id (pCOO 0) or by COO (pCOO 1); id 0 opens it empty.
    bool Dados_Pedido(int fID, int pCOO);
    // Headers delivered in a period (days only), of one terminal when pCaixa
    // is not empty; pTipo 0 keeps fiscal coupons only.
    bool Dados_Pedido(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa, int pTipo,
                      bool ApenasConfirmados);
    // The items of a header, with its COO and CCF as COO_1 and CCF_1.
    bool Dados_PedidoItens(int fID);
    // The items of the headers of a period, as the header's period selection.
    bool Dados_PedidoItens(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa, int pTipo,
                           bool ApenasConfirmados);
    // The payment rows of a header; pOrdemConf: only linked cheque and card rows.
    bool Dados_PedidoFP(int fID, bool pOrdemConf);
    // Every payment form, by name.
    bool Dados_FormaPagto();
    // One classification (fID not 0), or those of a movement (fTipo >= 0), or all.
    bool Dados_PedidoClassificacao(int fTipo, int fID, bool Lista);
    // Every company; one company.
    bool Dados_Empresa();
    bool Dados_Empresa(int fID);
    // The configuration row of a company (fixed text, parameter only).
    bool Dados_Config(int fID);
    // Every technical-data row.
    bool Dados_DadosTecnicos();
    // One document-control row (0: open and empty); those of a period and terminal.
    bool Dados_DocECF(int pID);
    bool Dados_DocECF(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa);

    // Asks the operator for a sale number until a free one is given or the box
    // is cancelled; true when the header took the number.
    bool InformaNumped();

    // The sums of the twelve tax columns over the stored items of a sale.
    bool RetornaValoresTributarios(ValoresTributarios& valores, int pID);

    // --- company settings read by the sale rules (CONFIG, loaded at start) ---
    std::string NUMPED_SEQ;             // "S": headers numbered from their id
    std::string ESTOQUE_NEGATICO;       // "N": items above the stock refused
    std::string PERMITIRVALORNEGATIVO;  // "N": items below cost refused
    std::string ATUALIZAR_PRECO;        // "S": a changed price written back to the product

    // The terminal's fiscal-printer counters, taken by new document-control
    // rows. This program drives no fiscal printer, so they stay 0.
    std::int32_t sCOO = 0;
    std::int32_t sGNF = 0;
    std::int32_t sGRG = 0;
    std::int32_t sCDC = 0;

    // Items appended since the last header was created.
    int sNumItem = 0;
    bool xAtMD5 = false;
    bool xSolucaoPendentes = false;

    // The connection, company, user interface and clock this module works with. Its clock dates
    // a new sale header (DATA_PEDIDO, HORA_PEDIDO, the closed-month check) and the import's
    // DATA_ENTREGA; a test gives a fixed one, so that what it compares with does not move across
    // midnight or a month's end.
    db::Contexto& ctx;
    settings::TFuncoesPAF& PAFECF;

    db::TSQLQuery QryPedidos;
    db::TDataSetProvider DspPedidos;
    db::TClientDataSet CdsPedidos{"CdsPedidos"};

    db::TSQLQuery QryPedidoItens;
    db::TDataSetProvider DspPedidoItens;
    db::TClientDataSet CdsPedidoItens{"CdsPedidoItens"};

    db::TSQLQuery QryPedidoFP;
    db::TDataSetProvider DspPedidoFP;
    db::TClientDataSet CdsPedidoFP{"CdsPedidoFP"};

    db::TSQLQuery QryFormaPag;
    db::TDataSetProvider DspFormaPag;
    db::TClientDataSet CdsFormaPag{"CdsFormaPag"};

    db::TSQLQuery QryPedidoClass;
    db::TDataSetProvider DspPedidoClass;
    db::TClientDataSet CdsPedidoClass{"CdsPedidoClass"};

    db::TSQLQuery QryEmpresa;
    db::TDataSetProvider DspEmpresa;
    db::TClientDataSet CdsEmpresa{"CdsEmpresa"};

    db::TSQLQuery QryConfig;
    db::TDataSetProvider DspConfig;
    db::TClientDataSet CdsConfig{"CdsConfig"};

    db::TSQLQuery QryDadosTecnicos;
    db::TDataSetProvider DspDadosTecnicos;
    db::TClientDataSet CdsDadosTecnicos{"CdsDadosTecnicos"};

    db::TSQLQuery QryControleDoc;
    db::TDataSetProvider DspControleDoc;
    db::TClientDataSet CdsControleDoc{"CdsControleDoc"};

  private:
    void LigaEventos();
    void AplicaFormatos();

    // Rules of the sale header (RegrasPedido.cpp).
    void CdsPedidosNewRecord(db::TClientDataSet& dataSet);
    void CdsPedidosBeforePost(db::TClientDataSet& dataSet);
    // Rules of an item (RegrasItens.cpp).
    void CdsPedidoItensNewRecord(db::TClientDataSet& dataSet);
    void CdsPedidoItensBeforePost(db::TClientDataSet& dataSet);
    // Rules of a payment row, a payment form and a classification (RegrasPagamento.cpp).
    void CdsPedidoFPNewRecord(db::TClientDataSet& dataSet);
    void CdsPedidoFPBeforePost(db::TClientDataSet& dataSet);
    void CdsFormaPagNewRecord(db::TClientDataSet& dataSet);
    void CdsPedidoClassNewRecord(db::TClientDataSet& dataSet);
    // Rules of the company records (RegrasEmpresa.cpp).
    void CdsEmpresaNewRecord(db::TClientDataSet& dataSet);
    void CdsEmpresaAfterScroll(db::TClientDataSet& dataSet);
    void CdsConfigNewRecord(db::TClientDataSet& dataSet);
    void CdsDadosTecnicosNewRecord(db::TClientDataSet& dataSet);
    void CdsDadosTecnicosBeforePost(db::TClientDataSet& dataSet);
    void CdsControleDocNewRecord(db::TClientDataSet& dataSet);
    void CdsControleDocBeforePost(db::TClientDataSet& dataSet);

    // An integer of the current configuration row (0 without one).
    std::int64_t Configuracao(const char* coluna) const;

    TDmProdutos* produtos_ = nullptr;
};

}  // namespace records
