// The schema on a real embedded database: columns in order and type, keys, generators and the
// procedure that keeps the device's answers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/firebird/FirebirdError.h"
#include "tests/support/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace {

// "NAME:TYPE" per column in table order; I integer, D double, T timestamp, DT date, Vn text n,
// Cn fixed text n, B blob; "!" marks a required (NOT NULL) column.
const std::map<std::string, std::string> kCentralTables = {
    {"PEDIDO",
     "ID:I! PEDIDO_NUM:V10 IDCLIENTE:I! ID_VENDEDOR:I! DATA_PEDIDO:T HORA_PEDIDO:T "
     "DATA_ENTREGA:T HORA_ENTREGA:T ID_CLASSIFICACAO:I! CONFIRMADA:C1 ENTREGUE:C1 VALOR:D "
     "DESCONTO:D ACRESCIMO:D OUTRAS_DESPESAS:D VALOR_TOTAL:D CANCELADO:C1 ID_FORMAPAG:I "
     "END_ENTREGA:V30 NUM_END_ENTREGA:V10 COMPL_END_ENTREGA:V20 BAIRRO_END_ENTREGA:V20 "
     "CID_END_ENTREGA:V20 UF_END_ENTREGA:C2 CEP_END_ENTREGA:V10 CLIENTE:V50 TIPODOC:I "
     "TIPO_PEDIDO:I VALOR_REAL:D MARGEM_VENDA:D VALOR_COMISSAO:D TOTAL_GERAL:D COO:I CCF:I GNF:I "
     "DAV:V1 CNPJCPF:V18 INSCEST:V18 VALOR_TROCO:D CAIXA:V3 IDEMPRESA:I! DAV_IMPRESSO:I "
     "NATOP:V250 ALIQ_ICMS:D BASE_ICMS:D VALOR_ICMS:D ALIQ_ICMS_ST:D BASE_ICMS_ST:D "
     "VALOR_ICMS_ST:D VALOR_PIS:D VALOR_COFINS:D VALOR_IPI:D MD5REGISTRO:V32 NUMPV:V10 CER:I "
     "ID_MESA:I ABASTECIMENTO:C1 STATUS_ABASTEC:I NUMSERIEECF:V30 PLACA_VEIC:V7 ODOMETRO:V10 "
     "CHAVE_NFE:V100 STATUS_NFE:C3 PROTOCOLO_NFE:V100 RECIBO_NFE:V100 DEVOLUCAO:C1 "
     "NUMERO_DOC:V10 SINCRONIZADO:C1 IDUSUARIOCANC:I VALOR_CARGA_TRIB:D NUMDAV:V10 TIPO_FRETE:I "
     "VALOR_FRETE:D VALOR_SEGURO:D VALOR_OUTROS:D BASE_ISS:D VALOR_ISS:D BASE_PIS:D "
     "BASE_COFINS:D BASE_IPI:D IDPLANOCONTAS:I IDCENTROCUSTO:I NFE_TIPOEMISS:I "
     "NAUTORIZA_VIDALINK:V20 NUM_LOTE:V20 ARQUIVO_XML:V512 VAL_CARGA_FED:D VAL_CARGA_EST:D "
     "VAL_CARGA_MUN:D NOTAMANUAL:C1 COO_CONF_MESA:I MODELO:C3 DATA_AUTORIZA:T HORA_AUTORIZA:T "
     "OBSNFE_1:V150 OBSNFE_2:V150 OBSNFE_3:V150 OBSNFE_4:V150 CODIGOSEFAZ:I NUMEROSESSAO:I"},
    {"PEDIDO_ITENS",
     "ID:I! IDPEDIDO:I! IDPRODUTO:I! DESCRICAO:V50 QUANTIDADE:D VALOR:D DESCONTO:D ACRESCIMO:D "
     "VALOR_TOTAL:D MARGEM:D VALOR_REAL:D TIPOPROD:I CANCELADO:C1 NUM_ITEM:I EAN13:V14 CST:V3 "
     "CFOP:V4 ALIQ_ICMS:D BASE_ICMS:D VALOR_ICMS:D REDUCAO_BASE:D ALIQ_ICMS_ST:D BASE_ICMS_ST:D "
     "VALOR_ICMS_ST:D VALOR_PIS:D VALOR_COFINS:D VALOR_IPI:D MD5REGISTRO:V32 ID_BICO:I "
     "ID_TANQUE:I ID_BOMBA:I EI:D EF:D MVA:D ID_VENDEDOR:I COO:I CCF:I GNF:I NUMSERIEECF:V30 "
     "ID_ABASTECIMENTO:I ALIQ_PIS:D ALIQ_COFINS:D BASE_PIS:D BASE_COFINS:D ALIQ_IPI:D BASE_IPI:D "
     "CST_IPI:C2 CST_PIS:C2 CST_COFINS:C2 ALIQ_ISS:D BASE_ISS:D VALOR_ISS:D UNIDADE:C3 "
     "VALOR_REENBOLSO:D VALOR_SUBSIDIO:D ID_BICO_PERDA:I ID_COR:I ID_TAMANHO:I CSOSN:C3"},
    {"PEDIDO_FORMAPAG",
     "ID:I! IDPEDIDO:I! ID_FORMAPAG_CUPOM:I! VALOR:D TROCO:D TIPO_DOCUMENTO:I DESCRICAO:V20 "
     "CONFIRMADO:C1 MD5REGISTRO:V32 DESCONTO:D COO:I CCF:I GNF:I NUMSERIEECF:V30 VINCULAR:C1! "
     "TIPO_TEF:V10 NOME_REDE:V20 NSU_DOC:V10 PARCELAS_TEF:I"},
    {"NCM",
     "CODIGO:V10! EXCECAO:I! TABELA:I ALIQ_NACIONAL:D ALIQ_IMPORTACAO:D DESCRICAO:V2048 "
     "ALIQ_ESTADUAL:D ALIQ_MUNICIPAL:D"},
};

