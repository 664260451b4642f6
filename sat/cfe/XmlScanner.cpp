/*
 * Reads fields out of an XML text without building a tree. SetArquivo stores the text, and Marca_
 * indexes every tag once into marcas_, recording its position, name, prefix, kind, whether it has
 * attributes, and a key for quick name tests. Reading works by nested levels: level 0 is the whole
 * text, and Extrai or ExtraiSeguinte at level n finds an element inside level n-1. DefineGrupo
 * then stores that element's byte and mark range as level n and makes it the current group. The
 * Ler* readers search only the current group, so callers must set the text first, extract levels
 * from outer to inner, and then read fields.
 */
#include "sat/cfe/XmlScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/core/Text.h"
#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

// XML white space: blank, tab, CR, LF.
bool Branco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool ComecaNome(char c) {
    // Bytes from 0x80 up may start a name, so UTF-8 names are accepted. A digit, '-' or '.' cannot
    // start one, so text like "a <1" holds no tag.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

// The bytes that end a tag's name, as a table: the scan asks this of every byte of every name.
constexpr std::array<bool, 256> kTerminaNome = [] {
    std::array<bool, 256> tabela{};
    // A name ends at white space, '/', '>' or '<'; '=' does not end it.
    for (unsigned char c : {' ', '\t', '\r', '\n', '/', '>', '<'}) tabela[c] = true;
    return tabela;
}();

bool TerminaNome(char c) {
    return kTerminaNome[static_cast<unsigned char>(c)];
}

// Delphi's Copy: a substring whose bounds are clamped to the text.
std::string_view Copia(std::string_view s, std::size_t inicio, std::size_t quantos) {
    // For example, reading 2 bytes from position 4 of a 5-byte text gives 1 byte, and reading from
    // position 5 or beyond gives empty text.
    if (inicio >= s.size()) return {};
    return s.substr(inicio, quantos);
}

void AnexaUtf8(std::string& saida, char32_t cp) {
    // Encodes one code point as 1 to 4 UTF-8 bytes by range. For example, 0xE9 becomes 0xC3 0xA9.
    // The callers pass values no higher than 0x10FFFF that are not surrogates.
    if (cp < 0x80) {
        saida += static_cast<char>(cp);
    } else if (cp < 0x800) {
        saida += static_cast<char>(0xC0 | (cp >> 6));
        saida += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        saida += static_cast<char>(0xE0 | (cp >> 12));
        saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (cp >> 18));
        saida += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int ValorDigito(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // The v < base test drops hex letters in base 10, so "&#1a;" stops at 'a'.
    return v < base ? v : -1;
}

// "&#…;" or "&#x…;" at the start of `s`: the code point and the length of the reference.
bool ReferenciaNumerica(std::string_view s, char32_t& cp, std::size_t& tamanho) {
    // The shortest reference, "&#1;", is 4 bytes. Only a lower-case 'x' selects hex, so "&#X41;"
    // finds no digit and stays as text.
    if (s.size() < 4 || s[0] != '&' || s[1] != '#') return false;
    const bool hex = s[2] == 'x';
    const int base = hex ? 16 : 10;
    std::size_t i = hex ? 3 : 2;
    const std::size_t primeiro = i;
    std::uint32_t valor = 0;
    for (; i < s.size() && ValorDigito(s[i], base) >= 0; ++i) {
        valor =
            valor * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(ValorDigito(s[i], base));
        // Giving up as soon as the value passes the highest code point keeps a long run of digits
        // from wrapping the 32-bit value.
        if (valor > 0x10FFFF) return false;
    }
    // At least one digit is required, and the reference must end in ';'.
    if (i == primeiro || i >= s.size() || s[i] != ';') return false;
    // Zero and surrogate values are rejected, so such a reference is kept as literal text.
    if (valor == 0 || (valor >= 0xD800 && valor <= 0xDFFF)) return false;
    cp = valor;
    // The length includes the ';': "&#233;" gives code point 233 and length 6.
    tamanho = i + 1;
    return true;
}

// Appends the text of `s` with its references decoded once.
void AnexaDecodificado(std::string& saida, std::string_view s) {
    static constexpr std::pair<std::string_view, char> kEntidades[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) {
            saida.append(s.substr(i));
            return;
        }
        saida.append(s.substr(i, amp - i));
        const std::string_view resto = s.substr(amp);
        // One pass: "&amp;lt;" is the text "&lt;", never "<".
        bool trocou = false;
        for (const auto& [entidade, caractere] : kEntidades) {
            if (resto.substr(0, entidade.size()) == entidade) {
                saida += caractere;
                i = amp + entidade.size();
                trocou = true;
                break;
            }
        }
        if (trocou) continue;
        char32_t cp = 0;
        std::size_t tamanho = 0;
        if (ReferenciaNumerica(resto, cp, tamanho)) {
            AnexaUtf8(saida, cp);
            i = amp + tamanho;
        } else {
            // An '&' that starts no known reference, as in "&nbsp;", is kept as a literal '&', and
            // scanning resumes right after it.
            saida += '&';
            i = amp + 1;
        }
    }
}

bool ComecaCom(std::string_view texto, std::size_t pos, std::string_view prefixo) {
    // The pos test comes first so that texto.size() - pos cannot wrap when pos lies past the end.
    return texto.size() >= pos && texto.size() - pos >= prefixo.size() &&
           texto.compare(pos, prefixo.size(), prefixo) == 0;
}

std::size_t AposBrancos(std::string_view texto, std::size_t pos, std::size_t ate) {
    while (pos < ate && Branco(texto[pos])) ++pos;
    return pos;
}

}  // namespace

