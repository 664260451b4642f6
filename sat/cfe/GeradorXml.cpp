/*
 * Builds the XML text of a CF-e by appending one element per call to xml_, in the order the calls
 * are made. AbreGrupo and FechaGrupo raise and lower nivel_, which only sets indentation, so a
 * writer must pair them itself; nothing checks that the names match. Each typed field method turns
 * its value into text and hands it to Campo, which filters it, records a warning when it is too
 * long, and then writes or omits the element.
 */
#include "sat/cfe/GeradorXml.h"

#include "platform/core/Text.h"
#include "sat/cfe/CFeFormatos.h"
#include "sat/cfe/FiltroXml.h"

namespace cfe {

void TGeradorXml::Linha(std::string_view conteudo) {
    if (opcoes_.IdentarXML) {
        // The indent is the level times TamanhoIdentacao, with a negative size counted as zero:
        // level 2 with size 3 gives 6 blanks. Without IdentarXML, lines run together with no CRLF
        // between them.
        int brancos = nivel_ * (opcoes_.TamanhoIdentacao > 0 ? opcoes_.TamanhoIdentacao : 0);
        xml_.append(static_cast<std::size_t>(brancos), ' ');
        xml_ += conteudo;
        xml_ += "\r\n";
    } else {
        xml_ += conteudo;
    }
}

void TGeradorXml::Declaracao() {
    Linha(R"(<?xml version="1.0" encoding="UTF-8"?>)");
}

void TGeradorXml::AbreGrupo(std::string_view conteudo) {
    Linha("<" + std::string(conteudo) + ">");
    ++nivel_;
}

void TGeradorXml::FechaGrupo(std::string_view nome) {
    // The level drops before the write so that the end tag lines up with its start tag, and it
    // never goes below zero.
    if (nivel_ > 0) --nivel_;
    Linha("</" + std::string(nome) + ">");
}

void TGeradorXml::Campo(std::string_view tag, std::size_t maximo, bool obrigatorio,
                        const std::string& valor) {
    std::string filtrado = FiltraValorXml(valor, opcoes_.RetirarAcentos, RetirarEspacos);
    // The length measured is the filtered text's byte count. Going over only adds an alert; the
    // value is still written in full.
    if (maximo > 0 && filtrado.size() > maximo)
        Alerta(std::string(tag) + ": tamanho " + std::to_string(filtrado.size()) + " acima do máximo " +
               std::to_string(maximo));
    if (filtrado.empty()) {
        if (obrigatorio) Linha("<" + std::string(tag) + "/>");
        return;
    }
    Linha("<" + std::string(tag) + ">" + filtrado + "</" + std::string(tag) + ">");
}

void TGeradorXml::Texto(std::string_view tag, std::size_t maximo, bool obrigatorio, std::string_view valor) {
    Campo(tag, maximo, obrigatorio, std::string(platform::Trim(valor)));
}

// Unlike Texto, the value is not trimmed here, but it still passes through Campo's filter.
void TGeradorXml::Digitos(std::string_view tag, std::size_t maximo, bool obrigatorio,
                          std::string_view valor) {
    Campo(tag, maximo, obrigatorio, std::string(valor));
}

void TGeradorXml::Inteiro(std::string_view tag, int digitos, bool obrigatorio, std::int64_t valor) {
    // A zero in an optional field becomes empty text, so Campo omits the element. A mandatory zero
    // is formatted and written.
    std::string texto = (valor == 0 && !obrigatorio) ? std::string() : FormataInteiro(valor, digitos);
    Campo(tag, 0, obrigatorio, texto);
}

void TGeradorXml::Decimal(std::string_view tag, int casas, bool obrigatorio, rtl::Currency valor) {
    std::string texto = (valor.IsZero() && !obrigatorio) ? std::string() : FormataDecimal(valor, casas);
    Campo(tag, 0, obrigatorio, texto);
}

void TGeradorXml::Decimal(std::string_view tag, int casas, bool obrigatorio, double valor) {
    std::string texto = (valor == 0 && !obrigatorio) ? std::string() : FormataDecimal(valor, casas);
    Campo(tag, 0, obrigatorio, texto);
}

void TGeradorXml::Data(std::string_view tag, bool obrigatorio, rtl::TDateTime valor) {
    Campo(tag, 0, obrigatorio, FormataDataCFe(valor));
}

void TGeradorXml::Hora(std::string_view tag, bool obrigatorio, rtl::TDateTime valor) {
    Campo(tag, 0, obrigatorio, FormataHoraCFe(valor));
}

void TGeradorXml::CNPJCPF(bool obrigatorio, std::string_view valor) {
    std::string digitos = platform::DigitsOnly(valor);
    // For example, "123.456.789-09" has 11 digits and goes out as a CPF. A mandatory value with no
    // digits goes out as a CNPJ padded by PadLeftZeros.
    if (digitos.empty() || digitos.size() >= 12) {
        if (!obrigatorio && digitos.empty()) return;
        Campo("CNPJ", 14, obrigatorio, platform::PadLeftZeros(digitos.substr(0, 14), 14));
    } else {
        Campo("CPF", 11, obrigatorio, platform::PadLeftZeros(digitos, 11));
    }
}

// The value is written byte for byte, so the caller must pass text that is already valid XML.
void TGeradorXml::SemFiltro(std::string_view tag, std::string_view valor) {
    Linha("<" + std::string(tag) + ">" + std::string(valor) + "</" + std::string(tag) + ">");
}

}  // namespace cfe