// Covers more tables than kCentralTables and checks only how many columns each has.
const std::map<std::string, int> kColumnCounts = {
    {"PEDIDO", 100},       {"PEDIDO_ITENS", 59},  {"PEDIDO_FORMAPAG", 19}, {"FORMA_PAGTO", 9},
    {"CLASSIFICACAO", 13}, {"PRODUTOS", 58},      {"PRODUTO_ALIQUOTA", 8}, {"NCM", 8},
    {"EMPRESA", 38},       {"CONFIG", 140},       {"DADOS_TECNICOS", 23},  {"CONTROLEDOCECF", 11},
    {"ESTOQUE", 8},        {"FECHAMENTO_EST", 4}, {"CONFIG_PDV", 10},      {"BICOS_ABASTEC", 2},
};

// A name the schema lacks makes GEN_ID fail, so the query throws and the test fails on it.
const char* const kGenerators[] = {
    "PEDIDO_ID",       "PEDIDO_ITENS_ID",     "PEDIDO_FORMAPAG_ID", "FORMA_PAGTO_ID",    "CLASSIFICACAO_ID",
    "PRODUTOS_ID",     "PRODUTO_ALIQUOTA_ID", "EMPRESA_ID",         "DADOS_TECNICOS_ID", "CONTROLEDOCECF_ID",
    "NUMPV_ID",        "NUMDAV_ID",           "ESTOQUE_ID",         "FECHAMENTO_EST_ID", "CONFIG_PDV_ID",
    "BICOS_ABASTEC_ID"};

// Maps RDB$FIELD_TYPE to the letters used in kCentralTables and appends the character length to V
// and C, so type "37" with length "10" gives "V10". An unknown type gives "?" plus its number, so
// a mismatch shows the raw value.
std::string TypeCode(const std::string& type, const std::string& length) {
    static const std::map<std::string, std::string> kTypes = {
        {"8", "I"}, {"27", "D"}, {"35", "T"}, {"12", "DT"}, {"261", "B"}, {"37", "V"}, {"14", "C"}};
    auto it = kTypes.find(type);
    std::string code = it == kTypes.end() ? "?" + type : it->second;
    if (code == "V" || code == "C") code += length;
    return code;
}

class DbCreateSchema : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { db_ = std::make_unique<TestDatabase>(); }
    static void TearDownTestSuite() { db_.reset(); }

    static SqlSession Open() { return SqlSession(db_->Path()); }

    // Produces one "NAME:CODE" string per column, in field-position order. A column is required
    // when either its own flag or its domain's flag is 1, and counts as nullable when both are
    // null. RDB$CHARACTER_LENGTH is null for non-text columns; value_or("") covers that, and the
    // length is only used for V and C anyway. A required integer ID comes out as "ID:I!".
    static std::vector<std::string> Columns(SqlSession& s, const std::string& table) {
        std::vector<std::string> out;
        for (const auto& row : s.Query(
                 "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                 "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
                 "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                 "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION",
                 {table})) {
            out.push_back(*row[0] + ":" + TypeCode(*row[1], row[2].value_or("")) +
                          (*row[3] == "1" ? "!" : ""));
        }
        return out;
    }

    static std::unique_ptr<TestDatabase> db_;
};

