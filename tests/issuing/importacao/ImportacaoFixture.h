#pragma once
// The demo database (company 1, its products with stock) per suite, a
// context on its connection (company 1, a fixed clock, every box recorded), the sale and product
// modules linked as at start, terminal 001, and a `txt` folder of its own for
// each test. Hand-off files are written in Windows-1252 as the front end does.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/ScriptedUserInterface.h"
#include "issuing/importacao/ImportacaoPedido.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "tests/support/TestDatabase.h"

class ImportacaoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The moment the import and the sale rules read from the clock: the last millisecond of a
    // month, where a comparison with the wall clock would fail.
    static rtl::TDateTime Agora() { return rtl::EncodeDateTime(2026, 11, 30, 23, 59, 59, 999); }

    // Writes `linhas` (UTF-8) joined by CR LF into txt/<nome> in Windows-1252.
    std::filesystem::path Arquivo(const std::string& nome, const std::vector<std::string>& linhas);
    bool Importa(const std::filesystem::path& arquivo);

    // Committed rows, as another program sees them.
    static db::RowSet Linhas(const std::string& sql, const std::vector<db::Value>& valores = {});
    // Headers, items and payments stored for a sale number.
    static std::int64_t Cabecalhos(const std::string& numDav);
    static std::int64_t Itens(const std::string& numDav);
    static std::int64_t Pagamentos(const std::string& numDav);

    std::vector<std::string> Caixas(ui::ScriptedUserInterface::Kind tipo) const { return boxes_.Texts(tipo); }

    static inline std::unique_ptr<TestDatabase> database_;
    static inline std::unique_ptr<db::Connection> connection_;
    std::filesystem::path pasta_;
    ui::ScriptedUserInterface boxes_;
    db::Contexto ctx_{boxes_};
    std::unique_ptr<settings::TFuncoesPAF> pafecf_;
    std::unique_ptr<records::TDmZarvell> dm_;
    std::unique_ptr<records::TDmProdutos> produtos_;
    std::unique_ptr<issuing::TImportacaoPedido> importacao_;
};
