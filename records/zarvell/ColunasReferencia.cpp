// The columns of the payment forms and sale classifications.
#include "records/zarvell/Colunas.h"

namespace records {

namespace {

using T = db::TFieldType;
// Short names for the three field types these tables use.
constexpr T kInt = T::ftInteger;
constexpr T kText = T::ftString;
constexpr T kFixed = T::ftFixedChar;

// Entries follow FORMA_PAGTO's column order, 9 in all as Colunas.h lists. Integers carry a length
// of 0, and text and fixed columns carry their sizes.
constexpr Column kFormaPag[] = {
    {"ID", kInt, 0, kKey, true},
    {"DESCRICAO", kText, 50, kWritten, false},
    {"TIPO_PAGTO", kInt, 0, kWritten, false},
    {"TIPO_DOCUMENTO", kInt, 0, kWritten, false},
    {"GERAR_CONTA", kFixed, 1, kWritten, false},
    {"MOVIMENO_CAIXA", kFixed, 1, kWritten, false},
    {"ATIVO", kFixed, 1, kWritten, true},
    {"FORMA_PAGTO", kText, 200, kWritten, true},
    {"QUANT_PAGTOS", kInt, 0, kWritten, false},
};

// Has 13 entries, the count Colunas.h gives for CLASSIFICACAO, with ID as the only key.
constexpr Column kPedidoClass[] = {
    {"ID", kInt, 0, kKey, true},
    {"DESCRICAO", kText, 50, kWritten, false},
    {"TIPO", kInt, 0, kWritten, false},
    {"TIPO_MOVIMENTO", kInt, 0, kWritten, false},
    {"BAIXAR_ESTOQUE", kFixed, 1, kWritten, false},
    {"GERAR_MOVIMENTO", kFixed, 1, kWritten, false},
    {"MODELO", kText, 2, kWritten, false},
    {"SERIE", kFixed, 1, kWritten, false},
    {"DEVOLUCAO", kFixed, 1, kWritten, false},
    {"APROPRIAR_ICMS_AP", kFixed, 1, kWritten, true},
    {"NATOP", kText, 250, kWritten, false},
    {"CFOP", kText, 5, kWritten, false},
    {"EXIBE_LISTA", kFixed, 1, kWritten, false},
};

}  // namespace

// The span points at a static constexpr array, so it stays valid for the whole program run.
std::span<const Column> ColunasFormaPag() {
    return kFormaPag;
}
std::span<const Column> ColunasPedidoClass() {
    return kPedidoClass;
}

}  // namespace records
