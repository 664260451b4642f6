#pragma once

#include <cstdint>
#include <string>

#include "data/firebird/Value.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

namespace db {

class TClientDataSet;

enum class TFieldType {
    ftInteger,    // 32-bit
    ftSmallint,   // 16-bit
    ftLargeint,   // 64-bit
    ftFloat,      // double
    ftCurrency,   // money kept as a double rounded to 4 places
    ftBCD,        // plain BCD (kept as double)
    ftFMTBcd,     // fixed-point BCD of the FMT kind (kept as double)
    ftString,     // VARCHAR(size)
    ftFixedChar,  // CHAR(size), blank-padded as the database gives it
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftMemo,  // text blob
    ftBlob,
    ftBoolean,
};

// How the provider treats a field when it writes the change log back.
enum ProviderFlag : unsigned {
    pfInUpdate = 1,  // written
    pfInWhere = 2,
    pfInKey = 4,  // locates the row
};
inline constexpr unsigned kKeyField = pfInUpdate | pfInWhere | pfInKey;
inline constexpr unsigned kWrittenField = pfInUpdate;
inline constexpr unsigned kJoinedField = 0;  // brought in by a join, never written

// One persistent field of a record set. The record set owns its fields; a
// TField reads and writes the record set's current record.
class TField {
  public:
    TField(TClientDataSet& dataSet, int index, std::string name, TFieldType type, int size, unsigned flags);

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int Index() const { return index_; }
    unsigned ProviderFlags() const { return flags_; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    TClientDataSet& DataSet() const { return *dataSet_; }

    // Shown / typed formats for data-aware controls; values and digests never use them.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(const std::string& f) { editFormat_ = f; }
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& m) { editMask_ = m; }

    bool IsNull() const;
    const Value& AsValue() const;
    // Texts as the suite shows them: floats in the general format with the
    // regional ",", dates "dd/mm/yyyy", times "hh:nn:ss"; null gives "".
    std::string AsString() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    rtl::TDateTime AsDateTime() const;
    // The value through DisplayFormat (AsString when there is none).
    std::string DisplayText() const;

    // Setters need the record set in insert or edit mode. Texts longer than a
    // string field's size are cut to its size in characters.
    void SetAsString(const std::string& v);
    void SetAsInteger(std::int64_t v);
    void SetAsFloat(double v);
    void SetAsCurrency(rtl::Currency v);
    void SetAsDateTime(rtl::TDateTime v);
    void SetValue(const Value& v);
    void Clear();

    // The value as this field keeps it (type conversions, size cut).
    Value Normalize(const Value& v) const;

  private:
    TClientDataSet* dataSet_;
    int index_;
    std::string name_;
    TFieldType type_;
    int size_;
    unsigned flags_;
    bool required_ = false;
    std::string displayFormat_;
    std::string editFormat_;
    std::string editMask_;
};

bool IsStringType(TFieldType t);
bool IsIntegerType(TFieldType t);
bool IsFloatType(TFieldType t);
bool IsDateTimeType(TFieldType t);

}  // namespace db
