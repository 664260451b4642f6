#include "data/modules/FieldFormats.h"

namespace db {

// Gives dataset fields their display and edit formats by kind. AplicaFormato sets the format
// strings for one field. Only the two value kinds use the caller's decimal mask, and kinds without
// an edit format or edit mask leave those settings as they were. AplicaFormatos applies a list of
// name and kind pairs to a dataset's fields, in order.
void AplicaFormato(TField& field, FormatoCampo formato, const std::string& mascaraDec) {
    switch (formato) {
        case FormatoCampo::Data:
            field.SetDisplayFormat("dd/mm/yyyy");
            field.SetEditMask("!99/99/0000;1; ");
            break;
        case FormatoCampo::Hora:
            field.SetDisplayFormat("hh:mm");
            field.SetEditMask("!90:00;1;");
            break;
        case FormatoCampo::HoraSemMascara:
            field.SetDisplayFormat("hh:mm");
            break;
        case FormatoCampo::Valor:
            field.SetDisplayFormat(mascaraDec);
            field.SetEditFormat(mascaraDec);
            break;
        case FormatoCampo::ValorSoExibicao:
            field.SetDisplayFormat(mascaraDec);
            break;
        case FormatoCampo::Percentual:
            field.SetDisplayFormat("##,##0.00");
            field.SetEditFormat("##,##0.00");
            break;
        case FormatoCampo::PercentualSoExibicao:
            field.SetDisplayFormat("##,##0.00");
            break;
        // Quantities show three decimal places and get no edit format.
        case FormatoCampo::Quantidade:
            field.SetDisplayFormat("###,###,###0.000");
            break;
        case FormatoCampo::TotalM2:
            field.SetDisplayFormat("###,##0.00");
            break;
    }
}

void AplicaFormatos(TClientDataSet& dataSet,
                    std::initializer_list<std::pair<const char*, FormatoCampo>> campos,
                    const std::string& mascaraDec) {
    for (const auto& [name, formato] : campos) AplicaFormato(dataSet.FieldByName(name), formato, mascaraDec);
}

}  // namespace db
