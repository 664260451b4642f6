// The SAT emulator built as sat-emulador.dll, called through both binding classes of the SAT
// component: every function of the ER SAT set once with its answer read, then thousands of calls
// in a row with every answer and session number checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sat/cfe/CFeCanc.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VendaExemplo.h"

namespace {

using sat::TFiscalSAT;
using sat::TFiscalSATModelo;

// Runs the emulator library through TFiscalSAT once for each calling convention. SetUp writes an
// emulador.ini that starts the kit not activated and keeps its state file in the test's temporary
// folder, then points SAT_EMULADOR_INI at that file. It also fills the component's CNPJs, state
// registration and till number and initialises it; TearDown shuts the component down and clears
// the variable. The first test calls the functions in an order the emulator accepts, with
// activation and signature association before sales. The second repeats queries a thousand times,
// with a sale every hundred rounds.
class EmuladorWindows : public ::testing::TestWithParam<TFiscalSATModelo> {
  protected:
    void SetUp() override {
        // A kit that is not activated yet, with its state in this test's folder.
        WriteBytes(pasta.Path() / "emulador.ini", "[SAT]\r\nAtivadoInicialmente=N\r\nArquivoEstado=" +
                                                      (pasta.Path() / "estado" / "estado.txt").string() +
                                                      "\r\n");
        ASSERT_EQ(_putenv_s("SAT_EMULADOR_INI", (pasta.Path() / "emulador.ini").string().c_str()), 0);
        fiscal.SetModelo(GetParam());
        fiscal.SetNomeDLL(SAT_EMULADOR_DLL);
        // Captures this, so changing codigo later changes the code sent on the calls that follow.
        fiscal.OnGetcodigoDeAtivacao = [this](std::string& chave) { chave = codigo; };
        fiscal.OnGetsignAC = [](std::string& chave) { chave = "QVNTSU5BVFVSQQ=="; };
        fiscal.Config().ide_CNPJ = "11444777000161";
        fiscal.Config().emit_CNPJ = "11222333000181";
        fiscal.Config().emit_IE = "111111111111";
        fiscal.Config().ide_numeroCaixa = 1;
        fiscal.SetInicializado(true);
        ASSERT_TRUE(fiscal.Inicializado());
    }
    void TearDown() override {
        fiscal.SetInicializado(false);
        _putenv_s("SAT_EMULADOR_INI", "");
    }

    // The answer's code, after checking that it answers this call's session.
    int Codigo() {
        // A reply that carries another session's number fails here even when its code is right.
        EXPECT_EQ(fiscal.Resposta().numeroSessao, fiscal.numeroSessao()) << fiscal.RespostaComando();
        return fiscal.Resposta().codigoDeRetorno;
    }

    void Vender() {
        fiscal.InicializaCFe();
        PreencherVendaExemplo(fiscal.CFe(), 2);
        fiscal.EnviarDadosVenda();
    }

    TempFolder pasta;
    std::string codigo = "12345678";
    TFiscalSAT fiscal;
};

TEST_P(EmuladorWindows, CadaFuncaoUmaVezComARespostaLida) {
    fiscal.ConsultarSAT();
    EXPECT_EQ(Codigo(), 8000) << fiscal.RespostaComando();
    fiscal.AtivarSAT(1, "11.222.333/0001-81", 35);
    // The ini leaves the kit not activated, so activation is expected to answer 4000.
    EXPECT_EQ(Codigo(), 4000) << fiscal.RespostaComando();
    fiscal.AssociarAssinatura("11.444.777/0001-61 11.222.333/0001-81", "QVNTSU5BVFVSQQ==");
    EXPECT_EQ(Codigo(), 13000) << fiscal.RespostaComando();
    fiscal.ConsultarStatusOperacional();
    EXPECT_EQ(Codigo(), 10000) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.Status().NSERIE, "900004019");
    fiscal.ConfigurarInterfaceDeRede();
    EXPECT_EQ(Codigo(), 12000) << fiscal.RespostaComando();

