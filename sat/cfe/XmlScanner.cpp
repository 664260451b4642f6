#include "sat/cfe/XmlScanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

char Maiuscula(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
    return true;
}

// Below this many bytes a plain scan beats filling a skip table.
constexpr std::size_t kTextoLongo = 512;
// Texts shorter than this are searched directly, with no tag index.
constexpr std::size_t kTextoCurto = 64;

// Horspool's search over bytes: a skip table indexed by the byte under the
// window's last position. With `semCaixa` letters match either case.
std::size_t Horspool(std::string_view texto, std::string_view agulha, std::size_t desde, bool semCaixa) {
    const std::size_t m = agulha.size();
    if (desde > texto.size() || m > texto.size() - desde) return std::string_view::npos;
    if (m == 0) return desde;
    std::array<std::size_t, 256> salto;
    salto.fill(m);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const unsigned char c = static_cast<unsigned char>(agulha[i]);
        salto[c] = m - 1 - i;
        if (semCaixa) {
            salto[static_cast<unsigned char>(Maiuscula(static_cast<char>(c)))] = m - 1 - i;
            if (c >= 'A' && c <= 'Z') salto[c - 'A' + 'a'] = m - 1 - i;
        }
    }
    const char* dados = texto.data();
    const char ultimo = semCaixa ? Maiuscula(agulha[m - 1]) : agulha[m - 1];
    for (std::size_t i = desde; i + m <= texto.size();) {
        const char c = dados[i + m - 1];
        if ((semCaixa ? Maiuscula(c) : c) == ultimo) {
            const std::string_view janela(dados + i, m - 1);
            if (semCaixa ? IgualSemCaixa(janela, agulha.substr(0, m - 1)) : janela == agulha.substr(0, m - 1))
                return i;
        }
        i += salto[static_cast<unsigned char>(c)];
    }
    return std::string_view::npos;
}

// First position of `agulha` (which starts with '<') in `texto` from `desde`,
// letters compared without regard to case.
std::size_t AchaSemCaixa(std::string_view texto, std::string_view agulha, std::size_t desde) {
    if (agulha.empty() || desde > texto.size() || agulha.size() > texto.size() - desde)
        return std::string_view::npos;
    if (texto.size() - desde >= kTextoLongo) return Horspool(texto, agulha, desde, true);
    const std::size_t ultimo = texto.size() - agulha.size();
    while (desde <= ultimo) {
        const void* achado = std::memchr(texto.data() + desde, agulha[0], ultimo - desde + 1);
        if (achado == nullptr) return std::string_view::npos;
        const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(achado) - texto.data());
        if (IgualSemCaixa(texto.substr(pos, agulha.size()), agulha)) return pos;
        desde = pos + 1;
    }
    return std::string_view::npos;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Delphi's Copy: a substring whose bounds are clamped to the text.
std::string_view Copia(std::string_view s, std::size_t inicio, std::size_t quantos) {
    if (inicio >= s.size()) return {};
    return s.substr(inicio, quantos);
}

void AnexaUtf8(std::string& saida, char32_t cp) {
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

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&#x…;" at the start of `s`: the code point and the length of the reference.
bool ReferenciaHex(std::string_view s, char32_t& cp, std::size_t& tamanho) {
    if (s.size() < 5 || s.substr(0, 3) != "&#x") return false;
    std::uint32_t valor = 0;
    std::size_t i = 3;
    for (; i < s.size() && ValorHex(s[i]) >= 0; ++i) {
        valor = valor * 16 + static_cast<std::uint32_t>(ValorHex(s[i]));
        if (valor > 0x10FFFF) return false;
    }
    if (i == 3 || i >= s.size() || s[i] != ';') return false;
    if (valor == 0 || (valor >= 0xD800 && valor <= 0xDFFF)) return false;
    cp = valor;
    tamanho = i + 1;
    return true;
}

// "<" + name + ">" and the like, built in one buffer.
std::string Marcacao(std::string_view antes, std::string_view nome, char depois) {
    std::string texto;
    texto.reserve(antes.size() + nome.size() + 1);
    texto.append(antes).append(nome).push_back(depois);
    return texto;
}

std::string ParaTexto(std::string_view tag) {
    return std::string(tag);
}

// Up to eight bytes of `s` from `inicio`, packed little-endian, with bit 5 of
// every byte cleared: the two cases of a letter give the same word (other
// bytes may meet too; a match is always checked on the text itself).
std::uint64_t Empacota(std::string_view s, std::size_t inicio, std::size_t quantos) {
    std::uint64_t v = 0;
    if (inicio < s.size()) {
        const std::size_t n = std::min(quantos, s.size() - inicio);
        std::memcpy(&v, s.data() + inicio, n);
    }
    return v & 0xDFDFDFDFDFDFDFDFULL;
}

}  // namespace

