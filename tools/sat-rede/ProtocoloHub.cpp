#include "tools/sat-rede/ProtocoloHub.h"

#include <array>
#include <cstdio>

namespace sathub {

namespace {

// The third value is the family used in refusal codes. Both lookups below search linearly and
// return the first match, or nullptr.
constexpr std::array<FuncaoHub, 16> kFuncoes{{
    {"ativarsat", "AtivarSAT", 4, true},
    {"comunicarcertificadoicpbrasil", "ComunicarCertificadoICPBRASIL", 5, true},
    {"enviardadosvenda", "EnviarDadosVenda", 6, true},
    {"cancelarultimavenda", "CancelarUltimaVenda", 7, true},
    {"consultarsat", "ConsultarSAT", 8, false},
    {"testefimafim", "TesteFimAFim", 9, true},
    {"consultarstatusoperacional", "ConsultarStatusOperacional", 10, true},
    {"consultarnumerosessao", "ConsultarNumeroSessao", 11, true},
    {"configurarinterfacederede", "ConfigurarInterfaceDeRede", 12, true},
    {"associarassinatura", "AssociarAssinatura", 13, true},
    {"atualizarsoftwaresat", "AtualizarSoftwareSAT", 14, true},
    {"extrairlogs", "ExtrairLogs", 15, true},
    {"bloquearsat", "BloquearSAT", 16, true},
    {"desbloquearsat", "DesbloquearSAT", 17, true},
    {"trocarcodigodeativacao", "TrocarCodigoDeAtivacao", 18, true},
    // Answers what ConsultarNumeroSessao answers, so in its family.
    {"consultarultimasessaofiscal", "ConsultarUltimaSessaoFiscal", 11, true},
}};

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not one.
std::size_t SequenciaUtf8(std::string_view s, std::size_t i) {
    // Lead byte patterns: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a continuation
    // byte or 0xF8 and above gives 0. For "\xC3\xA9" the lead 0xC3 gives 2, and 0xA9 passes the
    // 10xxxxxx check.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut short by the end of the text counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

bool EhUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenciaUtf8(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void AcrescentaTexto(std::string& saida, std::string_view texto) {
    const bool utf8 = EhUtf8(texto);
    saida += '"';
    for (const char ch : texto) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            saida += '\\';
            saida += ch;
        } else if (c < 0x20 || (c >= 0x80 && !utf8)) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            saida += u;
        } else {
            saida += ch;
        }
    }
    saida += '"';
}

// Called only for code points above 0xFF and at most 0xFFFF: below 0x800 two bytes, else three.
// Example: 0x20AC becomes E2 82 AC.
void AcrescentaUtf8(std::string& saida, unsigned ponto) {
    if (ponto < 0x800) {
        saida += static_cast<char>(0xC0 | (ponto >> 6));
    } else {
        saida += static_cast<char>(0xE0 | (ponto >> 12));
        saida += static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
    }
    saida += static_cast<char>(0x80 | (ponto & 0x3F));
}

// Reads the JSON string starting at `i` (its opening quote); nothing when broken.
std::optional<std::string> LeTexto(std::string_view json, std::size_t& i) {
    // On success `i` is left just past the closing quote, where the caller goes on parsing.
    if (i >= json.size() || json[i] != '"') return std::nullopt;
    std::string texto;
    for (++i; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            ++i;
            return texto;
        }
        if (c != '\\') {
            texto += c;
            continue;
        }
        if (++i >= json.size()) return std::nullopt;
        switch (json[i]) {
            case 'n':
                texto += '\n';
                break;
            case 'r':
                texto += '\r';
                break;
            case 't':
                texto += '\t';
                break;
            case 'b':
                texto += '\b';
                break;
            case 'f':
                texto += '\f';
                break;
            case 'u': {
                // Four hex digits must follow the 'u' inside the text.
                if (i + 4 >= json.size()) return std::nullopt;
                unsigned ponto = 0;
                for (int k = 1; k <= 4; ++k) {
                    const char h = json[i + k];
                    const int v = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                    if (v < 0) return std::nullopt;
                    ponto = ponto * 16 + static_cast<unsigned>(v);
                }
                // Leaves `i` on the last hex digit; the loop's ++i steps past it.
                i += 4;
                // Up to 0xFF one byte each: the way RespostaJson sends bytes that are not UTF-8.
                if (ponto <= 0xFF)
                    texto += static_cast<char>(ponto);
                else
                    AcrescentaUtf8(texto, ponto);
                break;
            }
            default:
                // Any other escaped character is kept as it is, so \" gives a quote and \/ a
                // slash.
                texto += json[i];
                break;  // \" \\ \/
        }
    }
    // The text ended before the closing quote.
    return std::nullopt;
}

void PulaBrancos(std::string_view json, std::size_t& i) {
    while (i < json.size() && (json[i] == ' ' || json[i] == '\n' || json[i] == '\r' || json[i] == '\t')) ++i;
}

}  // namespace

std::span<const FuncaoHub> Funcoes() {
    return kFuncoes;
}

const FuncaoHub* FuncaoPorCaminho(std::string_view caminho) {
    for (const FuncaoHub& f : kFuncoes)
        if (f.caminho == caminho) return &f;
    return nullptr;
}

const FuncaoHub* FuncaoPorNome(std::string_view nome) {
    for (const FuncaoHub& f : kFuncoes)
        if (f.nome == nome) return &f;
    return nullptr;
}

std::string RespostaJson(std::string_view funcao, std::string_view retorno) {
    std::string json = "{\"funcao\": ";
    AcrescentaTexto(json, funcao);
    json += ", \"retorno\": ";
    AcrescentaTexto(json, retorno);
    json += "}";
    return json;
}

std::string ErroJson(std::string_view mensagem) {
    std::string json = "{\"erro\": ";
    AcrescentaTexto(json, mensagem);
    json += "}";
    return json;
}

// Example: for {"funcao": "X", "retorno": "1|0|"} and campo "retorno" the result is "1|0|". A
// well-formed object without the field gives an empty result too, and when a key repeats the last
// value wins.
std::optional<std::string> CampoDoJson(std::string_view json, std::string_view campo) {
    std::size_t i = 0;
    PulaBrancos(json, i);
    if (i >= json.size() || json[i++] != '{') return std::nullopt;
    std::optional<std::string> retorno;
    for (;;) {
        PulaBrancos(json, i);
        if (i < json.size() && json[i] == '}') return retorno;
        const auto chave = LeTexto(json, i);
        PulaBrancos(json, i);
        if (!chave || i >= json.size() || json[i++] != ':') return std::nullopt;
        PulaBrancos(json, i);
        const auto valor = LeTexto(json, i);
        if (!valor) return std::nullopt;  // only flat objects of texts
        if (*chave == campo) retorno = *valor;
        PulaBrancos(json, i);
        if (i < json.size() && json[i] == ',')
            ++i;
        else if (i >= json.size() || json[i] != '}')
            return std::nullopt;
    }
}

// Example: sessao 123, familia 6, final 98 gives "123|06098|message|0000|"; pipes and line breaks
// in the message become spaces so the line keeps its field count.
std::string LinhaDeRecusa(int sessao, int familia, int final, std::string_view mensagem) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%02d%03d", familia, final);
    std::string limpa(mensagem);
    for (char& c : limpa)
        if (c == '|' || c == '\r' || c == '\n') c = ' ';
    return std::to_string(sessao) + "|" + codigo + "|" + limpa + "|0000|";
}

}  // namespace sathub