XmlScanner::XmlScanner() {
    // Indexing even an empty text sets level 0 and clears the group, so the readers have a valid
    // state.
    Marca_();
}

XmlScanner::XmlScanner(std::string arquivo) {
    SetArquivo(std::move(arquivo));
}

XmlScanner::~XmlScanner() = default;

void XmlScanner::SetArquivo(std::string arquivo) {
    // Positions are stored as 32-bit values in each Marca, so longer texts are refused with
    // ECFeErro instead of being indexed.
    if (arquivo.size() >= std::numeric_limits<std::uint32_t>::max())
        throw ECFeErro("Texto XML grande demais: " + std::to_string(arquivo.size()) + " bytes");
    arquivo_ = std::move(arquivo);
    Marca_();
}

// The one pass over the text: every tag, with its name and where it ends.
// What is not a tag (text, comments, CDATA, processing instructions, the
// document type, a '<' that starts no name) is passed over.
void XmlScanner::Marca_() {
    marcas_.clear();
    // A new text drops any current group, since old mark indexes no longer apply.
    grupoNivel_ = -1;
    const std::string_view t = arquivo_;
    const std::size_t n = t.size();
    const char* dados = t.data();
    marcas_.reserve(n / 8);
    std::size_t i = 0;
    while (i < n) {
        // memchr jumps straight to the next '<'; everything between tags is skipped without being
        // looked at.
        const void* lt = std::memchr(dados + i, '<', n - i);
        if (lt == nullptr) break;
        const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(lt) - dados);
        i = pos + 1;
        // A '<' as the last byte cannot start a tag, so the scan ends.
        if (i >= n) break;
        if (t[i] == '!') {
            std::size_t fim;
            // An unterminated comment or CDATA section swallows the rest of the text, so no tag
            // after it is indexed.
            if (ComecaCom(t, pos, "<!--")) {
                fim = t.find("-->", pos + 4);
                i = fim == std::string_view::npos ? n : fim + 3;
            } else if (ComecaCom(t, pos, "<![CDATA[")) {
                fim = t.find("]]>", pos + 9);
                i = fim == std::string_view::npos ? n : fim + 3;
            } else {  // <!DOCTYPE ...>, with an internal subset between brackets
                // Brackets are counted so that a '>' inside the internal subset does not end the
                // declaration. With no closing '>', the loop sets i past the end and the scan
                // stops.
                int colchetes = 0;
                for (fim = i + 1; fim < n; ++fim) {
                    if (t[fim] == '[')
                        ++colchetes;
                    else if (t[fim] == ']')
                        --colchetes;
                    else if (t[fim] == '>' && colchetes <= 0)
                        break;
                }
                i = fim + 1;
            }
            continue;
        }
        // This skips processing instructions, the XML declaration included.
        if (t[i] == '?') {
            const std::size_t fim = t.find("?>", i + 1);
            i = fim == std::string_view::npos ? n : fim + 2;
            continue;
        }
        const bool fecha = t[i] == '/';
        const std::size_t nome = pos + 1 + (fecha ? 1 : 0);
        // Skipping leaves i just after this '<', so a stray "a < b" in text is passed over.
        if (nome >= n || !ComecaNome(t[nome])) continue;
        std::size_t fimNome = nome + 1;
        while (fimNome < n && !TerminaNome(t[fimNome])) ++fimNome;
        // The name length must fit the 16-bit tamNome, so longer names are not indexed.
        if (fimNome - nome > std::numeric_limits<std::uint16_t>::max()) continue;

        // The '>' that ends the tag: one inside a quoted value does not.
        std::size_t k = fimNome;
        bool aspaAberta = false;
        // The search stops at a '<' as well as at '>'. A quoted value is jumped over whole, so a
        // '>' inside an attribute value does not end the tag.
        while (k < n && t[k] != '>' && t[k] != '<') {
            if (t[k] == '"' || t[k] == '\'') {
                const std::size_t fimAspa = t.find(t[k], k + 1);
                if (fimAspa == std::string_view::npos) {
                    aspaAberta = true;
                    break;
                }
                k = fimAspa;
            }
            ++k;
        }
        // With an unclosed quote, the tag ends at the first '>' after its name.
        if (aspaAberta) k = t.find('>', fimNome);
        // If no '>' follows at all, no later tag can close, so indexing stops.
        if (k == std::string_view::npos || k >= n) break;
        if (t[k] != '>') {  // "<a <b>": no tag here
            // i is set to the second '<' so the next pass examines it as a tag start.
            i = k;
            continue;
        }

        Marca m;
        m.inicio = static_cast<std::uint32_t>(pos);
        m.fim = static_cast<std::uint32_t>(k + 1);
        m.nome = static_cast<std::uint32_t>(nome);
        m.tamNome = static_cast<std::uint16_t>(fimNome - nome);
        const std::size_t doisPontos = t.substr(nome, fimNome - nome).find(':');
        // prefixo is the offset where the local name starts, and 0 when there is none: "<b:c>"
        // gives prefixo 2 and local name "c".
        m.prefixo = doisPontos == std::string_view::npos ? 0 : static_cast<std::uint16_t>(doisPontos + 1);
        // Trailing blanks are dropped so "<x />" is still seen as empty. The '/' is removed before
        // the attribute test so that it does not count as an attribute.
        std::string_view resto = platform::TrimRight(t.substr(fimNome, k - fimNome));
        if (fecha) {
            m.tipo = Marca::Tipo::Fecha;
        } else if (!resto.empty() && resto.back() == '/') {
            m.tipo = Marca::Tipo::Vazia;
            resto.remove_suffix(1);
        }
        m.atributos = !platform::Trim(resto).empty();
        // The key is built from the local name, so prefixed and unprefixed forms of a name share
        // it; lookups test it before comparing text.
        m.chave = Chave(t.substr(nome + m.prefixo, fimNome - nome - m.prefixo));
        marcas_.push_back(m);
        i = k + 1;
    }
    niveis_.fill(Faixa{});
    // Every deeper level is reset, and level 0 spans all bytes and all marks.
    niveis_[0] = Faixa{0, n, 0, marcas_.size()};
}