std::unique_ptr<TestDatabase> DbCreateSchema::db_;

// Splits on any whitespace, so the spec strings may be broken over lines freely, as long as each
// literal keeps a space at its joins.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_F(DbCreateSchema, CentralTablesHaveEveryColumnInOrderWithItsType) {
    SqlSession s = Open();
    for (const auto& [table, expected] : kCentralTables) {
        // The vectors compare element by element, so a column out of order fails just as a missing
        // one does.
        EXPECT_EQ(Columns(s, table), Words(expected)) << table;
    }
}

TEST_F(DbCreateSchema, EveryTableHasItsColumnCount) {
    SqlSession s = Open();
    for (const auto& [table, count] : kColumnCounts) {
        EXPECT_EQ(Columns(s, table).size(), static_cast<size_t>(count)) << table;
    }
}

TEST_F(DbCreateSchema, DatabaseIsWin1252WithItsKeys) {
    SqlSession s = Open();
    EXPECT_EQ(s.Query("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")[0][0], "WIN1252");
    // The monitoring table reports the page size the file was created with.
    EXPECT_EQ(s.Query("SELECT MON$PAGE_SIZE FROM MON$DATABASE")[0][0], "8192");
    // Joins a table's primary-key columns with commas, in segment order. A table without a primary
    // key gives "".
    auto key = [&](const std::string& table) {
        std::string out;
        for (const auto& row :
             s.Query("SELECT TRIM(seg.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS rc "
                     "JOIN RDB$INDEX_SEGMENTS seg ON seg.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                     "WHERE rc.RDB$RELATION_NAME = ? AND rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                     "ORDER BY seg.RDB$FIELD_POSITION",
                     {table})) {
            out += (out.empty() ? "" : ",") + *row[0];
        }
        return out;
    };
    EXPECT_EQ(key("NCM"), "CODIGO,EXCECAO");
    EXPECT_EQ(key("CONFIG"), "ID_EMPRESA");
    EXPECT_EQ(key("PEDIDO"), "ID");
    EXPECT_EQ(key("NFE_XML"), "CHAVE");
}

// The database is shared, so the starting value depends on earlier draws. Only the step between
// two draws is checked.
TEST_F(DbCreateSchema, GeneratorsDrawConsecutiveValues) {
    SqlSession s = Open();
    for (const char* name : kGenerators) {
        std::string sql = std::string("SELECT GEN_ID(") + name + ",1) FROM RDB$DATABASE";
        auto first = s.Query(sql);
        auto second = s.Query(sql);
        ASSERT_EQ(first.size(), 1u) << name;
        EXPECT_EQ(std::stoi(*second[0][0]), std::stoi(*first[0][0]) + 1) << name;
    }
}

