// The query operations of the company, its configuration, the technical data
// and the document control.
#include "records/common/Recarga.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

// Loads every company row, with no parameter.
bool TDmZarvell::Dados_Empresa() {
    return Recarrega(CdsEmpresa, QryEmpresa, {"select * from empresa"}, {});
}

bool TDmZarvell::Dados_Empresa(int fID) {
    return Recarrega(CdsEmpresa, QryEmpresa, {"select * from empresa", "where empresa.id = :pID"},
                     {{"pID", std::int64_t{fID}}});
}

// Works like Dados_Estoque: the text comes from the constructor, and only pID, matched against
// config.id_empresa, is set between Close and Open.
bool TDmZarvell::Dados_Config(int fID) {
    CdsConfig.Close();
    CdsConfig.ParamByName("pID").SetAsInteger(fID);
    CdsConfig.Open();
    return CdsConfig.RecordCount() > 0;
}

bool TDmZarvell::Dados_DadosTecnicos() {
    return Recarrega(CdsDadosTecnicos, QryDadosTecnicos, {"select * from dados_tecnicos"}, {});
}

// The constructor calls this with 0 at start-up.
bool TDmZarvell::Dados_DocECF(int pID) {
    return Recarrega(CdsControleDoc, QryControleDoc,
                     {"select * from controledocecf", "where controledocecf.id = :pID"},
                     {{"pID", std::int64_t{pID}}});
}

// Both bounds go out with their time part, unlike the sale period selections, and the terminal is
// always bound, even when empty.
bool TDmZarvell::Dados_DocECF(rtl::TDateTime pDatai, rtl::TDateTime pDataf, const std::string& pCaixa) {
    return Recarrega(CdsControleDoc, QryControleDoc,
                     {"select * from controledocecf", "where controledocecf.data between :pDatai and :pDataf",
                      "and controledocecf.caixa = :pCaixa"},
                     {{"pDatai", pDatai}, {"pDataf", pDataf}, {"pCaixa", pCaixa}});
}

}  // namespace records
