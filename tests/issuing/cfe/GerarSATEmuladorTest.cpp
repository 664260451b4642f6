// Sales of the demo products made by GerarSAT under both regimes, sent to the
// SAT emulator (which checks the layout and the document rules) and printed
// on a file printer; and the codes of the ICMS table that the CF-e has no
// group for, refused by the emulator as a device would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sat/cfe/CFe.h"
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
    // GerarSAT, then the sale sent; the device's return code.
    int Envia(int id) {
        EXPECT_TRUE(Gera(id));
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
// digit is not the GTIN's (it would be 0): the coupon takes the code as
// stored, and the device refuses the sale.
TEST_F(GerarSATEmuladorTest, DemoProductWithAWrongGtinCheckDigitRefused) {
    Prepara(2);
    const int id =
        Grava({.itens = {{.produto = 7, .quantidade = 1.235}}, .pagamentos = {{.tipo = 0, .valor = 10}}});
    EXPECT_EQ(Envia(id), 6010);
    EXPECT_NE(Mensagem().find("cEAN \"0000000000007\""), std::string::npos) << Mensagem();
}

// Each stored CST in a one-item sale: authorised, or refused because the
// mapped code has no group in the CF-e (the writer leaves ICMS empty).
TEST_F(GerarSATEmuladorTest, EveryIcmsCodeUnderBothRegimes) {
    const struct {
        const char* cst;
        bool normal;
        bool simples;
    } casos[] = {
        {"000", true, false}, {"010", false, false}, {"020", true, true},  {"030", false, true},
        {"040", true, false}, {"041", true, true},   {"045", false, true}, {"050", true, true},
        {"051", false, true}, {"060", true, true},   {"070", false, true}, {"080", false, true},
        {"081", false, true}, {"090", true, true},   {"102", true, false},
    };
    for (int crt : {2, 0}) {
        Prepara(crt);
        for (const auto& caso : casos) {
            const int id = Grava(
                {.itens = {{.produto = 5, .cst = caso.cst}}, .pagamentos = {{.tipo = 0, .valor = 2.49}}});
            const bool autorizado = crt == 0 ? caso.simples : caso.normal;
            const int codigo = Envia(id);
            if (autorizado) {
                EXPECT_EQ(codigo, 6000) << caso.cst << " CRT " << crt << ": " << Mensagem();
            } else {
                EXPECT_EQ(codigo, 6010) << caso.cst << " CRT " << crt << ": " << Mensagem();
                EXPECT_NE(Mensagem().find("ICMS"), std::string::npos) << Mensagem();
            }
        }
        fiscal_->FiscalSAT1.DesInicializar();
    }
}

}  // namespace
