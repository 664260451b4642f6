#pragma once

#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"

// Integer, date and time texts read under the Brazilian regional settings
// (platform/core/Regional.h), as the suite's Windows programs read the texts
// they exchange. Each throws std::invalid_argument with the text it refused.
namespace rtl {

// Optional blanks around, optional sign, decimal digits; 32-bit range.
// "'<text>' não é um valor inteiro válido".
std::int32_t StrToInt(const std::string& text);

// Day, month and year separated by the regional "/"; one or two digits for day
// and month, two or four for the year (two digits: 2000 onwards). The date
// alone, no time part. "'<text>' não é uma data válida".
TDateTime StrToDate(const std::string& text);

// Hours and minutes, optionally seconds, separated by the regional ":"; the
// time of day alone (below 1). "'<text>' não é um horário válido".
TDateTime StrToTime(const std::string& text);

}  // namespace rtl
