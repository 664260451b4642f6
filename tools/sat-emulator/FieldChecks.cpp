/*
 * Value checks for the schema tables' Checked hook: each returns null when the value passes, else
 * the message used in the refusal. CNPJ and CPF rest on the FiscalId checks, GTIN and access key
 * compute their check digits here, and the service list item is checked for format only.
 */
#include "tools/sat-emulator/FieldChecks.h"

#include "tools/sat-emulator/FiscalId.h"

namespace satemu {

const char* CheckCnpj(const std::string& value) {
    return IsValidCnpj(value) ? nullptr : "CNPJ invalido: digitos verificadores nao conferem";
}

const char* CheckCpf(const std::string& value) {
    return IsValidCpf(value) ? nullptr : "CPF invalido: digitos verificadores nao conferem";
}

const char* CheckGtin(const std::string& value) {
    // GTIN-8/12/13/14: weights 3 and 1 alternate from the digit left of the check digit.
    if (value.size() < 2 || !IsDigits(value)) return "GTIN deve ter somente digitos";
    int sum = 0;
    for (size_t k = 0; k + 1 < value.size(); ++k) {
        const int digit = value[value.size() - 2 - k] - '0';
        sum += digit * (k % 2 == 0 ? 3 : 1);
    }
    // The outer % 10 turns a sum ending in 0 into 0. Example "96385074":
    // 7*3+0*1+5*3+8*1+3*3+6*1+9*3 = 86, so expected is (10-6)%10 = 4, the last digit.
    const int expected = (10 - sum % 10) % 10;
    return value.back() - '0' == expected ? nullptr
                                          : "digito verificador do GTIN (codigo de barras) nao confere";
}

// "01.01" passes; "1.01" and "0101" do not.
const char* CheckServiceListItem(const std::string& value) {
    const bool ok =
        value.size() == 5 && IsDigits(value.substr(0, 2)) && value[2] == '.' && IsDigits(value.substr(3));
    return ok ? nullptr : "deve ter o formato 99.99 da lista de servicos (ex.: 01.01)";
}

const char* CheckAccessKeyId(const std::string& value) {
    if (value.size() != 47 || value.compare(0, 3, "CFe") != 0 || !IsDigits(value.substr(3)))
        return "deve ser CFe seguido dos 44 digitos da chave de acesso";
    int sum = 0, weight = 2;
    // Weights 2 to 9 repeat leftward from the digit before the check digit over the 43 key digits;
    // a remainder below 2 gives check digit 0.
    for (size_t k = 45; k >= 3; --k) {
        sum += (value[k] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    const int dv = r < 2 ? 0 : 11 - r;
    return value[46] - '0' == dv ? nullptr : "digito verificador da chave de acesso nao confere";
}

}  // namespace satemu
