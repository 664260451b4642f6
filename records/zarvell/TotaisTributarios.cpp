// The header's tax totals: sums over the sale's stored items, asked of the database.
#include "data/recordset/SQLQuery.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

// v is reset first, so a false return leaves all twelve totals at 0. The query runs on the
// context's connection with a single parameter, the header id.
bool TDmZarvell::RetornaValoresTributarios(ValoresTributarios& v, int pID) {
    v = ValoresTributarios{};
    db::TSQLQuery query(ctx.conexao);
    query.SetSQL({"select sum(i.base_icms) as base_icms,", "    sum(i.valor_icms) as valor_icms,",
                  "    sum(i.base_icms_st)as base_icms_st,", "    sum(i.valor_icms_st) as valor_icms_st,",
                  "    sum(i.base_pis) as base_pis,", "    sum(i.valor_pis) as valor_pis,",
                  "    sum(i.base_cofins) as base_cofins,", "    sum(i.valor_cofins) as valor_cofins,",
                  "    sum(i.base_ipi) as base_ipi,", "    sum(i.valor_ipi) as valor_ipi,",
                  "    sum(i.base_iss) as base_iss,", "    sum(i.valor_iss) as valor_iss",
                  "from pedido_itens i", "where i.idpedido = :pID"});
    query.ParamByName("pID").SetAsInteger(pID);
    query.Open();
    // A false return happens only when the query yields no row at all.
    if (query.IsEmpty()) return false;
    // A sum over no rows is null, read as 0.
    const auto soma = [&query](const char* coluna) { return db::ValueToDouble(query.FieldByName(coluna)); };
    v.base_icms = soma("base_icms");
    v.valor_icms = soma("valor_icms");
    v.base_icms_st = soma("base_icms_st");
    v.valor_icms_st = soma("valor_icms_st");
    v.base_pis = soma("base_pis");
    v.valor_pis = soma("valor_pis");
    v.base_cofins = soma("base_cofins");
    v.valor_cofins = soma("valor_cofins");
    v.base_ipi = soma("base_ipi");
    v.valor_ipi = soma("valor_ipi");
    v.base_iss = soma("base_iss");
    v.valor_iss = soma("valor_iss");
    return true;
}

}  // namespace records