std::size_t XmlScanner::AchaNoArquivo(std::string_view agulha, std::size_t desde) const {
    return arquivo_.find(agulha, desde);
}

const XmlScanner::Faixa& XmlScanner::FaixaDe(int nivel) const {
    // Levels run from 0 to kMaxNivel; anything outside throws std::out_of_range.
    if (nivel < 0 || nivel > kMaxNivel)
        throw std::out_of_range("nível de leitura XML fora de 0.." + std::to_string(kMaxNivel));
    return niveis_[static_cast<std::size_t>(nivel)];
}

std::string_view XmlScanner::Nivel(int nivel) const {
    const Faixa& f = FaixaDe(nivel);
    return std::string_view(arquivo_).substr(f.inicio, f.fim - f.inicio);
}

std::string_view XmlScanner::Grupo() const {
    return grupoNivel_ < 0 ? std::string_view{} : Nivel(grupoNivel_);
}

void XmlScanner::UsarArquivoComoGrupo() {
    // This makes the whole text the current group, so the field readers can work on top-level
    // elements without an Extrai.
    grupoNivel_ = 0;
}

// The first tag of kind `tipo` in [de, ate) named `nome`, by its whole name or its own.
std::size_t XmlScanner::AchaMarca(std::size_t de, std::size_t ate, Marca::Tipo tipo,
                                  std::string_view nome) const {
    // A qualified name must match the whole tag name. An unqualified one matches by local name, so
    // "x" finds both "<x>" and "<a:x>".
    if (nome.find(':') != std::string_view::npos) {  // a qualified name: no key to go by
        for (std::size_t i = de; i < ate; ++i)
            if (marcas_[i].tipo == tipo && Nome(marcas_[i]) == nome) return i;
        return std::string_view::npos;
    }
    const std::uint32_t chave = Chave(nome);
    for (std::size_t i = de; i < ate; ++i) {
        const Marca& m = marcas_[i];
        if (m.chave == chave && m.tipo == tipo && NomeLocal(m) == nome) return i;
    }
    return std::string_view::npos;
}

