#pragma once
// The text rules every receipt form shares: widths counted in characters of UTF-8 text, the
// justification of "|"-separated pieces, money, CNPJ/CPF/CEP shapes, the key in groups, the QR
// code content and the payment names. Free functions on values; nothing is kept.

#include <string>
#include <string_view>

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "sat/cfe/CFeEnums.h"

namespace sat::extrato {

// Characters (code points) of a UTF-8 text.
std::size_t Comprimento(std::string_view utf8);
// The first `largura` characters (all of them when shorter); a negative width gives "".
std::string Corta(std::string_view utf8, int largura);
// Blanks added on the right / left up to `largura` characters; longer texts are left whole.
std::string CompletaDireita(std::string_view utf8, int largura);
std::string CompletaEsquerda(std::string_view utf8, int largura);
// Nothing but blanks and control characters (or nothing at all): a field the receipt leaves out.
bool EmBranco(std::string_view texto);

// Cuts the text to the width and spreads blanks over its "|" gaps so that it fills the width;
// without a gap the text is padded on the right. Tags in the text count as characters.
std::string Justifica(std::string_view texto, int largura);

// FormatFloat of a money or quantity value (regional "," and ".").
std::string Formata(const std::string& mascara, rtl::Currency valor);
// "#,###,##0.00": 1.234,50
std::string Moeda(rtl::Currency valor);

// 99.999.999/9999-99 and 999.999.999-99 from the digits, zero-filled; a consumer number is a CNPJ
// with 14 digits, else a CPF. A number longer than its shape is shown as given.
std::string FormataCNPJ(std::string_view numero);
std::string FormataCPF(std::string_view numero);
std::string FormataCNPJouCPF(std::string_view numero);
// 99999-999; a five-digit CEP is the start of a code ending in "000".
std::string FormataCEP(int cep);

// The key's digits in groups of four separated by one blank.
std::string ChaveEmGrupos(std::string_view chave);

// key|yyyymmddhhnnss|total with "." and two decimals|consumer number trimmed|assinaturaQRCODE
std::string CalcularConteudoQRCode(std::string_view chave, std::string_view cpfCnpjConsumidor,
                                   std::string_view assinaturaQRCODE, rtl::Currency valor,
                                   rtl::TDateTime dataHora);

// "Dinheiro", "Cheque", "Cartão de Crédito", ...
std::string NomeMeioPagamento(cfe::TCodigoMP codigo);

}  // namespace sat::extrato
