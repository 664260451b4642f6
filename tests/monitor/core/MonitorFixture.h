#pragma once
// The monitor core on a program folder of its own: config.ini and
// ArqVerifica.ini beside a fresh demo database, the SAT emulator as the
// device (through the real binding), a file as the receipt printer, the
// import's wait at 0, and everything the core shows recorded in one list of
// events, in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/Value.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "monitor/core/ModulosMonitor.h"
#include "monitor/core/MonitorSAT.h"
#include "tests/support/TestDatabase.h"

// What the window would show, as events: "informa: ...", "linha: ...",
// "status N: ...", and "mensagens" for each ProcessMessages.
class VisorGravado : public monitor::VisorMonitor {
  public:
    explicit VisorGravado(std::vector<std::string>& eventos) : eventos_(eventos) {}
    void MostraInforma(const std::string& texto) override;
    void AdicionaLinha(const std::string& linha) override;
    void MostraStatus(int painel, const std::string& texto) override;

    std::vector<std::string> linhas;
    std::vector<std::string> informa;
    std::string status[2];
    // Called with each event once it is recorded.
    std::function<void(const std::string& evento)> aoEvento;

  private:
    void Registra(std::string evento);

    std::vector<std::string>& eventos_;
};

class UiGravada : public ui::ScriptedUserInterface {
  public:
    explicit UiGravada(std::vector<std::string>& eventos) : eventos_(eventos) {}
    void ProcessMessages() override {
        eventos_.push_back("mensagens");
        ScriptedUserInterface::ProcessMessages();
    }

  private:
    std::vector<std::string>& eventos_;
};

class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the modules and the core (the program's start-up before FormShow).
    void Cria();
    // Cria and FormShow, which must succeed.
    void Inicia();
    // FormShow, with the receipt printer sent to the test's file again.
    bool FormShow();

    // A hand-off file in txt: one item of product 1 and one cash payment.
    std::filesystem::path Venda(const std::string& nome, const std::string& numDav,
                                const std::string& caixa = "001");
    // Adds lines to the emulator's INI ([FALHAS] and such).
    void Emulador(const std::string& linhas);

    // Through a connection of its own, committed.
    db::RowSet Consulta(const std::string& sql, const std::vector<db::Value>& valores = {});
    void Executa(const std::string& sql, const std::vector<db::Value>& valores = {});

    std::string Retorno(const std::string& numDav) const;  // "" when missing
    std::vector<std::string> Caixas(ui::ScriptedUserInterface::Kind tipo) const { return ui_.Texts(tipo); }

    std::unique_ptr<TestDatabase> database_;
    std::filesystem::path pasta_;  // stands for the executable's folder
    std::filesystem::path impressora_;
    std::filesystem::path emulador_;
    std::vector<std::string> eventos_;
    VisorGravado visor_{eventos_};
    UiGravada ui_{eventos_};
    db::Contexto ctx_{ui_};  // the program's context, as the entry point makes it
    std::unique_ptr<monitor::ModulosMonitor> modulos_;
    std::unique_ptr<monitor::MonitorSAT> monitor_;
};

std::string LeArquivo(const std::filesystem::path& arquivo);

// A program folder on the demo `database`, as the installer lays it out: txt, config.ini naming
// the database, ArqVerifica.ini of terminal `caixa`, and CONFIG naming the emulator as the SAT
// library.
std::filesystem::path PreparaPrograma(const TestDatabase& database, const std::string& caixa);
// A hand-off file txt/<nome> in the program folder: one item of product 1 and one cash payment.
std::filesystem::path EscreveVenda(const std::filesystem::path& pasta, const std::string& nome,
                                   const std::string& numDav, const std::string& caixa);
// The return file of sale `numDav` in the program folder ("" when missing).
std::string LeRetorno(const std::filesystem::path& pasta, const std::string& numDav);
// Through a connection of its own, committed.
db::RowSet ConsultaNoBanco(const TestDatabase& database, const std::string& sql,
                           const std::vector<db::Value>& valores = {});
void ExecutaNoBanco(const TestDatabase& database, const std::string& sql,
                    const std::vector<db::Value>& valores = {});