// Every '<' of a level's text with the eight bytes after it (upper-cased):
// a search for "<name..." compares one word per tag instead of rescanning the
// text, which matters as dozens of groups and fields are sought in each one.
struct XmlScanner::IndiceTags {
    struct Marca {
        std::size_t posicao;
        std::uint64_t prefixo;
    };

    explicit IndiceTags(std::string_view texto) { Monta(texto); }

    void Monta(std::string_view texto) {
        marcas.clear();
        const char* dados = texto.data();
        std::size_t i = 0;
        while (i < texto.size()) {
            const void* lt = std::memchr(dados + i, '<', texto.size() - i);
            if (lt == nullptr) break;
            const std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(lt) - dados);
            marcas.push_back({pos, Empacota(texto, pos + 1, 8)});
            i = pos + 1;
        }
    }

    // Nothing when the needle does not start with '<'.
    std::optional<std::size_t> Acha(std::string_view texto, std::string_view agulha, std::size_t desde,
                                    bool semCaixa, std::size_t ate) const {
        if (agulha.empty() || agulha[0] != '<') return std::nullopt;
        const std::size_t n = std::min<std::size_t>(8, agulha.size() - 1);
        std::uint64_t mascara = 0;
        std::memset(&mascara, 0xFF, n);  // the first n bytes in memory order, whatever the byte order
        const std::uint64_t procurado = Empacota(agulha, 1, n) & mascara;
        auto it = std::lower_bound(marcas.begin(), marcas.end(), desde,
                                   [](const Marca& m, std::size_t p) { return m.posicao < p; });
        for (; it != marcas.end(); ++it) {
            if ((it->prefixo & mascara) != procurado) continue;
            if (it->posicao + agulha.size() > std::min(ate, texto.size())) break;
            const std::string_view aqui = texto.substr(it->posicao, agulha.size());
            if (semCaixa ? IgualSemCaixa(aqui, agulha) : aqui == agulha) return it->posicao;
        }
        return std::string_view::npos;
    }

    std::vector<Marca> marcas;
};

XmlScanner::XmlScanner() = default;

XmlScanner::XmlScanner(std::string arquivo) {
    SetArquivo(std::move(arquivo));
}

XmlScanner::~XmlScanner() = default;

void XmlScanner::SetArquivo(std::string arquivo) {
    niveis_[0] = std::move(arquivo);
    ++versaoNivel_[0];
}

void XmlScanner::TrocaArquivo(std::string temporario) {
    if (!guardado_.ativo) {
        guardado_.texto = std::move(niveis_[0]);
        guardado_.indice = std::move(indices_[0]);
        guardado_.versao = versaoNivel_[0];
        guardado_.indiceVersao = indiceVersao_[0];
        guardado_.ativo = true;
    }
    SetArquivo(std::move(temporario));
}

void XmlScanner::RestauraArquivo() {
    if (!guardado_.ativo) return;
    niveis_[0] = std::move(guardado_.texto);
    indices_[0] = std::move(guardado_.indice);
    // A fresh version: no index built for a stand-in text can pass for this one's.
    versaoNivel_[0] = std::max(versaoNivel_[0], guardado_.versao) + 1;
    indiceVersao_[0] = guardado_.indiceVersao == guardado_.versao ? versaoNivel_[0] : indiceVersao_[0];
    guardado_.ativo = false;
}

void XmlScanner::UsarArquivoComoGrupo() {
    grupoNivel_ = 0;
}

std::size_t XmlScanner::AchaEm(int nivel, std::string_view agulha, std::size_t desde, bool semCaixa,
                               std::size_t ate) const {
    std::string_view texto = Nivel(nivel);
    if (agulha.size() >= 2 && agulha[0] == '<' && texto.size() >= kTextoCurto) {
        const auto n = static_cast<std::size_t>(nivel);
        if (!indices_[n]) {
            indices_[n] = std::make_unique<IndiceTags>(texto);
            indiceVersao_[n] = versaoNivel_[n];
        } else if (indiceVersao_[n] != versaoNivel_[n]) {
            indices_[n]->Monta(texto);
            indiceVersao_[n] = versaoNivel_[n];
        }
        if (const auto achado = indices_[n]->Acha(texto, agulha, desde, semCaixa, ate)) return *achado;
    }
    texto = texto.substr(0, ate);
    return semCaixa ? AchaSemCaixa(texto, agulha, desde) : Acha(texto, agulha, desde);
}

