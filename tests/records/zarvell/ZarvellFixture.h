#pragma once
// A fresh database from the schema per suite, a context per test on its
// connection (company 1, a fixed clock, the boxes recorded), and a new TDmZarvell per test. The suite's
// rows are written by the tests themselves with bound parameters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/ScriptedUserInterface.h"
#include "records/zarvell/DmZarvell.h"
#include "tests/support/TestDatabase.h"

class ZarvellTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with bound values.
    static void Executa(const std::string& sql, const std::vector<db::Value>& valores = {});
    // The first column of the first row of a query.
    static db::Value Consulta(const std::string& sql, const std::vector<db::Value>& valores = {});
    // Company 1 with its configuration (customer 1, salesperson 2, classification
    // 10, payment form 3, document type 4) and the classifications 10 (plain, movement 1,
    // model "59", return flag blank), 20 (pre-sale), 30 (DAV type 3), 40 (DAV type 4),
    // 50 (return "S", model "55").
    static void CriaEmpresaPadrao();

    // The moment the sale rules read from the clock in every test: the last millisecond of a
    // year, where a comparison with the wall clock would fail.
    static rtl::TDateTime Agora() { return rtl::EncodeDateTime(2026, 12, 31, 23, 59, 59, 999); }

    // The warning boxes shown since the test began.
    std::vector<std::string> Avisos() const;

    static std::unique_ptr<TestDatabase> database_;
    static std::unique_ptr<db::Connection> connection_;
    ui::ScriptedUserInterface boxes_;
    db::Contexto ctx_{boxes_};
    std::unique_ptr<settings::TFuncoesPAF> pafecf_;
    std::unique_ptr<records::TDmZarvell> dm_;
};
