/*
 * Checks that TFiscalSAT binds a dynamic SAT library, calls each function with the arguments it
 * derives, logs and parses the answers, and reports failures. It uses the fake SAT library to
 * choose replies and to read back the last call. The parameterized fixture runs every test once
 * for the cdecl model and once for the stdcall model. Other tests cover events that answer in
 * place of the library, code-page conversion, blank parameters, and failures to load a library or
 * a function. The last tests cover model changes, reset on DesInicializar, library naming, the
 * UTF-8 flag, the log file format and DynamicLibrary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/WriteFault.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "sat/cfe/CFe.h"
#include "sat/device/FiscalSAT.h"
#include "sat/device/FiscalSATClass.h"
#include "sat/device/FiscalSATErro.h"
#include "tests/sat/device/FakeSat.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using sat::EFiscalSATErro;
using sat::TFiscalSAT;
using sat::TFiscalSATModelo;

// Returns the EFiscalSATErro message, or "(nenhum erro)" when nothing throws; other exception
// types escape and fail the test.
std::string MensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EFiscalSATErro& erro) {
        return erro.what();
    }
    return "(nenhum erro)";
}

// Every command gets its activation code from OnGetcodigoDeAtivacao, here "12345678". fake is
// declared before fiscal, so its answers are cleared before the library is loaded.
class SatDeviceBinding : public ::testing::TestWithParam<TFiscalSATModelo> {
  protected:
    void SetUp() override {
        fiscal.SetModelo(GetParam());
        fiscal.SetNomeDLL(FAKE_SAT_LIB);
        fiscal.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
        fiscal.OnGravarLog = [this](const std::string& linha, bool& tratado) {
            log.push_back(linha);
            tratado = true;
        };
    }

    FakeSat fake{FAKE_SAT_LIB};
    TFiscalSAT fiscal;
    std::vector<std::string> log;
};

// SetInicializado(true) loads the library just as Inicializar does. Each expected
// "Funcao|sessao|args" record shows how the binding prepares its arguments.
TEST_P(SatDeviceBinding, CarregaABibliotecaEChamaCadaFuncaoComSeusArgumentos) {
    fiscal.SetInicializado(true);
    ASSERT_TRUE(fiscal.Inicializado());
    EXPECT_EQ(fiscal.ModeloStr(), GetParam() == TFiscalSATModelo::satDinamico_cdecl
                                      ? "Emulador_SAT_Dinamico_cdecl"
                                      : "Emulador_SAT_Dinamico");
    // Read after each call, since every command draws its own session number.
    const auto sessao = [this] { return std::to_string(fiscal.numeroSessao()); };

    fiscal.ConsultarSAT();
    EXPECT_EQ(fake.UltimaChamada(), "ConsultarSAT|" + sessao());
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 8000);

    // CNPJ punctuation is stripped, so "11.111.111/0001-11" is passed as "11111111000111".
    fiscal.AtivarSAT(1, "11.111.111/0001-11", 35);
    EXPECT_EQ(fake.UltimaChamada(), "AtivarSAT|" + sessao() + "|1|12345678|11111111000111|35");

    // The two CNPJs are reduced to digits and joined without a separator: 14 digits followed by 14
    // digits.
    fiscal.AssociarAssinatura("11.111.111/1111-11 22.222.222/2222-22", "ASSINATURA");
    EXPECT_EQ(fake.UltimaChamada(),
              "AssociarAssinatura|" + sessao() + "|12345678|1111111111111122222222222222|ASSINATURA");

    fiscal.ComunicarCertificadoICPBRASIL("CERT");
    EXPECT_EQ(fake.UltimaChamada(), "ComunicarCertificadoICPBRASIL|" + sessao() + "|12345678|CERT");

    fiscal.ConsultarStatusOperacional();
    EXPECT_EQ(fake.UltimaChamada(), "ConsultarStatusOperacional|" + sessao() + "|12345678");

    fiscal.ConsultarNumeroSessao(4711);
    EXPECT_EQ(fake.UltimaChamada(), "ConsultarNumeroSessao|" + sessao() + "|12345678|4711");
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 11003);

    // A missing XML declaration is prepended.
    fiscal.EnviarDadosVenda("<CFe/>");
    EXPECT_EQ(fake.UltimaChamada(),
              "EnviarDadosVenda|" + sessao() + "|12345678|<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>");

    // The key is trimmed, and an XML that already starts with a declaration gets no second one.
    fiscal.CancelarUltimaVenda(" CFe123 ", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc/>");
    EXPECT_EQ(fake.UltimaChamada(),
              "CancelarUltimaVenda|" + sessao() +
                  "|12345678|CFe123|<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc/>");

    fiscal.TesteFimAFim("<CFe/>");
    EXPECT_EQ(fake.UltimaChamada(),
              "TesteFimAFim|" + sessao() + "|12345678|<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>");

    // An empty current code falls back to the configured activation code, and the new code is also
    // sent as its confirmation.
    fiscal.TrocarCodigoDeAtivacao("", 1, "87654321");
    EXPECT_EQ(fake.UltimaChamada(), "TrocarCodigoDeAtivacao|" + sessao() + "|12345678|1|87654321|87654321");
    fiscal.TrocarCodigoDeAtivacao("99999999", 2, "11112222");
    EXPECT_EQ(fake.UltimaChamada(), "TrocarCodigoDeAtivacao|" + sessao() + "|99999999|2|11112222|11112222");

    for (const char* nome : {"AtualizarSoftwareSAT", "BloquearSAT", "DesbloquearSAT"}) {
        const std::string funcao = nome;
        if (funcao == "AtualizarSoftwareSAT") fiscal.AtualizarSoftwareSAT();
        if (funcao == "BloquearSAT") fiscal.BloquearSAT();
        if (funcao == "DesbloquearSAT") fiscal.DesbloquearSAT();
        EXPECT_EQ(fake.UltimaChamada(), funcao + "|" + sessao() + "|12345678");
    }

    // With no argument, the XML is generated from Rede(); a PPPoE LAN writes usuario right after
    // tipoLan.
    fiscal.Rede().tipoLan = sat::TTipoLan::lanPPPoE;
    fiscal.Rede().usuario = "loja";
    fiscal.ConfigurarInterfaceDeRede();
    EXPECT_NE(fake.UltimaChamada().find("<tipoLan>PPPoE</tipoLan><usuario>loja</usuario>"),
              std::string::npos);

    // Unloading writes "FiscalSAT.DesInicializado" as the last log line.
    fiscal.SetInicializado(false);
    EXPECT_FALSE(fiscal.Inicializado());
    EXPECT_EQ(log.back(), "FiscalSAT.DesInicializado");
}

// Given an XML, the binding sends it verbatim and also parses it into Rede. Entities are decoded,
// enum texts are mapped and the port becomes an int. GerarXML then reproduces the same text.
TEST_P(SatDeviceBinding, RedeLidaDoXMLEnviadoEGeradaDeVolta) {
    fiscal.Inicializar();
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>WIFI</tipoInter><SSID>loja &amp; "
        "cia</SSID>"
        "<seg>WPA-PERSONAL</seg><codigo>segredo</codigo><tipoLan>IPFIX</tipoLan><lanIP>10.0.0.9</lanIP>"
        "<lanMask>255.0.0.0</lanMask><lanGW>10.0.0.1</lanGW><lanDNS1>10.0.0.2</lanDNS1><lanDNS2>10.0.0.3</"
        "lanDNS2>"
        "<proxy>1</proxy><proxy_ip>10.0.0.4</proxy_ip><proxy_porta>3128</proxy_porta><proxy_user>u</"
        "proxy_user>"
        "<proxy_senha>p</proxy_senha></config>";
    fiscal.ConfigurarInterfaceDeRede(xml);
    EXPECT_EQ(fake.UltimaChamada(),
              "ConfigurarInterfaceDeRede|" + std::to_string(fiscal.numeroSessao()) + "|12345678|" + xml);
    const sat::TRede& rede = fiscal.Rede();
    EXPECT_EQ(rede.tipoInter, sat::TTipoInterface::infWIFI);
    EXPECT_EQ(rede.SSID, "loja & cia");
    EXPECT_EQ(rede.seg, sat::TSegSemFio::segWPA_PERSONAL);
    EXPECT_EQ(rede.tipoLan, sat::TTipoLan::lanIPFIX);
    EXPECT_EQ(rede.lanDNS2, "10.0.0.3");
    EXPECT_EQ(rede.proxy_porta, 3128);
    EXPECT_EQ(rede.GerarXML(), xml);
}

// The log is cleared after Inicializar, so only the two lines of this command remain. Both start
// with the session, and the response line holds the raw reply, which RespostaComando also keeps.
TEST_P(SatDeviceBinding, RegistraComandoERespostaNoLog) {
    fiscal.Inicializar();
    fake.Responder("ConsultarSAT", "77|08000|SAT em operacao|0000|");
    log.clear();
    fiscal.OnGetNumeroSessao = [](int& sessao) { sessao = 77; };
    fiscal.ConsultarSAT();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "NumeroSessao: 77 - Comando: ConsultarSAT");
    EXPECT_EQ(log[1], "NumeroSessao: 77 - Resposta:77|08000|SAT em operacao|0000|");
    EXPECT_EQ(fiscal.RespostaComando(), "77|08000|SAT em operacao|0000|");
}

// No activation code, new code or network password may appear in any log line. The code change is
// logged with asterisks in place of both codes.
TEST_P(SatDeviceBinding, CodigoDeAtivacaoNuncaChegaAoLog) {
    fiscal.Inicializar();
    fiscal.Rede().tipoInter = sat::TTipoInterface::infWIFI;
    fiscal.Rede().codigo = "chave-wifi";
    fiscal.Rede().tipoLan = sat::TTipoLan::lanPPPoE;
    fiscal.Rede().senha = "senha-pppoe";
    fiscal.Rede().proxy = 1;
    fiscal.Rede().proxy_senha = "senha-proxy";
    fiscal.TrocarCodigoDeAtivacao("", 1, "87654321");
    fiscal.TrocarCodigoDeAtivacao("55554444", 2, "33332222");
    fiscal.ConfigurarInterfaceDeRede();
    fiscal.AtivarSAT(1, "11111111000111", 35);
    fiscal.DesInicializar();

    bool viuTroca = false;
    for (const std::string& linha : log) {
        for (const char* segredo :
             {"12345678", "87654321", "55554444", "33332222", "chave-wifi", "senha-pppoe", "senha-proxy"}) {
            EXPECT_EQ(linha.find(segredo), std::string::npos) << linha;
        }
        if (linha.find("TrocarCodigoDeAtivacao(********, 1, ******** )") != std::string::npos)
            viuTroca = true;
    }
    EXPECT_TRUE(viuTroca);
}

// Without a handler, the session is drawn in 0..999998; more than 15 distinct values in 20 calls
// allows a few repeats. With the handler, 123 is used on every call.
TEST_P(SatDeviceBinding, SessoesIndependentesEntreComandos) {
    fiscal.Inicializar();
    std::set<int> sessoes;
    for (int i = 0; i < 20; ++i) {
        fiscal.ConsultarSAT();
        EXPECT_GE(fiscal.numeroSessao(), 0);
        EXPECT_LE(fiscal.numeroSessao(), 999998);
        EXPECT_EQ(fake.UltimaChamada(), "ConsultarSAT|" + std::to_string(fiscal.numeroSessao()));
        sessoes.insert(fiscal.numeroSessao());
    }
    EXPECT_GT(sessoes.size(), 15u);

    fiscal.OnGetNumeroSessao = [](int& sessao) { sessao = 123; };
    fiscal.ConsultarSAT();
    fiscal.ConsultarSAT();
    EXPECT_EQ(fake.UltimaChamada(), "ConsultarSAT|123");
}

// Each handler fills the reply itself, so the library is never called and the last call stays
// empty. The sale handler receives the XML unchanged.
TEST_P(SatDeviceBinding, EventosRespondemNoLugarDaBiblioteca) {
    fiscal.Inicializar();
    std::string vendaVista;
    fiscal.OnEnviarDadosVenda = [&](const std::string& xml, std::string& resposta) {
        vendaVista = xml;
        resposta = "1|06001|Codigo de ativacao invalido|0000|";
    };
    fiscal.OnConsultarSAT = [](std::string& resposta) { resposta = "1|08098|SAT ocupado|0000|"; };
    fiscal.OnConsultarNumeroSessao = [](const std::string& sessao, std::string& resposta) {
        resposta = "1|11003|sessao " + sessao + "|0000|";
    };
    std::vector<std::pair<int, std::string>> sefaz;
    fiscal.OnMensagemSEFAZ = [&](int codigo, const std::string& mensagem) {
        sefaz.emplace_back(codigo, mensagem);
    };

    fiscal.EnviarDadosVenda("<?xml version=\"1.0\" encoding=\"utf-8\"?><CFe/>");
    EXPECT_EQ(vendaVista, "<?xml version=\"1.0\" encoding=\"utf-8\"?><CFe/>");
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 6001);
    fiscal.ConsultarSAT();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 8098);
    fiscal.ConsultarNumeroSessao(31);
    EXPECT_EQ(fiscal.Resposta().mensagemRetorno, "sessao 31");
    EXPECT_EQ(fake.UltimaChamada(), "");  // the library was never called

    // OnMensagemSEFAZ fires from the fourth and fifth fields. The earlier replies carried "0000"
    // and raised no event, so exactly one entry is expected.
    fake.Responder("ConsultarSAT", "1|08000|ok|1234|aviso da SEFAZ");
    fiscal.OnConsultarSAT = nullptr;
    fiscal.ConsultarSAT();
    ASSERT_EQ(sefaz.size(), 1u);
    EXPECT_EQ(sefaz[0], std::make_pair(1234, std::string("aviso da SEFAZ")));
}

// With PaginaDeCodigo 1252 the reply bytes are converted to UTF-8; with 0 they pass through
// unchanged.
TEST_P(SatDeviceBinding, RespostaConvertidaDaPaginaDeCodigo) {
    fiscal.Inicializar();
    fake.Responder("ConsultarSAT", "1|08000|Opera\xE7\xE3o|0000|");
    fiscal.Config().PaginaDeCodigo = 1252;
    fiscal.ConsultarSAT();
    EXPECT_EQ(fiscal.Resposta().mensagemRetorno, "Operação");

    fiscal.Config().PaginaDeCodigo = 0;
    fiscal.ConsultarSAT();
    EXPECT_EQ(fiscal.Resposta().mensagemRetorno, "Opera\xE7\xE3o");
}

// Parameters that are blank after trimming are refused before any library call, and the message
// names the parameter.
TEST_P(SatDeviceBinding, ParametrosVaziosRecusados) {
    fiscal.Inicializar();
    EXPECT_EQ(MensagemDe([&] { fiscal.EnviarDadosVenda("   "); }), "Parâmetro: \"dadosVenda\" não informado");
    EXPECT_EQ(MensagemDe([&] { fiscal.CancelarUltimaVenda(" ", "<x/>"); }),
              "Parâmetro: \"chave\" não informado");
    EXPECT_EQ(MensagemDe([&] { fiscal.CancelarUltimaVenda("CFe1", ""); }),
              "Parâmetro: \"dadosCancelamento\" não informado");
    EXPECT_EQ(MensagemDe([&] { fiscal.ExtrairLogs(std::string(" ")); }),
              "Nome para Arquivo de Log não especificado");
    EXPECT_EQ(fake.UltimaChamada(), "");
}

TEST_P(SatDeviceBinding, ArquivoDaBibliotecaInexistente) {
    fiscal.SetNomeDLL("/nao/existe/libsat.so");
    EXPECT_EQ(MensagemDe([&] { fiscal.Inicializar(); }), "Arquivo não encontrado: /nao/existe/libsat.so");
    EXPECT_FALSE(fiscal.Inicializado());
}

// Loading stops at the first function the library lacks and names it. A file that is not a library
// reports the first function looked up, AssociarAssinatura. Loading the full library afterwards
// recovers.
TEST_P(SatDeviceBinding, FuncaoAusenteNaBiblioteca) {
    fiscal.SetNomeDLL(FAKE_SAT_LIB_INCOMPLETA);
    EXPECT_EQ(MensagemDe([&] { fiscal.Inicializar(); }),
              std::string("Erro ao carregar a função: TrocarCodigoDeAtivacao na Biblioteca: ") +
                  FAKE_SAT_LIB_INCOMPLETA);
    EXPECT_FALSE(fiscal.Inicializado());
    EXPECT_EQ(MensagemDe([&] { fiscal.ConsultarSAT(); }), "FiscalSAT não foi inicializado corretamente");

    // A library that is not a library at all fails on the first function.
    TempFolder pasta;
    WriteBytes(pasta.Path() / "lixo.so", "isto nao e uma biblioteca");
    fiscal.SetNomeDLL((pasta / "lixo.so").string());
    EXPECT_EQ(MensagemDe([&] { fiscal.Inicializar(); }),
              "Erro ao carregar a função: AssociarAssinatura na Biblioteca: " + (pasta / "lixo.so").string());

    fiscal.SetNomeDLL(FAKE_SAT_LIB);
    fiscal.Inicializar();
    EXPECT_TRUE(fiscal.Inicializado());
}

// Changing the model while initialized throws; setting the same model does nothing. After
// DesInicializar the change is allowed and ArqLOG is kept.
TEST_P(SatDeviceBinding, ModeloNaoMudaComSATInicializado) {
    fiscal.SetArqLOG("/tmp/qualquer.log");
    fiscal.Inicializar();
    EXPECT_EQ(MensagemDe([&] { fiscal.SetModelo(TFiscalSATModelo::satNenhum); }),
              "Não é possível mudar o Modelo com o SAT Inicializado");
    EXPECT_NO_THROW(fiscal.SetModelo(GetParam()));  // unchanged: nothing happens
    fiscal.DesInicializar();
    fiscal.SetModelo(TFiscalSATModelo::satNenhum);
    EXPECT_EQ(fiscal.ModeloStr(), "Não Definido");
    EXPECT_EQ(fiscal.ArqLOG(), "/tmp/qualquer.log");
}

// DesInicializar clears the reply, Rede and Status, and a second call does not throw.
TEST_P(SatDeviceBinding, DesInicializarLimpaRespostaStatusERede) {
    fiscal.Inicializar();
    fiscal.ConsultarSAT();
    fiscal.Rede().lanIP = "10.0.0.5";
    fiscal.Status().NSERIE = "900004019";
    fiscal.DesInicializar();
    EXPECT_EQ(fiscal.Resposta().codigoDeRetorno, 0);
    EXPECT_TRUE(fiscal.Resposta().RetornoStr.empty());
    EXPECT_TRUE(fiscal.Rede().lanIP.empty());
    EXPECT_TRUE(fiscal.Status().NSERIE.empty());
    EXPECT_NO_THROW(fiscal.DesInicializar());
}

// Gives each instance the suffix "cdecl" or "stdcall".
INSTANTIATE_TEST_SUITE_P(Convencoes, SatDeviceBinding,
                         ::testing::Values(TFiscalSATModelo::satDinamico_cdecl,
                                           TFiscalSATModelo::satDinamico_stdcall),
                         [](const ::testing::TestParamInfo<TFiscalSATModelo>& info) {
                             return info.param == TFiscalSATModelo::satDinamico_cdecl ? "cdecl" : "stdcall";
                         });

// Without a model, initializing throws and commands report that the component is not initialized.
// The base class calls throw a message with CRLF; rfind(..., 0) == 0 checks it as a prefix.
// Constructing the owned classes without an owner throws.
TEST(SatDeviceSemModelo, InicializarSemModeloEOperacoesDaClasseBase) {
    TFiscalSAT fiscal;
    EXPECT_EQ(fiscal.ModeloStr(), "Não Definido");
    EXPECT_EQ(MensagemDe([&] { fiscal.Inicializar(); }), "Modelo de SAT não definido");
    EXPECT_EQ(MensagemDe([&] { fiscal.SetInicializado(true); }), "Modelo de SAT não definido");
    EXPECT_EQ(MensagemDe([&] { fiscal.ConsultarSAT(); }), "FiscalSAT não foi inicializado corretamente");
    EXPECT_EQ(MensagemDe([&] { fiscal.EnviarDadosVenda("<CFe/>"); }),
              "FiscalSAT não foi inicializado corretamente");

    const std::string erro = MensagemDe([&] { fiscal.SAT().EnviarDadosVenda(1, "x", "<CFe/>"); });
    EXPECT_EQ(
        erro.rfind("Procedure: EnviarDadosVenda \r\n não implementada para o SAT: Não Definido\r\n\r\n", 0),
        0u)
        << erro;
    EXPECT_EQ(MensagemDe([&] {
                  fiscal.SAT().LoadDLLFunctions();
              }).rfind("Procedure: LoadDLLFunctions \r\n não implementada para o SAT: Não Definido", 0),
              0u);
    EXPECT_EQ(MensagemDe([] { sat::TFiscalSATClass semDono(nullptr); }),
              "Essa Classe deve ser instanciada por TFiscalSAT");
    EXPECT_EQ(MensagemDe([] { sat::TFiscalSATConfig semDono(nullptr); }),
              "Dono de TFiscalSATConfig deve ser TFiscalSAT");
    EXPECT_EQ(MensagemDe([] { sat::TFiscalSATConfigArquivos semDono(nullptr); }),
              "Dono de TFiscalSATConfig deve ser TFiscalSAT");
}

// The name is trimmed; a value ending in a separator gets "SAT.DLL" appended, a file path is kept
// and an empty value stays empty.
TEST(SatDeviceNomeDLL, PastaRecebeNomePadrao) {
    struct Caso {
        const char* dado;
        const char* esperado;
    };
    for (const Caso& caso : {Caso{"c:\\sat\\", "c:\\sat\\SAT.DLL"}, Caso{"  /opt/sat/  ", "/opt/sat/SAT.DLL"},
                             Caso{" /opt/sat/libsat.so ", "/opt/sat/libsat.so"}, Caso{"", ""}}) {
        TFiscalSAT fiscal;
        fiscal.SetNomeDLL(caso.dado);
        EXPECT_EQ(fiscal.NomeDLL(), caso.esperado) << caso.dado;
    }
}

// SetEhUTF8(true) sets 65001. SetEhUTF8(false) resets it to 0 only when it was 65001, so 1252 is
// kept.
TEST(SatDeviceConfig, EhUTF8SegueAPaginaDeCodigo) {
    TFiscalSAT fiscal;
    sat::TFiscalSATConfig& config = fiscal.Config();
    EXPECT_EQ(config.PaginaDeCodigo, 0);
    EXPECT_DOUBLE_EQ(config.infCFe_versaoDadosEnt, 0.07);
    config.SetEhUTF8(true);
    EXPECT_EQ(config.PaginaDeCodigo, 65001);
    config.SetEhUTF8(false);
    EXPECT_EQ(config.PaginaDeCodigo, 0);
    config.PaginaDeCodigo = 1252;
    config.SetEhUTF8(false);
    EXPECT_EQ(config.PaginaDeCodigo, 1252);
    EXPECT_FALSE(config.EhUTF8());
}

// Each line reads "dd/mm/yy hh:nn:ss:zzz - text" plus CRLF in Windows-1252: '/' at 2 and 5, a
// space at 8, ':' at 17 before the milliseconds, " - " at 21.
TEST(SatDeviceLogArquivo, LinhasEmWindows1252ComCarimbo) {
    TempFolder pasta;
    TFiscalSAT fiscal;
    fiscal.SetArqLOG((pasta / "sat.log").string());
    fiscal.DoLog("Operação concluída");
    fiscal.DoLog("segunda");
    const std::string conteudo = ReadBytes(pasta.Path() / "sat.log");
    // dd/mm/yy hh:nn:ss:zzz - text CR LF
    ASSERT_GE(conteudo.size(), 24u);
    EXPECT_EQ(conteudo[2], '/');
    EXPECT_EQ(conteudo[5], '/');
    EXPECT_EQ(conteudo[8], ' ');
    EXPECT_EQ(conteudo[17], ':');
    EXPECT_EQ(conteudo.substr(21, 3), " - ");
    EXPECT_NE(conteudo.find(" - Opera\xE7\xE3o conclu\xED"
                            "da\r\n"),
              std::string::npos);
    EXPECT_NE(conteudo.find(" - segunda\r\n"), std::string::npos);

    // A log that cannot be written never stops the component.
    fiscal.SetArqLOG((pasta.Path() / "nao-existe" / "sat.log").string());
    {
        // While writes fail with permission_denied, DoLog swallows the failure and does not create
        // the folder.
        const platform::ScopedWriteFault semPermissao(std::errc::permission_denied);
        EXPECT_NO_THROW(fiscal.DoLog("perdida"));
    }
    EXPECT_FALSE(std::filesystem::exists(pasta.Path() / "nao-existe"));
    // Otherwise a missing folder is made on the way.
    fiscal.DoLog("achada");
    EXPECT_NE(ReadBytes(pasta.Path() / "nao-existe" / "sat.log").find(" - achada\r\n"), std::string::npos);
}

// Symbol returns null when nothing is loaded or the name is missing, and failures set LastError.
// Moving transfers the loaded library and leaves the source unloaded.
TEST(SatDeviceDynamicLibrary, CarregaProcuraELibera) {
    platform::DynamicLibrary biblioteca;
    EXPECT_FALSE(biblioteca.IsLoaded());
    EXPECT_EQ(biblioteca.Symbol("ConsultarSAT"), nullptr);
    EXPECT_FALSE(biblioteca.Load("/nao/existe.so"));
    EXPECT_FALSE(biblioteca.LastError().empty());

    ASSERT_TRUE(biblioteca.Load(FAKE_SAT_LIB)) << biblioteca.LastError();
    EXPECT_NE(biblioteca.Symbol("ConsultarSAT"), nullptr);
    EXPECT_EQ(biblioteca.Symbol("NaoExiste"), nullptr);
    EXPECT_FALSE(biblioteca.LastError().empty());

    platform::DynamicLibrary outra = std::move(biblioteca);
    EXPECT_FALSE(biblioteca.IsLoaded());
    EXPECT_TRUE(outra.IsLoaded());
    outra.Unload();
    EXPECT_FALSE(outra.IsLoaded());
}

}  // namespace
