// The date-time half of NumberFormat.h.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/NumberFormat.h"
#include "platform/core/Regional.h"
#include "platform/core/Text.h"

namespace rtl {
namespace {

// Pads with zeros on the left to at least `width` digits; a longer value is kept whole, so
// Padded(123, 2) gives "123".
std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// Sunday = 0; day 0 (30 December 1899) was a Saturday.
int DayOfWeekIndex(TDateTime value) {
    const long long days = static_cast<long long>(std::trunc(value));
    // Example: day 0 gives ((0 - 1) % 7 + 7) % 7 = 6, a Saturday, and day 1 gives 0, a Sunday. The
    // + 7 keeps negative remainders of dates before the epoch in the range 0 to 6.
    return static_cast<int>(((days - 1) % 7 + 7) % 7);
}

bool HasTime(TDateTime value) {
    // Any nonzero fraction counts, so a value at exactly midnight has no time and the "c" token
    // shows the date alone.
    return value - std::trunc(value) != 0;
}

// Expands one format string for one value. The value is decoded once in the constructor, and
// lastWasHour_ carries over from token to token so that an "m" run right after an hour reads as
// minutes.
class DateTimeFormatter {
  public:
    explicit DateTimeFormatter(TDateTime value) : value_(value), parts_(DecodeDateTime(value)) {}

    void Append(std::string_view format, std::string& out) {
        for (std::size_t i = 0; i < format.size();) {
            const char c = format[i];
            // Text between single or double quotes is copied without the quotes; with no closing
            // quote the rest of the format is copied, and i then passes the end, which stops the
            // loop.
            if (c == '\'' || c == '"') {
                const std::size_t close = format.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? format.size() : close;
                out.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            const char lower = platform::AsciiLower(c);
            // Letters are grouped without regard to case, so "YYYY" and "yyyy" both form one run
            // of four.
            std::size_t run = 1;
            while (i + run < format.size() && platform::AsciiLower(format[i + run]) == lower) ++run;
            // A character that is no token is written alone, with "/" and ":" replaced by the
            // regional separators, and run drops back to one so the next character is read afresh.
            // This leaves lastWasHour_ untouched, so in "hh:mm" the colon keeps the minutes
            // reading.
            if (!Token(lower, static_cast<int>(run), out)) {
                out += c == '/' ? regional::DateSeparator : c == ':' ? regional::TimeSeparator : c;
                run = 1;
            }
            i += run;
        }
    }

  private:
    // Appends the token of `count` letters `letter`; false when it is no token.
    bool Token(char letter, int count, std::string& out) {
        // The state before this token decides whether an "m" run means minutes or a month.
        const bool afterHour = lastWasHour_;
        switch (letter) {
            case 'd':
                lastWasHour_ = false;
                // One or two d's give the day number, three or four the short or long weekday
                // name, five the regional short date format and six or more the long one; those
                // formats are expanded recursively.
                if (count == 1)
                    out += std::to_string(parts_.day);
                else if (count == 2)
                    out += Padded(parts_.day, 2);
                else if (count == 3)
                    out += regional::ShortDayNames[DayOfWeekIndex(value_)];
                else if (count == 4)
                    out += regional::LongDayNames[DayOfWeekIndex(value_)];
                else if (count == 5)
                    Append(regional::ShortDateFormat, out);
                else
                    Append(regional::LongDateFormat, out);
                return true;
            case 'm':
                lastWasHour_ = false;
                // Only one or two m's after an hour become minutes; "mmm" after an hour still
                // gives a month name.
                if (afterHour && count <= 2) {
                    out += count == 1 ? std::to_string(parts_.minute) : Padded(parts_.minute, 2);
                } else if (count == 1) {
                    out += std::to_string(parts_.month);
                } else if (count == 2) {
                    out += Padded(parts_.month, 2);
                } else if (count == 3) {
                    // DecodeDateTime gives months from 1 to 12, so month - 1 indexes the name
                    // tables.
                    out += regional::ShortMonthNames[static_cast<std::size_t>(parts_.month - 1)];
                } else {
                    out += regional::LongMonthNames[static_cast<std::size_t>(parts_.month - 1)];
                }
                return true;
            case 'y':
                lastWasHour_ = false;
                // One or two y's give the last two digits (2005 gives "05"); three or more give
                // four digits.
                out += count <= 2 ? Padded(parts_.year % 100, 2) : Padded(parts_.year, 4);
                return true;
            case 'h':
                out += count == 1 ? std::to_string(parts_.hour) : Padded(parts_.hour, 2);
                // Set after writing, so that the next token sees it.
                lastWasHour_ = true;
                return true;
            case 'n':
                lastWasHour_ = false;
                out += count == 1 ? std::to_string(parts_.minute) : Padded(parts_.minute, 2);
                return true;
            case 's':
                lastWasHour_ = false;
                out += count == 1 ? std::to_string(parts_.second) : Padded(parts_.second, 2);
                return true;
            case 'z':
                lastWasHour_ = false;
                // Example: 7 ms gives "7" for "z" or "zz" and "007" for "zzz".
                out += count >= 3 ? Padded(parts_.millisecond, 3) : std::to_string(parts_.millisecond);
                return true;
            case 't':
                lastWasHour_ = false;
                Append(count == 1 ? regional::ShortTimeFormat : regional::LongTimeFormat, out);
                // Reset after the nested format, which may end with an hour, so that a following
                // "m" reads as a month.
                lastWasHour_ = false;
                return true;
            case 'c':
                lastWasHour_ = false;
                Append(regional::ShortDateFormat, out);
                // The long time is added only when the value has a fraction, so midnight values
                // show the short date alone.
                if (HasTime(value_)) {
                    out += ' ';
                    Append(regional::LongTimeFormat, out);
                }
                lastWasHour_ = false;
                return true;
            default:
                return false;
        }
    }

    TDateTime value_;
    DateTimeParts parts_;
    bool lastWasHour_ = false;
};

}  // namespace

// Example: with "/" and ":" as the regional separators, "dd/mm/yyyy hh:nn" for 5 March 2024 at
// 14:07 gives "05/03/2024 14:07".
std::string FormatDateTime(const std::string& format, TDateTime value) {
    std::string out;
    DateTimeFormatter(value).Append(format, out);
    return out;
}

std::string DateTimeToStr(TDateTime value) {
    // The short date, followed by a space and the long time only when the value has a time of day.
    return FormatDateTime("c", value);
}

}  // namespace rtl
