// Conversions between Values and the fields of a Firebird message buffer.
#include <cmath>
#include <cstring>

#include "data/firebird/FirebirdError.h"
#include "data/firebird/detail/StatementImpl.h"
#include "platform/core/DateTime.h"

namespace db::detail {

namespace {

// Firebird character set ids that BytesPerChar needs; any other set counts as one byte per
// character.
constexpr int kCharsetUtf8 = 4;
constexpr int kCharsetUnicodeFss = 3;
constexpr int kDayZeroMjd = 15018;  // 30 Dec 1899 as a Firebird (modified Julian) day
// Firebird times count ten-thousandths of a second: 86400 seconds × 1000 ms × 10 = 864000000 units
// per day, matching the ×10 on milliseconds in ToIsc.
constexpr double kTimeUnitsPerDay = 864000000.0;

// Most bytes one character takes in the message buffer, used to turn a text field's byte length
// into a character count: a UTF-8 VARCHAR(10) reports 40 bytes, and 40 / 4 = 10.
int BytesPerChar(int charset) {
    if (charset == kCharsetUtf8) return 4;
    if (charset == kCharsetUnicodeFss) return 3;
    return 1;
}

// Firebird type codes set the lowest bit when the field accepts null; clearing it lets one case
// label match both forms.
unsigned BaseType(unsigned type) {
    return type & ~1u;
}

// 10 to the power n for n ≥ 0; n ≤ 0 gives 1. Moves between scaled integers and their decimal
// value.
std::int64_t Power10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// First `count` characters of UTF-8 text.
std::string CutChars(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx), so the cut never splits
    // a character. With count 2 on "aé b", the third lead byte (the space at offset 3) returns
    // "aé". Text of count or fewer characters comes back whole.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// Firebird day and time to a TDateTime day count from 30 Dec 1899: date 15019 with time 0 gives
// 1.0. Before day zero the time fraction is subtracted, so date 15016 at noon gives -2 - 0.5 =
// -2.5.
rtl::TDateTime FromIsc(int date, unsigned time) {
    double days = static_cast<double>(date - kDayZeroMjd);
    double fraction = time / kTimeUnitsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

// Splits a TDateTime into a Firebird date and/or time; either pointer may be null to skip that
// part. 13:45:30.250 gives ((13×60+45)×60+30)×1000+250 = 49530250 ms, ×10 = 495302500 units.
void ToIsc(rtl::TDateTime value, ISC_DATE* date, ISC_TIME* time) {
    rtl::DateTimeParts p = rtl::DecodeDateTime(value);
    if (date)
        *date = static_cast<ISC_DATE>(std::lround(rtl::EncodeDate(p.year, p.month, p.day))) + kDayZeroMjd;
    if (time) {
        *time =
            static_cast<ISC_TIME>((((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond) * 10);
    }
}

// Reads a whole blob as bytes, 16 KiB per getSegment call. RESULT_SEGMENT means the segment was
// longer than the buffer and the rest comes with the next call, so both it and RESULT_OK append
// and go on until RESULT_NO_DATA.
std::string ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, ISC_QUAD id) {
    Status status;
    Firebird::IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
    Check(status);
    std::string text;
    char buffer[16384];
    for (;;) {
        unsigned length = 0;
        int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
        if (result == Firebird::IStatus::RESULT_OK || result == Firebird::IStatus::RESULT_SEGMENT) {
            text.append(buffer, length);
            continue;
        }
        if (result == Firebird::IStatus::RESULT_NO_DATA) break;
        // Any other result is an error: the blob is released and Check throws what the status
        // holds.
        blob->release();
        Check(status);
        break;
    }
    blob->close(&status);
    Check(status);
    return text;
}

// Creates a blob in the transaction and returns its id for the parameter's field. The text goes in
// 32 KiB segments; an empty text makes an empty blob.
ISC_QUAD WriteBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   const std::string& text) {
    Status status;
    ISC_QUAD id{};
    Firebird::IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
    Check(status);
    for (std::size_t pos = 0; pos < text.size(); pos += 32768) {
        std::size_t n = std::min<std::size_t>(32768, text.size() - pos);
        blob->putSegment(&status, static_cast<unsigned>(n), text.data() + pos);
        if (status.get()->getState() & Firebird::IStatus::STATE_ERRORS) {
            // A separate status for the cancel keeps the putSegment error in `status` for Check to
            // throw.
            Status ignored;
            blob->cancel(&ignored);
            Check(status);
        }
    }
    blob->close(&status);
    Check(status);
    return id;
}

}  // namespace

// Builds one ColumnInfo per field from the metadata; the single Check after all the getters throws
// if any of them failed. Scaled integer types become Numeric, and text lengths become character
// counts.
std::vector<ColumnInfo> Describe(Firebird::IMessageMetadata* metadata) {
    Status status;
    unsigned count = metadata->getCount(&status);
    Check(status);
    std::vector<ColumnInfo> columns(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo& c = columns[i];
        c.name = metadata->getAlias(&status, i);
        c.relation = metadata->getRelation(&status, i);
        unsigned type = BaseType(metadata->getType(&status, i));
        int subType = metadata->getSubType(&status, i);
        int length = static_cast<int>(metadata->getLength(&status, i));
        c.scale = metadata->getScale(&status, i);
        c.nullable = metadata->isNullable(&status, i);
        int charset = static_cast<int>(metadata->getCharSet(&status, i));
        Check(status);
        c.length = length;
        switch (type) {
            case SQL_SHORT:
                c.kind = c.scale ? ColumnKind::Numeric : ColumnKind::SmallInt;
                break;
            case SQL_LONG:
                c.kind = c.scale ? ColumnKind::Numeric : ColumnKind::Integer;
                break;
            case SQL_INT64:
                c.kind = c.scale ? ColumnKind::Numeric : ColumnKind::BigInt;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.kind = ColumnKind::Float;
                break;
            case SQL_VARYING:
                c.kind = ColumnKind::Text;
                c.length = length / BytesPerChar(charset);
                break;
            case SQL_TEXT:
                c.kind = ColumnKind::FixedText;
                c.length = length / BytesPerChar(charset);
                break;
            case SQL_TYPE_DATE:
                c.kind = ColumnKind::Date;
                break;
            case SQL_TYPE_TIME:
                c.kind = ColumnKind::Time;
                break;
            case SQL_TIMESTAMP:
                c.kind = ColumnKind::Timestamp;
                break;
            case SQL_BLOB:
                // Blob subtype 1 is text; every other subtype is a plain blob.
                c.kind = subType == 1 ? ColumnKind::TextBlob : ColumnKind::Blob;
                break;
            case SQL_BOOLEAN:
                c.kind = ColumnKind::Boolean;
                break;
            default:
                c.kind = ColumnKind::Other;
                break;
        }
    }
    return columns;
}

// Fills field `index` of the message buffer at the offsets the metadata gives, converting the
// Value to the field's type. Blob fields need the attachment and transaction to create the blob.
void WriteValue(Message& message, unsigned index, const Value& value, Firebird::IAttachment* attachment,
                Firebird::ITransaction* transaction) {
    Status status;
    Firebird::IMessageMetadata* m = message.metadata;
    unsigned char* base = message.buffer.data();
    unsigned offset = m->getOffset(&status, index);
    unsigned nullOffset = m->getNullOffset(&status, index);
    unsigned type = BaseType(m->getType(&status, index));
    unsigned length = m->getLength(&status, index);
    int scale = m->getScale(&status, index);
    Check(status);
    short* isNull = reinterpret_cast<short*>(base + nullOffset);
    unsigned char* data = base + offset;
    // A null Value, or a parameter the server typed as SQL_NULL, only sets the null indicator to
    // -1; the data bytes are left as they are.
    if (IsNull(value) || type == SQL_NULL) {
        *isNull = -1;
        return;
    }
    *isNull = 0;
    // Integer form of a scaled number: with scale -2, the integer 7 becomes 700 and the double
    // 12.34 becomes llround(1234.0) = 1234. A scale of 0 or above takes the value as an integer.
    auto scaled = [&](const Value& v) -> std::int64_t {
        if (scale >= 0) return ValueToInt(v);
        if (std::holds_alternative<std::int64_t>(v)) return std::get<std::int64_t>(v) * Power10(-scale);
        return std::llround(ValueToDouble(v) * static_cast<double>(Power10(-scale)));
    };
    switch (type) {
        case SQL_SHORT: {
            std::int16_t v = static_cast<std::int16_t>(scaled(value));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_LONG: {
            std::int32_t v = static_cast<std::int32_t>(scaled(value));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_INT64: {
            std::int64_t v = scaled(value);
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_BOOLEAN:
            data[0] = ValueToInt(value) != 0 ? 1 : 0;
            break;
        case SQL_FLOAT: {
            float v = static_cast<float>(ValueToDouble(value));
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v = ValueToDouble(value);
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_VARYING:
        case SQL_TEXT: {
            std::string text = ValueToText(value);
            // The limit is the field's byte length, so a short UTF-8 text may still be refused
            // when its multibyte characters exceed it. The parameter number in the message counts
            // from 1.
            if (text.size() > length) {
                throw FirebirdError("valor longo demais para o parâmetro " + std::to_string(index + 1) +
                                    " (" + std::to_string(text.size()) + " bytes, no máximo " +
                                    std::to_string(length) + ")");
            }
            // VARCHAR data is a 16-bit byte count followed by the bytes; CHAR is blank-filled to
            // its full byte length and the text is copied over the start.
            if (type == SQL_VARYING) {
                std::uint16_t n = static_cast<std::uint16_t>(text.size());
                std::memcpy(data, &n, sizeof n);
                std::memcpy(data + sizeof n, text.data(), text.size());
            } else {
                std::memset(data, ' ', length);
                std::memcpy(data, text.data(), text.size());
            }
            break;
        }
        // Dates and times arrive as TDateTime day counts; DATE keeps only the date part, TIME only
        // the time of day.
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            ToIsc(ValueToDouble(value), &d, nullptr);
            std::memcpy(data, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            ToIsc(ValueToDouble(value), nullptr, &t);
            std::memcpy(data, &t, sizeof t);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            ToIsc(ValueToDouble(value), &ts.timestamp_date, &ts.timestamp_time);
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        // Every blob parameter, text or binary, is written from the value's text form as a new
        // blob.
        case SQL_BLOB: {
            ISC_QUAD id = WriteBlob(attachment, transaction, ValueToText(value));
            std::memcpy(data, &id, sizeof id);
            break;
        }
        // An unhandled type throws, naming the type code and the 1-based parameter number.
        default:
            throw FirebirdError("tipo " + std::to_string(type) + " não suportado no parâmetro " +
                                std::to_string(index + 1));
    }
}

// Reads field `index` back into a Value. A set null indicator gives the null Value before the data
// bytes are looked at.
Value ReadValue(const Message& message, unsigned index, Firebird::IAttachment* attachment,
                Firebird::ITransaction* transaction) {
    Status status;
    Firebird::IMessageMetadata* m = message.metadata;
    const unsigned char* base = message.buffer.data();
    unsigned offset = m->getOffset(&status, index);
    unsigned nullOffset = m->getNullOffset(&status, index);
    unsigned type = BaseType(m->getType(&status, index));
    unsigned length = m->getLength(&status, index);
    int scale = m->getScale(&status, index);
    int charset = static_cast<int>(m->getCharSet(&status, index));
    Check(status);
    if (*reinterpret_cast<const short*>(base + nullOffset) != 0) return {};
    const unsigned char* data = base + offset;
    // Scaled integers come back as doubles: raw 1234 with scale -2 gives 1234 / 100 = 12.34.
    // Unscaled ones stay int64.
    auto number = [&](std::int64_t raw) -> Value {
        if (scale >= 0) return raw;
        return static_cast<double>(raw) / static_cast<double>(Power10(-scale));
    };
    switch (type) {
        case SQL_SHORT: {
            std::int16_t v;
            std::memcpy(&v, data, sizeof v);
            return number(v);
        }
        case SQL_LONG: {
            std::int32_t v;
            std::memcpy(&v, data, sizeof v);
            return number(v);
        }
        case SQL_INT64: {
            std::int64_t v;
            std::memcpy(&v, data, sizeof v);
            return number(v);
        }
        case SQL_BOOLEAN:
            // Booleans become the integers 0 and 1.
            return static_cast<std::int64_t>(data[0] != 0);
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, data, sizeof v);
            return static_cast<double>(v);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, data, sizeof v);
            return v;
        }
        // Only the counted bytes are kept; the rest of the field's buffer is ignored.
        case SQL_VARYING: {
            std::uint16_t n;
            std::memcpy(&n, data, sizeof n);
            return std::string(reinterpret_cast<const char*>(data + sizeof n), n);
        }
        case SQL_TEXT: {
            // Arrives blank-padded to the byte length; keep exactly n characters.
            std::string text(reinterpret_cast<const char*>(data), length);
            // A UTF-8 CHAR(3) holding "ab" arrives as 12 bytes; 12 / 4 = 3 characters are kept,
            // giving "ab " with one pad blank.
            return CutChars(text, length / BytesPerChar(charset));
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            // A DATE gives a whole day count, with a time part of 0.
            return FromIsc(d, 0);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            // A TIME is placed on day zero, so the result is just the fraction of the day: 12:00
            // gives 0.5.
            return FromIsc(kDayZeroMjd, t);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            return FromIsc(ts.timestamp_date, ts.timestamp_time);
        }
        // The blob's contents are read at once with the given attachment and transaction and
        // returned as text, binary blobs included.
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            return ReadBlob(attachment, transaction, id);
        }
        default:
            throw FirebirdError("tipo " + std::to_string(type) + " não suportado na coluna " +
                                std::to_string(index + 1));
    }
}

}  // namespace db::detail