    Vender();
    ASSERT_EQ(Codigo(), 6000) << fiscal.RespostaComando();
    const std::string chave = fiscal.CFe().infCFe.ID;
    // The access key of the issued CF-e must have 44 characters.
    EXPECT_EQ(chave.size(), 44u);
    const int sessaoDaVenda = fiscal.numeroSessao();
    // Consulting the sale's session must bring back the sale's reply, with the same key in the
    // loaded CF-e.
    fiscal.ConsultarNumeroSessao(sessaoDaVenda);
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6000) << fiscal.RespostaComando();
    EXPECT_EQ(fiscal.CFe().infCFe.ID, chave);
    fiscal.CancelarUltimaVenda();
    EXPECT_EQ(Codigo(), 7000) << fiscal.RespostaComando();
    // The cancellation names the sale by its key with the CFe prefix.
    EXPECT_EQ(fiscal.CFeCanc().infCFe.chCanc, "CFe" + chave);

    fiscal.InicializaCFe();
    PreencherVendaExemplo(fiscal.CFe(), 1);
    fiscal.TesteFimAFim(fiscal.CFe().GerarXML(true));
    EXPECT_EQ(Codigo(), 9000) << fiscal.RespostaComando();
    // Not an ICP-Brasil certificate: the device reads it and refuses it in its own family.
    fiscal.ComunicarCertificadoICPBRASIL("certificado");
    // Only the family, the thousands digit of the code, is checked, so any refusal from family 5
    // passes.
    EXPECT_EQ(Codigo() / 1000, 5) << fiscal.RespostaComando();
    fiscal.AtualizarSoftwareSAT();
    EXPECT_EQ(Codigo(), 14000) << fiscal.RespostaComando();
    std::vector<std::string> linhas;
    fiscal.ExtrairLogs(linhas);
    EXPECT_EQ(Codigo(), 15000) << fiscal.RespostaComando();
    EXPECT_FALSE(linhas.empty());
    fiscal.BloquearSAT();
    EXPECT_EQ(Codigo(), 16000) << fiscal.RespostaComando();
    fiscal.DesbloquearSAT();
    EXPECT_EQ(Codigo(), 17000) << fiscal.RespostaComando();
    fiscal.TrocarCodigoDeAtivacao("", 1, "87654321");
    EXPECT_EQ(Codigo(), 18000) << fiscal.RespostaComando();
    // The device now holds the new code, so the callback must give it for the next query to
    // succeed.
    codigo = "87654321";
    fiscal.ConsultarStatusOperacional();
    EXPECT_EQ(Codigo(), 10000) << fiscal.RespostaComando();
}

TEST_P(EmuladorWindows, MilharesDeChamadasComRespostasESessoesIntactas) {
    fiscal.AtivarSAT(1, "11.222.333/0001-81", 35);
    ASSERT_EQ(Codigo(), 4000) << fiscal.RespostaComando();
    fiscal.AssociarAssinatura("11.444.777/0001-61 11.222.333/0001-81", "QVNTSU5BVFVSQQ==");
    ASSERT_EQ(Codigo(), 13000) << fiscal.RespostaComando();
    constexpr int kRodadas = 1000;
    int conferidas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        fiscal.ConsultarSAT();
        ASSERT_EQ(Codigo(), 8000) << "rodada " << i;
        fiscal.ConsultarStatusOperacional();
        ASSERT_EQ(Codigo(), 10000) << "rodada " << i;
        conferidas += 2;
        if (i % 100 == 0) {  // a signed coupon now and then
            Vender();
            ASSERT_EQ(Codigo(), 6000) << fiscal.RespostaComando();
            ++conferidas;
        }
    }
    // Rounds 0, 100, …, 900 each add a sale, so 1000 rounds give 2000 + 10 = 2010 checked replies.
    EXPECT_EQ(conferidas, 2 * kRodadas + kRodadas / 100);
}

INSTANTIATE_TEST_SUITE_P(Convencoes, EmuladorWindows,
                         ::testing::Values(TFiscalSATModelo::satDinamico_stdcall,
                                           TFiscalSATModelo::satDinamico_cdecl),
                         [](const ::testing::TestParamInfo<TFiscalSATModelo>& info) {
                             // Test names end in cdecl or stdcall.
                             return info.param == TFiscalSATModelo::satDinamico_cdecl ? "cdecl" : "stdcall";
                         });

}  // namespace
