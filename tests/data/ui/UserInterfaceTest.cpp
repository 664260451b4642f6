/*
 * Tests two user interfaces that open no window. The headless one writes each box as one tagged
 * line to a stream and answers at once with No or a cancelled input. The scripted one answers from
 * queues filled beforehand and records every call with its kind, title and text for later checks.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/ui/HeadlessUserInterface.h"
#include "data/ui/ScriptedUserInterface.h"
#include "data/ui/user_interface.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

TEST(HeadlessUserInterface, WritesEveryBoxAndNeverWaits) {
    std::ostringstream out;
    ui::HeadlessUserInterface headless(out);
    headless.ShowMessage("Venda importada");
    headless.ShowWarning("Número de pedido já existe!!!");
    headless.ShowError("Erro: banco indisponível");
    // Confirm gives false and InputBox gives no value, so callers take the negative path without
    // waiting for a user.
    EXPECT_FALSE(headless.Confirm("Deseja encerrar?", "Confirmação"));
    EXPECT_FALSE(headless.InputBox("Senha", "Digite a senha", "").has_value());
    headless.ProcessMessages();
    // ProcessMessages adds no line, while every other call adds one line with its tag.
    EXPECT_EQ(out.str(),
              "MENSAGEM: Venda importada\n"
              "AVISO: Número de pedido já existe!!!\n"
              "ERRO: Erro: banco indisponível\n"
              "CONFIRMACAO: Confirmação: Deseja encerrar? -> Não (sem janela)\n"
              "ENTRADA: Senha: Digite a senha [] -> cancelada (sem janela)\n");
}

TEST(ScriptedUserInterface, RecordsCallsAndAnswersFromItsQueues) {
    ui::ScriptedUserInterface scripted;
    scripted.QueueConfirm(true);
    scripted.QueueInput(std::string("123"));
    scripted.QueueInput(std::nullopt);

    EXPECT_TRUE(scripted.Confirm("Sair?", "Confirmação"));
    EXPECT_FALSE(scripted.Confirm("De novo?", "Confirmação"));  // queue empty: No
    EXPECT_EQ(scripted.InputBox("Caixa", "Número", "001"), std::optional<std::string>("123"));
    // The second queued answer is an explicit cancel; the third call finds the queue empty and
    // also gets no value.
    EXPECT_FALSE(scripted.InputBox("Caixa", "Número", "001").has_value());
    EXPECT_FALSE(scripted.InputBox("Caixa", "Número", "001").has_value());
    scripted.ShowWarning("aviso");
    scripted.ShowMessage("mensagem");
    scripted.ShowError("erro");
    scripted.ProcessMessages();

    // Nine calls are recorded in call order: two Confirm, three InputBox, three boxes and
    // ProcessMessages.
    ASSERT_EQ(scripted.Calls().size(), 9u);
    EXPECT_EQ(scripted.Calls()[0].kind, Kind::Confirm);
    EXPECT_EQ(scripted.Calls()[0].title, "Confirmação");
    EXPECT_EQ(scripted.Calls()[0].text, "Sair?");
    // For an input box the recorded text is the prompt Número, while Caixa is its title.
    EXPECT_EQ(scripted.Texts(Kind::Input), (std::vector<std::string>{"Número", "Número", "Número"}));
    EXPECT_EQ(scripted.Texts(Kind::Warning), std::vector<std::string>{"aviso"});
    EXPECT_EQ(scripted.Texts(Kind::Message), std::vector<std::string>{"mensagem"});
    EXPECT_EQ(scripted.Texts(Kind::Error), std::vector<std::string>{"erro"});
    EXPECT_EQ(scripted.Calls().back().kind, Kind::ProcessMessages);
    scripted.ClearCalls();
    EXPECT_TRUE(scripted.Calls().empty());
}

}  // namespace
