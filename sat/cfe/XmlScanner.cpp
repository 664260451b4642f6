#include "sat/cfe/XmlScanner.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "sat/cfe/CFeErro.h"

namespace cfe {
namespace {

char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
    return true;
}

// First position of `agulha` (which starts with '<') in `texto` from `desde`,
// letters compared without regard to case.
std::size_t AchaSemCaixa(std::string_view texto, std::string_view agulha, std::size_t desde) {
    if (agulha.empty() || agulha.size() > texto.size()) return std::string_view::npos;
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

std::size_t Pula(const std::string& fonte, std::size_t cursor, const std::string& fim) {
    if (cursor == std::string::npos) return cursor;
    const std::size_t p = fonte.find(fim, cursor);
    return p == std::string::npos ? p : p + fim.size();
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

std::string ParaTexto(std::string_view tag) { return std::string(tag); }

}  // namespace

const std::string& XmlScanner::Nivel(int nivel) const {
    if (nivel < 0 || nivel > kMaxNivel) throw std::out_of_range("nível de leitura XML fora de 0.." + std::to_string(kMaxNivel));
    return niveis_[static_cast<std::size_t>(nivel)];
}

std::string& XmlScanner::NivelEscrita(int nivel) {
    if (nivel < 1 || nivel > kMaxNivel) throw std::out_of_range("nível de leitura XML fora de 1.." + std::to_string(kMaxNivel));
    return niveis_[static_cast<std::size_t>(nivel)];
}

bool XmlScanner::Extrai(int nivel, std::string_view tag, int ocorrencia, std::string_view tagFim) {
    if (tagFim.empty()) tagFim = tag;
    const std::string fim = "</" + ParaTexto(tagFim) + ">";
    const std::string& fonte = Nivel(nivel - 1);
    std::size_t cursor = 0;
    for (int i = 1; i < ocorrencia; ++i) cursor = Pula(fonte, cursor, fim);
    return ExtraiSeguinte(nivel, tag, cursor, tagFim);
}

bool XmlScanner::ExtraiSeguinte(int nivel, std::string_view tag, std::size_t& cursor, std::string_view tagFim) {
    if (tagFim.empty()) tagFim = tag;
    std::string& destino = NivelEscrita(nivel);
    const std::string& fonte = Nivel(nivel - 1);
    const std::string fim = "</" + ParaTexto(tagFim) + ">";
    const std::size_t inicio = cursor;
    // The next occurrence starts after this one's end tag, whether or not this one is found.
    cursor = Pula(fonte, cursor, fim);
    grupo_.clear();
    if (inicio == std::string::npos || inicio > fonte.size()) return false;

    const std::string_view resto = std::string_view(fonte).substr(inicio);
    std::size_t corte = resto.find(fim);
    if (corte != std::string_view::npos) {
        corte += fim.size();
    } else {
        const std::string fimPrefixado = "</" + ParaTexto(tagFim) + ":";
        corte = resto.find(fimPrefixado);
        if (corte == std::string_view::npos) return false;
        corte += fimPrefixado.size();
    }
    const std::string_view trecho = resto.substr(0, corte);

    const std::string abre = "<" + ParaTexto(tag);
    std::size_t comeco = trecho.find(abre + ">");
    if (comeco == std::string_view::npos) comeco = trecho.find(abre + " ");
    if (comeco == std::string_view::npos) comeco = trecho.find(abre + ":");
    if (comeco == std::string_view::npos) return false;

    destino = std::string(TrimRight(trecho.substr(comeco)));
    grupo_ = destino;
    return true;
}

std::string_view XmlScanner::CampoBruto(std::string_view tag) const {
    const std::string abre = "<" + ParaTexto(tag) + ">";
    const std::string fecha = "</" + ParaTexto(tag) + ">";
    const std::string_view grupo = grupo_;
    const std::size_t p = AchaSemCaixa(grupo, abre, 0);
    if (p == std::string_view::npos) return {};
    const std::size_t valor = p + abre.size();
    const std::size_t q = AchaSemCaixa(grupo, fecha, valor);
    if (q == std::string_view::npos) return {};
    return Trim(grupo.substr(valor, q - valor));
}

std::string XmlScanner::LerTexto(std::string_view tag) const {
    return std::string(Trim(DecodificaEntidades(CampoBruto(tag))));
}

std::string XmlScanner::LerDigitos(std::string_view tag) const { return std::string(CampoBruto(tag)); }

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
    const std::size_t p = grupo_.find(nome);
    if (p == std::string::npos) return {};
    // A name met in a value (a Base64 signature holds "Id" now and then) is no attribute.
    if (busca == Busca::TagDeAbertura && p > grupo_.find('>')) return {};
    const std::size_t aspa = grupo_.find_first_of("\"'", p + nome.size());
    if (aspa == std::string::npos) return {};
    const std::size_t fim = grupo_.find(grupo_[aspa], aspa + 1);
    const std::string_view valor = std::string_view(grupo_).substr(
        aspa + 1, fim == std::string::npos ? std::string_view::npos : fim - aspa - 1);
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
    if (erro != std::errc{} || fim != normal.data() + normal.size() || !std::isfinite(valor)) return std::nullopt;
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
