/*
 * Reads an exported order file into sales for one terminal. Each line is classified by its second
 * character. An "N" line opens a sale when its terminal field matches the given terminal or is
 * "000", and the "I" item and "P" payment lines after it attach to that sale until the next "N"
 * line. Fields are cut out by RetornaCampo and converted, following the Campo tables, into typed
 * column values kept in table order.
 */
#include "issuing/importacao/ArquivoPedido.h"

#include <stdexcept>

#include "data/util/Library.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/StrToValue.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace issuing {
namespace {

enum class Tipo { Texto, Decimal, Inteiro, Data, Hora };

// k is the field position RetornaCampo takes, counted from 1; coluna is the column the value is
// stored under; tipo picks the conversion in Converte.
struct Campo {
    int k;
    const char* coluna;
    Tipo tipo;
};

// Fields of the "N" line (field 3, the terminal, is only compared; field 33 is not read).
constexpr Campo kCabecalho[] = {
    {4, "NUMDAV", Tipo::Texto},
    {5, "DATA_PEDIDO", Tipo::Data},
    {6, "HORA_PEDIDO", Tipo::Hora},
    {7, "VALOR", Tipo::Decimal},
    {8, "DESCONTO", Tipo::Decimal},
    {9, "ACRESCIMO", Tipo::Decimal},
    {10, "OUTRAS_DESPESAS", Tipo::Decimal},
    {11, "VALOR_TOTAL", Tipo::Decimal},
    {12, "END_ENTREGA", Tipo::Texto},
    {13, "NUM_END_ENTREGA", Tipo::Texto},
    {14, "COMPL_END_ENTREGA", Tipo::Texto},
    {15, "BAIRRO_END_ENTREGA", Tipo::Texto},
    {16, "CID_END_ENTREGA", Tipo::Texto},
    {17, "UF_END_ENTREGA", Tipo::Texto},
    {18, "CEP_END_ENTREGA", Tipo::Texto},
    {19, "CLIENTE", Tipo::Texto},
    {20, "CNPJCPF", Tipo::Texto},
    {21, "INSCEST", Tipo::Texto},
    {22, "NATOP", Tipo::Texto},
    {23, "BASE_ICMS", Tipo::Decimal},
    {24, "VALOR_ICMS", Tipo::Decimal},
    {25, "BASE_ICMS_ST", Tipo::Decimal},
    {26, "VALOR_ICMS_ST", Tipo::Decimal},
    {27, "BASE_PIS", Tipo::Decimal},
    {28, "VALOR_PIS", Tipo::Decimal},
    {29, "BASE_COFINS", Tipo::Decimal},
    {30, "VALOR_COFINS", Tipo::Decimal},
    {31, "BASE_IPI", Tipo::Decimal},
    {32, "VALOR_IPI", Tipo::Decimal},
    {34, "VALOR_FRETE", Tipo::Decimal},
    {35, "VALOR_SEGURO", Tipo::Decimal},
    {36, "VALOR_OUTROS", Tipo::Decimal},
    {37, "MODELO", Tipo::Texto},
};

constexpr Campo kItem[] = {
    {3, "IDPRODUTO", Tipo::Inteiro},
    {4, "DESCRICAO", Tipo::Texto},
    {5, "QUANTIDADE", Tipo::Decimal},
    {6, "UNIDADE", Tipo::Texto},
    {7, "VALOR", Tipo::Decimal},
    {8, "DESCONTO", Tipo::Decimal},
    {9, "ACRESCIMO", Tipo::Decimal},
    {10, "VALOR_TOTAL", Tipo::Decimal},
    {11, "EAN13", Tipo::Texto},
    {12, "CST", Tipo::Texto},
    {13, "CFOP", Tipo::Texto},
    {14, "ALIQ_ICMS", Tipo::Decimal},
    {15, "BASE_ICMS", Tipo::Decimal},
    {16, "VALOR_ICMS", Tipo::Decimal},
    {17, "REDUCAO_BASE", Tipo::Decimal},
    {18, "MVA", Tipo::Decimal},
    {19, "ALIQ_ICMS_ST", Tipo::Decimal},
    {20, "BASE_ICMS_ST", Tipo::Decimal},
    {21, "VALOR_ICMS_ST", Tipo::Decimal},
    {22, "CST_PIS", Tipo::Texto},
    {23, "ALIQ_PIS", Tipo::Decimal},
    {24, "BASE_PIS", Tipo::Decimal},
    {25, "VALOR_PIS", Tipo::Decimal},
    {26, "CST_COFINS", Tipo::Texto},
    {27, "ALIQ_COFINS", Tipo::Decimal},
    {28, "BASE_COFINS", Tipo::Decimal},
    {29, "VALOR_COFINS", Tipo::Decimal},
    {30, "CST_IPI", Tipo::Texto},
    {31, "ALIQ_IPI", Tipo::Decimal},
    {32, "BASE_IPI", Tipo::Decimal},
    {33, "VALOR_IPI", Tipo::Decimal},
};

constexpr Campo kPagamento[] = {
    {3, "VALOR", Tipo::Decimal},   {4, "TROCO", Tipo::Decimal},  {5, "TIPO_DOCUMENTO", Tipo::Inteiro},
    {6, "DESCRICAO", Tipo::Texto}, {7, "VINCULAR", Tipo::Texto},
};

// The front end writes amounts with "." or ","; the regional conversion reads ",".
double Decimal(const std::string& texto) {
    // Every "." becomes ",", so "12.5" is read as "12,5".
    std::string regional = texto;
    for (char& c : regional) {
        if (c == '.') c = ',';
    }
    return rtl::StrToFloat(regional);
}

// Builds one value per table row in table order, so the first value of a header is NUMDAV. Text is
// moved, integers are widened to int64, and dates and times are wrapped as DataHora.
template <std::size_t N>
Linha Converte(std::string_view linha, const Campo (&campos)[N]) {
    Linha valores;
    valores.reserve(N);
    for (const Campo& campo : campos) {
        std::string texto = RetornaCampo(linha, "|", campo.k);
        ValorColuna v{campo.coluna, {}};
        switch (campo.tipo) {
            case Tipo::Texto:
                v.valor = std::move(texto);
                break;
            case Tipo::Decimal:
                v.valor = Decimal(texto);
                break;
            case Tipo::Inteiro:
                v.valor = std::int64_t{rtl::StrToInt(texto)};
                break;
            case Tipo::Data:
                v.valor = ValorColuna::DataHora{rtl::StrToDate(texto)};
                break;
            case Tipo::Hora:
                v.valor = ValorColuna::DataHora{rtl::StrToTime(texto)};
                break;
        }
        valores.push_back(std::move(v));
    }
    return valores;
}

// The letter is uppercased, so "n" counts as "N"; a line shorter than two characters gives '\0',
// which no case accepts.
char TipoRegistro(std::string_view linha) {
    if (linha.size() < 2) return '\0';
    return platform::AsciiUpper(linha[1]);
}

}  // namespace

