#pragma once
// One demo database per test suite (company 1, seven products with their
// state rates, stock rows and NCM codes), a context on a connection of its own
// for each test (company 1, a scripted user interface that records every box),
// and the products module built in that context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "records/produtos/DmProdutos.h"
#include "tests/support/TestDatabase.h"

class ProdutosTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { database_ = std::make_unique<TestDatabase>(true); }
    static void TearDownTestSuite() { database_.reset(); }

    ProdutosTest() {
        connection_.Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
        ctx_.conexao = &connection_;
        ctx_.idEmpresa = 1;
        dm_ = std::make_unique<records::TDmProdutos>(ctx_);
    }
    ~ProdutosTest() override {
        dm_.reset();
        connection_.Close();
    }

    // Rows as another program sees them: committed data only.
    db::RowSet Rows(const std::string& sql) {
        db::Connection reader;
        reader.Open({database_->Path(), "SYSDBA", TestDatabase::ServerPassword()});
        return reader.Select(sql);
    }

    // The next product drawn from the generator gets `id`.
    void NextProductId(int id) {
        connection_.Execute("SET GENERATOR PRODUTOS_ID TO " + std::to_string(id - 1));
    }

    // A new product with what the table requires besides the defaults.
    void AppendProduct(const std::string& descricao) {
        dm_->CdsProdutos.Append();
        dm_->CdsProdutos.FieldByName("DESCRICAO").SetAsString(descricao);
        dm_->CdsProdutos.FieldByName("CODIGO_NCM").SetAsString("09012100");
    }

    static inline std::unique_ptr<TestDatabase> database_;
    db::Connection connection_;
    ui::ScriptedUserInterface scripted_;
    db::Contexto ctx_{scripted_};
    std::unique_ptr<records::TDmProdutos> dm_;
};
