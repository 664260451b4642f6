/*
 * Builds the sales module. Each of nine tables gets a query, a provider on that query and a client
 * record set, and Liga joins them to the context with the table's column list and a starting
 * statement. Event handlers are bound next, then display formats that use the terminal's decimal
 * mask. Last, the constructor gives the terminal settings object pointers to the document-control
 * and technical-data record sets and loads both of them. An exception during that step is shown
 * through the context's UI instead of ending construction. Configuracao reads integer settings
 * from the current CONFIG row.
 */
#include "records/zarvell/DmZarvell.h"

#include <exception>

#include "data/modules/FieldFormats.h"
#include "data/settings/FuncoesPAF.h"
#include "records/common/ColumnTable.h"
#include "records/zarvell/Colunas.h"

namespace records {

// PAFECF is held by reference and receives pointers to record sets that this module owns, so those
// pointers are valid only while the module exists.
TDmZarvell::TDmZarvell(db::Contexto& contexto, settings::TFuncoesPAF& pafecf)
    : ctx(contexto),
      PAFECF(pafecf),
      DspPedidos(QryPedidos, "DspPedidos"),
      DspPedidoItens(QryPedidoItens, "DspPedidoItens"),
      DspPedidoFP(QryPedidoFP, "DspPedidoFP"),
      DspFormaPag(QryFormaPag, "DspFormaPag"),
      DspPedidoClass(QryPedidoClass, "DspPedidoClass"),
      DspEmpresa(QryEmpresa, "DspEmpresa"),
      DspConfig(QryConfig, "DspConfig"),
      DspDadosTecnicos(QryDadosTecnicos, "DspDadosTecnicos"),
      DspControleDoc(QryControleDoc, "DspControleDoc") {
    // The starting text is the one Dados_Pedido uses when matching by id.
    Liga(ctx, QryPedidos, DspPedidos, CdsPedidos, "PEDIDO", ColunasPedido(),
         {"select * from pedido", "where pedido.id = :pID"});
    // The starting text is the same statement that Dados_PedidoItens(int) loads with.
    Liga(ctx, QryPedidoItens, DspPedidoItens, CdsPedidoItens, "PEDIDO_ITENS", ColunasPedidoItens(),
         {"select pedido_itens.*,pedido.coo,pedido.ccf", "from pedido_itens",
          "inner join pedido on pedido.id = pedido_itens.idpedido", "where pedido_itens.idpedido = :pID"});
    Liga(ctx, QryPedidoFP, DspPedidoFP, CdsPedidoFP, "PEDIDO_FORMAPAG", ColunasPedidoFP(),
         {"select * from pedido_formapag f", "where f.idpedido = :pIDPedido"});
    // This text is never replaced: Dados_FormaPagto only closes and reopens it.
    Liga(ctx, QryFormaPag, DspFormaPag, CdsFormaPag, "FORMA_PAGTO", ColunasFormaPag(),
         {"select * from forma_pagto", "order by forma_pagto.descricao"});
    Liga(ctx, QryPedidoClass, DspPedidoClass, CdsPedidoClass, "CLASSIFICACAO", ColunasPedidoClass(),
         {"select * from classificacao", "where classificacao.id = :pID"});
    Liga(ctx, QryEmpresa, DspEmpresa, CdsEmpresa, "EMPRESA", ColunasEmpresa(), {"select * from empresa"});
    Liga(ctx, QryConfig, DspConfig, CdsConfig, "CONFIG", ColunasConfig(),
         {"select * from config", "where config.id_empresa = :pID"});
    Liga(ctx, QryDadosTecnicos, DspDadosTecnicos, CdsDadosTecnicos, "DADOS_TECNICOS", ColunasDadosTecnicos(),
         {"select * from dados_tecnicos"});
    Liga(ctx, QryControleDoc, DspControleDoc, CdsControleDoc, "CONTROLEDOCECF", ColunasControleDoc(),
         {"select * from controledocecf", "where controledocecf.id = :pID"});
    // The configuration keeps its design-time text and parameter.
    CdsConfig.Params().Add("pID");
    LigaEventos();

    AplicaFormatos();
    xAtMD5 = false;
    xSolucaoPendentes = false;
    try {
        // Each pointer is stored just before its load. If Dados_DocECF throws, sCdsDadosTecnico is
        // never set and the technical data is not loaded.
        PAFECF.sCdsControleDoc = &CdsControleDoc;
        Dados_DocECF(0);
        PAFECF.sCdsDadosTecnico = &CdsDadosTecnicos;
        Dados_DadosTecnicos();
    } catch (const std::exception& e) {
        // The application's error box; start-up goes on with the next module.
        ctx.Ui().ShowError(e.what());
    }
}

// Every record set gets OnNewRecord. Five also get BeforePost (sales, items, sale payments,
// technical data and document control), and only the company gets AfterScroll.
void TDmZarvell::LigaEventos() {
    CdsPedidos.OnNewRecord = [this](db::TClientDataSet& ds) { CdsPedidosNewRecord(ds); };
    CdsPedidos.BeforePost = [this](db::TClientDataSet& ds) { CdsPedidosBeforePost(ds); };
    CdsPedidoItens.OnNewRecord = [this](db::TClientDataSet& ds) { CdsPedidoItensNewRecord(ds); };
    CdsPedidoItens.BeforePost = [this](db::TClientDataSet& ds) { CdsPedidoItensBeforePost(ds); };
    CdsPedidoFP.OnNewRecord = [this](db::TClientDataSet& ds) { CdsPedidoFPNewRecord(ds); };
    CdsPedidoFP.BeforePost = [this](db::TClientDataSet& ds) { CdsPedidoFPBeforePost(ds); };
    CdsFormaPag.OnNewRecord = [this](db::TClientDataSet& ds) { CdsFormaPagNewRecord(ds); };
    CdsPedidoClass.OnNewRecord = [this](db::TClientDataSet& ds) { CdsPedidoClassNewRecord(ds); };
    CdsEmpresa.OnNewRecord = [this](db::TClientDataSet& ds) { CdsEmpresaNewRecord(ds); };
    CdsEmpresa.AfterScroll = [this](db::TClientDataSet& ds) { CdsEmpresaAfterScroll(ds); };
    CdsConfig.OnNewRecord = [this](db::TClientDataSet& ds) { CdsConfigNewRecord(ds); };
    CdsDadosTecnicos.OnNewRecord = [this](db::TClientDataSet& ds) { CdsDadosTecnicosNewRecord(ds); };
    CdsDadosTecnicos.BeforePost = [this](db::TClientDataSet& ds) { CdsDadosTecnicosBeforePost(ds); };
    CdsControleDoc.OnNewRecord = [this](db::TClientDataSet& ds) { CdsControleDocNewRecord(ds); };
    CdsControleDoc.BeforePost = [this](db::TClientDataSet& ds) { CdsControleDocBeforePost(ds); };
}

void TDmZarvell::AplicaFormatos() {
    using F = db::FormatoCampo;
    // The mask is read by reference from the settings, not copied, and is used when each format is
    // applied.
    const std::string& mascaraDec = PAFECF.gMascaraDec;
    db::AplicaFormatos(CdsPedidos,
                       {{"DATA_PEDIDO", F::Data},
                        {"DATA_ENTREGA", F::Data},
                        {"HORA_PEDIDO", F::HoraSemMascara},
                        {"HORA_ENTREGA", F::HoraSemMascara},
                        {"VALOR", F::Valor},
                        {"DESCONTO", F::Valor},
                        {"ACRESCIMO", F::Valor},
                        {"OUTRAS_DESPESAS", F::Valor},
                        {"VALOR_TOTAL", F::Valor},
                        {"VALOR_TROCO", F::Valor},
                        {"VALOR_REAL", F::Valor},
                        {"VALOR_COMISSAO", F::Valor}},
                       mascaraDec);
    // Item money fields use ValorSoExibicao, where the sale header uses Valor.
    db::AplicaFormatos(CdsPedidoItens,
                       {{"VALOR", F::ValorSoExibicao},
                        {"DESCONTO", F::ValorSoExibicao},
                        {"ACRESCIMO", F::ValorSoExibicao},
                        {"VALOR_TOTAL", F::ValorSoExibicao}},
                       mascaraDec);
    db::AplicaFormatos(CdsPedidoFP, {{"VALOR", F::Valor}, {"TROCO", F::Valor}}, mascaraDec);
    // The configuration's MARGEM_LUCRO gets a value format, not a percent format.
    db::AplicaFormatos(CdsConfig,
                       {{"INDICE_TIJOLO", F::PercentualSoExibicao},
                        {"INDICE_ISOPOR", F::PercentualSoExibicao},
                        {"INDICE_OUTROS", F::PercentualSoExibicao},
                        {"MARGEM_LUCRO", F::ValorSoExibicao}},
                       mascaraDec);
}

// Reads the row CdsConfig is on, so Dados_Config must have loaded the company's row first.
std::int64_t TDmZarvell::Configuracao(const char* coluna) const {
    return CdsConfig.FieldByName(coluna).AsInteger();
}

}  // namespace records
