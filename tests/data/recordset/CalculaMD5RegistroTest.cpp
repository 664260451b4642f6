// The record digest's skip rules against a text built by hand: which fields add nothing.
#include "data/recordset/CalculaMD5Registro.h"

#include <gtest/gtest.h>

#include "data/util/Library.h"

namespace {

using db::TFieldType;

// An in-memory record with one field of every kind the rules name, in this order.
struct Registro {
    Registro() {
        cds.AddField("ID", TFieldType::ftInteger, 0, db::kKeyField);
        cds.AddField("OBS", TFieldType::ftMemo);
        cds.AddField("QTD_CURTA", TFieldType::ftSmallint);
        cds.AddField("QTD_LONGA", TFieldType::ftLargeint);
        cds.AddField("NOME", TFieldType::ftString, 20);
        cds.AddField("COO_1", TFieldType::ftInteger, 0, db::kJoinedField);
        cds.AddField("ccf_1", TFieldType::ftInteger, 0, db::kJoinedField);  // names compare upper-cased
        cds.AddField("MD5REGISTRO", TFieldType::ftString, 32);
        cds.AddField("DATA_HORA", TFieldType::ftTimeStamp);
        cds.AddField("VALOR", TFieldType::ftFloat);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("ID").SetAsInteger(7);
        cds.FieldByName("OBS").SetAsString("memo longo");
        cds.FieldByName("QTD_CURTA").SetAsInteger(12);
        cds.FieldByName("QTD_LONGA").SetAsInteger(9000000000LL);
        cds.FieldByName("NOME").SetAsString("  Caixa 1 ");
        cds.FieldByName("COO_1").SetAsInteger(345);
        cds.FieldByName("ccf_1").SetAsInteger(678);
        cds.FieldByName("MD5REGISTRO").SetAsString("VELHO");
        // DATA_HORA stays null: it counts as day zero, at midnight.
        cds.FieldByName("VALOR").SetAsFloat(2.5);
    }
    db::TClientDataSet cds{"CdsRegistro"};
};

// ID, (memo, 16-bit, 64-bit: nothing), trimmed NOME, (COO_1, CCF_1, MD5REGISTRO:
// skipped), the null timestamp as day zero without a time, the float.
const std::string kTexto =
    "7"
    "Caixa 1"
    "30/12/1899"
    "2,5";

TEST(CalculaMD5Registro, SkipsMemoShortAndLongIntegersTheJoinedCountersAndTheDigest) {
    Registro r;
    EXPECT_EQ(db::TextoMD5Registro(r.cds), kTexto);
    EXPECT_EQ(db::CalculaMD5Registro(r.cds), util::MD5Texto(kTexto));
}

TEST(CalculaMD5Registro, ChangingASkippedFieldKeepsTheDigestAndAnyOtherChangesIt) {
    struct Case {
        const char* field;
        db::Value value;
        bool changes;
    };
    const Case cases[] = {
        {"OBS", std::string("outro memo"), false},
        {"QTD_CURTA", std::int64_t{13}, false},
        {"QTD_LONGA", std::int64_t{1}, false},
        {"COO_1", std::int64_t{1}, false},
        {"CCF_1", db::Value{}, false},
        {"MD5REGISTRO", std::string("NOVO"), false},
        {"ID", std::int64_t{8}, true},
        {"NOME", std::string("Caixa 2"), true},
        {"DATA_HORA", 1.0, true},
        {"VALOR", 2.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Registro r;
        const std::string before = db::CalculaMD5Registro(r.cds);
        r.cds.FieldByName(c.field).SetValue(c.value);
        EXPECT_EQ(db::CalculaMD5Registro(r.cds) != before, c.changes);
    }
}

}  // namespace
