// Value checks of single fields that a length or a code list cannot express. Each returns null
// when the value passes, else the rule (see ValueCheck).
#pragma once

#include <string>

namespace satemu {

const char* CheckCnpj(const std::string& value);
const char* CheckCpf(const std::string& value);
const char* CheckGtin(const std::string& value);
const char* CheckServiceListItem(const std::string& value);  // cListServ, "01.01"
const char* CheckAccessKeyId(const std::string& value);      // "CFe" + 44 digits with its check digit

}  // namespace satemu
