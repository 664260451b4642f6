// Sales of the demo products made by GerarSAT under both regimes, checked as
// the cycle checks them, sent to the SAT emulator (which checks the layout
// and the document rules on its own) and printed on a file printer; and every
// tax code a shop may store: authorised, or stopped before sending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "issuing/cfe/ConfereCFe.h"
#include "sat/cfe/CFe.h"
#include "sat/cfe/CFeCodes.h"
#include "tests/issuing/cfe/VendaGravada.h"

namespace {

namespace fs = std::filesystem;

class GerarSATEmuladorTest : public GerarSATTest {
  protected:
    // The company's regime (CRT 0 or 2) and the kit activated for the same one.
    void Prepara(int crt) {
        PreparaEmulador(crt == 0 ? 1 : 3);
        Regime(crt);
        fiscal_->FiscalSAT1.Inicializar();
    }
    // GerarSAT and the check before sending, as the cycle runs them, then the sale sent; the
    // device's return code.
    int Envia(int id) {
        EXPECT_TRUE(Gera(id));
        issuing::ConfereAntesDoEnvio(CFe());
        fiscal_->FiscalSAT1.EnviarDadosVenda();
        return fiscal_->FiscalSAT1.Resposta().codigoDeRetorno;
    }
    std::string Mensagem() const { return fiscal_->FiscalSAT1.Resposta().mensagemRetorno; }

