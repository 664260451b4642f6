/*
 * Converts the Value variant to integer, floating-point or text. Strings are parsed strictly, and
 * the int64, double and string alternatives convert into each other. Any other alternative gives
 * 0, 0.0 or an empty string.
 */
#include "data/firebird/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/firebird/FirebirdError.h"

namespace db {

namespace {

double ParseDouble(const std::string& text) {
    // Accepts "." and the regional "," as decimal point.
    std::string copy = text;
    for (char& c : copy) {
        if (c == ',') c = '.';
    }
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    while (end && (*end == ' ')) ++end;
    // Rejects empty text, text with no number, and leftovers after trailing spaces. For example,
    // "1.234,5" becomes "1.234.5" and is refused at the second dot.
    if (copy.empty() || end == copy.c_str() || (end && *end != '\0')) {
        throw FirebirdError("'" + text + "' não é um número válido");
    }
    return value;
}

}  // namespace

std::int64_t ValueToInt(const Value& v) {
    if (auto i = std::get_if<std::int64_t>(&v)) return *i;
    // Rounds half away from zero: 2.5 gives 3, and -2.5 gives -3.
    if (auto d = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::llround(*d));
    if (auto s = std::get_if<std::string>(&v)) {
        std::int64_t out = 0;
        std::size_t first = s->find_first_not_of(' ');
        std::size_t last = s->find_last_not_of(' ');
        if (first == std::string::npos) throw FirebirdError("'' não é um número inteiro válido");
        // Only surrounding spaces are trimmed, and the whole rest must be digits: "  42 " gives
        // 42, while "4.2" or "" throws.
        auto [ptr, ec] = std::from_chars(s->data() + first, s->data() + last + 1, out);
        if (ec != std::errc() || ptr != s->data() + last + 1) {
            throw FirebirdError("'" + *s + "' não é um número inteiro válido");
        }
        return out;
    }
    return 0;
}

double ValueToDouble(const Value& v) {
    if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) return ParseDouble(*s);
    return 0.0;
}

std::string ValueToText(const Value& v) {
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        // Fifteen significant digits, so 0.1 prints as "0.1" and 1e20 as "1e+20".
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace db
