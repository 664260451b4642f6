// The demo shop: a consistent company in São Paulo set up for the SAT emulator and an ESC/POS
// printer on a file port.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/firebird/FirebirdError.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace {

// Each check digit weights the preceding digits 2, 3, ... 9 and back to 2, starting from the
// rightmost. For "11222333000181" the first sum is 102, 102 % 11 = 3, and 11 - 3 = 8, which
// matches cnpj[12]. The second sum is 120, its remainder is 10, and 11 - 10 = 1, which matches
// cnpj[13].
bool CnpjValid(const std::string& cnpj) {
    if (cnpj.size() != 14 || cnpj.find_first_not_of("0123456789") != std::string::npos) return false;
    auto digit = [&](size_t count) {
        int sum = 0;
        int weight = 2;
        // Counts i down from count-1 to 0. The unsigned index never goes below zero, because the
        // test happens before the decrement.
        for (size_t i = count; i-- > 0;) {
            sum += (cnpj[i] - '0') * weight;
            weight = weight == 9 ? 2 : weight + 1;
        }
        int r = sum % 11;
        // A remainder of 0 or 1 gives check digit 0.
        return r < 2 ? 0 : 11 - r;
    };
    return digit(12) == cnpj[12] - '0' && digit(13) == cnpj[13] - '0';
}

// São Paulo state registration: 12 digits, check digits at positions 9 and 12.
bool IeSpValid(const std::string& ie) {
    // For "110042490114" the first eight digits weighted by w1 sum to 164, and 164 % 11 % 10 = 0,
    // which matches ie[8]. The eleven digits weighted by w2 sum to 125, and 125 % 11 = 4, which
    // matches ie[11].
    if (ie.size() != 12 || ie.find_first_not_of("0123456789") != std::string::npos) return false;
    const int w1[] = {1, 3, 4, 5, 6, 7, 8, 10};
    const int w2[] = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    int s1 = 0;
    for (int i = 0; i < 8; ++i) s1 += (ie[i] - '0') * w1[i];
    int s2 = 0;
    for (int i = 0; i < 11; ++i) s2 += (ie[i] - '0') * w2[i];
    // The final % 10 turns a remainder of 10 into digit 0.
    return s1 % 11 % 10 == ie[8] - '0' && s2 % 11 % 10 == ie[11] - '0';
}

TEST(DbCreateCheckDigits, KnownValues) {
    EXPECT_TRUE(CnpjValid("11222333000181"));
    EXPECT_FALSE(CnpjValid("11222333000182"));
    EXPECT_TRUE(IeSpValid("110042490114"));
    EXPECT_FALSE(IeSpValid("110042490115"));
}

// The demo database is built once for the whole suite and shared. Anything a test changes, such as
// a generator it advances, stays for the tests after it.
class DbCreateDemo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { db_ = std::make_unique<TestDatabase>(true); }
    static void TearDownTestSuite() { db_.reset(); }
    static SqlSession Open() { return SqlSession(db_->Path()); }
    static std::string One(SqlSession& s, const std::string& sql) {
        auto rows = s.Query(sql);
        EXPECT_EQ(rows.size(), 1u) << sql;
        // The count mismatch is only reported. The function still returns "<null>" for no row or a
        // null value, so the caller never reads past an empty result.
        return rows.empty() || !rows[0][0] ? std::string("<null>") : *rows[0][0];
    }
    static std::unique_ptr<TestDatabase> db_;
};

std::unique_ptr<TestDatabase> DbCreateDemo::db_;