// An end tag whose prefix is `prefixo` ("</b:x>" for "b").
std::size_t XmlScanner::FechaPrefixada(std::size_t de, std::size_t ate, std::string_view prefixo) const {
    for (std::size_t i = de; i < ate; ++i) {
        const Marca& m = marcas_[i];
        // Comparing prefixo with the prefix length plus one makes "b" match "</b:x>" but not
        // "</bb:x>".
        if (m.tipo == Marca::Tipo::Fecha && m.prefixo == prefixo.size() + 1 &&
            Nome(m).substr(0, prefixo.size()) == prefixo)
            return i;
    }
    return std::string_view::npos;
}

// The first start tag in [de, ate) for `tag` ("name" or "name attributes").
std::size_t XmlScanner::AchaInicio(std::size_t de, std::size_t ate, std::string_view tag) const {
    // Everything after the first blank is taken as attribute text that must appear byte for byte
    // right after the name. For example, "a x=" matches <a x="1">, but a different spacing or
    // quote style does not.
    const std::size_t espaco = tag.find(' ');
    const std::string_view nome = tag.substr(0, espaco);
    const std::string_view atributos =
        espaco == std::string_view::npos ? std::string_view{} : platform::Trim(tag.substr(espaco));
    const std::uint32_t chave = Chave(nome);
    for (std::size_t i = de; i < ate; ++i) {
        const Marca& m = marcas_[i];
        if (m.tipo != Marca::Tipo::Abre) continue;
        // By its own name, its whole name, or a prefix that is the name ("<b:c>" for "b").
        const bool casa = (m.chave == chave && NomeLocal(m) == nome) ||
                          (m.prefixo != 0 && (Nome(m) == nome || Nome(m).substr(0, m.prefixo - 1u) == nome));
        if (!casa) continue;
        if (atributos.empty()) return i;
        // The comparison is limited to the text before m.fim, so a match cannot run past this
        // tag's '>'.
        const std::size_t aposNome = AposBrancos(arquivo_, m.nome + m.tamNome, m.fim);
        if (ComecaCom(std::string_view(arquivo_).substr(0, m.fim), aposNome, atributos)) return i;
    }
    return std::string_view::npos;
}

