/*
 * Splits the device's "|"-separated answer into fields and reads them by position into
 * TFiscalSATResposta. CarregarRetorno clears the object, keeps the raw text and every field, then
 * fills session, return code, an optional error code and the message and SEFAZ fields. When too
 * few fields remain, the whole answer is quoted into mensagemRetorno instead.
 */
#include "sat/device/FiscalSATResposta.h"

#include <charconv>

#include "platform/core/Text.h"

namespace sat {

namespace {

// Exactly four digits once trimmed: " 1234" counts, "123" and "12345" do not.
bool QuatroDigitos(std::string_view campo) {
    const std::string_view aparado = platform::Trim(campo);
    return aparado.size() == 4 && platform::AllDigits(aparado);
}

// Empty fields are kept: "a||b" gives three fields, "a|" gives two, and an empty text gives none.
std::vector<std::string> Separar(std::string_view texto) {
    std::vector<std::string> campos;
    if (texto.empty()) return campos;
    std::size_t inicio = 0;
    for (;;) {
        const auto barra = texto.find('|', inicio);
        if (barra == std::string_view::npos) {
            campos.emplace_back(texto.substr(inicio));
            break;
        }
        campos.emplace_back(texto.substr(inicio, barra - inicio));
        inicio = barra + 1;
    }
    return campos;
}

}  // namespace

int CampoInteiro(std::string_view campo) {
    std::string_view aparado = platform::Trim(campo);
    // from_chars does not accept a leading '+', so it is dropped here; " +12 " reads as 12, while
    // "12a" or an out-of-range value reads as 0.
    if (!aparado.empty() && aparado.front() == '+') aparado.remove_prefix(1);
    int valor = 0;
    const auto [fim, erro] = std::from_chars(aparado.data(), aparado.data() + aparado.size(), valor);
    if (aparado.empty() || erro != std::errc() || fim != aparado.data() + aparado.size()) return 0;
    return valor;
}

void TFiscalSATResposta::Clear() {
    numeroSessao = 0;
    codigoDeRetorno = 0;
    codigoDeErro = 0;
    mensagemRetorno.clear();
    codigoSEFAZ = 0;
    mensagemSEFAZ.clear();
    RetornoLst.clear();
    RetornoStr.clear();
}

void TFiscalSATResposta::CarregarRetorno(std::string_view retorno) {
    Clear();
    RetornoStr = retorno;
    RetornoLst = Separar(retorno);

    const std::size_t total = RetornoLst.size();
    if (total >= 2) {
        numeroSessao = CampoInteiro(RetornoLst[0]);
        codigoDeRetorno = CampoInteiro(RetornoLst[1]);
    }

    // Some devices put a four-digit error code at field 2 and shift the rest.
    std::size_t i = 2;
    if (total > 2 && QuatroDigitos(RetornoLst[2])) {
        codigoDeErro = CampoInteiro(RetornoLst[2]);
        i = 3;
    }

    // Needs three fields from i on: "1|6000|msg|0|sefaz" gives msg, 0 and sefaz. A short answer
    // such as a|b becomes "a"|"b", with each field quoted.
    if (total > i + 2) {
        mensagemRetorno = RetornoLst[i];
        codigoSEFAZ = CampoInteiro(RetornoLst[i + 1]);
        mensagemSEFAZ = RetornoLst[i + 2];
    } else {
        std::string citado = "\"";
        for (char c : retorno) {
            if (c == '|') {
                citado += "\"|\"";
            } else {
                citado += c;
            }
        }
        citado += '"';
        mensagemRetorno = std::move(citado);
    }
}

std::string TFiscalSATResposta::Campo(std::size_t indice) const {
    return indice < RetornoLst.size() ? RetornoLst[indice] : std::string();
}

}  // namespace sat
