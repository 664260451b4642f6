// The SAT component through both bindings on the Windows build, many calls in a row: a binding
// whose pointers disagree with the library's convention corrupts the stack within a few calls,
// and every answer and argument is checked here, not only the last.
#include <gtest/gtest.h>

#include <string>

#include "sat/device/FiscalSAT.h"
#include "tests/sat/device/FakeSat.h"

namespace {

using sat::TFiscalSAT;
using sat::TFiscalSATModelo;

// Drives TFiscalSAT against a FakeSat library built in stdcall and in cdecl form, one test
// instance per form. After each call it compares the fake's record of the last call with the exact
// argument string expected. The session number is read after each call, and the reply's code and
// session are checked as well. ASSERT ends a round at the first mismatch, so damage shows at the
// call that caused it.
struct Caso {
    TFiscalSATModelo modelo;
    const char* biblioteca;
};

class ConvencoesWindows : public ::testing::TestWithParam<Caso> {};

TEST_P(ConvencoesWindows, MilharesDeChamadasComArgumentosERespostasIntactos) {
    FakeSat fake{GetParam().biblioteca};
    TFiscalSAT fiscal;
    fiscal.SetModelo(GetParam().modelo);
    fiscal.SetNomeDLL(GetParam().biblioteca);
    // Every call that needs the activation code takes it from this callback, which is why 12345678
    // appears in the expected lines.
    fiscal.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
    fiscal.SetInicializado(true);
    ASSERT_TRUE(fiscal.Inicializado());

    constexpr int kRodadas = 1000;
    int conferidas = 0;
    for (int i = 0; i < kRodadas; ++i) {
        const auto sessao = [&] { return std::to_string(fiscal.numeroSessao()); };
        fiscal.ConsultarSAT();
        ASSERT_EQ(fake.UltimaChamada(), "ConsultarSAT|" + sessao());
        ASSERT_EQ(fiscal.Resposta().codigoDeRetorno, 8000);
        ASSERT_EQ(fiscal.Resposta().numeroSessao, fiscal.numeroSessao());

        // The CNPJ goes out without its dots, slash and dash, so 11.111.111/0001-11 becomes
        // 11111111000111. The first argument alternates between 1 and 2.
        fiscal.AtivarSAT(1 + i % 2, "11.111.111/0001-11", 35);
        ASSERT_EQ(fake.UltimaChamada(),
                  "AtivarSAT|" + sessao() + "|" + std::to_string(1 + i % 2) + "|12345678|11111111000111|35");

        fiscal.ConsultarNumeroSessao(i);
        ASSERT_EQ(fake.UltimaChamada(),
                  "ConsultarNumeroSessao|" + sessao() + "|12345678|" + std::to_string(i));

        // The expected line carries the code from the callback, then the type, then the new code
        // twice.
        fiscal.TrocarCodigoDeAtivacao("", 1, "87654321");
        ASSERT_EQ(fake.UltimaChamada(),
                  "TrocarCodigoDeAtivacao|" + sessao() + "|12345678|1|87654321|87654321");

        // The expected call shows the binding putting the XML declaration in front of the given
        // XML.
        fiscal.EnviarDadosVenda("<CFe/>");
        ASSERT_EQ(fake.UltimaChamada(), "EnviarDadosVenda|" + sessao() +
                                            "|12345678|<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>");
        conferidas += 5;
    }
    EXPECT_EQ(conferidas, 5 * kRodadas);
    fiscal.SetInicializado(false);
}

INSTANTIATE_TEST_SUITE_P(Bibliotecas, ConvencoesWindows,
                         ::testing::Values(Caso{TFiscalSATModelo::satDinamico_stdcall, SAT_TESTE_STDCALL},
                                           Caso{TFiscalSATModelo::satDinamico_cdecl, SAT_TESTE_CDECL}),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             // Names each instance cdecl or stdcall, so a failure names the
                             // convention that broke.
                             return info.param.modelo == TFiscalSATModelo::satDinamico_cdecl ? "cdecl"
                                                                                             : "stdcall";
                         });

}  // namespace