bool XmlScanner::Extrai(int nivel, std::string_view tag, int ocorrencia, std::string_view tagFim) {
    // Occurrence n skips n-1 end tags of tagFim inside the parent level and starts from the byte
    // after the last one. Occurrence 1 starts at 0. If fewer end tags exist, the cursor becomes
    // npos and the extraction fails.
    if (tagFim.empty()) tagFim = tag;
    const Faixa& fonte = FaixaDe(nivel - 1);
    std::size_t cursor = 0;
    for (int i = 1; i < ocorrencia && cursor != std::string::npos; ++i) {
        // Marks are stored in text order, so a binary search on their start finds the first mark
        // at or after the cursor.
        const auto de = static_cast<std::size_t>(
            std::lower_bound(marcas_.begin() + static_cast<std::ptrdiff_t>(fonte.primeira),
                             marcas_.begin() + static_cast<std::ptrdiff_t>(fonte.alemDaUltima),
                             std::max(cursor, fonte.inicio),
                             [](const Marca& m, std::size_t p) { return m.inicio < p; }) -
            marcas_.begin());
        const std::size_t corte = AchaMarca(de, fonte.alemDaUltima, Marca::Tipo::Fecha, tagFim);
        cursor = corte == std::string::npos ? corte : marcas_[corte].fim;
    }
    return ExtraiSeguinte(nivel, tag, cursor, tagFim);
}

bool XmlScanner::ExtraiSeguinte(int nivel, std::string_view tag, std::size_t& cursor,
                                std::string_view tagFim) {
    if (nivel < 1 || nivel > kMaxNivel)
        throw std::out_of_range("nível de leitura XML fora de 1.." + std::to_string(kMaxNivel));
    if (tagFim.empty()) tagFim = tag;
    const Faixa fonte = FaixaDe(nivel - 1);
    // The group is cleared before searching, so a failed extraction leaves no current group.
    grupoNivel_ = -1;
    const std::size_t inicio = cursor;
    // The next occurrence starts after this one's end tag, whether or not this one is found.
    cursor = std::string::npos;
    // The search fails when the cursor is exhausted or lies beyond the parent level's end.
    if (inicio == std::string::npos || inicio > fonte.fim) return false;

    const auto de = static_cast<std::size_t>(
        std::lower_bound(marcas_.begin() + static_cast<std::ptrdiff_t>(fonte.primeira),
                         marcas_.begin() + static_cast<std::ptrdiff_t>(fonte.alemDaUltima),
                         std::max(inicio, fonte.inicio),
                         [](const Marca& m, std::size_t p) { return m.inicio < p; }) -
        marcas_.begin());
    // The end tag is matched by name alone; any attribute text in tagFim is ignored.
    const std::string_view nomeFim = tagFim.substr(0, tagFim.find(' '));
    // The end tag is found first, and the start tag is then searched only between the cursor and
    // that end tag. When only a prefixed end tag such as "</b:x>" closes the range, the cursor
    // stays npos, so no next occurrence follows it.
    std::size_t corte = AchaMarca(de, fonte.alemDaUltima, Marca::Tipo::Fecha, nomeFim);
    if (corte != std::string_view::npos) {
        cursor = marcas_[corte].fim;
    } else {
        corte = FechaPrefixada(de, fonte.alemDaUltima, nomeFim);
        if (corte == std::string_view::npos) return false;
    }
    const std::size_t comeco = AchaInicio(de, corte, tag);
    if (comeco == std::string_view::npos) return false;
    // The new level runs from the start tag's '<' to the end tag's '>' and covers every mark
    // between them.
    DefineGrupo(nivel, comeco, corte);
    return true;
}

