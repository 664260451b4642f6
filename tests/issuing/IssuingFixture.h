#pragma once
// The issuing operations on the demo shop: a fresh database from the schema and
// the demo data per test (company 1 under the normal regime, its CONFIG for
// the SAT emulator, products), a context on its connection (company 1, the
// boxes recorded), and per test new data modules, settings and a program folder
// of its own. Tests change the stored rows with bound parameters.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/settings/FuncoesPAF.h"
#include "data/ui/ScriptedUserInterface.h"
#include "issuing/empresa/ConfigEmpresa.h"
#include "issuing/fiscal/DmFiscal.h"
#include "records/produtos/DmProdutos.h"
#include "records/zarvell/DmZarvell.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDatabase.h"

class IssuingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with bound values.
    void Executa(const std::string& sql, const std::vector<db::Value>& valores = {});

    // The start-up's steps before the settings are loaded: the company rows and
    // the current company's configuration row.
    void AbreEmpresa();

    // The start-up from there on: the company rows, the settings, and the SAT
    // set-up (AjustaFiscalSAT, ConfiguraRedeSAT, PrepararImpressao).
    void Configura();

    // The SAT emulator's settings in the test's folder, named by SAT_EMULADOR_INI
    // until the test ends: the kit activated for the demo shop under `cRegTrib`
    // (1 Simples Nacional, 3 regime normal) and linked to its software house;
    // CONFIG then names the emulator as the SAT library.
    void PreparaEmulador(int cRegTrib);

    std::vector<std::string> Mensagens() const;

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> connection_;
    ui::ScriptedUserInterface boxes_;
    db::Contexto ctx_{boxes_};
    std::unique_ptr<settings::TFuncoesPAF> pafecf_;
    std::unique_ptr<records::TDmZarvell> zarvell_;
    std::unique_ptr<records::TDmProdutos> produtos_;
    std::unique_ptr<issuing::TDmFiscal> fiscal_;
    issuing::TConfigEmpresa config_;
    TempFolder pastaTemporaria_{"issuing-exe"};
    const std::filesystem::path pasta_ = pastaTemporaria_.Path();  // stands for the executable's folder
};
