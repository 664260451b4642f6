/*
 * Holds the column tables for the product, ProdutoAliquota, NCM and Estoque record sets and hands
 * each out as a span for DeclareFields or Liga. Each array lists its columns in the order the
 * table defines them. The size is the character width for text and fixed columns and 0 for every
 * other type. The flags tell the provider which columns locate the row when it writes changes
 * back.
 */
#include "records/produtos/ColunasProdutos.h"

namespace records {

namespace {

using T = db::TFieldType;
// Short aliases keep each row of the tables below on one line.
constexpr T kInt = T::ftInteger;
constexpr T kDouble = T::ftFloat;
constexpr T kText = T::ftString;
constexpr T kFixed = T::ftFixedChar;
constexpr T kStamp = T::ftTimeStamp;
constexpr T kDate = T::ftDate;

// ID alone is the key. DESCRICAO, ATIVO, CODIGO_NCM, EDITA_DESC_PED, BENS_CONSUMO and
// PROD_COMPONENTE are the other required columns, so a product row must have each of them filled
// when posted.
constexpr Column kProdutos[] = {
    {"ID", kInt, 0, kKey, true},
    {"DESCRICAO", kText, 90, kWritten, true},
    {"REFERENCIA", kText, 20, kWritten, false},
    {"EAN13", kText, 14, kWritten, false},
    {"DUN14", kText, 14, kWritten, false},
    {"GRUPO", kInt, 0, kWritten, false},
    {"SUBGRUPO", kInt, 0, kWritten, false},
    {"UNIDADE", kText, 3, kWritten, false},
    {"QUANT_CAIXA", kDouble, 0, kWritten, false},
    {"ALIQUOTA_ICMS", kDouble, 0, kWritten, false},
    {"ALIQUOTA_IPI", kDouble, 0, kWritten, false},
    {"ESTOQUE", kDouble, 0, kWritten, false},
    {"PRECO_COMPRA", kDouble, 0, kWritten, false},
    {"PRECO_VENDA", kDouble, 0, kWritten, false},
    {"TIPOPROD", kInt, 0, kWritten, false},
    {"PERC_DESC", kDouble, 0, kWritten, false},
    {"PERC_COM", kDouble, 0, kWritten, false},
    {"ATIVO", kFixed, 1, kWritten, true},
    {"TIPO_PRODUTO", kInt, 0, kWritten, false},
    {"MARGEM_LUCRO", kDouble, 0, kWritten, false},
    {"CONTROLAR_ESTOQUE", kFixed, 1, kWritten, false},
    {"TRIBUTACAO", kInt, 0, kWritten, false},
    {"FRACIONADO", kFixed, 1, kWritten, false},
    {"CODIGO_NCM", kText, 8, kWritten, true},
    {"REDUCAO_BASE", kDouble, 0, kWritten, false},
    {"EDITA_DESC_PED", kFixed, 1, kWritten, true},
    {"MD5REGISTRO", kText, 32, kWritten, false},
    {"GARANTIA", kFixed, 1, kWritten, false},
    {"GARANTIA_MESES", kInt, 0, kWritten, false},
    {"DATA_ESTOQUE", kStamp, 0, kWritten, false},
    {"HORA_ESTOQUE", kStamp, 0, kWritten, false},
    {"COMBUSTIVEL", kFixed, 1, kWritten, false},
    {"IPPT", kFixed, 1, kWritten, false},
    {"IAT", kFixed, 1, kWritten, false},
    {"MVA", kDouble, 0, kWritten, false},
    {"ALIQUOTA_PIS", kDouble, 0, kWritten, false},
    {"ALIQUOTA_COFINS", kDouble, 0, kWritten, false},
    {"SINCRONIZADO", kFixed, 1, kWritten, false},
    {"EXCECAO_NCM", kInt, 0, kWritten, false},
    {"INDICEA", kText, 4, kWritten, false},
    {"CST_INTERNO", kText, 3, kWritten, false},
    {"CFOP_INTERNO", kText, 4, kWritten, false},
    {"BENS_CONSUMO", kFixed, 1, kWritten, true},
    {"PROD_COMPONENTE", kFixed, 1, kWritten, true},
    {"IDPRODPRINCIPAL", kInt, 0, kWritten, false},
    {"PROD_FINALIDADE", kText, 250, kWritten, false},
    {"VIDAUTIL_MESES", kInt, 0, kWritten, false},
    {"COD_CEST", kText, 7, kWritten, false},
    {"PESAVEL", kFixed, 1, kWritten, false},
    {"CST_PIS", kFixed, 2, kWritten, false},
    {"CST_COFINS", kFixed, 2, kWritten, false},
    {"DT_INI_PROMO", kDate, 0, kWritten, false},
    {"DT_FIM_PROMO", kDate, 0, kWritten, false},
    {"PRECO_PROMOCAO", kDouble, 0, kWritten, false},
    {"ID_COR", kInt, 0, kWritten, false},
    {"ID_TAMANHO", kInt, 0, kWritten, false},
    {"PATH_IMAGEM", kText, 512, kWritten, false},
    {"CSOSN_INTERNO", kFixed, 3, kWritten, false},
};
// Guards the count: adding or removing a product column without updating this number fails the
// build, which keeps the array in step with its table.
static_assert(std::size(kProdutos) == 58);

// Each row is located by its own ID; IDPRODUTO is required and holds the product's ID.
constexpr Column kProdutoAliquota[] = {
    {"ID", kInt, 0, kKey, true},
    {"IDPRODUTO", kInt, 0, kWritten, true},
    {"UF", kFixed, 2, kWritten, false},
    {"CST", kText, 3, kWritten, false},
    {"CFOP", kText, 4, kWritten, false},
    {"ALIQUOTA", kDouble, 0, kWritten, false},
    {"REDUCAO_BASE", kDouble, 0, kWritten, false},
    {"CSOSN", kFixed, 3, kWritten, false},
};

// CODIGO and EXCECAO are both keys, so write-back locates a row by the pair. For example, the same
// CODIGO with EXCECAO 0 and with EXCECAO 1 are two separate rows.
constexpr Column kNCM[] = {
    {"CODIGO", kText, 10, kKey, true},
    {"EXCECAO", kInt, 0, kKey, true},
    {"TABELA", kInt, 0, kWritten, false},
    {"ALIQ_NACIONAL", kDouble, 0, kWritten, false},
    {"ALIQ_IMPORTACAO", kDouble, 0, kWritten, false},
    {"DESCRICAO", kText, 2048, kWritten, false},
    {"ALIQ_ESTADUAL", kDouble, 0, kWritten, false},
    {"ALIQ_MUNICIPAL", kDouble, 0, kWritten, false},
};

// DATA_ESTOQUE and HORA_ESTOQUE are both timestamps here, as they are in kProdutos.
constexpr Column kEstoque[] = {
    {"ID", kInt, 0, kKey, true},
    {"IDEMPRESA", kInt, 0, kWritten, false},
    {"IDPRODUTO", kInt, 0, kWritten, false},
    {"QUANTIDADE", kDouble, 0, kWritten, false},
    {"MD5REGISTRO", kText, 32, kWritten, false},
    {"ESTOQUE_DIA", kDouble, 0, kWritten, false},
    {"DATA_ESTOQUE", kStamp, 0, kWritten, false},
    {"HORA_ESTOQUE", kStamp, 0, kWritten, false},
};

}  // namespace

// Each span views a static array, so it stays valid for the whole run of the program.
std::span<const Column> ColunasProdutos() {
    return kProdutos;
}
std::span<const Column> ColunasProdutoAliquota() {
    return kProdutoAliquota;
}
std::span<const Column> ColunasNCM() {
    return kNCM;
}
std::span<const Column> ColunasEstoque() {
    return kEstoque;
}

}  // namespace records