void XmlScanner::DefineGrupo(int nivel, std::size_t primeira, std::size_t ultima) {
    if (nivel < 1 || nivel > kMaxNivel)
        throw std::out_of_range("nível de leitura XML fora de 1.." + std::to_string(kMaxNivel));
    // The marks are indexes into marcas_, with the first not after the last and both within it.
    if (primeira > ultima || ultima >= marcas_.size()) throw std::out_of_range("grupo XML fora do texto");
    niveis_[static_cast<std::size_t>(nivel)] =
        Faixa{marcas_[primeira].inicio, marcas_[ultima].fim, primeira, ultima + 1};
    grupoNivel_ = nivel;
}

std::optional<XmlScanner::Atributo> XmlScanner::AtributoDe(const Marca& marca, std::string_view nome) const {
    // End tags never have attributes, and tags indexed as having none are not scanned.
    if (marca.tipo == Marca::Tipo::Fecha || !marca.atributos) return std::nullopt;
    const std::string_view t = arquivo_;
    // fim points at the '>'. In an empty tag, the '/' before it is skipped as a stray byte below.
    const std::size_t fim = marca.fim - 1;  // the '>'
    std::size_t k = marca.nome + marca.tamNome;
    while (k < fim) {
        k = AposBrancos(t, k, fim);
        if (k >= fim) break;
        // Stray '/', '=' or quote bytes are stepped over one at a time.
        if (t[k] == '/' || t[k] == '=' || t[k] == '"' || t[k] == '\'') {
            ++k;
            continue;
        }
        const std::size_t inicioNome = k;
        while (k < fim && !Branco(t[k]) && t[k] != '=' && t[k] != '/') ++k;
        const std::string_view esteNome = t.substr(inicioNome, k - inicioNome);
        k = AposBrancos(t, k, fim);
        // A name with no '=' has no value and is passed over.
        if (k >= fim || t[k] != '=') continue;  // a name without a value
        k = AposBrancos(t, k + 1, fim);
        const std::size_t posicaoValor = k;
        std::string_view valor;
        if (k < fim && (t[k] == '"' || t[k] == '\'')) {
            // A quoted value ends at its matching quote, or at the '>' if the quote is not closed
            // before it. An unquoted value ends at the next blank.
            std::size_t fimValor = t.find(t[k], k + 1);
            if (fimValor == std::string_view::npos || fimValor > fim) fimValor = fim;
            valor = t.substr(k + 1, fimValor - k - 1);
            k = fimValor + 1;
        } else {
            while (k < fim && !Branco(t[k])) ++k;
            valor = t.substr(posicaoValor, k - posicaoValor);
        }
        // Names are compared exactly, case included. The result holds the positions of the name
        // and of the value along with the raw value.
        if (esteNome == nome) return Atributo{inicioNome, posicaoValor, valor};
    }
    return std::nullopt;
}

std::optional<std::size_t> XmlScanner::ElementoNoGrupo(std::string_view elemento, std::size_t de) const {
    if (grupoNivel_ < 0) return std::nullopt;
    const Faixa& f = FaixaDe(grupoNivel_);
    const bool qualificado = elemento.find(':') != std::string_view::npos;
    const std::uint32_t chave = Chave(elemento);
    // Start tags and empty tags both count as elements here; end tags do not.
    for (std::size_t i = std::max(de, f.primeira); i < f.alemDaUltima; ++i) {
        const Marca& m = marcas_[i];
        if (m.tipo == Marca::Tipo::Fecha) continue;
        if (qualificado ? Nome(m) == elemento : (m.chave == chave && NomeLocal(m) == elemento)) return i;
    }
    return std::nullopt;
}

std::string XmlScanner::LerAtributo(std::string_view nome) const {
    // This reads an attribute of the tag that opened the current group.
    if (grupoNivel_ < 0 || nome.empty()) return {};
    const Faixa& f = FaixaDe(grupoNivel_);
    if (f.primeira >= f.alemDaUltima) return {};
    const auto atributo = AtributoDe(marcas_[f.primeira], nome);
    // References are decoded first and the result is trimmed after.
    return atributo ? std::string(platform::Trim(DecodificaEntidades(atributo->valor))) : std::string{};
}