    void ImprimeEmArquivo() {
        const fs::path arquivo = pasta_ / "impressora.txt";
        fiscal_->FiscalPosPrinter1.SetPorta(arquivo.string());
        fiscal_->FiscalSAT1.ImprimirExtratoResumido();
        fiscal_->FiscalPosPrinter1.Desativar();
        std::ifstream entrada(arquivo, std::ios::binary);
        std::stringstream bytes;
        bytes << entrada.rdbuf();
        impresso_ = bytes.str();
    }
    std::string impresso_;
};

TEST_F(GerarSATEmuladorTest, DemoSaleUnderTheNormalRegimeAuthorisedAndPrinted) {
    Prepara(2);
    const int id = Grava({.cnpjcpf = "52998224725",
                          .cliente = "ANA SOUZA",
                          .itens = {{.produto = 1},
                                    {.produto = 2, .quantidade = 2},
                                    {.produto = 3},
                                    {.produto = 4, .quantidade = 6},
                                    {.produto = 5, .quantidade = 3, .desconto = 0.47},
                                    {.produto = 6, .acrescimo = 0.5}},
                          .pagamentos = {{.tipo = 0, .valor = 100, .troco = 30.5},
                                         {.tipo = 2, .valor = 20, .tef = "CREDITO"},
                                         {.tipo = 2, .valor = 10}}});
    Executa(
        "update pedido set end_entrega = 'RUA DAS FLORES', num_end_entrega = '12', bairro_end_entrega = "
        "'CENTRO', cid_end_entrega = 'SAO PAULO', uf_end_entrega = 'SP' where id = ?",
        {std::int64_t{id}});
    ASSERT_EQ(Envia(id), 6000) << Mensagem() << "\n" << fiscal_->FiscalSAT1.RespostaComando();
    const cfe::TCFe& cupom = fiscal_->FiscalSAT1.CFe();
    EXPECT_EQ(cupom.infCFe.ID.size(), 44u);
    EXPECT_EQ(cupom.Det.size(), 6u);
    EXPECT_EQ(cupom.Dest.CNPJCPF, "52998224725");
    EXPECT_EQ(cupom.Pagto.size(), 3u);
    EXPECT_EQ(cupom.Emit.cRegTrib, cfe::RTRegimeNormal);
    EXPECT_EQ(cupom.Det[2].Imposto.ICMS.CST, cfe::cst60);
    EXPECT_NE(cupom.InfAdic.infCpl.find("Valor do troco: R$30,50"), std::string::npos);

    ImprimeEmArquivo();
    EXPECT_GT(impresso_.size(), 200u);
}

TEST_F(GerarSATEmuladorTest, DemoSaleUnderSimplesNacionalAuthorised) {
    Prepara(0);
    // The demo products whose CST maps to a CSOSN of the CF-e: the drinks
    // (060, CSOSN 500), and others stored with 041 (400) and 090 (900).
    const int id = Grava({.itens = {{.produto = 3, .quantidade = 2},
                                    {.produto = 4, .quantidade = 12},
                                    {.produto = 6, .cst = "041"},
                                    {.produto = 5, .quantidade = 2, .cst = "090"}},
                          .pagamentos = {{.tipo = 0, .valor = 60, .troco = 5.27}, {.tipo = 6, .valor = 16}}});
    ASSERT_EQ(Envia(id), 6000) << Mensagem() << "\n" << fiscal_->FiscalSAT1.RespostaComando();
    const cfe::TCFe& cupom = fiscal_->FiscalSAT1.CFe();
    EXPECT_EQ(cupom.Emit.cRegTrib, cfe::RTSimplesNacional);
    EXPECT_EQ(cupom.Det[0].Imposto.ICMS.CSOSN, cfe::csosn500);
    EXPECT_EQ(cupom.Det[2].Imposto.ICMS.CSOSN, cfe::csosn400);
    EXPECT_EQ(cupom.Det[3].Imposto.ICMS.CSOSN, cfe::csosn900);
}

// The demo's weighed banana carries the code "0000000000007", whose check
// digit is not the GTIN's (it would be 0): the coupon goes without cEAN and
// the device authorises it.
TEST_F(GerarSATEmuladorTest, DemoProductWithAWrongGtinCheckDigitIssuedWithoutBarcode) {
    Prepara(2);
    const int id =
        Grava({.itens = {{.produto = 7, .quantidade = 1.235}}, .pagamentos = {{.tipo = 0, .valor = 10}}});
    ASSERT_EQ(Envia(id), 6000) << Mensagem();
    EXPECT_EQ(fiscal_->FiscalSAT1.CFe().Det[0].Prod.cEAN, "");
}

// Every stored situation code in a one-item sale, under both regimes: what
// goes out, authorised by the device, or the sale stopped before sending
// with a problem naming the item, the product and the code. docs/tributacao.md
// is this table in words.
TEST_F(GerarSATEmuladorTest, EveryIcmsCodeUnderBothRegimes) {
    const struct {
        const char* cst;
        const char* normal;   // CST sent, or "" when stopped
        const char* simples;  // CSOSN sent, or "" when stopped
    } casos[] = {
        {"000", "00", "102"}, {"010", "", "900"},   {"020", "20", "900"}, {"030", "", "900"},
        {"040", "40", "400"}, {"041", "41", "400"}, {"045", "", "900"},   {"050", "", "900"},
        {"051", "", "900"},   {"060", "60", "500"}, {"070", "", "900"},   {"080", "", "900"},
        {"081", "", "900"},   {"090", "90", "900"}, {"102", "", ""},
    };
    for (int crt : {2, 0}) {
        Prepara(crt);
        for (const auto& caso : casos) {
            const int id = Grava({.itens = {{.produto = 1}, {.produto = 5, .cst = caso.cst}},
                                  .pagamentos = {{.tipo = 0, .valor = 30.39}}});
            const std::string esperado = crt == 0 ? caso.simples : caso.normal;
            const std::string onde = std::string(caso.cst) + " CRT " + std::to_string(crt);
            if (esperado.empty()) {
                try {
                    Envia(id);
                    ADD_FAILURE() << onde << ": enviada, " << Mensagem();
                } catch (const issuing::EVendaNaoEnviada& e) {
                    EXPECT_EQ(e.Codigo(), 90010);
                    const std::string texto = e.what();
                    EXPECT_NE(texto.find("item 2, produto 5, imposto/ICMS/"), std::string::npos) << texto;
                    EXPECT_NE(texto.find(std::string(caso.cst).substr(crt == 0 ? 0 : 1)), std::string::npos)
                        << texto;
                }
                continue;
            }
            ASSERT_EQ(Envia(id), 6000) << onde << ": " << Mensagem();
            const cfe::TICMS& icms = fiscal_->FiscalSAT1.CFe().Det[1].Imposto.ICMS;
            EXPECT_EQ(crt == 0 ? cfe::ToCode(icms.CSOSN) : cfe::ToCode(icms.CST), esperado) << onde;
        }
        fiscal_->FiscalSAT1.DesInicializar();
    }
}

// The shop's translation makes the codes without a group go out as it says.
TEST_F(GerarSATEmuladorTest, TranslatedCodesAreAuthorised) {
    Prepara(2);
    pafecf_->gTraducaoCST = "10=90, 30=40, 45=41, 50=41, 51=90, 70=90, 80=90, 81=90";
    const int id = Grava({.itens = {{.produto = 5, .cst = "010"},
                                    {.produto = 5, .cst = "030"},
                                    {.produto = 5, .cst = "045"},
                                    {.produto = 5, .cst = "050"},
                                    {.produto = 5, .cst = "051"},
                                    {.produto = 5, .cst = "070"},
                                    {.produto = 5, .cst = "080"},
                                    {.produto = 5, .cst = "081"}},
                          .pagamentos = {{.tipo = 0, .valor = 19.92}}});
    ASSERT_EQ(Envia(id), 6000) << Mensagem();
    const char* enviados[] = {"90", "40", "41", "41", "90", "90", "90", "90"};
    for (std::size_t i = 0; i < std::size(enviados); ++i)
        EXPECT_EQ(cfe::ToCode(fiscal_->FiscalSAT1.CFe().Det[i].Imposto.ICMS.CST), enviados[i]) << i;
}

// Each PIS/COFINS code a shop may store, under the normal regime: authorised in
// the group of its code, or stopped (the input and credit codes 50 to 98).
TEST_F(GerarSATEmuladorTest, EveryPisCofinsCodeUnderTheNormalRegime) {
    Prepara(2);
    for (const char* cst :
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "99", "50", "70", "98"}) {
        const int id =
            Grava({.itens = {{.produto = 5, .quantidade = 4}}, .pagamentos = {{.tipo = 0, .valor = 9.96}}});
        Executa("update pedido_itens set cst_pis = ?, cst_cofins = ? where idpedido = ?",
                {std::string(cst), std::string(cst), std::int64_t{id}});
        const int numero = std::stoi(cst);
        if (numero >= 50 && numero <= 98) {
            EXPECT_THROW(Envia(id), issuing::EVendaNaoEnviada) << cst;
            continue;
        }
        ASSERT_EQ(Envia(id), 6000) << cst << ": " << Mensagem();
        const cfe::TImposto& imposto = fiscal_->FiscalSAT1.CFe().Det[0].Imposto;
        EXPECT_EQ(cfe::ToCode(imposto.PIS.CST), cst);
        EXPECT_EQ(cfe::ToCode(imposto.COFINS.CST), cst);
    }
}

}  // namespace
