#include "data/recordset/NamedParams.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* sql;
    std::vector<std::string> names;
};

TEST(NamedParams, MarkersBecomePositionalOutsideQuotesAndComments) {
    // The quoted cases include a doubled '' quote, which must not end the string early. A
    // statement with no marker comes back unchanged with an empty name list.
    const Case cases[] = {
        {"select * from pedido where pedido.id = :pID", "select * from pedido where pedido.id = ?", {"pID"}},
        {"where a = :p1 and b = :p1", "where a = ? and b = ?", {"p1", "p1"}},
        {"where a = ':naoE' and \"X:Y\" = :pA", "where a = ':naoE' and \"X:Y\" = ?", {"pA"}},
        {"where a = 'it''s :x' -- :y\n and b = :pB /* :z */",
         "where a = 'it''s :x' -- :y\n and b = ? /* :z */",
         {"pB"}},
        {"select 1 from rdb$database", "select 1 from rdb$database", {}},
    };
    for (const Case& c : cases) {
        db::ParsedSql parsed = db::ParseNamedParams(c.in);
        EXPECT_EQ(parsed.sql, c.sql) << c.in;
        EXPECT_EQ(parsed.names, c.names) << c.in;
    }
}

}  // namespace