std::string XmlScanner::LerAtributoDe(std::string_view elemento, std::string_view nome) const {
    const auto i = ElementoNoGrupo(elemento);
    if (!i) return {};
    const auto atributo = AtributoDe(marcas_[*i], nome);
    return atributo ? std::string(platform::Trim(DecodificaEntidades(atributo->valor))) : std::string{};
}

std::vector<std::string> XmlScanner::LerAtributos(std::string_view elemento, std::string_view nome) const {
    std::vector<std::string> valores;
    // Each element in the group is visited in text order. Those without the attribute add nothing,
    // so the result may be shorter than the element count.
    for (auto i = ElementoNoGrupo(elemento); i; i = ElementoNoGrupo(elemento, *i + 1)) {
        if (const auto atributo = AtributoDe(marcas_[*i], nome))
            valores.emplace_back(platform::Trim(DecodificaEntidades(atributo->valor)));
    }
    return valores;
}

std::string_view XmlScanner::CampoBruto(std::string_view tag) const {
    if (grupoNivel_ < 0 || tag.empty()) return {};
    const Faixa& f = FaixaDe(grupoNivel_);
    const std::uint32_t chave = Chave(tag);
    for (std::size_t i = f.primeira; i < f.alemDaUltima; ++i) {
        const Marca& m = marcas_[i];
        // Names are compared ignoring case. A field tag with attributes, or an empty "<x/>", is
        // never read, so either gives empty text.
        if (m.chave != chave || m.tipo != Marca::Tipo::Abre || m.atributos ||
            !platform::EqualsNoCase(NomeLocal(m), tag))
            continue;
        for (std::size_t j = i + 1; j < f.alemDaUltima; ++j) {
            const Marca& fim = marcas_[j];
            if (fim.chave == chave && fim.tipo == Marca::Tipo::Fecha &&
                platform::EqualsNoCase(NomeLocal(fim), tag))
                return platform::Trim(std::string_view(arquivo_).substr(m.fim, fim.inicio - m.fim));
        }
        // When the start tag has no matching end tag, the result is empty and later start tags are
        // not tried.
        return {};
    }
    return {};
}

std::string XmlScanner::LerTexto(std::string_view tag) const {
    return std::string(platform::Trim(DecodificaEntidades(CampoBruto(tag))));
}

std::string XmlScanner::LerDigitos(std::string_view tag) const {
    // Digits come back as stored in the text, trimmed but with no entity decoding.
    return std::string(CampoBruto(tag));
}

int XmlScanner::LerInteiro(std::string_view tag) const {
    long long valor = 0;
    bool algum = false;
    for (char c : CampoBruto(tag)) {
        // Every non-digit byte is skipped, so "12a3" gives 123. A value above the int range gives
        // 0.
        if (c < '0' || c > '9') continue;
        algum = true;
        valor = valor * 10 + (c - '0');
        if (valor > 2147483647LL) return 0;  // does not convert
    }
    return algum ? static_cast<int>(valor) : 0;
}

rtl::Currency XmlScanner::LerMoeda(std::string_view tag) const {
    const std::string_view bruto = CampoBruto(tag);
    if (bruto.empty()) return {};
    // Empty or unparseable text gives zero rather than an error; dates and times below throw
    // instead.
    return ConverteMoeda(bruto).value_or(rtl::Currency{});
}

double XmlScanner::LerReal(std::string_view tag) const {
    const std::string_view bruto = CampoBruto(tag);
    if (bruto.empty()) return 0;
    return ConverteDecimal(bruto).value_or(0.0);
}

rtl::TDateTime XmlScanner::LerData(std::string_view tag) const {
    const std::string_view bruto = CampoBruto(tag);
    if (bruto.empty()) return 0;
    // The date is read by fixed positions: bytes 0 to 3 for the year, 4 to 5 for the month, 6 to 7
    // for the day; any later bytes are ignored. A short or non-numeric text, or a date EncodeDate
    // rejects, throws ECFeErro with the tag and its text.
    const auto ano = ConverteInteiroEstrito(Copia(bruto, 0, 4));
    const auto mes = ConverteInteiroEstrito(Copia(bruto, 4, 2));
    const auto dia = ConverteInteiroEstrito(Copia(bruto, 6, 2));
    const std::string erro = "Data inválida em <" + std::string(tag) + ">: \"" + std::string(bruto) + "\"";
    if (!ano || !mes || !dia) throw ECFeErro(erro);
    try {
        return rtl::EncodeDate(*ano, *mes, *dia);
    } catch (const std::invalid_argument&) {
        throw ECFeErro(erro);
    }
}

