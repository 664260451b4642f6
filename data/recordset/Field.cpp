/*
 * Converts between a record set's stored Values and the typed views a field offers. The four
 * predicates split the sixteen field types into string, integer, float and date/time groups, and
 * every conversion branches on these groups. Reads go through the record set's current-record
 * value. Writes pass through Normalize, which coerces the value to the field's group, cuts sized
 * strings by characters and rounds currency, before the record set stores it.
 */
#include "data/recordset/Field.h"

#include <cmath>

#include "data/firebird/FirebirdError.h"
#include "data/recordset/ClientDataSet.h"
#include "platform/core/NumberFormat.h"

namespace db {

bool IsStringType(TFieldType t) {
    return t == TFieldType::ftString || t == TFieldType::ftFixedChar || t == TFieldType::ftMemo ||
           t == TFieldType::ftBlob;
}
bool IsIntegerType(TFieldType t) {
    return t == TFieldType::ftInteger || t == TFieldType::ftSmallint || t == TFieldType::ftLargeint ||
           t == TFieldType::ftBoolean;
}
bool IsFloatType(TFieldType t) {
    return t == TFieldType::ftFloat || t == TFieldType::ftCurrency || t == TFieldType::ftBCD ||
           t == TFieldType::ftFMTBcd;
}
bool IsDateTimeType(TFieldType t) {
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
           t == TFieldType::ftTimeStamp;
}

namespace {

// Counts UTF-8 characters by their lead bytes, skipping bytes of the form 10xxxxxx, and cuts just
// before the start of character count+1. Example: "ação" with count 2 returns "aç", three bytes.
// Shorter text is returned whole.
std::string CutChars(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

}  // namespace

TField::TField(TClientDataSet& dataSet, int index, std::string name, TFieldType type, int size,
               unsigned flags)
    : dataSet_(&dataSet), index_(index), name_(std::move(name)), type_(type), size_(size), flags_(flags) {}

const Value& TField::AsValue() const {
    return dataSet_->FieldValue(index_);
}

bool TField::IsNull() const {
    return db::IsNull(AsValue());
}

std::string TField::AsString() const {
    const Value& v = AsValue();
    if (db::IsNull(v)) return {};
    // Floats are checked before the switch, so every float type, currency included, goes through
    // FloatToStr.
    if (IsFloatType(type_)) return rtl::FloatToStr(ValueToDouble(v));
    switch (type_) {
        case TFieldType::ftDate:
            return rtl::FormatDateTime("dd/mm/yyyy", ValueToDouble(v));
        case TFieldType::ftTime:
            return rtl::FormatDateTime("hh:nn:ss", ValueToDouble(v));
        case TFieldType::ftDateTime:
        case TFieldType::ftTimeStamp:
            return rtl::DateTimeToStr(ValueToDouble(v));
        default:
            return ValueToText(v);
    }
}

std::int64_t TField::AsInteger() const {
    const Value& v = AsValue();
    if (auto s = std::get_if<std::string>(&v)) {
        double d = 0;
        // Numeric text is rounded to the nearest integer, halves away from zero. Text that does
        // not parse falls through to ValueToInt.
        if (rtl::TryStrToFloat(*s, d)) return static_cast<std::int64_t>(std::llround(d));
    }
    return ValueToInt(v);
}

double TField::AsFloat() const {
    const Value& v = AsValue();
    if (auto s = std::get_if<std::string>(&v)) {
        if (s->empty()) return 0.0;
        return rtl::StrToFloat(*s);
    }
    return ValueToDouble(v);
}

rtl::Currency TField::AsCurrency() const {
    return rtl::Currency::FromDouble(AsFloat());
}

rtl::TDateTime TField::AsDateTime() const {
    return ValueToDouble(AsValue());
}

std::string TField::DisplayText() const {
    if (IsNull() || displayFormat_.empty()) return AsString();
    // Integer fields are formatted through FormatFloat as doubles.
    if (IsFloatType(type_) || IsIntegerType(type_)) return rtl::FormatFloat(displayFormat_, AsFloat());
    if (IsDateTimeType(type_)) return rtl::FormatDateTime(displayFormat_, AsDateTime());
    return AsString();
}

Value TField::Normalize(const Value& v) const {
    if (db::IsNull(v)) return v;
    if (IsStringType(type_)) {
        std::string text;
        // Doubles become text in the suite's float format, not through ValueToText.
        if (auto d = std::get_if<double>(&v)) {
            text = rtl::FloatToStr(*d);
        } else {
            text = ValueToText(v);
        }
        // Only VARCHAR and CHAR fields with a positive size are cut; memo and blob text is kept
        // whole.
        if (size_ > 0 && (type_ == TFieldType::ftString || type_ == TFieldType::ftFixedChar)) {
            text = CutChars(text, static_cast<std::size_t>(size_));
        }
        return text;
    }
    if (IsIntegerType(type_)) {
        if (auto s = std::get_if<std::string>(&v)) {
            double d = 0;
            if (!rtl::TryStrToFloat(*s, d)) {
                // Integer text is parsed as a float first, so a fractional text is rounded rather
                // than rejected.
                throw FirebirdError("'" + *s + "' não é um valor inteiro válido para o campo '" + name_ +
                                    "'");
            }
            return static_cast<std::int64_t>(std::llround(d));
        }
        return ValueToInt(v);
    }
    if (IsFloatType(type_) || IsDateTimeType(type_)) {
        double d = 0;
        if (auto s = std::get_if<std::string>(&v)) {
            if (!rtl::TryStrToFloat(*s, d)) {
                throw FirebirdError("'" + *s + "' não é um valor válido para o campo '" + name_ + "'");
            }
        } else {
            d = ValueToDouble(v);
        }
        // The round trip through Currency applies its rounding, so a currency field never stores
        // more precision than Currency holds.
        if (type_ == TFieldType::ftCurrency) d = rtl::Currency::FromDouble(d).ToDouble();
        return d;
    }
    return v;
}

void TField::SetValue(const Value& v) {
    dataSet_->SetFieldValue(index_, Normalize(v));
}
void TField::SetAsString(const std::string& v) {
    SetValue(v);
}
void TField::SetAsInteger(std::int64_t v) {
    SetValue(v);
}
void TField::SetAsFloat(double v) {
    SetValue(v);
}
void TField::SetAsCurrency(rtl::Currency v) {
    SetValue(v.ToDouble());
}
void TField::SetAsDateTime(rtl::TDateTime v) {
    SetValue(v);
}
void TField::Clear() {
    // Clear stores a default Value directly, bypassing Normalize.
    dataSet_->SetFieldValue(index_, Value{});
}

}  // namespace db
