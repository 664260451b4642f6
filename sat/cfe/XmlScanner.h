#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

// XmlScanner: the tag-text scanner behind the CF-e readers. It is not an XML
// parser: it finds groups and fields by the text of their tags, and the rules
// of which occurrence, which quote and what a missing tag gives are part of
// what the readers promise their callers. It owns a copy of the whole text
// (level 0) and of every group it extracted (levels 1..10); it lives for one read.

namespace cfe {

class XmlScanner {
  public:
    static constexpr int kMaxNivel = 10;

    XmlScanner();
    explicit XmlScanner(std::string arquivo);
    ~XmlScanner();
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    // The whole text, level 0. Replacing it leaves the other levels as they were.
    const std::string& Arquivo() const { return niveis_[0]; }
    void SetArquivo(std::string arquivo);
    // Puts another whole text in place for a while (the readers read each item
    // alone), keeping the original and its tag index for RestauraArquivo.
    void TrocaArquivo(std::string temporario);
    void RestauraArquivo();
    // Arquivo().find(agulha, desde), quicker when asked often of a long text.
    std::size_t AchaNoArquivo(std::string_view agulha, std::size_t desde = 0) const;

    // The text of a level (0 = the whole text) and the group extracted last.
    const std::string& Nivel(int nivel) const;
    // (The text of the level it was extracted to, as that level holds it now.)
    const std::string& Grupo() const;
    // Makes the whole text the current group (fields read from the document at large).
    void UsarArquivoComoGrupo();

    // Extracts occurrence `ocorrencia` (from 1) of the group `tag`, ending at
    // `</tagFim>` (tagFim empty: the tag itself), from the text of level
    // nivel-1. When found it becomes level `nivel` and the current group and
    // true is returned; otherwise the current group is empty, the level keeps
    // its text and false is returned. Tags are matched with their case.
    bool Extrai(int nivel, std::string_view tag, int ocorrencia = 1, std::string_view tagFim = {});

    // Walks the occurrences 1, 2, ... of a group in order without rescanning
    // the text skipped already: each call gives what Extrai(nivel, tag, k)
    // gives for the next k. Start with cursor 0.
    bool ExtraiSeguinte(int nivel, std::string_view tag, std::size_t& cursor, std::string_view tagFim = {});

    // The trimmed raw text between the first <tag> and the following </tag>
    // of the current group, tags matched without regard to case; empty when
    // the tag is absent, has attributes or is written as an empty element.
    std::string_view CampoBruto(std::string_view tag) const;

    // Typed field readers on the current group.
    std::string LerTexto(std::string_view tag) const;    // entities decoded, trimmed
    std::string LerDigitos(std::string_view tag) const;  // the trimmed text unchanged
    int LerInteiro(std::string_view tag) const;          // digits only; 0 when none or too large
    rtl::Currency LerMoeda(std::string_view tag) const;  // decimal to four places; 0 when not a number
    double LerReal(std::string_view tag) const;          // decimal as is; 0 when not a number
    // CF-e date (YYYYMMDD) and time (hhmmss): empty gives 0; parts that do not
    // convert raise ECFeErro naming the tag.
    rtl::TDateTime LerData(std::string_view tag) const;
    rtl::TDateTime LerHora(std::string_view tag) const;

    // The value of the first occurrence of `nome` in the current group's
    // opening tag (or, with GrupoInteiro, anywhere in the group): from the
    // first quote (" or ') after it to the next quote of the same kind,
    // entities decoded, trimmed; empty when absent. Names are matched with
    // their case and as plain text, so "versao" also finds "versaoDadosEnt".
    enum class Busca { TagDeAbertura, GrupoInteiro };
    std::string LerAtributo(std::string_view nome, Busca busca = Busca::TagDeAbertura) const;

    // Conversions shared with the readers.
    static std::string_view Trim(std::string_view s);
    // std::string_view::find, quicker on long texts (the whole document is
    // searched for some groups, and '<' starts every tag).
    static std::size_t Acha(std::string_view texto, std::string_view agulha, std::size_t desde = 0);
    static std::string DecodificaEntidades(std::string_view s);
    // "." and "," both count as the decimal separator; nothing when not a number.
    static std::optional<double> ConverteDecimal(std::string_view s);
    // An optional sign and decimal digits within int range; nothing otherwise.
    static std::optional<int> ConverteInteiroEstrito(std::string_view s);
    // The value to four places; nothing when it does not fit the money type.
    static std::optional<rtl::Currency> ConverteMoeda(std::string_view s);

  private:
    struct IndiceTags;

    std::string& NivelEscrita(int nivel);
    // A search in the text of a level; needles that start with '<' go
    // through the level's tag index, built on first use.
    // A match must end by `ate`.
    std::size_t AchaEm(int nivel, std::string_view agulha, std::size_t desde, bool semCaixa,
                       std::size_t ate = std::string_view::npos) const;

    std::array<std::string, kMaxNivel + 1> niveis_;
    std::array<std::uint64_t, kMaxNivel + 1> versaoNivel_{};  // bumped whenever a level's text changes
    int grupoNivel_ = -1;  // the level that holds the current group; -1: none
    mutable std::array<std::unique_ptr<IndiceTags>, kMaxNivel + 1> indices_;
    mutable std::array<std::uint64_t, kMaxNivel + 1> indiceVersao_{};
    struct {
        bool ativo = false;
        std::string texto;
        std::unique_ptr<IndiceTags> indice;
        std::uint64_t versao = 0;
        std::uint64_t indiceVersao = 0;
    } guardado_;  // the whole text while TrocaArquivo's stands in for it
};

}  // namespace cfe
