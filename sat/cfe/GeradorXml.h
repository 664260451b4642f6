#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

// The field-by-field XML generator behind the CF-e writers. It owns the text
// being built; a writer creates one per generation. Each field is rendered by
// its type, filtered (FiltroXml.h) and written as <tag>value</tag>, as <tag/>
// when mandatory and empty, or not at all when optional and empty. Lengths are
// only checked for warnings (Alertas), never enforced.

namespace cfe {

struct TOpcoesGerador {
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
};

class TGeradorXml {
  public:
    explicit TGeradorXml(TOpcoesGerador opcoes) : opcoes_(opcoes) {}

    // Blank folding of values; the writers switch it off for infCpl only.
    bool RetirarEspacos = true;

    void Declaracao();
    // "<" + conteudo + ">" (a name, possibly with attributes) at the current
    // level, which it raises.
    void AbreGrupo(std::string_view conteudo);
    // Lowers the level and writes "</" + nome + ">".
    void FechaGrupo(std::string_view nome);

    void Texto(std::string_view tag, std::size_t maximo, bool obrigatorio, std::string_view valor);
    // A field of digits (CFOP and the like): the text as it is.
    void Digitos(std::string_view tag, std::size_t maximo, bool obrigatorio, std::string_view valor);
    void Inteiro(std::string_view tag, int digitos, bool obrigatorio, std::int64_t valor);
    void Decimal(std::string_view tag, int casas, bool obrigatorio, rtl::Currency valor);
    void Decimal(std::string_view tag, int casas, bool obrigatorio, double valor);
    void Data(std::string_view tag, bool obrigatorio, rtl::TDateTime valor);
    void Hora(std::string_view tag, bool obrigatorio, rtl::TDateTime valor);
    // The CNPJ/CPF rule: digits only; 12 or more (or none) as CNPJ zero-filled
    // (or cut) to 14, 1 to 11 as CPF zero-filled to 11; when optional and
    // without digits, nothing.
    void CNPJCPF(bool obrigatorio, std::string_view valor);
    // <tag>valor</tag> with the value as stored: no filter, no omission.
    void SemFiltro(std::string_view tag, std::string_view valor);

    void Alerta(std::string texto) { alertas_.push_back(std::move(texto)); }
    const std::vector<std::string>& Alertas() const { return alertas_; }

    const std::string& Xml() const { return xml_; }

  private:
    void Linha(std::string_view conteudo);
    void Campo(std::string_view tag, std::size_t maximo, bool obrigatorio, const std::string& valor);

    TOpcoesGerador opcoes_;
    int nivel_ = 0;
    std::string xml_;
    std::vector<std::string> alertas_;
};

}  // namespace cfe