std::size_t XmlScanner::AchaNoArquivo(std::string_view agulha, std::size_t desde) const {
    return AchaEm(0, agulha, desde, false);
}

const std::string& XmlScanner::Nivel(int nivel) const {
    if (nivel < 0 || nivel > kMaxNivel)
        throw std::out_of_range("nível de leitura XML fora de 0.." + std::to_string(kMaxNivel));
    return niveis_[static_cast<std::size_t>(nivel)];
}

const std::string& XmlScanner::Grupo() const {
    static const std::string kNenhum;
    return grupoNivel_ < 0 ? kNenhum : niveis_[static_cast<std::size_t>(grupoNivel_)];
}

std::size_t XmlScanner::Acha(std::string_view texto, std::string_view agulha, std::size_t desde) {
    if (desde > texto.size()) return std::string_view::npos;
    if (agulha.size() < 3 || texto.size() - desde < kTextoLongo) return texto.find(agulha, desde);
    return Horspool(texto, agulha, desde, false);
}

std::string& XmlScanner::NivelEscrita(int nivel) {
    if (nivel < 1 || nivel > kMaxNivel)
        throw std::out_of_range("nível de leitura XML fora de 1.." + std::to_string(kMaxNivel));
    return niveis_[static_cast<std::size_t>(nivel)];
}

bool XmlScanner::Extrai(int nivel, std::string_view tag, int ocorrencia, std::string_view tagFim) {
    if (tagFim.empty()) tagFim = tag;
    const std::string fim = Marcacao("</", tagFim, '>');
    std::size_t cursor = 0;
    for (int i = 1; i < ocorrencia && cursor != std::string::npos; ++i) {
        const std::size_t p = AchaEm(nivel - 1, fim, cursor, false);
        cursor = p == std::string::npos ? p : p + fim.size();
    }
    return ExtraiSeguinte(nivel, tag, cursor, tagFim);
}

bool XmlScanner::ExtraiSeguinte(int nivel, std::string_view tag, std::size_t& cursor,
                                std::string_view tagFim) {
    if (tagFim.empty()) tagFim = tag;
    std::string& destino = NivelEscrita(nivel);
    const std::string_view fonte = Nivel(nivel - 1);
    grupoNivel_ = -1;
    const std::size_t inicio = cursor;
    // The next occurrence starts after this one's end tag, whether or not this one is found.
    cursor = std::string::npos;
    if (inicio == std::string::npos || inicio > fonte.size()) return false;

    const std::string fim = Marcacao("</", tagFim, '>');
    std::size_t corte = AchaEm(nivel - 1, fim, inicio, false);
    if (corte != std::string_view::npos) {
        corte += fim.size();
        cursor = corte;
    } else {
        const std::string fimPrefixado = Marcacao("</", tagFim, ':');
        corte = AchaEm(nivel - 1, fimPrefixado, inicio, false);
        if (corte == std::string_view::npos) return false;
        corte += fimPrefixado.size();
    }

    // The start must lie wholly before the cut.
    std::string abre = Marcacao("<", tag, '>');
    auto achaInicio = [&] { return AchaEm(nivel - 1, abre, inicio, false, corte); };
    std::size_t comeco = achaInicio();
    if (comeco == std::string_view::npos) {
        abre.back() = ' ';
        comeco = achaInicio();
    }
    if (comeco == std::string_view::npos) {
        abre.back() = ':';
        comeco = achaInicio();
    }
    if (comeco == std::string_view::npos) return false;

    destino.assign(TrimRight(fonte.substr(comeco, corte - comeco)));
    ++versaoNivel_[static_cast<std::size_t>(nivel)];
    grupoNivel_ = nivel;
    return true;
}

