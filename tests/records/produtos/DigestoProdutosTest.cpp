// The stored record digest of a product and of a stock row equals the MD5 of
// the text built here by hand from the digest rules: every field in table
// order, texts trimmed, numbers in the general format with ",", dates as
// dd/mm/yyyy plus the time when it is not midnight, nulls as "", "0", "0"
// and 30/12/1899; MD5REGISTRO itself left out.
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "data/recordset/CalculaMD5Registro.h"
#include "data/recordset/GravaAlteracoes.h"
#include "platform/core/DateTime.h"
#include "tests/records/produtos/ProdutosFixture.h"

namespace {

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", digest[i]);
        hex += byte;
    }
    return hex;
}

class DigestoProdutosTest : public ProdutosTest {
  protected:
    std::string StoredDigest(const std::string& table, int id) {
        db::RowSet rows = Rows("SELECT MD5REGISTRO FROM " + table + " WHERE ID = " + std::to_string(id));
        return std::get<std::string>(rows.rows.at(0).at(0));
    }
};

TEST_F(DigestoProdutosTest, ProductDigestIsTheMd5OfItsFieldsInTableOrder) {
    NextProductId(200);
    dm_->TIPO_CALC_PERC = 0;
    ASSERT_FALSE(dm_->Dados_Produto(0));
    dm_->CdsProdutos.Append();
    db::TClientDataSet& p = dm_->CdsProdutos;
    p.FieldByName("DESCRICAO").SetAsString("  CAFE TORRADO 500G  ");
    p.FieldByName("GRUPO").SetAsInteger(3);
    p.FieldByName("UNIDADE").SetAsString("PC");
    p.FieldByName("ESTOQUE").SetAsFloat(12.5);
    p.FieldByName("PRECO_COMPRA").SetAsFloat(10);
    p.FieldByName("MARGEM_LUCRO").SetAsFloat(30);
    p.FieldByName("CODIGO_NCM").SetAsString("09012100");
    p.FieldByName("REDUCAO_BASE").SetAsFloat(41.668);
    p.FieldByName("DATA_ESTOQUE").SetAsDateTime(rtl::EncodeDate(2026, 3, 5));
    p.FieldByName("HORA_ESTOQUE").SetAsDateTime(rtl::EncodeTime(14, 30, 5));
    p.FieldByName("MVA").SetAsFloat(0.000001);
    p.FieldByName("ALIQUOTA_PIS").SetAsFloat(0.65);
    p.FieldByName("ALIQUOTA_COFINS").SetAsFloat(3);
    p.FieldByName("CST_INTERNO").SetAsString("060");
    p.FieldByName("CFOP_INTERNO").SetAsString("5405");
    p.FieldByName("CST_PIS").SetAsString("04");
    p.FieldByName("CST_COFINS").SetAsString("04");
    p.FieldByName("CSOSN_INTERNO").SetAsString("60");
    p.FieldByName("MD5REGISTRO").SetAsString("anything: never part of the digest");
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, p));

    const std::string text = std::string("200")             // ID
                             + "CAFE TORRADO 500G"          // DESCRICAO, trimmed
                             + ""                           // REFERENCIA null
                             + "0000000000200"              // EAN13, from the id
                             + ""                           // DUN14
                             + "3"                          // GRUPO
                             + "0"                          // SUBGRUPO null
                             + "PC"                         // UNIDADE
                             + "1"                          // QUANT_CAIXA
                             + "0" + "0"                    // ALIQUOTA_ICMS, ALIQUOTA_IPI
                             + "12,5"                       // ESTOQUE
                             + "10" + "13"                  // PRECO_COMPRA, PRECO_VENDA derived
                             + "0" + "0" + "0"              // TIPOPROD, PERC_DESC, PERC_COM
                             + "T" + "0"                    // ATIVO, TIPO_PRODUTO
                             + "30"                         // MARGEM_LUCRO
                             + "S" + "0" + "N"              // CONTROLAR_ESTOQUE, TRIBUTACAO null, FRACIONADO
                             + "09012100"                   // CODIGO_NCM
                             + "41,668"                     // REDUCAO_BASE
                             + "N"                          // EDITA_DESC_PED; MD5REGISTRO skipped
                             + "" + "0"                     // GARANTIA, GARANTIA_MESES
                             + "05/03/2026"                 // DATA_ESTOQUE at midnight: no time
                             + "30/12/1899 14:30:05"        // HORA_ESTOQUE: day zero and the time
                             + "N" + "T" + "T"              // COMBUSTIVEL, IPPT, IAT
                             + "1E-6"                       // MVA below 0.00001: scientific
                             + "0,65" + "3"                 // ALIQUOTA_PIS, ALIQUOTA_COFINS
                             + "N" + "0" + ""               // SINCRONIZADO, EXCECAO_NCM, INDICEA
                             + "060" + "5405"               // CST_INTERNO, CFOP_INTERNO
                             + "N" + "N" + "0"              // BENS_CONSUMO, PROD_COMPONENTE, IDPRODPRINCIPAL
                             + "" + "0" + ""                // PROD_FINALIDADE, VIDAUTIL_MESES, COD_CEST
                             + "N" + "04" + "04"            // PESAVEL, CST_PIS, CST_COFINS
                             + "30/12/1899" + "30/12/1899"  // DT_INI_PROMO, DT_FIM_PROMO null
                             + "0" + "0" + "0"              // PRECO_PROMOCAO, ID_COR, ID_TAMANHO
                             + ""                           // PATH_IMAGEM
                             + "60";                        // CSOSN_INTERNO, its pad trimmed
    EXPECT_EQ(db::TextoMD5Registro(p), text);
    EXPECT_EQ(StoredDigest("PRODUTOS", 200), Md5Hex(text));

    // Recomputed over the row as stored, as a program verifying it would.
    ASSERT_TRUE(dm_->Dados_Produto(200));
    EXPECT_EQ(db::CalculaMD5Registro(dm_->CdsProdutos), Md5Hex(text));
}

TEST_F(DigestoProdutosTest, StockRowDigestIsTheMd5OfItsFieldsInTableOrder) {
    ASSERT_FALSE(dm_->Dados_Estoque(99, 1));
    db::TClientDataSet& e = dm_->CdsEstoque;
    e.Append();
    e.FieldByName("ID").SetAsInteger(100);
    e.FieldByName("IDEMPRESA").SetAsInteger(1);
    e.FieldByName("IDPRODUTO").SetAsInteger(99);
    e.FieldByName("QUANTIDADE").SetAsFloat(2.75);
    e.FieldByName("DATA_ESTOQUE").SetAsDateTime(rtl::EncodeDate(2026, 12, 13));
    e.FieldByName("HORA_ESTOQUE").SetAsDateTime(rtl::EncodeTime(12, 0, 0));
    ASSERT_TRUE(db::GravaAlteracoes(ctx_, e));
    const std::string text = std::string("100") + "1" + "99" + "2,75"  // ID, IDEMPRESA, IDPRODUTO, QUANTIDADE
                             + "0"  // ESTOQUE_DIA null; MD5REGISTRO skipped
                             + "13/12/2026" + "30/12/1899 12:00:00";
    EXPECT_EQ(StoredDigest("ESTOQUE", 100), Md5Hex(text));
}

}  // namespace
