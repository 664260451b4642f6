#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Text.h"

// XmlScanner: the tag scanner behind the CF-e readers. It is not a validating
// XML parser: it finds groups and fields by the names of their tags, and the
// rules of which occurrence and what a missing tag gives are part of what the
// readers promise their callers. It reads the text once, noting every tag
// (start, end, name, prefix); comments, processing instructions, the
// document type and CDATA sections are text to it, never tags. A level is a
// stretch of that text (level 0 the whole of it, levels 1..10 the groups
// extracted); nothing is copied. It lives for one read.

namespace cfe {

class XmlScanner {
  public:
    static constexpr int kMaxNivel = 10;

    // One tag of the text.
    struct Marca {
        enum class Tipo : std::uint8_t { Abre, Fecha, Vazia };  // <a ...>, </a>, <a .../>
        std::uint32_t inicio = 0;                               // the '<'
        std::uint32_t fim = 0;                                  // just after the '>'
        std::uint32_t nome = 0;                                 // the qualified name, as written
        std::uint16_t tamNome = 0;                              // its length
        std::uint16_t prefixo = 0;                              // length of "prefix:" (0: none)
        Tipo tipo = Tipo::Abre;
        bool atributos = false;   // anything but white space between the name and the '>'
        std::uint32_t chave = 0;  // Chave() of the name without its prefix
    };

    // A hash of a name with its letters upper-cased: tags whose keys differ
    // have different names, whatever their case.
    static std::uint32_t Chave(std::string_view nome) {
        std::uint32_t h = 2166136261u;
        for (char c : nome) h = (h ^ static_cast<unsigned char>(platform::AsciiUpper(c))) * 16777619u;
        return h;
    }

    // An attribute as written in its opening tag.
    struct Atributo {
        std::size_t posicaoNome = 0;
        std::size_t posicaoValor = 0;  // just after the opening quote
        std::string_view valor;        // between the quotes, undecoded
    };

    XmlScanner();
    explicit XmlScanner(std::string arquivo);
    ~XmlScanner();
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    // The whole text, level 0.
    const std::string& Arquivo() const { return arquivo_; }
    void SetArquivo(std::string arquivo);
    // Arquivo().find(agulha, desde).
    std::size_t AchaNoArquivo(std::string_view agulha, std::size_t desde = 0) const;

    // The text of a level (0 = the whole text) and the group extracted last.
    std::string_view Nivel(int nivel) const;
    std::string_view Grupo() const;
    // Makes the whole text the current group (fields read from the document at large).
    void UsarArquivoComoGrupo();

    // Extracts occurrence `ocorrencia` (from 1) of the group `tag`, ending at
    // its end tag `</tagFim>` (tagFim empty: the tag itself), from the text of
    // level nivel-1: the k-th end tag is the cut, and the group runs from the
    // first start tag named `tag` before it to the end of the cut. Names are
    // matched with their case; an element named with a prefix is found by its
    // own name too (<ds:Signature> as Signature), and, failing a plain end tag,
    // one whose prefix is the name ends the group. A tag of the form
    // "name attributes" wants those attributes first in the start tag. When
    // found the group becomes level `nivel` and the current group and true is
    // returned; otherwise the current group is empty, the level keeps its text
    // and false is returned.
    bool Extrai(int nivel, std::string_view tag, int ocorrencia = 1, std::string_view tagFim = {});

    // Walks the occurrences 1, 2, ... of a group in order without rescanning
    // the text skipped already: each call gives what Extrai(nivel, tag, k)
    // gives for the next k. Start with cursor 0.
    bool ExtraiSeguinte(int nivel, std::string_view tag, std::size_t& cursor, std::string_view tagFim = {});

    // Makes the tags primeira..ultima (indexes into Marcas(), both included)
    // level `nivel` and the current group.
    void DefineGrupo(int nivel, std::size_t primeira, std::size_t ultima);

    // Every tag of the whole text, in order, and what they say.
    const std::vector<Marca>& Marcas() const { return marcas_; }
    std::string_view Nome(const Marca& marca) const { return {arquivo_.data() + marca.nome, marca.tamNome}; }
    std::string_view NomeLocal(const Marca& marca) const {  // without its prefix
        return {arquivo_.data() + marca.nome + marca.prefixo,
                static_cast<std::size_t>(marca.tamNome) - marca.prefixo};
    }
    std::optional<Atributo> AtributoDe(const Marca& marca, std::string_view nome) const;

    // The trimmed raw text between the first <tag> of the current group and
    // the following </tag>, tags matched by their own names without regard to
    // case; empty when the tag is absent, has attributes or is an empty element.
    std::string_view CampoBruto(std::string_view tag) const;

    // Typed field readers on the current group.
    std::string LerTexto(std::string_view tag) const;    // references decoded once, CDATA as is, trimmed
    std::string LerDigitos(std::string_view tag) const;  // the trimmed text unchanged
    int LerInteiro(std::string_view tag) const;          // digits only; 0 when none or too large
    rtl::Currency LerMoeda(std::string_view tag) const;  // decimal to four places; 0 when not a number
    double LerReal(std::string_view tag) const;          // decimal as is; 0 when not a number
    // CF-e date (YYYYMMDD) and time (hhmmss): empty gives 0; parts that do not
    // convert raise ECFeErro naming the tag.
    rtl::TDateTime LerData(std::string_view tag) const;
    rtl::TDateTime LerHora(std::string_view tag) const;

    // The value of the attribute `nome` (matched whole, with its case) of the
    // current group's opening tag, wherever it stands there: references
    // decoded, trimmed; empty when absent.
    std::string LerAtributo(std::string_view nome) const;
    // The same, of the first element named `elemento` (by its own name, with
    // its case) in the current group.
    std::string LerAtributoDe(std::string_view elemento, std::string_view nome) const;
    // The attribute `nome` of every element named `elemento` in the current group.
    std::vector<std::string> LerAtributos(std::string_view elemento, std::string_view nome) const;

    // Conversions shared with the readers.
    // The five predefined entities and the decimal and hexadecimal character
    // references, decoded once (UTF-8); CDATA sections give their text as is.
    static std::string DecodificaEntidades(std::string_view s);
    // "." and "," both count as the decimal separator; nothing when not a number.
    static std::optional<double> ConverteDecimal(std::string_view s);
    // An optional sign and decimal digits within int range; nothing otherwise.
    static std::optional<int> ConverteInteiroEstrito(std::string_view s);
    // The value to four places; nothing when it does not fit the money type.
    static std::optional<rtl::Currency> ConverteMoeda(std::string_view s);

  private:
    // A stretch of the text and the tags wholly inside it.
    struct Faixa {
        std::size_t inicio = 0, fim = 0;
        std::size_t primeira = 0, alemDaUltima = 0;
    };

    void Marca_();
    const Faixa& FaixaDe(int nivel) const;
    std::size_t AchaMarca(std::size_t de, std::size_t ate, Marca::Tipo tipo, std::string_view nome) const;
    std::size_t AchaInicio(std::size_t de, std::size_t ate, std::string_view tag) const;
    std::size_t FechaPrefixada(std::size_t de, std::size_t ate, std::string_view prefixo) const;
    std::optional<std::size_t> ElementoNoGrupo(std::string_view elemento, std::size_t de = 0) const;

    std::string arquivo_;
    std::vector<Marca> marcas_;
    std::array<Faixa, kMaxNivel + 1> niveis_{};
    int grupoNivel_ = -1;  // the level that holds the current group; -1: none
};

}  // namespace cfe
