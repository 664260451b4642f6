/*
 * Gives the receipt's text shapes as pure functions of their arguments. Widths are counted in
 * UTF-8 code points by skipping continuation bytes, so cutting, padding and justifying agree with
 * what a fixed-width printer shows. The document-number helpers pull out the digits, zero-fill
 * them and slice them into the shape, and hand back the text as given when there are too many
 * digits. The QR code content is built with integer cents, so its total never depends on regional
 * number settings.
 */
#include "sat/extrato/TextoExtrato.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"

namespace sat::extrato {
namespace {

// A byte of the form 10xxxxxx continues a multi-byte UTF-8 character and so adds no width.
bool Continuacao(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t Comprimento(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if (!Continuacao(c)) ++n;
    return n;
}

std::string Corta(std::string_view utf8, int largura) {
    if (largura <= 0) return {};
    int vistos = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (Continuacao(utf8[i])) continue;
        // Here i is the lead byte of character number largura+1, so everything before it is kept
        // whole. For "ção" at width 2 the cut falls before "o" and keeps both bytes of "ç".
        if (vistos == largura) return std::string(utf8.substr(0, i));
        ++vistos;
    }
    return std::string(utf8);
}

std::string CompletaDireita(std::string_view utf8, int largura) {
    std::string s(utf8);
    const auto n = static_cast<int>(Comprimento(utf8));
    if (n < largura) s.append(static_cast<std::size_t>(largura - n), ' ');
    return s;
}

std::string CompletaEsquerda(std::string_view utf8, int largura) {
    const auto n = static_cast<int>(Comprimento(utf8));
    std::string s;
    if (n < largura) s.assign(static_cast<std::size_t>(largura - n), ' ');
    s.append(utf8);
    return s;
}

bool EmBranco(std::string_view texto) {
    return platform::Trim(texto).empty();
}

std::string Justifica(std::string_view texto, int largura) {
    std::string cortado = Corta(texto, largura);
    std::size_t lacunas = 0;
    for (char c : cortado)
        if (c == '|') ++lacunas;
    if (lacunas == 0) return CompletaDireita(cortado, largura);

    const std::string aparado = platform::Trimmed(cortado);
    // Cutting came first, so the text never outgrows the width: there is always a blank per gap.
    const long brancos =
        static_cast<long>(largura) + static_cast<long>(lacunas) - static_cast<long>(Comprimento(aparado));
    // Each "|" is counted in the trimmed length and added back through lacunas, because it is
    // replaced rather than kept. For "A|B|C" at width 8: 5 characters, so brancos = 8 + 2 - 5 = 5,
    // porLacuna 2 and sobra 1. The second gap takes the extra blank, giving "A  B   C".
    const long porLacuna = brancos / static_cast<long>(lacunas);
    const long sobra = brancos % static_cast<long>(lacunas);
    std::string saida;
    std::size_t lacuna = 0;
    for (char c : aparado) {
        if (c != '|') {
            saida += c;
            continue;
        }
        ++lacuna;
        // The extra blanks go to the last (rightmost) gaps.
        long n = porLacuna + (static_cast<long>(lacuna) > static_cast<long>(lacunas) - sobra ? 1 : 0);
        if (n > 0) saida.append(static_cast<std::size_t>(n), ' ');
    }
    return saida;
}

std::string Formata(const std::string& mascara, rtl::Currency valor) {
    return rtl::FormatFloat(mascara, valor.ToDouble());
}

std::string Moeda(rtl::Currency valor) {
    return Formata("#,###,##0.00", valor);
}

std::string FormataCNPJ(std::string_view numero) {
    const std::string d = platform::PadLeftZeros(platform::DigitsOnly(numero), 14);
    // The digits are zero-filled to 14, so "123" gives "00.000.000/0001-23"; more than 14 digits
    // leave the text untouched.
    if (d.size() != 14) return std::string(numero);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
           d.substr(12, 2);
}

std::string FormataCPF(std::string_view numero) {
    const std::string d = platform::PadLeftZeros(platform::DigitsOnly(numero), 11);
    if (d.size() != 11) return std::string(numero);
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormataCNPJouCPF(std::string_view numero) {
    // Only exactly 14 digits take the CNPJ shape. Twelve digits go to the CPF shape, are longer
    // than 11, and so come back as given.
    return platform::DigitsOnly(numero).size() == 14 ? FormataCNPJ(numero) : FormataCPF(numero);
}

std::string FormataCEP(int cep) {
    // The sign is dropped and the digits are padded to five. Exactly five digits are the start of
    // a code, so 1310 becomes "01310-000"; six or seven are padded to eight, so 1310100 becomes
    // "01310-100".
    std::string d = platform::DigitsOnly(std::to_string(cep < 0 ? -static_cast<long long>(cep) : cep));
    d = platform::PadLeftZeros(d, 5);
    if (d.size() == 5)
        d += "000";
    else
        d = platform::PadLeftZeros(d, 8);
    return d.substr(0, 5) + "-" + d.substr(5);
}

std::string ChaveEmGrupos(std::string_view chave) {
    const std::string d = platform::DigitsOnly(chave);
    std::string s;
    // Only digits are kept, so separators and any prefix in the key vanish. The last group is
    // shorter when the digit count is not a multiple of four.
    for (std::size_t i = 0; i < d.size(); i += 4) {
        if (!s.empty()) s += ' ';
        s += d.substr(i, 4);
    }
    return s;
}

std::string CalcularConteudoQRCode(std::string_view chave, std::string_view cpfCnpjConsumidor,
                                   std::string_view assinaturaQRCODE, rtl::Currency valor,
                                   rtl::TDateTime dataHora) {
    // Two decimals with "." whatever the regional settings: the device signed exactly this text.
    std::int64_t centavos = valor.Scaled() / 100;
    // Dividing Scaled() by 100 gives cents, so it counts ten-thousandths, and the remainder rounds
    // half away from zero. 12,3456 is 123456, giving 1234 cents with remainder 56 and so 1235,
    // printed "12.35". -0,0050 gives 0 and -50, so "-0.01".
    const std::int64_t resto = valor.Scaled() % 100;
    if (resto >= 50) ++centavos;
    if (resto <= -50) --centavos;
    const bool negativo = centavos < 0;
    const std::uint64_t absoluto =
        negativo ? static_cast<std::uint64_t>(-centavos) : static_cast<std::uint64_t>(centavos);
    char total[32];
    std::snprintf(total, sizeof total, "%s%llu.%02llu", negativo ? "-" : "",
                  static_cast<unsigned long long>(absoluto / 100),
                  static_cast<unsigned long long>(absoluto % 100));

    std::string s(chave);
    s += '|';
    s += rtl::FormatDateTime("yyyymmddhhnnss", dataHora);
    s += '|';
    s += total;
    s += '|';
    // Only the consumer number is trimmed; the key and the signature go in exactly as stored.
    s += platform::Trimmed(cpfCnpjConsumidor);
    s += '|';
    s += assinaturaQRCODE;
    return s;
}

std::string NomeMeioPagamento(cfe::TCodigoMP codigo) {
    switch (codigo) {
        case cfe::mpDinheiro:
            return "Dinheiro";
        case cfe::mpCheque:
            return "Cheque";
        case cfe::mpCartaodeCredito:
            return "Cartão de Crédito";
        case cfe::mpCartaodeDebito:
            return "Cartão de Débito";
        case cfe::mpCreditoLoja:
            return "Crédito Loja";
        case cfe::mpValeAlimentacao:
            return "Vale Alimentação";
        case cfe::mpValeRefeicao:
            return "Vale Refeição";
        case cfe::mpValePresente:
            return "Vale Presente";
        case cfe::mpValeCombustivel:
            return "Vale Combustível";
        // Codes added to the layout after the receipt's list was drawn up.
        case cfe::mpBoletoBancario:
            return "Boleto Bancário";
        case cfe::mpDepositoBancario:
            return "Depósito Bancário";
        case cfe::mpPagamentoInstantaneo:
            return "Pagamento Instantâneo";
        case cfe::mpTransferenciaBancaria:
            return "Transferência Bancária";
        case cfe::mpProgramaFidelidade:
            return "Programa de Fidelidade";
        case cfe::mpOutros:
            return "Outros";
    }
    // Reached only for a value outside the listed codes, which is also shown as "Outros".
    return "Outros";
}

}  // namespace sat::extrato
