#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "data/recordset/ClientDataSet.h"

namespace db {

// The kinds of field that get a display format (and an edit format or mask)
// at data-module start-up. Formats only change how data-aware controls show
// and take values; no value the program writes comes from them.
enum class FormatoCampo {
    Data,                  // "dd/mm/yyyy", mask "!99/99/0000;1; "
    Hora,                  // "hh:mm", mask "!90:00;1;"
    HoraSemMascara,        // "hh:mm" (the sale header's HORA_PEDIDO and HORA_ENTREGA)
    Valor,                 // gMascaraDec for display and edit
    ValorSoExibicao,       // gMascaraDec for display
    Percentual,            // "##,##0.00" for display and edit
    PercentualSoExibicao,  // "##,##0.00" for display
    Quantidade,            // "###,###,###0.000"
    TotalM2,               // "###,##0.00"
};

void AplicaFormato(TField& field, FormatoCampo formato, const std::string& mascaraDec);

// The same for several fields of one record set, by name.
void AplicaFormatos(TClientDataSet& dataSet,
                    std::initializer_list<std::pair<const char*, FormatoCampo>> campos,
                    const std::string& mascaraDec);

}  // namespace db