TEST_F(DbCreateDemo, CompanyAndSoftwareHouseHaveValidIdentities) {
    SqlSession s = Open();
    auto company = s.Query("SELECT ID, CNPJ_CPF, INSCRICAO_RG, UF, CIDADE, CRT FROM EMPRESA");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(company[0][0], "1");
    EXPECT_TRUE(CnpjValid(*company[0][1])) << *company[0][1];
    EXPECT_TRUE(IeSpValid(*company[0][2])) << *company[0][2];
    EXPECT_EQ(company[0][3], "SP");
    EXPECT_EQ(company[0][4], "SÃO PAULO");

    auto swh = s.Query("SELECT CNPJ, SWH_ASSINATURA FROM DADOS_TECNICOS");
    ASSERT_EQ(swh.size(), 1u);
    EXPECT_TRUE(CnpjValid(*swh[0][0])) << *swh[0][0];
    ASSERT_TRUE(swh[0][1].has_value());
    // 344 base64 characters are 86 groups of 4, which decode to 256 bytes.
    EXPECT_EQ(swh[0][1]->size(), 344u);
    EXPECT_EQ(
        swh[0][1]->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
}

TEST_F(DbCreateDemo, ConfigSetsUpTheSatEmulatorAndAnEscPosPrinter) {
    SqlSession s = Open();
    auto row = s.Query(
        "SELECT NOME_DLL_SAT, SAT_MODELO, COD_ATV_SAT, COD_UF_SAT, AMBIENTE_SAT, SAT_IMPRESSORA, "
        "SAT_POS_MODELO, SAT_POS_PORTA, SAT_POS_COLUNAS, NUMPED_SEQ, CLASSIFICA_PADRAO, FORMAPAG_PADRAO "
        "FROM CONFIG WHERE ID_EMPRESA = 1");
    ASSERT_EQ(row.size(), 1u);
    // The whole row is compared in the SELECT's column order, so a column added to or moved in the
    // query must be matched here.
    EXPECT_EQ(row[0], (TextRow{"libsat-emulador.so", "1", "12345678", "35", "1", "1", "1", "extrato.txt",
                               "48", "S", "1", "1"}));
    // Defaults of new sales point at rows that exist.
    EXPECT_EQ(One(s, "SELECT COUNT(*) FROM CLASSIFICACAO c JOIN CONFIG g ON g.CLASSIFICA_PADRAO = c.ID"),
              "1");
    // The sale import pays with form 1, so that form must have kind 0.
    EXPECT_EQ(One(s, "SELECT TIPO_DOCUMENTO FROM FORMA_PAGTO WHERE ID = 1"),
              "0");  // the import pays with form 1
}

TEST_F(DbCreateDemo, PaymentFormsCoverEveryKind) {
    SqlSession s = Open();
    std::set<std::string> kinds;
    for (const auto& row : s.Query("SELECT TIPO_DOCUMENTO FROM FORMA_PAGTO WHERE ATIVO = 'T'"))
        kinds.insert(*row[0]);
    // The set drops repeated kinds, so this requires each kind from 0 to 6 on at least one active
    // form.
    EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
}

TEST_F(DbCreateDemo, EveryProductHasItsNcmStockAndStateRate) {
    SqlSession s = Open();
    int products = std::stoi(One(s, "SELECT COUNT(*) FROM PRODUTOS"));
    EXPECT_GE(products, 5);
    EXPECT_LE(products, 8);
    // Each of these three counts equals the product total only when every product has a matching
    // row.
    EXPECT_EQ(One(s,
                  "SELECT COUNT(*) FROM PRODUTOS p WHERE EXISTS (SELECT 1 FROM NCM n "
                  "WHERE n.CODIGO = p.CODIGO_NCM AND n.EXCECAO = p.EXCECAO_NCM)"),
              std::to_string(products));
    EXPECT_EQ(One(s,
                  "SELECT COUNT(*) FROM PRODUTOS p WHERE EXISTS (SELECT 1 FROM ESTOQUE e "
                  "WHERE e.IDPRODUTO = p.ID AND e.IDEMPRESA = 1 AND e.QUANTIDADE = p.ESTOQUE)"),
              std::to_string(products));
    EXPECT_EQ(One(s,
                  "SELECT COUNT(*) FROM PRODUTOS p WHERE EXISTS (SELECT 1 FROM PRODUTO_ALIQUOTA a "
                  "WHERE a.IDPRODUTO = p.ID AND a.UF = 'SP' AND a.CST = p.CST_INTERNO)"),
              std::to_string(products));
    // Item CSTs must be ones the coupon knows: origin digit, then a two-digit situation.
    for (const auto& row : s.Query("SELECT CST_INTERNO, CFOP_INTERNO FROM PRODUTOS")) {
        // Only the length of the CST is checked. The CFOP must be one of the two values the demo
        // products use.
        EXPECT_EQ(row[0]->size(), 3u);
        EXPECT_TRUE(*row[1] == "5102" || *row[1] == "5405") << *row[1];
    }
}

TEST_F(DbCreateDemo, GeneratorsContinueAfterTheDemoRows) {
    SqlSession s = Open();
    const std::map<std::string, std::string> tables = {
        {"EMPRESA", "ID"},       {"PRODUTOS", "ID"}, {"PRODUTO_ALIQUOTA", "ID"}, {"FORMA_PAGTO", "ID"},
        {"CLASSIFICACAO", "ID"}, {"ESTOQUE", "ID"},  {"DADOS_TECNICOS", "ID"}};
    for (const auto& [table, column] : tables) {
        // GEN_ID(..., 1) advances the generator and returns the new value. Equality with max + 1
        // means the generator stood exactly at the highest demo ID. The draw stays in the shared
        // database.
        int max = std::stoi(One(s, "SELECT MAX(" + column + ") FROM " + table));
        EXPECT_EQ(std::stoi(One(s, "SELECT GEN_ID(" + table + "_ID, 1) FROM RDB$DATABASE")), max + 1)
            << table;
    }
}

TEST(DbCreateDemoOptions, LibraryAndPortAreStoredExactly) {
    dbtools::CreateOptions options;
    options.demo = true;
    // The single quote must reach the column as written.
    options.satLibrary = "/opt/sat/lib'quoted.so";
    options.printerPort = "TCP:192.168.0.50";
    TestDatabase db(options);
    SqlSession s = SqlSession(db.Path());
    EXPECT_EQ(s.Query("SELECT NOME_DLL_SAT, SAT_POS_PORTA FROM CONFIG")[0],
              (TextRow{"/opt/sat/lib'quoted.so", "TCP:192.168.0.50"}));
}

TEST(DbCreateDemoOptions, APortTooLongForItsColumnIsRefusedBeforeAnythingIsCreated) {
    TestDatabase scratch;  // only for its folder
    dbtools::CreateOptions options;
    options.database = (scratch.Folder() / "refused.fdb").string();
    options.demo = true;
    // 31 characters, one more than the column is expected to take.
    options.printerPort = "/dev/serial/by-id/usb-printer-0";
    try {
        dbtools::CreateDatabase(options);
        FAIL() << "a 31-character port was accepted";
    } catch (const db::FirebirdError& e) {
        EXPECT_NE(std::string(e.what()).find("printer port"), std::string::npos) << e.what();
    }
    // The refusal must come before the file is made, so no partial database is left behind.
    EXPECT_FALSE(std::filesystem::exists(options.database));
}

}  // namespace
