/*
 * Plain digit-string helpers and the check-digit tests for the two Brazilian tax identifiers.
 * IsValidCnpj and IsValidCpf take bare digits only, so a punctuated CNPJ or CPF fails; OnlyDigits
 * gives the bare digits of such text.
 */
#include "tools/sat-emulator/FiscalId.h"

#include <cctype>

namespace satemu {

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string OnlyDigits(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

namespace {

// The caller must pass a non-empty view because front() is read; both callers have already checked
// the length.
bool AllSame(std::string_view digits) {
    return digits.find_first_not_of(digits.front()) == std::string_view::npos;
}

}  // namespace

bool IsValidCnpj(std::string_view d) {
    // A string of one repeated digit is refused before the sums are worked out.
    if (d.size() != 14 || !IsDigits(d) || AllSame(d)) return false;
    static constexpr int kWeights[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // The first pass weighs the 12 base digits with kWeights[1..12] (5 to 2, then 9 to 2) and
    // tests digit 13. The second pass weighs 13 digits with all of kWeights and tests digit 14. A
    // remainder below 2 gives the digit 0.
    for (int len = 12; len <= 13; ++len) {
        int sum = 0;
        for (int i = 0; i < len; ++i) sum += (d[static_cast<size_t>(i)] - '0') * kWeights[13 - len + i];
        const int r = sum % 11;
        const int expected = r < 2 ? 0 : 11 - r;
        if (d[static_cast<size_t>(len)] - '0' != expected) return false;
    }
    return true;
}

bool IsValidCpf(std::string_view d) {
    if (d.size() != 11 || !IsDigits(d) || AllSame(d)) return false;
    // The first pass weighs nine digits from 10 down to 2, and the second weighs ten digits from
    // 11 down to 2. When (sum*10)%11 is 10, the expected digit is 0.
    for (int len = 9; len <= 10; ++len) {
        int sum = 0;
        for (int i = 0; i < len; ++i) sum += (d[static_cast<size_t>(i)] - '0') * (len + 1 - i);
        const int r = (sum * 10) % 11;
        if (d[static_cast<size_t>(len)] - '0' != (r == 10 ? 0 : r)) return false;
    }
    return true;
}

}  // namespace satemu
