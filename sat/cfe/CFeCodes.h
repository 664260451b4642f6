#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sat/cfe/CFeCodeLists.h"
#include "sat/cfe/CFeErro.h"

// Conversions between a CF-e enumeration value and its code text, for any
// enumeration with a TCodeList:
//   ToCode(cst60) == "60"; FromCode<TCSTIcms>("60") == cst60;
//   TryFromCode<TCstPis>("48") is empty; FromCode<TCstPis>("48") throws ECFeErro;
//   FirstValue<TCSOSNIcms>() == csosnVazio (what a lenient reader falls back to).
// Codes are compared without regard to case and are not trimmed.

namespace cfe {

namespace detail {
inline bool SameCodeIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace detail

// The code a value writes. A value outside its list (a cast gone wrong) throws.
template <class E>
std::string ToCode(E valor) {
    for (const auto& entry : TCodeList<E>::Itens)
        if (entry.valor == valor) return std::string(entry.codigo);
    throw ECFeErro("Valor " + std::to_string(static_cast<int>(valor)) + " fora da lista de códigos de " +
                   std::string(TCodeList<E>::Nome));
}

template <class E>
std::optional<E> TryFromCode(std::string_view codigo) {
    for (const auto& entry : TCodeList<E>::Itens)
        if (detail::SameCodeIgnoringCase(entry.codigo, codigo)) return entry.valor;
    return std::nullopt;
}

// The value of a code; an unknown code throws ECFeErro naming the field and the code.
template <class E>
E FromCode(std::string_view codigo) {
    if (auto valor = TryFromCode<E>(codigo)) return *valor;
    throw ECFeErro("Código inválido para " + std::string(TCodeList<E>::Nome) + ": \"" + std::string(codigo) +
                   "\"");
}

template <class E>
constexpr E FirstValue() {
    return TCodeList<E>::Itens[0].valor;
}

}  // namespace cfe
