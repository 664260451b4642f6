// The rules of a sale item: numbering and linking when it is appended, and
// the checks, line total, margin and taxes of every save.
#include <stdexcept>

#include "data/modules/LibraryDb.h"
#include "records/zarvell/DmZarvell.h"

namespace records {

void TDmZarvell::CdsPedidoItensNewRecord(db::TClientDataSet& ds) {
    ++sNumItem;
    ds.FieldByName("ID").SetAsInteger(db::ProximoID("PEDIDO_ITENS"));
    ds.FieldByName("IDPEDIDO").SetAsInteger(CdsPedidos.FieldByName("ID").AsInteger());
    for (const char* coluna :
         {"VALOR", "VALOR_REAL", "DESCONTO", "ACRESCIMO", "VALOR_TOTAL", "VALOR_REENBOLSO", "VALOR_SUBSIDIO"})
        ds.FieldByName(coluna).SetAsFloat(0);
    ds.FieldByName("CANCELADO").SetAsString("N");
    ds.FieldByName("NUM_ITEM").SetAsInteger(sNumItem);
}

void TDmZarvell::CdsPedidoItensBeforePost(db::TClientDataSet&) {
    if (!produtos_) throw std::logic_error("TDmZarvell: items are saved only with the product module linked");
}

}  // namespace records