rtl::TDateTime XmlScanner::LerHora(std::string_view tag) const {
    const std::string_view bruto = CampoBruto(tag);
    if (bruto.empty()) return 0;
    // The time is read by fixed positions, two bytes each for hour, minute and second. Errors
    // raise ECFeErro just as LerData does.
    const auto hora = ConverteInteiroEstrito(Copia(bruto, 0, 2));
    const auto minuto = ConverteInteiroEstrito(Copia(bruto, 2, 2));
    const auto segundo = ConverteInteiroEstrito(Copia(bruto, 4, 2));
    const std::string erro = "Hora inválida em <" + std::string(tag) + ">: \"" + std::string(bruto) + "\"";
    if (!hora || !minuto || !segundo) throw ECFeErro(erro);
    try {
        return rtl::EncodeTime(*hora, *minuto, *segundo);
    } catch (const std::invalid_argument&) {
        throw ECFeErro(erro);
    }
}

std::string XmlScanner::DecodificaEntidades(std::string_view s) {
    std::string saida;
    saida.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // CDATA sections are copied verbatim, and only the text between them is decoded. An
        // unterminated section runs to the end.
        const std::size_t cdata = s.find("<![CDATA[", i);
        if (cdata == std::string_view::npos) {
            AnexaDecodificado(saida, s.substr(i));
            break;
        }
        AnexaDecodificado(saida, s.substr(i, cdata - i));
        const std::size_t inicio = cdata + 9;
        const std::size_t fim = s.find("]]>", inicio);
        saida.append(s.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
        i = fim == std::string_view::npos ? s.size() : fim + 3;
    }
    return saida;
}

std::optional<double> XmlScanner::ConverteDecimal(std::string_view s) {
    s = platform::Trim(s);
    std::string normal;
    normal.reserve(s.size());
    std::size_t i = 0;
    // A leading '+' is dropped because std::from_chars does not accept one.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') normal += '-';
        ++i;
    }
    int digitos = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digitos;
    // Either '.' or ',' is taken as the decimal separator, so "1,50" becomes "1.50", which is 1.5.
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        normal += '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digitos;
    }
    // At least one digit must appear before or after the separator; a lone sign or separator is
    // rejected.
    if (digitos == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
        int expoente = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++expoente;
        // An exponent marker with no digits after it rejects the whole value.
        if (expoente == 0) return std::nullopt;
    }
    // The whole trimmed text must be consumed, so "1.5x" is rejected.
    if (i != s.size()) return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(normal.data(), normal.data() + normal.size(), valor);
    // Values out of double range are rejected, through from_chars' error or the finite test.
    if (erro != std::errc{} || fim != normal.data() + normal.size() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

std::optional<int> XmlScanner::ConverteInteiroEstrito(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    bool negativo = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long long valor = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        valor = valor * 10 + (c - '0');
        // The bound is one more than the int maximum so that "-2147483648" passes; a positive
        // value that large is rejected after the sign is applied.
        if (valor > 2147483648LL) return std::nullopt;
    }
    if (negativo) valor = -valor;
    if (valor > 2147483647LL) return std::nullopt;
    return static_cast<int>(valor);
}

std::optional<rtl::Currency> XmlScanner::ConverteMoeda(std::string_view s) {
    const auto valor = ConverteDecimal(s);
    // Any value whose magnitude is 9.2e14 or more gives nullopt instead of a Currency.
    if (!valor || std::fabs(*valor) >= 9.2e14) return std::nullopt;
    return rtl::Currency::FromDouble(*valor);
}

}  // namespace cfe