// Field 1 is the text before the first separator. For example, "|N|001|X" with k = 3 skips the
// separators at positions 0 and 2 and returns "001". With fewer fields than k the last field is
// returned, not an empty one, so "a|b" with k = 5 gives "b". An empty separator returns the whole
// line.
std::string RetornaCampo(std::string_view linha, std::string_view separador, int k) {
    if (separador.empty()) return std::string(linha);
    std::size_t inicio = 0;
    for (int campo = 1; campo < k; ++campo) {
        const std::size_t sep = linha.find(separador, inicio);
        if (sep == std::string_view::npos) break;
        inicio = sep + separador.size();
    }
    const std::size_t fim = linha.find(separador, inicio);
    if (fim == std::string_view::npos) {
        // Fewer separators than k: the text after the last one.
        const std::size_t ultimo = linha.rfind(separador);
        return std::string(ultimo == std::string_view::npos ? linha
                                                            : linha.substr(ultimo + separador.size()));
    }
    return std::string(linha.substr(inicio, fim - inicio));
}

std::vector<VendaArquivo> LeArquivoPedido(std::string_view texto, std::string_view caixa) {
    std::vector<VendaArquivo> vendas;
    bool cabecalhoAberto = false;
    std::size_t inicio = 0;
    // Breaks are "\r\n", "\n" or "\r", and a "\r\n" pair is consumed as one; an empty line falls
    // to the default case.
    while (inicio < texto.size()) {
        std::size_t fim = texto.find_first_of("\r\n", inicio);
        if (fim == std::string_view::npos) fim = texto.size();
        const std::string_view linha = texto.substr(inicio, fim - inicio);
        inicio = fim;
        if (inicio < texto.size() && texto[inicio] == '\r') ++inicio;
        if (inicio < texto.size() && texto[inicio] == '\n') ++inicio;

        switch (TipoRegistro(linha)) {
            case 'N': {
                // Closing first makes a header for another terminal drop the item and payment
                // lines that follow it.
                cabecalhoAberto = false;
                // The terminal field is brought to three characters by util::CompletaZeros before
                // the comparison, so caixa has to come in that same form.
                const std::string terminal = util::CompletaZeros(RetornaCampo(linha, "|", 3), 3);
                if (terminal != caixa && terminal != "000") break;
                VendaArquivo venda;
                venda.cabecalho = Converte(linha, kCabecalho);
                // std::get relies on NUMDAV being the first kCabecalho entry and of type Texto;
                // reordering the table makes this throw std::bad_variant_access.
                std::string& numDav = std::get<std::string>(venda.cabecalho.front().valor);
                // The stored column and venda.numDav both get the number cut to its first 10
                // characters as utf8::FirstChars counts them.
                numDav = std::string(utf8::FirstChars(numDav, 10));
                venda.numDav = numDav;
                vendas.push_back(std::move(venda));
                cabecalhoAberto = true;
                break;
            }
            case 'I':
                // cabecalhoAberto is true only after a push, so vendas.back() exists; item and
                // payment lines before any accepted header are dropped.
                if (cabecalhoAberto) vendas.back().itens.push_back(Converte(linha, kItem));
                break;
            case 'P':
                if (cabecalhoAberto) vendas.back().pagamentos.push_back(Converte(linha, kPagamento));
                break;
            default:
                break;
        }
    }
    return vendas;
}

}  // namespace issuing
