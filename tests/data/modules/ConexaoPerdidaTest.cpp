// The connection when its server stops: the driver's error says the attachment is gone, the
// connection remembers it until it is opened again, and nothing of it throws on the way out
// (statements kept, an explicit transaction open). A private server, stopped by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "data/firebird/Attachment.h"
#include "data/firebird/FirebirdError.h"
#include "data/firebird/TransactionDesc.h"
#include "data/modules/DmConexao.h"
#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"
#include "data/ui/ScriptedUserInterface.h"
#include "tests/support/ServidorPrivado.h"
#include "tests/support/TempFolder.h"

namespace {

class ConexaoPerdidaTest : public ::testing::Test {
  protected:
    ConexaoPerdidaTest() : banco_(servidor_.Banco(pasta_ / "perdida.fdb")) {
        db::Attachment criada = db::Attachment::Create(Parametros(), "WIN1252", false);
        db::Transaction t = criada.StartTransaction();
        criada.ExecuteImmediate(t, "create table linhas (id integer)");
        t.Commit();
        criada.Detach();
    }
    db::ConnectParams Parametros() const { return {banco_, "SYSDBA", ServidorPrivado::Senha()}; }

    TempFolder pasta_;
    ServidorPrivado servidor_;
    std::string banco_;
};

TEST_F(ConexaoPerdidaTest, AStoppedServerMarksTheConnectionLostUntilItIsOpenedAgain) {
    db::Connection conexao;
    conexao.Open(Parametros());
    conexao.Execute("insert into linhas values (1)");
    EXPECT_THROW(conexao.Select("select nada from linhas"), db::FirebirdError);
    EXPECT_FALSE(conexao.Lost()) << "an error of the statement is not a lost connection";
    const db::TTransactionDesc desc{7};
    conexao.StartTransaction(desc);
    conexao.Execute("insert into linhas values (2)");

    servidor_.Para();
    try {
        conexao.Select("select id from linhas");
        ADD_FAILURE() << "a stopped server answered";
    } catch (const db::FirebirdError& erro) {
        EXPECT_TRUE(erro.ConnectionLost()) << erro.what() << " (" << erro.ErrorCode() << ")";
    }
    EXPECT_TRUE(conexao.Lost());
    EXPECT_THROW(conexao.Execute("insert into linhas values (3)"), db::FirebirdError);
    EXPECT_TRUE(conexao.Lost());

    // Down: opening fails with a lost-connection error too, and the old state stays.
    EXPECT_THROW(conexao.Open(Parametros()), db::FirebirdError);

    servidor_.Inicia();
    conexao.Open(Parametros());
    EXPECT_FALSE(conexao.Lost());
    // The transaction open at the stop never committed.
    EXPECT_EQ(conexao.Select("select id from linhas order by id").rows.size(), 1u);
}

TEST_F(ConexaoPerdidaTest, TheConnectionModuleGoesQuietlyOverADeadAttachment) {
    TempFolder programa;
    ui::ScriptedUserInterface caixas;
    db::Contexto ctx(caixas);
    {
        std::ofstream config(programa / "config.ini", std::ios::binary);
        config << "[DADOS]\r\nPATH=" << banco_ << "\r\nUSUARIO=SYSDBA\r\nSENHA=" << ServidorPrivado::Senha()
               << "\r\n";
    }
    auto modulo = db::TDmConexao::Reopen(ctx, programa.Path());
    ASSERT_EQ(ctx.conexao, &modulo->ConexaoDBX);
    modulo->ConexaoDBX.Select("select id from linhas");
    modulo->ConexaoDBX.StartTransaction(db::TTransactionDesc{3});
    servidor_.Para();
    EXPECT_THROW(modulo->ConexaoDBX.Execute("insert into linhas values (9)"), db::FirebirdError);
    EXPECT_NO_THROW(modulo.reset());
    EXPECT_EQ(ctx.conexao, nullptr);

    // Reopen reports the failure itself and publishes nothing.
    EXPECT_THROW(db::TDmConexao::Reopen(ctx, programa.Path()), db::FirebirdError);
    EXPECT_EQ(ctx.conexao, nullptr);
}

}  // namespace
