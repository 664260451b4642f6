#include "data/recordset/CalculaMD5Registro.h"

#include <cctype>

#include "data/util/Library.h"
#include "platform/core/NumberFormat.h"

namespace db {

namespace {

std::string Upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Delphi's Trim: blanks and control characters (codes up to 32) at both ends.
std::string Trim(const std::string& s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
    return s.substr(first, last - first);
}

}  // namespace

std::string TextoMD5Registro(const TClientDataSet& dataSet) {
    std::string text;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        const std::string name = Upper(field.FieldName());
        if (name == "MD5REGISTRO" || name == "COO_1" || name == "CCF_1") continue;
        switch (field.DataType()) {
            case TFieldType::ftString:
            case TFieldType::ftFixedChar:
                if (!field.IsNull()) text += Trim(field.AsString());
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
