// The form and answer the hub and the network library agree on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sat/device/FiscalSATResposta.h"
#include "sat/device/SATEmRede.h"
#include "tools/sat-rede/ProtocoloHub.h"

namespace {

// Checks the protocol shared by the hub and the network library. The table of sixteen functions
// maps each lowercase path to its name, its family and whether it takes the activation code. The
// JSON answer carries a device's reply line unchanged, and the field reader also takes JSON
// written by other servers. The refusal line is parsed by the device library as if it were a reply
// of its own. The writer and the reader are tested against each other, so a change to one must
// keep the other in step.
TEST(ProtocoloHubTest, TheSixteenFunctionsHaveTheirPathsNamesAndFamilies) {
    ASSERT_EQ(sathub::Funcoes().size(), 16u);
    std::set<std::string_view> caminhos, nomes;
    for (const auto& f : sathub::Funcoes()) {
        caminhos.insert(f.caminho);
        nomes.insert(f.nome);
        // Each lookup must return the very entry in the table, so the pointers are compared rather
        // than the contents.
        EXPECT_EQ(sathub::FuncaoPorCaminho(f.caminho), &f);
        EXPECT_EQ(sathub::FuncaoPorNome(f.nome), &f);
    }
    EXPECT_EQ(caminhos.size(), 16u);
    EXPECT_EQ(nomes.size(), 16u);
    EXPECT_EQ(sathub::FuncaoPorCaminho("enviardadosvenda")->familia, 6);
    EXPECT_EQ(sathub::FuncaoPorCaminho("consultarultimasessaofiscal")->familia, 11);
    EXPECT_FALSE(sathub::FuncaoPorCaminho("consultarsat")->usaCodigo);
    // Paths are matched exactly, so the mixed-case function name used as a path finds nothing.
    EXPECT_EQ(sathub::FuncaoPorCaminho("EnviarDadosVenda"), nullptr);
}

TEST(ProtocoloHubTest, EveryAnswerComesBackByteForByte) {
    const std::string casos[] = {
        "123|06000|0000|Emitido com sucesso + conteudo notas.|0000||PENGZT4=|20261214|CFe35",
        "aspas \" e barra \\ e / e tab\t e quebras\r\n",
        std::string("bytes de 1252: \xC9 \xE7\xE3o \x80 \xFF"),
        "UTF-8: emissão, ação, €",
        std::string("controle: \x01\x1F", 13),
        "",
    };
    for (const std::string& retorno : casos) {
        const std::string json = sathub::RespostaJson("EnviarDadosVenda", retorno);
        EXPECT_EQ(sathub::CampoDoJson(json, "retorno"), retorno) << json;
        EXPECT_EQ(sathub::CampoDoJson(json, "funcao"), "EnviarDadosVenda");
        // No byte below 0x20 may appear in the JSON text. Tab, CR, LF, 0x01 and 0x1F must all
        // leave as escapes and still read back as the same bytes.
        for (const char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << json;
    }
}

TEST(ProtocoloHubTest, FieldsOfOtherServersJsonAreRead) {
    EXPECT_EQ(
        sathub::CampoDoJson(R"( { "retorno" : "1|08000|ok|0000|" , "funcao":"ConsultarSAT" } )", "retorno"),
        "1|08000|ok|0000|");
    EXPECT_EQ(sathub::CampoDoJson(R"({"retorno": "emiss\u00e3o \u20ac"})", "retorno"),
              "emiss\xE3o \xE2\x82\xAC");
    EXPECT_EQ(sathub::CampoDoJson(R"({"erro": "x"})", "retorno"), std::nullopt);
    // A field that is not a string, a page that is not JSON and a string with no closing quote all
    // give nothing rather than a partial value.
    EXPECT_EQ(sathub::CampoDoJson(R"({"retorno": 5})", "retorno"), std::nullopt);
    EXPECT_EQ(sathub::CampoDoJson("<html>502 Bad Gateway</html>", "retorno"), std::nullopt);
    EXPECT_EQ(sathub::CampoDoJson(R"({"retorno": "sem fim)", "retorno"), std::nullopt);
    EXPECT_EQ(sathub::CampoDoJson(sathub::ErroJson("fora de CLIENTES"), "erro"), "fora de CLIENTES");
}

TEST(ProtocoloHubTest, ARefusalLineReadsAsTheDevicesOwnRefusal) {
    sat::TFiscalSATResposta r;
    // The pipe, CR and LF in the message each become a space, so the reason cannot add fields or
    // lines to the reply. The expected code starts with the family passed, so 6 gives 6096.
    r.CarregarRetorno(sathub::LinhaDeRecusa(4711, 6, sat::kFinalSemRespostaDoHub, "sem hub | linha\r\nnova"));
    EXPECT_EQ(r.numeroSessao, 4711);
    EXPECT_EQ(r.codigoDeRetorno, 6096);
    EXPECT_EQ(r.mensagemRetorno, "sem hub   linha  nova");
    EXPECT_EQ(r.codigoSEFAZ, 0);
    EXPECT_TRUE(sat::SemRespostaDoHub(r));
    EXPECT_FALSE(sat::SessaoDeOutroCaixa(r));
    r.CarregarRetorno(sathub::LinhaDeRecusa(5, 11, sat::kFinalSessaoDeOutroCaixa, "de outro caixa"));
    EXPECT_EQ(r.codigoDeRetorno, 11097);
    EXPECT_TRUE(sat::SessaoDeOutroCaixa(r));
    // An ordinary sale reply must match neither kind of refusal.
    r.CarregarRetorno("5|06000|0000|Emitido|0000||x");
    EXPECT_FALSE(sat::SemRespostaDoHub(r));
    EXPECT_FALSE(sat::SessaoDeOutroCaixa(r));
}

}  // namespace
