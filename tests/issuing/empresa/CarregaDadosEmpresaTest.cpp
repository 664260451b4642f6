// CarregaDadosEmpresa on the demo shop: every setting from its column, the two
// interpreted flags, no configuration row, and a reload after a change.
#include "issuing/empresa/CarregaDadosEmpresa.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/issuing/IssuingFixture.h"

namespace {

using issuing::TConfigEmpresa;

// The fixture's members and Executa come from IssuingTest. The loader reads the database each time
// it runs, so changes made with Altera only show after the next Carrega.
class CarregaDadosEmpresaTest : public IssuingTest {
  protected:
    // AbreEmpresa runs before every load, so a test may call Carrega several times. The loader
    // writes config_ and the three modules it gets by reference, as the assertions check.
    void Carrega() {
        AbreEmpresa();
        issuing::CarregaDadosEmpresa(*zarvell_, *produtos_, config_, *fiscal_);
    }
    // The column name is concatenated into the SQL text, so it must name a real column of config;
    // only the value is bound as a parameter. Every update targets the row with id_empresa = 1,
    // the one these loads read.
    void Altera(const std::string& coluna, const db::Value& valor) {
        Executa("update config set " + coluna + " = ? where id_empresa = 1", {valor});
    }
};

// Checks the seeded row with no changes. It covers text, integer and double settings, the four
// rule strings copied into zarvell_, and the activation code and technical signature that reach
// fiscal_, which FiscalSAT1 then returns.
TEST_F(CarregaDadosEmpresaTest, DemoShopSettingsAndIdentityHandedToTheFiscalModule) {
    Carrega();
    EXPECT_EQ(config_.RAZAO_SOCIAL, "MERCADINHO VILA MARIANA LTDA");
    EXPECT_EQ(config_.sCOD_ATV_SAT, "12345678");
    EXPECT_EQ(config_.sCOD_UF_SAT, "35");
    EXPECT_EQ(config_.sSAT_VERSAO, "0.08");
    EXPECT_EQ(config_.sSAT_PAG_CODIGO, 65001);
    EXPECT_EQ(config_.sAMBIENTE_SAT, 1);
    EXPECT_EQ(config_.sSAT_MODELO, 1);
    EXPECT_EQ(config_.sSAT_IMPRESSORA, 1);
    EXPECT_EQ(config_.sSAT_POS_COLUNAS, 48);
    EXPECT_EQ(config_.sSAT_IMP_LARGURA, 302);
    EXPECT_EQ(config_.sSALVAR_CFES, "S");
    EXPECT_EQ(config_.sSAT_FORMAT_XML, "N");
    // The library path is only required to be non-empty here; EveryColumnReachesItsSetting pins an
    // exact value for it.
    EXPECT_FALSE(config_.sNOME_DLL_SAT.empty());
    // MARGEM_LUCRO and TIPO_CALC_PERC land on produtos_, not on config_, so a check on config_
    // alone would miss them.
    EXPECT_DOUBLE_EQ(produtos_->MARGEM_LUCRO, 30);
    EXPECT_EQ(produtos_->TIPO_CALC_PERC, 0);
    EXPECT_DOUBLE_EQ(config_.sDescMaximo, 10);
    EXPECT_EQ(config_.sIDClassCompra, 3);
    EXPECT_EQ(config_.sIDFPCompra, 1);
    EXPECT_EQ(config_.sUFWS, "SP");
    EXPECT_EQ(config_.sAmbiente, 2);
    EXPECT_EQ(config_.PED_EDITAR_CLI, "S");
    // CommissionFlagsAreFalseOnlyForF shows only "F" yields false, so these results mean the
    // seeded row holds "F" in both columns. sSalvaArq false likewise means NFE_SALVAR_ARQ there is
    // not "T".
    EXPECT_FALSE(config_.COMISSAO_INTEGRAL_SEG);
    EXPECT_FALSE(config_.COMISSAO_INTEGRAL_DOM);
    EXPECT_FALSE(config_.sSalvaArq);

    // These four settings are read from config but stored on zarvell_, where
    // RuleSettingsReachTheirDataModules checks them against changed values.
    EXPECT_EQ(zarvell_->NUMPED_SEQ, "S");
    EXPECT_EQ(zarvell_->ESTOQUE_NEGATICO, "S");
    EXPECT_EQ(zarvell_->PERMITIRVALORNEGATIVO, "N");
    EXPECT_EQ(zarvell_->ATUALIZAR_PRECO, "N");

    // The activation code goes to fiscal_ as well as to config_.sCOD_ATV_SAT. The signature comes
    // from dados_tecnicos and is checked only by its length and leading characters.
    EXPECT_EQ(fiscal_->sCodAtivacao, "12345678");
    EXPECT_EQ(fiscal_->sSwHAssinatura.size(), 344u);
    EXPECT_EQ(fiscal_->sSwHAssinatura.rfind("TzgGV8ZZL13t", 0), 0u);
    // Both values are plain ASCII here, so the code-page conversion that codigoDeAtivacao applies
    // leaves them equal to the module's strings.
    EXPECT_EQ(fiscal_->FiscalSAT1.codigoDeAtivacao(), "12345678");
    EXPECT_EQ(fiscal_->FiscalSAT1.signAC(), fiscal_->sSwHAssinatura);
}

// Each column reaches its own setting (a value no other column holds).
TEST_F(CarregaDadosEmpresaTest, EveryColumnReachesItsSetting) {
    using Ler = std::function<db::Value(const TConfigEmpresa&)>;
    // One case per column: the column name, the value written to it, and a reader that pulls the
    // matching TConfigEmpresa member out as a db::Value.
    struct Caso {
        const char* coluna;
        db::Value valor;
        Ler ler;
    };
    // texto, inteiro and real each wrap a pointer-to-member in a Ler. inteiro widens the int32
    // member to int64, so it compares with values written as I{...}, which are stored as int64.
    auto texto = [](std::string TConfigEmpresa::*m) {
        return Ler([m](const TConfigEmpresa& c) { return c.*m; });
    };
    auto inteiro = [](std::int32_t TConfigEmpresa::*m) {
        return Ler([m](const TConfigEmpresa& c) { return std::int64_t{c.*m}; });
    };
    auto real = [](double TConfigEmpresa::*m) { return Ler([m](const TConfigEmpresa& c) { return c.*m; }); };
    using C = TConfigEmpresa;
    using S = std::string;
    using I = std::int64_t;
    const Caso casos[] = {
        {"TIPO_EMPRESA", I{41}, inteiro(&C::TIPO_EMPRESA)},
        {"INDICE_TIJOLO", 1.25, real(&C::INDICE_TIJOLO)},
        {"INDICE_ISOPOR", 2.5, real(&C::INDICE_ISOPOR)},
        {"INDICE_OUTROS", 3.75, real(&C::INDICE_OUTROS)},
        {"GRUPO_PADRAO", I{42}, inteiro(&C::GRUPO_PADRAO)},
        {"TIPO_COMISSAO", I{43}, inteiro(&C::TIPO_COMISSAO)},
        {"PED_EDITAR_CLI", S("X"), texto(&C::PED_EDITAR_CLI)},
        {"CONF_LANC_CAIXA", S("Y"), texto(&C::CONF_LANC_CAIXA)},
        {"CONTROLAR_ESTCOMP", S("Z"), texto(&C::CONTROLAR_ESTCOMP)},
        {"DIAS_AGENDA", I{46}, inteiro(&C::DIAS_AGENDA)},
        {"MODELO_PEDIDO", I{47}, inteiro(&C::MODELO_PEDIDO)},
        {"COD_RECEITA", S("9876"), texto(&C::COD_RECEITA)},
        {"VERIFICA_GTIN", S("V"), texto(&C::VERIFICA_GTIN)},
        {"GERAR_GTIN", S("G"), texto(&C::GERAR_GTIN)},
        {"SAT_MODELO", I{2}, inteiro(&C::sSAT_MODELO)},
        {"PATH_ARQ_LOG_SAT", S("/var/log/sat.log"), texto(&C::sPATH_ARQ_LOG_SAT)},
        {"NOME_DLL_SAT", S("/opt/sat/libsat.so"), texto(&C::sNOME_DLL_SAT)},
        {"AMBIENTE_SAT", I{0}, inteiro(&C::sAMBIENTE_SAT)},
        {"SAT_PAG_CODIGO", I{1252}, inteiro(&C::sSAT_PAG_CODIGO)},
        {"SAT_UTF8", S("s"), texto(&C::sSAT_UTF8)},
        {"SAT_VERSAO", S("0,07"), texto(&C::sSAT_VERSAO)},
        {"SALVAR_CFES", S("A"), texto(&C::sSALVAR_CFES)},
        {"SALVAR_CEF_CANC", S("B"), texto(&C::sSALVAR_CEF_CANC)},
        {"SALVAR_ENVIO_SAT", S("C"), texto(&C::sSALVAR_ENVIO_SAT)},
        {"SAT_SEPARAR_CNPJ", S("D"), texto(&C::sSAT_SEPARAR_CNPJ)},
        {"SAT_SEPARAR_MES", S("E"), texto(&C::sSAT_SEPARAR_MES)},
        {"SAT_TIPO_REDE", I{1}, inteiro(&C::sSAT_TIPO_REDE)},
        {"SAT_PROTOCOLO_REDE", I{2}, inteiro(&C::sSAT_PROTOCOLO_REDE)},
        {"SAT_WIFI_SSID", S("LOJA-WIFI"), texto(&C::sSAT_WIFI_SSID)},
        {"SAT_WIFI_SEG", I{5}, inteiro(&C::sSAT_WIFI_SEG)},
        {"SAT_WIFI_SENHA", S("segredo-wifi"), texto(&C::sSAT_WIFI_SENHA)},
        {"SAT_PPPOE_USER", S("pppoe-user"), texto(&C::sSAT_PPPoE_USER)},
        {"SAT_PPPOE_LOGIN", S("pppoe-senha"), texto(&C::sSAT_PPPoE_LOGIN)},
        {"SAT_REDE_PROXY", I{1}, inteiro(&C::sSAT_REDE_PROXY)},
        {"SAT_REDE_IP", S("10.0.0.9"), texto(&C::sSAT_REDE_IP)},
        {"SAT_REDE_PORTA", I{3128}, inteiro(&C::sSAT_REDE_PORTA)},
        {"SAT_REDE_USER", S("proxy-user"), texto(&C::sSAT_REDE_USER)},
        {"SAT_REDE_LOGIN", S("proxy-senha"), texto(&C::sSAT_REDE_LOGIN)},
        {"IPFIX_IP", S("192.168.0.50"), texto(&C::sIPFIX_IP)},
        {"IPFIX_MASK", S("255.255.255.0"), texto(&C::sIPFIX_MASK)},
        {"IPFIX_GATEWAY", S("192.168.0.1"), texto(&C::sIPFIX_GATEWAY)},
        {"IPFIX_DNS1", S("8.8.8.8"), texto(&C::sIPFIX_DNS1)},
        {"IPFIX_DNS2", S("8.8.4.4"), texto(&C::sIPFIX_DNS2)},
        {"SAT_IMPRESSORA", I{2}, inteiro(&C::sSAT_IMPRESSORA)},
        {"SAT_POS_MODELO", I{5}, inteiro(&C::sSAT_POS_MODELO)},
        {"SAT_POS_PAGCODIGO", I{6}, inteiro(&C::sSAT_POS_PAGCODIGO)},
        {"SAT_POS_PORTA", S("/dev/ttyS1"), texto(&C::sSAT_POS_PORTA)},
        {"SAT_POS_COLUNAS", I{42}, inteiro(&C::sSAT_POS_COLUNAS)},
        {"SAT_POS_LINHAS", I{7}, inteiro(&C::sSAT_POS_LINHAS)},
        {"SAT_POS_ESPACO", I{60}, inteiro(&C::sSAT_POS_ESPACO)},
        {"SAT_QRCODE", S("Q"), texto(&C::sSAT_QRCODE)},
        {"SAT_IMPUMALINHA", S("U"), texto(&C::sSAT_IMPUMALINHA)},
        {"SAT_IMP_LARGURA", I{280}, inteiro(&C::sSAT_IMP_LARGURA)},
        {"SAT_IMP_TOPO", I{11}, inteiro(&C::sSAT_IMP_TOPO)},
        {"SAT_IMP_FUNDO", I{12}, inteiro(&C::sSAT_IMP_FUNDO)},
        {"SAT_IMP_ESQUERDA", I{13}, inteiro(&C::sSAT_IMP_ESQUERDA)},
        {"SAT_IMP_DIREITA", I{14}, inteiro(&C::sSAT_IMP_DIREITA)},
        {"SAT_IMP_PREVIEW", S("P"), texto(&C::sSAT_IMP_PREVIEW)},
        {"SAT_IMP_NOME", S("Impressora do caixa"), texto(&C::sSAT_IMP_NOME)},
        {"COD_ATV_SAT", S("ativacao-0123456789-abcdefghij"), texto(&C::sCOD_ATV_SAT)},
        {"COD_UF_SAT", S("41"), texto(&C::sCOD_UF_SAT)},
        {"SAT_EXT_RESUMIDO", S("R"), texto(&C::sSAT_EXT_RESUMIDO)},
        {"SAT_FORMAT_XML", S("S"), texto(&C::sSAT_FORMAT_XML)},
        {"DESC_MAXIMO", 12.5, real(&C::sDescMaximo)},
        {"ALIQ_ISS", 2.75, real(&C::sAliqISS)},
        {"ID_CLASS_COMPRA", I{48}, inteiro(&C::sIDClassCompra)},
        {"ID_FP_COMPRA", I{49}, inteiro(&C::sIDFPCompra)},
        {"GERENCIAL_NFCE", S("H"), texto(&C::sGerencal_NFCe)},
        {"ABRE_POSTO_AUTO", S("I"), texto(&C::sPostoAutomatico)},
        {"GRADE_PRODUTOS", S("J"), texto(&C::sGradeProdutos)},
        {"CLONAR_PRODUTO", S("K"), texto(&C::sClonarProdutos)},
        {"NFE_FORMA_EMISS", I{50}, inteiro(&C::sFormas)},
        {"NFE_VERSAODF", I{51}, inteiro(&C::sVersaoDF)},
        {"NFE_PATH_LOGOMARCA", S("logo.bmp"), texto(&C::sLogoMarca)},
        {"NFE_PATH_ARQUIVO", S("nfe/"), texto(&C::sPathArq)},
        {"NFE_PATH_CERTF", S("cert.pfx"), texto(&C::sCertificado)},
        {"NFE_SENHA_CERTF", S("senha-cert"), texto(&C::sSenha)},
        {"NFE_SERIE_CERTF", S("serie-cert"), texto(&C::sSerial)},
        {"NFE_WS_UF", S("RJ"), texto(&C::sUFWS)},
        {"NFE_WS_UF_AUX", S("MG"), texto(&C::sUFWSAux)},
        {"NFE_WS_AMBIENTE", I{52}, inteiro(&C::sAmbiente)},
        {"NFE_WS_HOST", S("proxy.loja"), texto(&C::sHost)},
        {"NFE_WS_PORTA", S("8080"), texto(&C::sPorta)},
        {"NFE_WS_USUARIO", S("ws-user"), texto(&C::sUsuario)},
        {"NFE_WS_SENHA", S("ws-senha"), texto(&C::sSenhaWS)},
        {"NFE_WS_VISUALIZAR", S("W"), texto(&C::sWSVisualizar)},
        {"NFE_EMAIL_HOST", S("smtp.loja"), texto(&C::sSMPTHost)},
        {"NFE_EMAIL_PORTA", S("587"), texto(&C::sSMTPPort)},
        {"NFE_EMAIL_USUARIO", S("smtp-user"), texto(&C::sSMTPUsu)},
        {"NFE_EMAIL_SENHA", S("smtp-senha"), texto(&C::sSMTPPass)},
        {"NFE_TOKEN", S("token-csc"), texto(&C::sToken)},
        {"NFE_IDTOKEN", S("000001"), texto(&C::sIDToken)},
        {"NFE_USAR_AUX_NFCE", S("M"), texto(&C::sUsarWSAux)},
        {"NFE_DANFE_PREVIEW", S("O"), texto(&C::sVisualizaDanfe)},
        {"PREVIEW_NFE", S("T"), texto(&C::sPreviewNFe)},
        {"EXIBIR_MSG_WS", S("L"), texto(&C::sExibeMsgWS)},
        {"NFSE_SENHA", S("nfse-senha"), texto(&C::sNFSeSenha)},
        {"NFSE_FRASE", S("frase secreta"), texto(&C::sNFSeFrase)},
        {"SC_PATH_BANCO", S("/dados/sc.fdb"), texto(&C::sSC_PATH_BANCO)},
        {"SC_USUARIO", S("sc-user"), texto(&C::sSC_USUARIO)},
        {"SC_SENHA", S("sc-senha"), texto(&C::sSC_SENHA)},
        {"SC_SERVIDOR", S("servidor-sc"), texto(&C::sSC_SERVIDOR)},
        {"SC_PATH_RELATORIOS", S("/dados/rel"), texto(&C::sSC_PATH_RELATORIOS)},
        {"SC_PORTA", S("3050"), texto(&C::sSC_PORTA)},
        {"SC_VERSAO_SERVIDOR", S("3.0"), texto(&C::sSC_VERSAO_SERVIDOR)},
        {"SC_PATH_PROGRAMA", S("/opt/sc"), texto(&C::sSC_PATH_PROGRAMA)},
    };
    // Every column is updated before a single load, so one pass of the loader has to read all of
    // them.
    for (const auto& caso : casos) Altera(caso.coluna, caso.valor);
    Carrega();
    for (const auto& caso : casos) {
        // The column name goes into the failure message, so a broken mapping is reported by the
        // column it came from.
        EXPECT_EQ(caso.ler(config_), caso.valor) << caso.coluna;
    }
    // The changed activation code reaches fiscal_ too, which shows it is taken from the column on
    // this load.
    EXPECT_EQ(fiscal_->sCodAtivacao, "ativacao-0123456789-abcdefghij");
}

// The settings of the record rules reach the data modules that hold those rules.
TEST_F(CarregaDadosEmpresaTest, RuleSettingsReachTheirDataModules) {
    // Each value is the opposite of the seeded value checked in the first test. An expectation can
    // only pass if the load copied that column.
    Altera("NUMPED_SEQ", std::string("N"));
    Altera("ESTOQUE_NEGATICO", std::string("N"));
    Altera("PERMITIRVALORNEGATIVO", std::string("S"));
    Altera("ATUALIZAR_PRECO", std::string("S"));
    Altera("MARGEM_LUCRO", 44.5);
    Altera("TIPO_CALC_PERC", std::int64_t{1});
    Carrega();
    EXPECT_EQ(zarvell_->NUMPED_SEQ, "N");
    EXPECT_EQ(zarvell_->ESTOQUE_NEGATICO, "N");
    EXPECT_EQ(zarvell_->PERMITIRVALORNEGATIVO, "S");
    EXPECT_EQ(zarvell_->ATUALIZAR_PRECO, "S");
    EXPECT_DOUBLE_EQ(produtos_->MARGEM_LUCRO, 44.5);
    EXPECT_EQ(produtos_->TIPO_CALC_PERC, 1);
}

// Seven columns are tried with five values each. A flag is false only for an exact upper-case "F";
// "N", "S", lower-case "f" and a blank all read as true.
TEST_F(CarregaDadosEmpresaTest, CommissionFlagsAreFalseOnlyForF) {
    const struct {
        db::Value valor;
        bool esperado;
    } casos[] = {{std::string("F"), false},
                 {std::string("N"), true},
                 {std::string("S"), true},
                 {db::Value{}, true},
                 {std::string("f"), true}};
    const char* colunas[] = {"COMISSAO_INTEGRAL_SEG", "COMISSAO_INTEGRAL_TER", "COMISSAO_INTEGRAL_QUA",
                             "COMISSAO_INTEGRAL_QUI", "COMISSAO_INTEGRAL_SEX", "COMISSAO_INTEGRAL_SAB",
                             "COMISSAO_INTEGRAL_DOM"};
    bool TConfigEmpresa::*membros[] = {
        &TConfigEmpresa::COMISSAO_INTEGRAL_SEG, &TConfigEmpresa::COMISSAO_INTEGRAL_TER,
        &TConfigEmpresa::COMISSAO_INTEGRAL_QUA, &TConfigEmpresa::COMISSAO_INTEGRAL_QUI,
        &TConfigEmpresa::COMISSAO_INTEGRAL_SEX, &TConfigEmpresa::COMISSAO_INTEGRAL_SAB,
        &TConfigEmpresa::COMISSAO_INTEGRAL_DOM};
    for (std::size_t dia = 0; dia < 7; ++dia) {
        for (const auto& caso : casos) {
            // The column is required: the empty case is a blank, which reads as a blank text.
            Altera(colunas[dia], caso.valor.index() == 0 ? db::Value{std::string(" ")} : caso.valor);
            // Reloading after every write means the flag reflects only the value just written.
            Carrega();
            EXPECT_EQ(config_.*membros[dia], caso.esperado) << colunas[dia];
        }
        // Each column is set back to "F" after its five cases. Its last case, lower-case "f",
        // therefore does not stay in the row the later days are loaded from.
        Altera(colunas[dia], std::string("F"));
    }
}

// A different rule from the commission flags: only an exact upper-case "T" makes sSalvaArq true,
// while "S", lower-case "t" and "N" give false.
TEST_F(CarregaDadosEmpresaTest, SalvaArqIsTrueOnlyForT) {
    for (const auto& [valor, esperado] : {std::pair{"T", true}, {"S", false}, {"t", false}, {"N", false}}) {
        Altera("NFE_SALVAR_ARQ", std::string(valor));
        Carrega();
        EXPECT_EQ(config_.sSalvaArq, esperado) << valor;
    }
}

// Configuration id 99 has no row. Members are preset to non-default values, so the test shows the
// loader overwrites them with empty text, zero and the flags' defaults instead of keeping stale
// values.
TEST_F(CarregaDadosEmpresaTest, WithoutConfigurationRowEverySettingIsEmptyOrZero) {
    // The loader is called directly, not through Carrega. AbreEmpresa therefore does not run, and
    // Dados_Config(99) is still the current configuration when the loader runs.
    zarvell_->Dados_Empresa();
    ASSERT_FALSE(zarvell_->Dados_Config(99));
    config_.sSAT_VERSAO = "antes";
    config_.sSAT_MODELO = 7;
    config_.COMISSAO_INTEGRAL_QUA = false;
    zarvell_->NUMPED_SEQ = "S";
    issuing::CarregaDadosEmpresa(*zarvell_, *produtos_, config_, *fiscal_);
    EXPECT_EQ(config_.sSAT_VERSAO, "");
    EXPECT_EQ(config_.sSAT_MODELO, 0);
    EXPECT_EQ(config_.sCOD_ATV_SAT, "");
    EXPECT_DOUBLE_EQ(produtos_->MARGEM_LUCRO, 0);
    // With no row the column is not "F", so the commission flag comes out true. sSalvaArq, which
    // needs "T", comes out false.
    EXPECT_TRUE(config_.COMISSAO_INTEGRAL_QUA);
    EXPECT_FALSE(config_.sSalvaArq);
    EXPECT_EQ(zarvell_->NUMPED_SEQ, "");
    EXPECT_EQ(fiscal_->sCodAtivacao, "");
    // The technical data does not depend on the configuration row.
    EXPECT_EQ(fiscal_->sSwHAssinatura.size(), 344u);
    // The company name comes from Dados_Empresa, not from the configuration row, so it is still
    // filled in.
    EXPECT_EQ(config_.RAZAO_SOCIAL, "MERCADINHO VILA MARIANA LTDA");
}

// Both loads run on one fixture. The second picks up changes made in between to config and to
// dados_tecnicos, and signAC returns the new signature with no further step.
TEST_F(CarregaDadosEmpresaTest, ASecondLoadTakesChangesMadeInBetween) {
    Carrega();
    EXPECT_EQ(fiscal_->sCodAtivacao, "12345678");
    Altera("COD_ATV_SAT", std::string("87654321"));
    Executa("update dados_tecnicos set swh_assinatura = ? where id = 1", {std::string("QUJD")});
    Carrega();
    EXPECT_EQ(config_.sCOD_ATV_SAT, "87654321");
    EXPECT_EQ(fiscal_->sCodAtivacao, "87654321");
    EXPECT_EQ(fiscal_->sSwHAssinatura, "QUJD");
    EXPECT_EQ(fiscal_->FiscalSAT1.signAC(), "QUJD");
}

}  // namespace
