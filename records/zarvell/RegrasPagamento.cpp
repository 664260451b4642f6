// The rules of a payment row, and the new rows of the payment forms and
// classifications.
#include "data/modules/LibraryDb.h"
#include "data/recordset/CalculaMD5Registro.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

void TDmZarvell::CdsPedidoFPNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "PEDIDO_FORMAPAG"));
    // The header current when the row is appended; 0 when there is none.
    ds.FieldByName("IDPEDIDO").SetAsInteger(CdsPedidos.FieldByName("ID").AsInteger());
    for (const char* coluna : {"VALOR", "TROCO", "DESCONTO"}) ds.FieldByName(coluna).SetAsFloat(0);
    ds.FieldByName("CONFIRMADO").SetAsString("N");
    ds.FieldByName("VINCULAR").SetAsString("N");
}

void TDmZarvell::CdsPedidoFPBeforePost(db::TClientDataSet& ds) {
    for (const char* coluna : {"COO", "CCF", "GNF"})
        ds.FieldByName(coluna).SetAsInteger(CdsPedidos.FieldByName(coluna).AsInteger());
    ds.FieldByName("NUMSERIEECF").SetAsString(CdsPedidos.FieldByName("NUMSERIEECF").AsString());
    ds.FieldByName("MD5REGISTRO").SetAsString(db::CalculaMD5Registro(ds));
}

void TDmZarvell::CdsFormaPagNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "FORMA_PAGTO"));
    ds.FieldByName("ATIVO").SetAsString("T");
}

void TDmZarvell::CdsPedidoClassNewRecord(db::TClientDataSet& ds) {
    ds.FieldByName("ID").SetAsInteger(db::ProximoID(ctx, "CLASSIFICACAO"));
    ds.FieldByName("TIPO_MOVIMENTO").SetAsInteger(0);
}

}  // namespace records
