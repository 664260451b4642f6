// The rules that fill a new company, configuration, technical-data or
// document-control row, and the company's loading of its configuration.
#include "data/modules/LibraryDb.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "data/settings/FuncoesPAF.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

// Takes the next EMPRESA id from db::ProximoID and sets ctx.idEmpresa as soon as the row is
// appended, before any post. Configuration and document-control rows appended after it, and new
// sale headers, are then stamped with this id.
void TDmZarvell::CdsEmpresaNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "EMPRESA"));
    ds.FieldByName("COD_ASSIN").SetAsInteger(0);
    ds.FieldByName("CRT").SetAsInteger(0);
    ds.FieldByName("PERFIL_PAFECF").SetAsString("N");
    // A company being created becomes the current company.
    ctx.idEmpresa = static_cast<std::int32_t>(ds.FieldByName("ID").AsInteger());
}

// Each move of CdsEmpresa reloads CdsConfig. Configuracao, and with it the defaults of a new sale
// header, therefore follow the row CdsEmpresa stands on.
void TDmZarvell::CdsEmpresaAfterScroll(db::TClientDataSet& ds) {
    // The configuration always follows the company the record set stands on.
    Dados_Config(static_cast<int>(ds.FieldByName("ID").AsInteger()));
}

// ID_EMPRESA comes from CdsEmpresa's current row when its ID is positive, so a company 7 gives 7.
// With 0 or less, the context's company is used. The row takes no ID of its own here.
void TDmZarvell::CdsConfigNewRecord(db::TClientDataSet& ds) {
    const std::int64_t empresa = CdsEmpresa.FieldByName("ID").AsInteger();
    ds.FieldByName("ID_EMPRESA").SetAsInteger(empresa > 0 ? empresa : ctx.idEmpresa);
    ds.FieldByName("CADASTRAR_CHEQUES").SetAsString("N");
    for (const char* coluna : {"TELAVENDAPADRAO", "TIPO_BUSCA_CLIENTE", "EXIBIR", "TIPO_EMPRESA"})
        ds.FieldByName(coluna).SetAsInteger(0);
    ds.FieldByName("TIPO_CALC_PERC").SetAsInteger(1);
    ds.FieldByName("TIPODOC_PADRAO").SetAsInteger(0);
    ds.FieldByName("TIPO_COMISSAO").SetAsInteger(0);
    ds.FieldByName("CONTROLAR_ESTCOMP").SetAsString("N");
    ds.FieldByName("PED_EDITAR_CLI").SetAsString("S");
    ds.FieldByName("ATUALIZAR_PRECO").SetAsString("S");
    for (const char* dia : {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"})
        ds.FieldByName(std::string("COMISSAO_INTEGRAL_") + dia).SetAsString("F");
    ds.FieldByName("NFE_VERSAODF").SetAsInteger(0);
    ds.FieldByName("BLQ_ATV").SetAsInteger(0);
}

void TDmZarvell::CdsDadosTecnicosNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "DADOS_TECNICOS"));
}

void TDmZarvell::CdsDadosTecnicosBeforePost(db::TClientDataSet& ds) {
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

// The four counters are this module's fields, which stay 0 in this program. The terminal is the
// one held by the PAF settings given at construction.
void TDmZarvell::CdsControleDocNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "CONTROLEDOCECF"));
    ds.FieldByName("IDEMPRESA").SetAsInteger(ctx.idEmpresa);
    ds.FieldByName("COO").SetAsInteger(sCOO);
    ds.FieldByName("GNF").SetAsInteger(sGNF);
    ds.FieldByName("GRG").SetAsInteger(sGRG);
    ds.FieldByName("CDC").SetAsInteger(sCDC);
    ds.FieldByName("CAIXA").SetAsString(PAFECF.gCaixa);
}

// The hash is taken in the last step before the post, so it covers every value the row holds when
// it is saved.
void TDmZarvell::CdsControleDocBeforePost(db::TClientDataSet& ds) {
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

}  // namespace records