TEST_F(DbCreateSchema, TextKeepsAccentsAndCutsNothingSilently) {
    SqlSession s = Open();
    // MES, ANO and IDEMPRESA are given as text, and the count below compares IDEMPRESA with '1' as
    // text too.
    s.Execute("INSERT INTO FECHAMENTO_EST (ID, MES, ANO, IDEMPRESA) VALUES (1, '03', '2026', 1)");
    EXPECT_EQ(
        s.Query(
            "SELECT COUNT(*) FROM FECHAMENTO_EST WHERE MES = '03' AND ANO = '2026' AND IDEMPRESA = '1'")[0]
                                                                                                        [0],
        "1");
    s.Execute(
        "INSERT INTO EMPRESA (ID, CIDADE, UF, CRT, COD_ASSIN, PERFIL_PAFECF) VALUES (99, ?, 'SP', 0, 0, 'N')",
        {"São João"});
    EXPECT_EQ(s.Query("SELECT CIDADE FROM EMPRESA WHERE ID = 99")[0][0], "São João");
    // A required column left empty is refused by the database too.
    EXPECT_THROW(s.Execute("INSERT INTO FORMA_PAGTO (ID, ATIVO) VALUES (1, 'T')"), db::FirebirdError);

    // A text at its column's length is kept whole, accents included (one byte each in WIN1252)...
    const std::string atLimit = "São João da Boa Vist";  // VARCHAR(20): 20 characters
    ASSERT_EQ(atLimit.size(), 22u);                      // UTF-8 on this side: 22 bytes
    s.Execute("UPDATE EMPRESA SET CIDADE = ? WHERE ID = 99", {atLimit});
    EXPECT_EQ(s.Query("SELECT CIDADE FROM EMPRESA WHERE ID = 99")[0][0], atLimit);
    // ...and one character more is refused, never stored cut, whether it comes as a parameter or in
    // the statement, into a VARCHAR or a CHAR column.
    struct OverLong {
        // The statement to run.
        std::string sql;
        // Its bound values; empty when the overlong text is written into the statement itself.
        std::vector<db::Value> params;
    };
    // Each statement carries one character past its column's limit and must throw.
    const OverLong refused[] = {
        {"UPDATE EMPRESA SET CIDADE = ? WHERE ID = 99", {atLimit + "a"}},
        {"UPDATE EMPRESA SET CIDADE = 'São João da Boa Vista' WHERE ID = 99", {}},
        {"UPDATE EMPRESA SET UF = ? WHERE ID = 99", {std::string("SPX")}},
        {"INSERT INTO FECHAMENTO_EST (ID, MES, ANO, IDEMPRESA) VALUES (2, ?, '2026', 1)",
         {std::string("003")}},
        {"INSERT INTO FECHAMENTO_EST (ID, MES, ANO, IDEMPRESA) VALUES (3, '03', '20261', 1)", {}},
    };
    for (const OverLong& c : refused) {
        EXPECT_THROW(s.Execute(c.sql, c.params), db::FirebirdError) << c.sql;
    }
    // After every refusal, row 99 still holds atLimit and "SP", and only row 1 of FECHAMENTO_EST
    // exists: no refused statement stored anything.
    EXPECT_EQ(s.Query("SELECT CIDADE, UF FROM EMPRESA WHERE ID = 99"),
              (std::vector<TextRow>{{atLimit, "SP"}}));
    EXPECT_EQ(s.Query("SELECT COUNT(*) FROM FECHAMENTO_EST")[0][0], "1");
}

TEST_F(DbCreateSchema, NfeXmlIuInsertsThenReplacesUnderTheKey) {
    SqlSession s = Open();
    // Used only as the CHAVE key under which rows are inserted and replaced.
    const std::string key = "CFe35261247351928000184599000040190000011234560";
    // The first call for a key inserts a row.
    s.Execute("EXECUTE PROCEDURE nfe_xml_iu(?, ?, ?)", {key, "OPERADOR", "<CFe>primeira</CFe>"});
    // A second key, with an empty user and accented text, so the table holds two rows.
    s.Execute("EXECUTE PROCEDURE nfe_xml_iu(?, ?, ?)", {"other", "", "ação"});
    EXPECT_EQ(s.Query("SELECT ARQUIVO, USUARIO FROM NFE_XML WHERE CHAVE = ?", {key}),
              (std::vector<TextRow>{{"<CFe>primeira</CFe>", "OPERADOR"}}));

    // The same key again replaces ARQUIVO in the existing row instead of adding one, and the row
    // has a DATA_HORA.
    s.Execute("EXECUTE PROCEDURE nfe_xml_iu(?, ?, ?)", {key, "", "<CFe>segunda</CFe>"});
    auto rows = s.Query("SELECT ARQUIVO, USUARIO, DATA_HORA FROM NFE_XML WHERE CHAVE = ?", {key});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "<CFe>segunda</CFe>");
    EXPECT_TRUE(rows[0][2].has_value());
    EXPECT_EQ(s.Query("SELECT ARQUIVO FROM NFE_XML WHERE CHAVE = 'other'")[0][0], "ação");
    // Still two rows: the replacement added none.
    EXPECT_EQ(s.Query("SELECT COUNT(*) FROM NFE_XML")[0][0], "2");

    // Answers longer than any VARCHAR are kept whole.
    std::string big(30000, 'x');
    s.Execute("EXECUTE PROCEDURE nfe_xml_iu(?, ?, ?)", {key, "", big});
    // The 30000-character value is replaced under the same key and read back whole.
    EXPECT_EQ(s.Query("SELECT ARQUIVO FROM NFE_XML WHERE CHAVE = ?", {key})[0][0], big);
}

}  // namespace
