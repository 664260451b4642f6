// The 44-digit access key of a CF-e and its modulo-11 check digit.
#pragma once

#include <string>
#include <string_view>

namespace satemu {

struct AccessKeyParts {
    int cUF = 35;
    int year = 2000;  // four digits; the key keeps the last two
    int month = 1;
    std::string issuerCnpj;  // 14 digits
    int model = 59;
    std::string serial;    // 9 digits
    int couponNumber = 0;  // nCFe, 6 digits
    int randomCode = 0;    // cNF, 6 digits
};

// Check digit over the first 43 digits: weights 2..9 from the right, 0 when the rest is 0 or 1.
int AccessKeyCheckDigit(std::string_view first43);

// The full 44 digits.
std::string BuildAccessKey(const AccessKeyParts& parts);

}  // namespace satemu
