/*
 * Parses regional integer, date and time texts, each after trimming blanks and tabs. Dates and
 * times are split by DigitGroups, which gives small non-negative numbers or nothing. The callers
 * then check the count of groups and each one's range before encoding.
 */
#include "platform/core/StrToValue.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/Regional.h"
#include "platform/core/Text.h"

namespace rtl {
namespace {

using platform::TrimBlanksAndTabs;

// The parts of `text` between `separator`s when each is 1 to `maxDigits`
// decimal digits; nothing otherwise.
std::optional<std::vector<int>> DigitGroups(std::string_view text, char separator, std::size_t maxDigits) {
    std::vector<int> groups;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // With npos the substring runs to the end, giving the last group.
        const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part.size() > maxDigits) return std::nullopt;
        // With the 4 and 2 digit limits the callers pass, the value cannot overflow.
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        groups.push_back(value);
        if (end == std::string_view::npos) return groups;
        start = end + 1;
    }
}

}  // namespace

std::int32_t StrToInt(const std::string& text) {
    const std::string_view t = TrimBlanksAndTabs(text);
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
    if (i == t.size()) throw std::invalid_argument("'" + text + "' não é um valor inteiro válido");
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            throw std::invalid_argument("'" + text + "' não é um valor inteiro válido");
        value = value * 10 + (t[i] - '0');
        // Stops as soon as the magnitude passes 2147483648, the largest allowed so that
        // -2147483648 parses. A positive 2147483648 is refused once the sign is applied.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw std::invalid_argument("'" + text + "' não é um valor inteiro válido");
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("'" + text + "' não é um valor inteiro válido");
    return static_cast<std::int32_t>(value);
}

TDateTime StrToDate(const std::string& text) {
    const auto groups = DigitGroups(TrimBlanksAndTabs(text), regional::DateSeparator, 4);
    const auto bad = [&] { return std::invalid_argument("'" + text + "' não é uma data válida"); };
    if (!groups || groups->size() != 3) throw bad();
    const std::string_view t = TrimBlanksAndTabs(text);
    // The year's width is counted from the text after the last separator, since the group's value
    // loses leading zeros: 01/02/0024 has a four-digit year 24.
    const std::size_t yearDigits = t.size() - t.rfind(regional::DateSeparator) - 1;
    if (yearDigits != 2 && yearDigits != 4) throw bad();
    int year = (*groups)[2];
    // 05/03/24 becomes the year 2024.
    if (yearDigits == 2) year += 2000;
    const int month = (*groups)[1];
    const int day = (*groups)[0];
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) throw bad();
    return EncodeDate(year, month, day);
}

TDateTime StrToTime(const std::string& text) {
    const auto groups = DigitGroups(TrimBlanksAndTabs(text), regional::TimeSeparator, 2);
    // Two groups read as hours and minutes, and three add seconds; hours go up to 23, minutes and
    // seconds up to 59.
    if (!groups || groups->size() < 2 || groups->size() > 3 || (*groups)[0] > 23 || (*groups)[1] > 59 ||
        (groups->size() == 3 && (*groups)[2] > 59))
        throw std::invalid_argument("'" + text + "' não é um horário válido");
    return EncodeTime((*groups)[0], (*groups)[1], groups->size() == 3 ? (*groups)[2] : 0);
}

}  // namespace rtl
