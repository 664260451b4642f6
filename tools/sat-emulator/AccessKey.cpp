/*
 * Builds the 44-digit CF-e access key from its parts, each formatted to a fixed width, and appends
 * a modulo-11 check digit computed over the first 43 digits.
 */
#include "tools/sat-emulator/AccessKey.h"

#include <cstdio>

namespace satemu {

int AccessKeyCheckDigit(std::string_view first43) {
    int sum = 0;
    int weight = 2;
    for (auto it = first43.rbegin(); it != first43.rend(); ++it) {
        sum += (*it - '0') * weight;
        // Weights run 2, 3, …, 9 and then start again at 2, counting from the rightmost digit.
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Example: a sum of 100 leaves r = 1, so the digit is 0, and a sum of 105 leaves r = 6, so the
    // digit is 5.
    return r < 2 ? 0 : 11 - r;
}

std::string BuildAccessKey(const AccessKeyParts& p) {
    char head[64];
    // The % 100 keeps two digits, so year 2024 is printed as 24.
    std::snprintf(head, sizeof head, "%02d%02d%02d", p.cUF % 100, p.year % 100, p.month % 100);
    char tail[64];
    std::snprintf(tail, sizeof tail, "%02d%s%06d%06d", p.model % 100, p.serial.c_str(),
                  p.couponNumber % 1000000, p.randomCode % 1000000);
    std::string key = std::string(head) + p.issuerCnpj + tail;
    key += static_cast<char>('0' + AccessKeyCheckDigit(key));
    return key;
}

}  // namespace satemu
