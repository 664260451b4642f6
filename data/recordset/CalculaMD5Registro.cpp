/*
 * Builds the text of the current record that feeds the MD5REGISTRO digest, then hashes that text
 * through MD5Texto.
 */
#include "data/recordset/CalculaMD5Registro.h"

#include "data/util/Library.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"

namespace db {

std::string TextoMD5Registro(const TClientDataSet& dataSet) {
    std::string text;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        // Uppercased so the excluded names match in whatever case the field was declared.
        const std::string name = platform::AsciiUpper(field.FieldName());
        if (name == "MD5REGISTRO" || name == "COO_1" || name == "CCF_1") continue;
        switch (field.DataType()) {
            case TFieldType::ftString:
            case TFieldType::ftFixedChar:
                // No separator goes between fields: an integer 5 followed by a string ' AB ' gives
                // '5AB'.
                if (!field.IsNull()) text += platform::Trim(field.AsString());
                break;
            case TFieldType::ftInteger:
                text += field.IsNull() ? std::string("0") : std::to_string(field.AsInteger());
                break;
            case TFieldType::ftFloat:
            case TFieldType::ftCurrency:
            case TFieldType::ftFMTBcd:
                text += field.IsNull() ? std::string("0") : rtl::FloatToStr(field.AsFloat());
                break;
            case TFieldType::ftDate:
            case TFieldType::ftTime:
            case TFieldType::ftDateTime:
            case TFieldType::ftTimeStamp:
                // A null date is written as the text of day zero, so it still adds characters,
                // unlike a null string.
                text += rtl::DateTimeToStr(field.IsNull() ? 0.0 : field.AsDateTime());
                break;
            default:
                break;
        }
    }
    return text;
}

std::string CalculaMD5Registro(const TClientDataSet& dataSet) {
    return util::MD5Texto(TextoMD5Registro(dataSet));
}

}  // namespace db
