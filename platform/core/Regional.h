#pragma once

#include <array>
#include <string_view>

// The Brazilian regional settings, fixed in one place. They are never taken
// from the machine's locale: the record digests that the suite's other
// programs stored were computed under exactly these.
namespace rtl::regional {

inline constexpr char DecimalSeparator = ',';
inline constexpr char ThousandSeparator = '.';
inline constexpr char DateSeparator = '/';
inline constexpr char TimeSeparator = ':';
inline constexpr std::string_view ShortDateFormat = "dd/mm/yyyy";
inline constexpr std::string_view LongDateFormat = "dddd, d 'de' mmmm 'de' yyyy";
inline constexpr std::string_view ShortTimeFormat = "hh:nn";
inline constexpr std::string_view LongTimeFormat = "hh:nn:ss";

// Sunday first, as the day-of-week numbering of the date-time type.
inline constexpr std::array<std::string_view, 7> ShortDayNames = {"dom", "seg", "ter", "qua",
                                                                  "qui", "sex", "sáb"};
inline constexpr std::array<std::string_view, 7> LongDayNames = {
    "domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"};
inline constexpr std::array<std::string_view, 12> ShortMonthNames = {
    "jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
inline constexpr std::array<std::string_view, 12> LongMonthNames = {
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

}  // namespace rtl::regional
