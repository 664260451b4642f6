// AjustaFiscalSAT and ConfiguraRedeSAT on the demo shop: the company's rows and
// settings as the SAT component's properties, the option tables as cases, the
// coupon folders, and the set-up driving the SAT emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "issuing/configuracao/ConfiguracaoSAT.h"
#include "issuing/configuracao/OpcoesSAT.h"
#include "issuing/empresa/CarregaDadosEmpresa.h"
#include "sat/device/FiscalSATErro.h"
#include "tests/issuing/IssuingFixture.h"

namespace {

namespace fs = std::filesystem;
using V = db::Value;
using S = std::string;
using I = std::int64_t;

// Every test here begins with an SAT folder in the temporary folder; set-up creates it before any
// Configura call.
class AjustaFiscalSATTest : public IssuingTest {
  protected:
    void SetUp() override {
        IssuingTest::SetUp();
        // Only the SAT folder itself is made here; CouponFoldersCreatedOneLevelOnly shows
        // Configura creating the coupon folders only when this parent exists.
        fs::create_directory(pasta_ / "SAT");
    }
    // The column name is pasted into the SQL and only the value is bound; the update touches the
    // settings row of company 1.
    void Config(const std::string& coluna, const V& valor) {
        Executa("update config set " + coluna + " = ? where id_empresa = 1", {valor});
    }
    // Same as Config but for the company row with id 1.
    void Empresa(const std::string& coluna, const V& valor) {
        Executa("update empresa set " + coluna + " = ? where id = 1", {valor});
    }
    sat::TFiscalSATConfig& SatConfig() { return fiscal_->FiscalSAT1.Config(); }
};

// With the demo data untouched, each SAT property is checked against the value the company and
// settings rows give it.
TEST_F(AjustaFiscalSATTest, DemoShopIdentityAndSettings) {
    Configura();
    const auto& sat = fiscal_->FiscalSAT1;
    EXPECT_EQ(sat.Modelo(), sat::TFiscalSATModelo::satDinamico_cdecl);
    EXPECT_EQ(sat.NomeDLL(), config_.sNOME_DLL_SAT);
    EXPECT_EQ(sat.ArqLOG(), "");
    const auto& c = sat.Config();
    EXPECT_EQ(c.ide_numeroCaixa, 1u);
    EXPECT_EQ(c.ide_tpAmb, cfe::taHomologacao);
    EXPECT_EQ(c.ide_CNPJ, "16574231000149");
    EXPECT_EQ(c.emit_CNPJ, "47351928000184");
    EXPECT_EQ(c.emit_IE, "110332717117");
    EXPECT_EQ(c.emit_IM, "");
    EXPECT_EQ(c.emit_cRegTrib, cfe::RTRegimeNormal);    // CRT 2
    EXPECT_EQ(c.emit_cRegTribISSQN, cfe::RTISSNenhum);  // CRT_ISSQN 6, last of the list
    EXPECT_EQ(c.emit_indRatISSQN, cfe::irSim);          // RATEIO_ISSQN "N"
    EXPECT_EQ(c.PaginaDeCodigo, 65001);
    EXPECT_TRUE(c.EhUTF8());
    EXPECT_DOUBLE_EQ(c.infCFe_versaoDadosEnt, 0.08);
    const auto& arquivos = sat.ConfigArquivos();
    EXPECT_TRUE(arquivos.SalvarCFe);
    EXPECT_TRUE(arquivos.SalvarCFeCanc);
    EXPECT_TRUE(arquivos.SalvarEnvio);
    EXPECT_FALSE(arquivos.SepararPorCNPJ);
    EXPECT_FALSE(arquivos.SepararPorMes);
    EXPECT_EQ(fs::path(arquivos.PastaCFeVenda()), pasta_ / "SAT" / "CFeVenda");
    EXPECT_EQ(fs::path(arquivos.PastaCFeCancelamento()), pasta_ / "SAT" / "CFeCanc");
    EXPECT_EQ(fs::path(arquivos.PastaEnvio()), pasta_ / "SAT" / "Envio");
    EXPECT_EQ(arquivos.PrefixoArqCFe, "AD");
    EXPECT_EQ(arquivos.PrefixoArqCFeCanc, "ADC");
}

// CRT positions 1 and 2 both give the normal regime; 3 is rejected, and CRT is set back to 0 so
// the later Configura calls in this test do not throw.
TEST_F(AjustaFiscalSATTest, TaxRegimeApportionmentAndIssqnRegimeFromTheCompanyRow) {
    const struct {
        I crt;
        cfe::TRegTrib regime;
    } regimes[] = {{0, cfe::RTSimplesNacional}, {1, cfe::RTRegimeNormal}, {2, cfe::RTRegimeNormal}};
    for (const auto& caso : regimes) {
        Empresa("CRT", caso.crt);
        Configura();
        EXPECT_EQ(SatConfig().emit_cRegTrib, caso.regime) << caso.crt;
    }
    Empresa("CRT", I{3});
    EXPECT_THROW(Configura(), issuing::EOpcaoInvalida);
    Empresa("CRT", I{0});

    const struct {
        V rateio;
        cfe::TIndRatISSQN ind;
    } rateios[] = {{S("S"), cfe::irNao}, {S("N"), cfe::irSim}, {V{}, cfe::irSim}, {S("s"), cfe::irSim}};
    for (const auto& caso : rateios) {
        Empresa("RATEIO_ISSQN", caso.rateio);
        Configura();
        EXPECT_EQ(SatConfig().emit_indRatISSQN, caso.ind);
    }

    const cfe::TRegTribISSQN issqn[] = {cfe::RTISSMicroempresaMunicipal,
                                        cfe::RTISSEstimativa,
                                        cfe::RTISSSociedadeProfissionais,
                                        cfe::RTISSCooperativa,
                                        cfe::RTISSMEI,
                                        cfe::RTISSMEEPP,
                                        cfe::RTISSNenhum};
    // CRT_ISSQN is a position in the seven-entry list, 0 to 6; a null afterwards is read as
    // position 0.
    for (I posicao = 0; posicao < 7; ++posicao) {
        Empresa("CRT_ISSQN", posicao);
        Configura();
        EXPECT_EQ(SatConfig().emit_cRegTribISSQN, issqn[posicao]) << posicao;
    }
    Empresa("CRT_ISSQN", V{});
    Configura();
    EXPECT_EQ(SatConfig().emit_cRegTribISSQN, cfe::RTISSMicroempresaMunicipal);
}

// A comma and a leading space are both accepted, so "0,08" and " 0.08" give 0.08; a null, plain
// text or a second point throw std::invalid_argument.
TEST_F(AjustaFiscalSATTest, LayoutVersionWithPointOrComma) {
    for (const char* versao : {"0.08", "0,08", " 0.08"}) {
        Config("SAT_VERSAO", S(versao));
        Configura();
        EXPECT_DOUBLE_EQ(SatConfig().infCFe_versaoDadosEnt, 0.08) << versao;
    }
    Config("SAT_VERSAO", S("0.07"));
    Configura();
    EXPECT_DOUBLE_EQ(SatConfig().infCFe_versaoDadosEnt, 0.07);
    for (const V& ruim : {V{}, V{S("versao")}, V{S("0.0.8")}}) {
        Config("SAT_VERSAO", ruim);
        EXPECT_THROW(Configura(), std::invalid_argument);
    }
}

// All six flag columns get the same value in each round; only "S" turns them on, while "s", "N",
// null and "T" leave every one off.
TEST_F(AjustaFiscalSATTest, FlagsAreYesOnlyForUpperCaseS) {
    struct Flag {
        const char* coluna;
        bool (*ler)(const sat::TFiscalSAT&);
    };
    const Flag flags[] = {
        {"SALVAR_CFES", [](const sat::TFiscalSAT& s) { return s.ConfigArquivos().SalvarCFe; }},
        {"SALVAR_CEF_CANC", [](const sat::TFiscalSAT& s) { return s.ConfigArquivos().SalvarCFeCanc; }},
        {"SALVAR_ENVIO_SAT", [](const sat::TFiscalSAT& s) { return s.ConfigArquivos().SalvarEnvio; }},
        {"SAT_SEPARAR_CNPJ", [](const sat::TFiscalSAT& s) { return s.ConfigArquivos().SepararPorCNPJ; }},
        {"SAT_SEPARAR_MES", [](const sat::TFiscalSAT& s) { return s.ConfigArquivos().SepararPorMes; }},
        {"SAT_UTF8", [](const sat::TFiscalSAT& s) { return s.Config().EhUTF8(); }},
    };
    const struct {
        V valor;
        bool sim;
    } valores[] = {{S("S"), true}, {S("s"), false}, {S("N"), false}, {V{}, false}, {S("T"), false}};
    for (const auto& valor : valores) {
        for (const auto& flag : flags) Config(flag.coluna, valor.valor);
        Configura();
        for (const auto& flag : flags) EXPECT_EQ(flag.ler(fiscal_->FiscalSAT1), valor.sim) << flag.coluna;
    }
}

// SAT_UTF8 "S" forces 65001 whatever the page; with "N" a page of 65001 becomes 0, as {65001, "N",
// 0} shows, while 1252 and 0 stay as they are.
TEST_F(AjustaFiscalSATTest, CodePageAfterTheUtf8Flag) {
    const struct {
        I pagina;
        const char* utf8;
        int esperada;
    } casos[] = {{65001, "S", 65001}, {65001, "N", 0}, {1252, "N", 1252}, {1252, "S", 65001}, {0, "N", 0}};
    for (const auto& caso : casos) {
        Config("SAT_PAG_CODIGO", caso.pagina);
        Config("SAT_UTF8", S(caso.utf8));
        Configura();
        EXPECT_EQ(SatConfig().PaginaDeCodigo, caso.esperada) << caso.pagina << caso.utf8;
    }
}

TEST_F(AjustaFiscalSATTest, ModelEnvironmentLibraryAndLog) {
    const sat::TFiscalSATModelo modelos[] = {sat::TFiscalSATModelo::satNenhum,
                                             sat::TFiscalSATModelo::satDinamico_cdecl,
                                             sat::TFiscalSATModelo::satDinamico_stdcall};
    // SAT_MODELO positions 0 to 2 map to the three models; 3 throws, and the value is put back to
    // 1 before the environment checks.
    for (I posicao = 0; posicao < 3; ++posicao) {
        Config("SAT_MODELO", posicao);
        Configura();
        EXPECT_EQ(fiscal_->FiscalSAT1.Modelo(), modelos[posicao]);
    }
    Config("SAT_MODELO", I{3});
    EXPECT_THROW(Configura(), issuing::EOpcaoInvalida);
    Config("SAT_MODELO", I{1});

    // AMBIENTE_SAT 0 is production and 2 is past the list; it is reset to 1, homologation,
    // afterwards.
    Config("AMBIENTE_SAT", I{0});
    Configura();
    EXPECT_EQ(SatConfig().ide_tpAmb, cfe::taProducao);
    Config("AMBIENTE_SAT", I{2});
    EXPECT_THROW(Configura(), issuing::EOpcaoInvalida);
    Config("AMBIENTE_SAT", I{1});

    // A folder alone gets the library's usual name.
    Config("NOME_DLL_SAT", S("/opt/sat/"));
    Config("PATH_ARQ_LOG_SAT", S("/var/log/sat.log"));
    Configura();
    // The folder "/opt/sat/" gets "SAT.DLL" appended, while the log path is taken unchanged.
    EXPECT_EQ(fiscal_->FiscalSAT1.NomeDLL(), "/opt/sat/SAT.DLL");
    EXPECT_EQ(fiscal_->FiscalSAT1.ArqLOG(), "/var/log/sat.log");
}

// The terminal number comes from pafecf_->gCaixa: "012" gives 12, and "CX1" throws
// std::invalid_argument.
TEST_F(AjustaFiscalSATTest, TerminalNumberMustBeAWholeNumber) {
    pafecf_->gCaixa = "012";
    Configura();
    EXPECT_EQ(SatConfig().ide_numeroCaixa, 12u);
    pafecf_->gCaixa = "CX1";
    EXPECT_THROW(Configura(), std::invalid_argument);
}

// All three coupon folders exist after the first Configura, and a second Configura over the
// existing folders must not fail.
TEST_F(AjustaFiscalSATTest, CouponFoldersCreatedOneLevelOnly) {
    Configura();
    for (const char* nome : {"CFeVenda", "CFeCanc", "Envio"})
        EXPECT_TRUE(fs::is_directory(pasta_ / "SAT" / nome));
    // A second showing finds them there.
    Configura();

    // Once the SAT folder is gone, Configura does not create it or any parent, yet the coupon
    // paths still point inside it.
    fs::remove_all(pasta_ / "SAT");
    Configura();
    EXPECT_FALSE(fs::exists(pasta_ / "SAT"));
    EXPECT_EQ(fs::path(fiscal_->FiscalSAT1.ConfigArquivos().PastaCFeVenda()), pasta_ / "SAT" / "CFeVenda");
}

TEST_F(AjustaFiscalSATTest, NetworkSettingsEveryPositionAndValue) {
    const sat::TTipoInterface interfaces[] = {sat::TTipoInterface::infETHE, sat::TTipoInterface::infWIFI};
    const sat::TTipoLan lans[] = {sat::TTipoLan::lanDHCP, sat::TTipoLan::lanPPPoE, sat::TTipoLan::lanIPFIX};
    const sat::TSegSemFio segs[] = {sat::TSegSemFio::segNONE,         sat::TSegSemFio::segWEP,
                                    sat::TSegSemFio::segWPA,          sat::TSegSemFio::segWPA2,
                                    sat::TSegSemFio::segWPA_PERSONAL, sat::TSegSemFio::segWPA_ENTERPRISE};
    Config("SAT_WIFI_SSID", S("LOJA"));
    Config("SAT_WIFI_SENHA", S("chave-wifi"));
    Config("IPFIX_IP", S("192.168.0.50"));
    Config("IPFIX_MASK", S("255.255.255.0"));
    Config("IPFIX_GATEWAY", S("192.168.0.1"));
    Config("IPFIX_DNS1", S("8.8.8.8"));
    Config("IPFIX_DNS2", S("1.1.1.1"));
    Config("SAT_PPPOE_USER", S("usuario"));
    Config("SAT_PPPOE_LOGIN", S("senha-pppoe"));
    Config("SAT_REDE_PROXY", I{1});
    Config("SAT_REDE_IP", S("10.0.0.2"));
    Config("SAT_REDE_PORTA", I{3128});
    Config("SAT_REDE_USER", S("proxy"));
    Config("SAT_REDE_LOGIN", S("senha-proxy"));
    // Six rounds cover every position of the three lists: the interface cycles by i % 2, the LAN
    // type by i % 3 and the wireless security by i; for example i = 5 gives WIFI, PPPoE and
    // WPA_ENTERPRISE. The text and proxy fields stay the same in every round.
    for (I i = 0; i < 6; ++i) {
        Config("SAT_TIPO_REDE", I{i % 2});
        Config("SAT_PROTOCOLO_REDE", I{i % 3});
        Config("SAT_WIFI_SEG", i);
        Configura();
        const sat::TRede& rede = fiscal_->FiscalSAT1.Rede();
        EXPECT_EQ(rede.tipoInter, interfaces[i % 2]);
        EXPECT_EQ(rede.tipoLan, lans[i % 3]);
        EXPECT_EQ(rede.seg, segs[i]);
        EXPECT_EQ(rede.SSID, "LOJA");
        EXPECT_EQ(rede.codigo, "chave-wifi");
        EXPECT_EQ(rede.lanIP, "192.168.0.50");
        EXPECT_EQ(rede.lanMask, "255.255.255.0");
        EXPECT_EQ(rede.lanGW, "192.168.0.1");
        EXPECT_EQ(rede.lanDNS1, "8.8.8.8");
        EXPECT_EQ(rede.lanDNS2, "1.1.1.1");
        EXPECT_EQ(rede.usuario, "usuario");
        EXPECT_EQ(rede.senha, "senha-pppoe");
        EXPECT_EQ(rede.proxy, 1);
        EXPECT_EQ(rede.proxy_ip, "10.0.0.2");
        EXPECT_EQ(rede.proxy_porta, 3128);
        EXPECT_EQ(rede.proxy_user, "proxy");
        EXPECT_EQ(rede.proxy_senha, "senha-proxy");
    }
    // Each network column is set to 9 by itself and must throw, then goes back to 0 so the next
    // column is tested alone.
    for (const char* coluna : {"SAT_TIPO_REDE", "SAT_PROTOCOLO_REDE", "SAT_WIFI_SEG"}) {
        Config(coluna, I{9});
        EXPECT_THROW(Configura(), issuing::EOpcaoInvalida) << coluna;
        Config(coluna, I{0});
    }
}

// The values set up here are the ones the device sees: the activation code of
// CONFIG on a status query, and the model change refused once initialised.
TEST_F(AjustaFiscalSATTest, SetUpDrivesTheEmulator) {
    // The emulator is prepared before Configura, so the initialisation and status query below
    // reach it with the settings from the database.
    PreparaEmulador(3);
    Configura();
    sat::TFiscalSAT& sat = fiscal_->FiscalSAT1;
    sat.Inicializar();
    sat.ConsultarStatusOperacional();
    // The activation code from the demo settings is accepted, and the query answers 10000.
    EXPECT_EQ(sat.Resposta().codigoDeRetorno, 10000) << sat.RespostaComando();

    // Reloading the company through CarregaDadosEmpresa passes on the changed activation code, so
    // the emulator answers 10001.
    Config("COD_ATV_SAT", S("00000000"));
    AbreEmpresa();
    issuing::CarregaDadosEmpresa(*zarvell_, *produtos_, config_, *fiscal_);
    sat.ConsultarStatusOperacional();
    EXPECT_EQ(sat.Resposta().codigoDeRetorno, 10001) << sat.RespostaComando();

    Config("SAT_MODELO", I{2});
    AbreEmpresa();
    issuing::CarregaDadosEmpresa(*zarvell_, *produtos_, config_, *fiscal_);
    try {
        // AjustaFiscalSAT, called directly while the SAT is still initialised, must refuse the new
        // model with EFiscalSATErro and this exact message.
        issuing::AjustaFiscalSAT(*zarvell_, config_, *fiscal_, pasta_);
        ADD_FAILURE() << "mudou o modelo com o SAT inicializado";
    } catch (const sat::EFiscalSATErro& e) {
        EXPECT_STREQ(e.what(), "Não é possível mudar o Modelo com o SAT Inicializado");
    }
}

}  // namespace
