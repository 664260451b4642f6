/*
 * Translates tagged receipt text into printer bytes in one left-to-right scan. Plain text is
 * copied and its visible characters are counted. Simple tags append a command from the model's
 * table and update the tracked font state. Block tags capture the text up to their matching end
 * tag and translate it recursively into a separate buffer. That buffer is then padded, printed as
 * a code, or parsed into the settings the context holds by reference. The font state persists
 * across calls to Traduzir on the same translator, so drawn lines and padding follow the width set
 * by earlier tags.
 */
#include "sat/escpos/TradutorTags.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/Text.h"
#include "sat/escpos/TipoCodigoBarras.h"

namespace sat {
namespace {

// Accepts only a whole trimmed decimal integer: from_chars must consume every character and the
// text must not be empty. So " 12 " gives 12, but "12a", "" or a value out of int range give
// false, and callers then keep their current setting.
bool ParseInt(std::string_view s, int& value) {
    s = platform::Trim(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Case-insensitive yes test on the trimmed text; anything other than the five listed spellings,
// including empty or "0", is false.
bool ParseBool(std::string_view s) {
    const std::string v = platform::AsciiLower(platform::Trim(s));
    return v == "1" || v == "s" || v == "t" || v == "sim" || v == "true";
}

// Saturates rather than wraps: -5 becomes 0 and 300 becomes 255.
std::uint8_t Byte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Names of the block tags whose content is a value or payload rather than text to print as is;
// EhBloco also accepts ignorar_tags and the barcode tag names.
constexpr std::array<std::string_view, 16> kBlocosConfig{"ae",
                                                         "ad",
                                                         "ce",
                                                         "abre_gaveta",
                                                         "qrcode_tipo",
                                                         "qrcode_largura",
                                                         "qrcode_error",
                                                         "barra_mostrar",
                                                         "barra_largura",
                                                         "barra_altura",
                                                         "logo_imprimir",
                                                         "logo_kc1",
                                                         "logo_kc2",
                                                         "logo_fatorx",
                                                         "logo_fatory",
                                                         "qrcode"};

}  // namespace

// Floors the quotient: 48 normal columns at ratio 0.75 gives 48 / 0.75 = 64, and 42 gives 56.
int ColunasCondensadas(int colunasNormal, double razao) {
    return static_cast<int>(std::floor(static_cast<double>(colunasNormal) / razao));
}

// Integer halving: 48 gives 24, and an odd 41 gives 20.
int ColunasExpandidas(int colunasNormal) {
    return colunasNormal / 2;
}

TradutorTags::TradutorTags(ContextoTraducao contexto) : ctx_(contexto) {}

// Expanded takes precedence over condensed and font B, and font B uses the condensed count. With
// 48 normal columns and ratio 0.75, expanded gives 24, condensed or font B gives 64, and no style
// gives 48.
int TradutorTags::ColunasAtuais() const {
    if (estado_.Expandido) return ColunasExpandidas(ctx_.ColunasFonteNormal);
    if (estado_.Condensado || estado_.FonteB)
        return ColunasCondensadas(ctx_.ColunasFonteNormal, ctx_.RazaoCondensado);
    return ctx_.ColunasFonteNormal;
}

// Reserves a quarter extra because commands and padding add bytes; only the bytes are returned,
// and the top-level visible count is dropped.
std::string TradutorTags::Traduzir(std::string_view texto) {
    Saida out;
    out.bytes.reserve(texto.size() + texto.size() / 4);
    TraduzirEm(texto, out);
    return std::move(out.bytes);
}

// Appends bytes unchanged but counts only characters that take a column. Control bytes below 0x20,
// such as '\n' or '\r', are skipped. In UTF-8 mode continuation bytes are skipped, so a two-byte
// 'ç' counts once; in other code pages each byte from 0x20 up counts. The count drives the padding
// of ae/ad/ce blocks.
void TradutorTags::Texto(std::string_view texto, Saida& out) const {
    out.bytes.append(texto);
    const bool utf8 = ctx_.PaginaDeCodigo == TFiscalPosPaginaCodigo::pcUTF8;
    for (char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || (utf8 && (b & 0xC0) == 0x80)) continue;
        ++out.visiveis;
    }
}

// Tag names are matched on a lowercased copy while text is copied from the original, so the case
// of the text is kept; the shared indices rely on ASCII lowercasing keeping the length.
void TradutorTags::TraduzirEm(std::string_view texto, Saida& out) {
    const std::string minusculo = platform::AsciiLower(texto);
    // End tags found missing after some position; since the scan only moves forward, a repeated
    // unmatched opening of the same block skips a second search of the rest of the text.
    std::vector<std::string> semFechamento;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t abre = texto.find('<', i);
        if (abre == std::string_view::npos) {
            Texto(texto.substr(i), out);
            return;
        }
        Texto(texto.substr(i, abre - i), out);
        const std::size_t fecha = texto.find('>', abre + 1);
        // A '<' with no '>' after it can never form a tag, so everything from it on is printed as
        // text.
        if (fecha == std::string_view::npos) {
            Texto(texto.substr(abre), out);
            return;
        }
        // "a < b <n>": only the last "<" before the ">" can open a tag; the text before it stays.
        if (const std::size_t ultimo = texto.rfind('<', fecha); ultimo != abre) {
            // For "a < b <n>" this emits "< b " as text, and the loop restarts at the '<' of
            // "<n>".
            Texto(texto.substr(abre, ultimo - abre), out);
            i = ultimo;
            continue;
        }
        // The name is everything between the brackets, lowercased and untrimmed, so "<N>" matches
        // "n" but "< n>" or "<n >" do not.
        const std::string_view nome = std::string_view(minusculo).substr(abre + 1, fecha - abre - 1);
        // Simple tags are tried before blocks, so a name TagSimples accepts is never treated as a
        // block opening.
        if (TagSimples(nome, out)) {
            i = fecha + 1;
            continue;
        }
        if (EhBloco(nome)) {
            // The end tag is built from the lowercased name and searched in the lowercased text,
            // so "<QRCODE>...</qrcode>" pairs. The first end after the opening closes it, so
            // blocks of the same name do not nest.
            const std::string fim = "</" + std::string(nome) + ">";
            // once a block has no end from some point on, it has none further on either
            const bool semFim =
                std::find(semFechamento.begin(), semFechamento.end(), fim) != semFechamento.end();
            const std::size_t inicioFim = semFim ? std::string::npos : minusculo.find(fim, fecha + 1);
            if (inicioFim != std::string::npos) {
                // The content is taken from the original text, keeping its case, and the end tag
                // is consumed with it.
                Bloco(nome, texto.substr(fecha + 1, inicioFim - fecha - 1), out);
                i = inicioFim + fim.size();
            } else {
                if (!semFim) semFechamento.push_back(fim);
                i = fecha + 1;  // an opening tag without its end is dropped
            }
            continue;
        }
        // An unknown name such as "<x>" emits only the '<' and resumes right after it, so "x>"
        // then passes through as ordinary text.
        Texto("<", out);  // not a tag: stays as text
        i = abre + 1;
    }
}

// Returns LinhasEntreCupons copies of " \n"; zero or a negative count gives an empty string, so
// the feed and cut tags then add no feed.
std::string TradutorTags::Avanco() const {
    std::string s;
    for (int k = 0; k < ctx_.LinhasEntreCupons; ++k) s += " \n";
    return s;
}

// Returns false for any name it does not know, leaving the caller to try block tags. Each known
// tag appends its command from the model table, and style tags also record the new state so
// ColunasAtuais stays in step with the printer.
bool TradutorTags::TagSimples(std::string_view nome, Saida& out) {
    const EscPosComandos& c = ctx_.Comandos.Cmd();
    std::string& b = out.bytes;
    // Sets the tracked flag and appends the command in one step, so the flag changes even when the
    // table's command string is empty.
    auto liga = [&](bool& flag, bool valor, const std::string& cmd) {
        flag = valor;
        b += cmd;
    };
    // Style tags come in pairs: the bare name turns a style on and the '/' form turns it off.
    // Fonts are chosen only through "/fa" and "/fb".
    if (nome == "e")
        liga(estado_.Expandido, true, c.ExpandidoLigado);
    else if (nome == "/e")
        liga(estado_.Expandido, false, c.ExpandidoDesligado);
    else if (nome == "n")
        liga(estado_.Negrito, true, c.NegritoLigado);
    else if (nome == "/n")
        liga(estado_.Negrito, false, c.NegritoDesligado);
    else if (nome == "s")
        liga(estado_.Sublinhado, true, c.SublinhadoLigado);
    else if (nome == "/s")
        liga(estado_.Sublinhado, false, c.SublinhadoDesligado);
    else if (nome == "c")
        liga(estado_.Condensado, true, c.CondensadoLigado);
    else if (nome == "/c")
        liga(estado_.Condensado, false, c.CondensadoDesligado);
    else if (nome == "i")
        liga(estado_.Italico, true, c.ItalicoLigado);
    else if (nome == "/i")
        liga(estado_.Italico, false, c.ItalicoDesligado);
    else if (nome == "in")
        liga(estado_.Invertido, true, c.InvertidoLigado);
    else if (nome == "/in")
        liga(estado_.Invertido, false, c.InvertidoDesligado);
    else if (nome == "/fa")
        liga(estado_.FonteB, false, c.FonteA);
    else if (nome == "/fb")
        liga(estado_.FonteB, true, c.FonteB);
    else if (nome == "/fn") {
        // "</fn>" clears every style but keeps font and alignment. So a line starting with "</fn>"
        // stays centred after an earlier "</ce>" and keeps font B's column count.
        const bool fonteB = estado_.FonteB;
        const TAlinhamentoPos alinhamento = estado_.Alinhamento;
        estado_ = EstadoFonte{};
        estado_.FonteB = fonteB;
        estado_.Alinhamento = alinhamento;
        b += c.FonteNormal;
    } else if (nome == "/ae") {
        // Alignment is tracked only for Estado(); it does not change the column count.
        estado_.Alinhamento = TAlinhamentoPos::Esquerda;
        b += c.AlinhadoEsquerda;
    } else if (nome == "/ce") {
        estado_.Alinhamento = TAlinhamentoPos::Centro;
        b += c.AlinhadoCentro;
    } else if (nome == "/ad") {
        estado_.Alinhamento = TAlinhamentoPos::Direita;
        b += c.AlinhadoDireita;
    } else if (nome == "/linha_simples") {
        // Draws a rule the width of the current font, counted as visible; a negative count gives
        // an empty rule. With 48 normal columns under "<e>" this gives 24 dashes.
        Texto(std::string(static_cast<std::size_t>(std::max(ColunasAtuais(), 0)), '-'), out);
    } else if (nome == "/linha_dupla") {
        Texto(std::string(static_cast<std::size_t>(std::max(ColunasAtuais(), 0)), '='), out);
    } else if (nome == "/pular_linhas") {
        // Feed only; the two cut tags put the same feed before their cut command.
        b += Avanco();
    } else if (nome == "/corte_parcial") {
        b += Avanco() + c.CorteParcial;
    } else if (nome == "/corte_total") {
        b += Avanco() + c.CorteTotal;
    } else if (nome == "/abre_gaveta") {
        // Always drawer 1 with the configured drawer settings; the "<abre_gaveta>" block can
        // choose another number.
        b += ctx_.Comandos.AbreGaveta(1, ctx_.ConfigGaveta);
    } else if (nome == "/beep") {
        b += c.Beep;
    } else if (nome == "/zera") {
        // Unlike "</fn>", this also clears font B and alignment, then re-sends the initialisation
        // for line spacing and code page.
        estado_ = EstadoFonte{};
        b += c.Zera + ctx_.Comandos.Inicializacao(ctx_.EspacoEntreLinhas, ctx_.PaginaDeCodigo);
        zerou_ = zerou_ || !c.Zera.empty();  // with tags ignored nothing reached the printer
    } else if (nome == "/logo") {
        b += ctx_.Comandos.Logo(ctx_.ConfigLogo);
    } else if (nome == "/lf") {
        // A newline preceded by a space, the same pair Avanco uses for each line.
        b += " \n";
    } else if (nome == "/cr") {
        b += '\r';
    } else {
        return false;
    }
    return true;
}

// The matching end tag is checked only by the caller.
bool TradutorTags::EhBloco(std::string_view nome) const {
    if (nome == "ignorar_tags" || TipoCodigoBarrasDaTag(nome)) return true;
    for (std::string_view b : kBlocosConfig)
        if (b == nome) return true;
    return false;
}

// The content of ignorar_tags is copied as raw text, so tags inside it print literally and change
// no state.
void TradutorTags::Bloco(std::string_view nome, std::string_view conteudo, Saida& out) {
    if (nome == "ignorar_tags") {
        Texto(conteudo, out);
        return;
    }
    // The column count is read before the content is translated, so a style tag inside an ae/ad/ce
    // block affects the printer but not this block's padding width.
    const int colunas = ColunasAtuais();
    Saida dentro;
    // The content is translated recursively into its own buffer, so its tags take effect and its
    // visible characters are counted apart; settings blocks then parse these translated bytes as
    // their value.
    TraduzirEm(conteudo, dentro);
    const std::string& valor = dentro.bytes;

    if (nome == "ae" || nome == "ad" || nome == "ce") {
        const std::size_t largura = static_cast<std::size_t>(std::max(colunas, 0));
        // Padding fills the line to the current width. With 48 columns and 10 visible characters,
        // sobra is 38, placed 0/38 for ae, 38/0 for ad and 19/19 for ce. An odd 37 splits 18 left
        // and 19 right. Wider content gets no padding and is not cut.
        const std::size_t sobra = largura > dentro.visiveis ? largura - dentro.visiveis : 0;
        const std::size_t esquerda = nome == "ae" ? 0 : nome == "ad" ? sobra : sobra / 2;
        out.bytes.append(esquerda, ' ');
        out.bytes += valor;
        out.bytes.append(sobra - esquerda, ' ');
        out.visiveis += dentro.visiveis + sobra;
        return;
    }
    // Each numeric setting below is skipped when the value is not a whole integer, keeping the
    // previous one; ranges are clamped, so "<qrcode_largura>40</qrcode_largura>" stores 16.
    int n = 0;
    if (nome == "abre_gaveta") {
        // A non-numeric drawer number falls back to 1.
        out.bytes += ctx_.Comandos.AbreGaveta(ParseInt(valor, n) ? n : 1, ctx_.ConfigGaveta);
    } else if (nome == "qrcode_tipo") {
        if (ParseInt(valor, n)) ctx_.ConfigQRCode.Tipo = std::clamp(n, 1, 2);
    } else if (nome == "qrcode_largura") {
        if (ParseInt(valor, n)) ctx_.ConfigQRCode.LarguraModulo = std::clamp(n, 1, 16);
    } else if (nome == "qrcode_error") {
        if (ParseInt(valor, n)) ctx_.ConfigQRCode.ErrorLevel = std::clamp(n, 0, 3);
    } else if (nome == "barra_mostrar") {
        // Anything not one of ParseBool's yes words turns the option off.
        ctx_.ConfigBarras.MostrarCodigo = ParseBool(valor);
    } else if (nome == "barra_largura") {
        if (ParseInt(valor, n)) ctx_.ConfigBarras.LarguraLinha = n;
    } else if (nome == "barra_altura") {
        if (ParseInt(valor, n)) ctx_.ConfigBarras.Altura = n;
    } else if (nome == "logo_imprimir") {
        // Inverted: a false value here sets IgnorarLogo.
        ctx_.ConfigLogo.IgnorarLogo = !ParseBool(valor);
    } else if (nome == "logo_kc1") {
        // Logo values are saturated to 0..255 by Byte.
        if (ParseInt(valor, n)) ctx_.ConfigLogo.KeyCode1 = Byte(n);
    } else if (nome == "logo_kc2") {
        if (ParseInt(valor, n)) ctx_.ConfigLogo.KeyCode2 = Byte(n);
    } else if (nome == "logo_fatorx") {
        if (ParseInt(valor, n)) ctx_.ConfigLogo.FatorX = Byte(n);
    } else if (nome == "logo_fatory") {
        if (ParseInt(valor, n)) ctx_.ConfigLogo.FatorY = Byte(n);
    } else if (nome == "qrcode") {
        // The QR code uses the settings as they stand at this point, so settings blocks must come
        // before "<qrcode>" in the text.
        out.bytes += ctx_.Comandos.QRCode(valor, ctx_.ConfigQRCode);
    } else if (auto tipo = TipoCodigoBarrasDaTag(nome)) {
        // When the driver gives no command for this barcode type and data, the prepared content is
        // printed as text, so the data still appears.
        const std::string preparado = PreparaConteudoCodigoBarras(*tipo, valor);
        if (auto cmd = ctx_.Comandos.CodigoBarras(*tipo, preparado, ctx_.ConfigBarras))
            out.bytes += *cmd;
        else
            Texto(preparado, out);
    }
}

}  // namespace sat
