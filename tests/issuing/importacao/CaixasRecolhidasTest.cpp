// The import's held-back boxes: they take the context's user interface for as long as they live
// and give it back on every way out.
#include "issuing/importacao/CaixasRecolhidas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"

namespace {

using Kind = ui::ScriptedUserInterface::Kind;

TEST(CaixasRecolhidas, HoldBackInformationAndWarningsAndGiveTheContextBackItsBoxes) {
    ui::ScriptedUserInterface pessoa;
    db::Contexto ctx(pessoa);
    {
        issuing::CaixasRecolhidas caixas(ctx);
        EXPECT_EQ(&ctx.Ui(), &caixas);
        ctx.Ui().ShowMessage("mensagem");
        ctx.Ui().ShowWarning("aviso");
        ctx.Ui().ShowError("erro");  // errors and questions reach the person at once
        pessoa.QueueConfirm(true);
        EXPECT_TRUE(ctx.Ui().Confirm("pergunta", "título"));
        EXPECT_EQ(pessoa.Texts(Kind::Error), std::vector<std::string>{"erro"});
        EXPECT_TRUE(pessoa.Texts(Kind::Message).empty());
        EXPECT_TRUE(pessoa.Texts(Kind::Warning).empty());
        EXPECT_EQ(caixas.UltimoAviso(), "aviso");
        caixas.Mostra();
        EXPECT_EQ(pessoa.Texts(Kind::Message), std::vector<std::string>{"mensagem"});
        EXPECT_EQ(pessoa.Texts(Kind::Warning), std::vector<std::string>{"aviso"});
        ctx.Ui().ShowWarning("descartado");
        caixas.Descarta();
    }
    EXPECT_EQ(&ctx.Ui(), &pessoa);
    EXPECT_EQ(pessoa.Texts(Kind::Warning), std::vector<std::string>{"aviso"});

    // An error that leaves the import gives the boxes back too.
    try {
        issuing::CaixasRecolhidas caixas(ctx);
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(&ctx.Ui(), &pessoa);
}

}  // namespace