std::string_view XmlScanner::CampoBruto(std::string_view tag) const {
    if (grupoNivel_ < 0 || tag.empty()) return {};
    const std::string_view grupo = Grupo();
    const std::size_t p = AchaEm(grupoNivel_, Marcacao("<", tag, '>'), 0, true);
    if (p == std::string_view::npos) return {};
    const std::size_t valor = p + tag.size() + 2;
    const std::size_t q = AchaEm(grupoNivel_, Marcacao("</", tag, '>'), valor, true);
    if (q == std::string_view::npos) return {};
    return Trim(grupo.substr(valor, q - valor));
}

std::string XmlScanner::LerTexto(std::string_view tag) const {
    return std::string(Trim(DecodificaEntidades(CampoBruto(tag))));
}

std::string XmlScanner::LerDigitos(std::string_view tag) const {
    return std::string(CampoBruto(tag));
}

int XmlScanner::LerInteiro(std::string_view tag) const {
    long long valor = 0;
    bool algum = false;
    for (char c : CampoBruto(tag)) {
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
    const auto ano = ConverteInteiroEstrito(Copia(bruto, 0, 4));
    const auto mes = ConverteInteiroEstrito(Copia(bruto, 4, 2));
    const auto dia = ConverteInteiroEstrito(Copia(bruto, 6, 2));
    const std::string erro = "Data inválida em <" + ParaTexto(tag) + ">: \"" + std::string(bruto) + "\"";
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
    const auto hora = ConverteInteiroEstrito(Copia(bruto, 0, 2));
    const auto minuto = ConverteInteiroEstrito(Copia(bruto, 2, 2));
    const auto segundo = ConverteInteiroEstrito(Copia(bruto, 4, 2));
    const std::string erro = "Hora inválida em <" + ParaTexto(tag) + ">: \"" + std::string(bruto) + "\"";
    if (!hora || !minuto || !segundo) throw ECFeErro(erro);
    try {
        return rtl::EncodeTime(*hora, *minuto, *segundo);
    } catch (const std::invalid_argument&) {
        throw ECFeErro(erro);
    }
}

std::string XmlScanner::LerAtributo(std::string_view nome, Busca busca) const {
    if (nome.empty()) return {};
    const std::string_view grupo = Grupo();
    const std::size_t p = Acha(grupo, nome);
    if (p == std::string_view::npos) return {};
    // A name met in a value (a Base64 signature holds "Id" now and then) is no attribute.
    if (busca == Busca::TagDeAbertura && p > grupo.find('>')) return {};
    const std::size_t aspa = grupo.find_first_of("\"'", p + nome.size());
    if (aspa == std::string_view::npos) return {};
    const std::size_t fim = grupo.find(grupo[aspa], aspa + 1);
    const std::string_view valor =
        grupo.substr(aspa + 1, fim == std::string_view::npos ? std::string_view::npos : fim - aspa - 1);
    return std::string(Trim(DecodificaEntidades(valor)));
}

std::string_view XmlScanner::Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    return TrimRight(s);
}

std::string XmlScanner::DecodificaEntidades(std::string_view s) {
    std::string saida;
    saida.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t amp = s.find('&', i);
        if (amp == std::string_view::npos) {
            saida.append(s.substr(i));
            break;
        }
        saida.append(s.substr(i, amp - i));
        const std::string_view resto = s.substr(amp);
        // One pass: "&amp;lt;" is the text "&lt;", never "<".
        static constexpr std::pair<std::string_view, char> kEntidades[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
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
        if (ReferenciaHex(resto, cp, tamanho)) {
            AnexaUtf8(saida, cp);
            i = amp + tamanho;
        } else {
            saida += '&';
            i = amp + 1;
        }
    }
    return saida;
}

std::optional<double> XmlScanner::ConverteDecimal(std::string_view s) {
    s = Trim(s);
    std::string normal;
    normal.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') normal += '-';
        ++i;
    }
    int digitos = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digitos;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        normal += '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++digitos;
    }
    if (digitos == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
        int expoente = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') normal += s[i++], ++expoente;
        if (expoente == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(normal.data(), normal.data() + normal.size(), valor);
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
        if (valor > 2147483648LL) return std::nullopt;
    }
    if (negativo) valor = -valor;
    if (valor > 2147483647LL) return std::nullopt;
    return static_cast<int>(valor);
}

std::optional<rtl::Currency> XmlScanner::ConverteMoeda(std::string_view s) {
    const auto valor = ConverteDecimal(s);
    if (!valor || std::fabs(*valor) >= 9.2e14) return std::nullopt;
    return rtl::Currency::FromDouble(*valor);
}

}  // namespace cfe
