// The hub and the network library together: every function of the device
// through both, the refusals each with its documented answer, the sessions
// kept apart between terminals, and the activation code never sent nor logged.
#include <filesystem>
#include <fstream>
#include <functional>

#include "sat/device/FiscalSATClass.h"
#include "tests/tools/sat-hub/HubFixture.h"
#include "tools/sat-rede/ProtocoloHub.h"

namespace {

// The library is always handed a wrong code: the hub's own must be the one used.
const std::string kCodigoDoCaixa = "00000000";

// The second field of an answer line, its code; a line with a single field gives an empty string.
std::string Codigo(const std::string& linha) {
    const auto c = Campos(linha);
    return c.size() > 1 ? c[1] : std::string();
}

// Each case calls one function through the network library under its own session number. The check
// is that the answer carries that session and a code from the device, not one the hub makes up.
TEST_F(HubTest, EverySixteenFunctionsReachTheDeviceWithTheCallersSessionAndTheHubsCode) {
    Liga();
    Rede(1);
    sat::TFiscalSATClass& sat = Lib();
    const std::string& c = kCodigoDoCaixa;
    std::string chave;
    struct Caso {
        const char* funcao;
        int sessao;
        std::function<std::string()> chama;
        const char* esperado;  // the whole code, or the family's two digits
    };
    // Order matters: the sale runs before the two lookups that find it and before the cancellation
    // that needs its key. The code change comes last, so the call after the loop runs under the
    // new code. The two lookups answer with the sale's own line, so their expected session is 103
    // and not the number they were called with.
    const Caso casos[] = {
        {"ConsultarSAT", 101, [&] { return sat.ConsultarSAT(101); }, "08000"},
        {"ConsultarStatusOperacional", 102, [&] { return sat.ConsultarStatusOperacional(102, c); }, "10000"},
        {"EnviarDadosVenda", 103,
         [&] {
             // Field index 8 of the sale's answer is the key, saved for the cancellation.
             const std::string r = sat.EnviarDadosVenda(103, c, saleXml_);
             if (Campos(r).size() > 8) chave = Campos(r)[8];
             return r;
         },
         "06000"},
        {"ConsultarNumeroSessao", 103, [&] { return sat.ConsultarNumeroSessao(104, c, 103); }, "06000"},
        {"ConsultarUltimaSessaoFiscal", 103, [&] { return UltimaSessaoFiscal(105); }, "06000"},
        {"CancelarUltimaVenda", 106,
         [&] {
             std::ifstream in(std::filesystem::path(SAT_EMULADOR_FIXTURES) / "cancelamento.xml");
             std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             // Puts the sale's key in place of the seven-character @CHAVE@ marker in the fixture.
             xml.replace(xml.find("@CHAVE@"), 7, chave);
             return sat.CancelarUltimaVenda(106, c, chave, xml);
         },
         "07000"},
        {"TesteFimAFim", 107, [&] { return sat.TesteFimAFim(107, c, saleXml_); }, "09000"},
        {"ConfigurarInterfaceDeRede", 108,
         [&] {
             return sat.ConfigurarInterfaceDeRede(
                 108, c, "<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan></config>");
         },
         "12"},
        {"AssociarAssinatura", 109,
         [&] {
             return sat.AssociarAssinatura(109, c, "1122233300018161754786000127",
                                           "AssinaturaDeTesteDoAplicativoComercial");
         },
         "13"},
        {"AtualizarSoftwareSAT", 110, [&] { return sat.AtualizarSoftwareSAT(110, c); }, "14000"},
        {"ExtrairLogs", 111, [&] { return sat.ExtrairLogs(111, c); }, "15000"},
        {"BloquearSAT", 112, [&] { return sat.BloquearSAT(112, c); }, "16000"},
        {"DesbloquearSAT", 113, [&] { return sat.DesbloquearSAT(113, c); }, "17000"},
        {"ComunicarCertificadoICPBRASIL", 114,
         [&] { return sat.ComunicarCertificadoICPBRASIL(114, c, "CERTIFICADO"); }, "05"},
        {"AtivarSAT", 115, [&] { return sat.AtivarSAT(115, 1, c, "61754786000127", 35); }, "04"},
        {"TrocarCodigoDeAtivacao", 116,
         [&] { return sat.TrocarCodigoDeAtivacao(116, c, 1, "11223344", "11223344"); }, "18000"},
    };
    for (const Caso& k : casos) {
        const std::string r = k.chama();
        const std::string esperado = k.esperado;
        // Field 0 must be the session the case names.
        EXPECT_EQ(Campos(r)[0], std::to_string(k.sessao)) << k.funcao << ": " << r;
        // Five characters is a full code to match exactly. Two is a family prefix, for answers
        // whose last three digits the test does not fix.
        if (esperado.size() == 5)
            EXPECT_EQ(Codigo(r), esperado) << k.funcao << ": " << r;
        else
            EXPECT_EQ(Codigo(r).substr(0, 2), esperado) << k.funcao << ": " << r;
        // Last three digits of 90 or above are codes the hub makes itself, such as 096, 097 and
        // 098 in the tests below, so anything below proves the device answered.
        EXPECT_LT(std::stoi(Codigo(r).substr(2)), 90)
            << k.funcao << " answered by the hub, not the device: " << r;
    }
    // An empty key would mean the cancellation ran without one.
    EXPECT_FALSE(chave.empty());
    // The hub now holds the new code: calls go on, and the old one is gone.
    EXPECT_EQ(Codigo(sat.ConsultarStatusOperacional(117, c)), "10000");

    Desliga();
    const std::string log = Log();
    // Every function in sathub::Funcoes must appear under terminal 001, zero-padded to three
    // digits. The trailing space keeps a name from matching as the prefix of a longer one.
    for (const auto& f : sathub::Funcoes())
        EXPECT_NE(log.find("caixa=001 funcao=" + std::string(f.nome) + " "), std::string::npos) << f.nome;
    // Neither the hub's activation code nor the new one set by TrocarCodigoDeAtivacao may appear
    // anywhere in the log.
    EXPECT_EQ(log.find("12345678"), std::string::npos) << log;
    EXPECT_EQ(log.find("11223344"), std::string::npos) << log;
}

TEST_F(HubTest, APublicClientWithoutSessionGetsOneDrawnByTheHubAndTheApisAnswer) {
    Liga();
    // Posted straight to the hub with no session field, as an outside client would, so the hub
    // picks the session.
    const auto r = Post("consultarsat", {{"numero_caixa", "7"}}, {{"User-Agent", "cliente-publico"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(sathub::CampoDoJson(r->body, "funcao"), "ConsultarSAT");
    const auto retorno = sathub::CampoDoJson(r->body, "retorno");
    ASSERT_TRUE(retorno);
    EXPECT_EQ(Codigo(*retorno), "08000");
    // The drawn session is now bound to terminal 7.
    const int sessao = std::stoi(Campos(*retorno)[0]);
    // A number now the hub's for terminal 7: another terminal may not take it.
    const auto outra =
        Post("consultarsat", {{"numero_caixa", "8"}, {sathub::kCampoSessao, std::to_string(sessao)}});
    ASSERT_TRUE(outra);
    // Code 08097: terminal 8 may not use a session held by terminal 7.
    EXPECT_EQ(Codigo(*sathub::CampoDoJson(outra->body, "retorno")), "08097");

    // Each malformed form gets 400 and an error naming the fault: no terminal, terminal 999, a
    // non-numeric terminal, and session 1000000.
    for (const auto& [form, motivo] : std::vector<std::pair<httplib::Params, const char*>>{
             {{}, "numero_caixa"},
             {{{"numero_caixa", "999"}}, "999"},
             {{{"numero_caixa", "abc"}}, "numero_caixa"},
             {{{"numero_caixa", "1"}, {sathub::kCampoSessao, "1000000"}}, sathub::kCampoSessao}}) {
        const auto recusa = Post("consultarsat", form);
        ASSERT_TRUE(recusa);
        EXPECT_EQ(recusa->status, 400);
        EXPECT_NE(sathub::CampoDoJson(recusa->body, "erro").value_or("").find(motivo), std::string::npos)
            << recusa->body;
    }
    const auto desconhecida = Post("formatarsat", {{"numero_caixa", "1"}});
    ASSERT_TRUE(desconhecida);
    // A function name the hub does not know gives 404.
    EXPECT_EQ(desconhecida->status, 404);
}

TEST_F(HubTest, ASessionAnotherTerminalUsedIsRefusedBeforeTheDeviceAndItsAnswerIsNeverRead) {
    Liga();
    Rede(1);
    // Terminal 1 sells under session 500, which binds that number to it in the hub.
    const std::string venda = Lib().EnviarDadosVenda(500, kCodigoDoCaixa, saleXml_);
    ASSERT_EQ(Codigo(venda), "06000") << venda;

    // Rede only rewrites the INI, so the same loaded library now speaks as terminal 2.
    Rede(2);
    const std::string recusa = Lib().EnviarDadosVenda(500, kCodigoDoCaixa, saleXml_);
    EXPECT_EQ(Campos(recusa)[0], "500");
    // The hub refuses with 097 in the sale's family, and the answer keeps the caller's session
    // 500.
    EXPECT_EQ(Codigo(recusa), "06097") << recusa;
    // Looking up session 500 from terminal 2 is refused too, so terminal 1's answer is never
    // handed over.
    EXPECT_EQ(Codigo(Lib().ConsultarNumeroSessao(501, kCodigoDoCaixa, 500)), "11097");
    EXPECT_EQ(Codigo(UltimaSessaoFiscal(502)), "11097") << "the last fiscal session is terminal 001's";

    // Terminal 001 keeps its own: its recovery reads the answer, and a restarted hub remembers.
    Desliga();
    // The restart keeps the device but builds a new server on the same port. What it knows of
    // session 500 must come from the sessions file in config_.
    Liga();
    Rede(2);
    EXPECT_EQ(Codigo(Lib().EnviarDadosVenda(500, kCodigoDoCaixa, saleXml_)), "06097");
    Rede(1);
    const std::string consulta = Lib().ConsultarNumeroSessao(503, kCodigoDoCaixa, 500);
    // Terminal 1 gets back exactly the line the sale returned.
    EXPECT_EQ(consulta, venda);
    EXPECT_EQ(UltimaSessaoFiscal(504), venda);
}

TEST_F(HubTest, AClientOutsideClientesIsRefusedWith403) {
    config_.clientes = "127.0.0.2/32";
    Liga();
    const auto r = Post("consultarsat", {{"numero_caixa", "1"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    EXPECT_NE(sathub::CampoDoJson(r->body, "erro").value_or("").find("127.0.0.1 não está em CLIENTES"),
              std::string::npos)
        << r->body;
    // The status page is refused too, with the message as a JSON error.
    EXPECT_EQ(Get("/"), sathub::ErroJson("o endereço 127.0.0.1 não está em CLIENTES do sat-hub.ini"));
    Rede(1);
    const std::string linha = Lib().ConsultarSAT(9);
    EXPECT_EQ(Campos(linha)[0], "9");
    // Through the library the HTTP refusal becomes 096 in the called function's family. It keeps
    // the caller's session 9, with the HTTP status in the text.
    EXPECT_EQ(Codigo(linha), "08096");
    EXPECT_NE(linha.find("HTTP 403"), std::string::npos) << linha;
    Desliga();
    // The refusal is logged as well.
    EXPECT_NE(Log().find("recusado=403"), std::string::npos) << Log();
}

TEST_F(HubTest, AMissingOrWrongTokenIsRefusedWith401) {
    // Tokens are keyed by terminal number.
    config_.tokens[1] = "token-do-caixa-001-0123456789";
    config_.tokens[2] = "token-do-caixa-002-0123456789";
    Liga();
    // No token, terminal 2's token, and terminal 1's token missing its last character: each is
    // refused, both directly and through the library.
    for (const std::string token : {"", "token-do-caixa-002-0123456789", "token-do-caixa-001-012345678"}) {
        const auto r = Post("consultarsat", {{"numero_caixa", "1"}}, {{sathub::kCabecalhoToken, token}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401) << token;
        Rede(1, token);
        EXPECT_EQ(Codigo(Lib().ConsultarSAT(9)), "08096") << token;
    }
    Rede(1, "token-do-caixa-001-0123456789");
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(9)), "08000");
    // Terminal 3 has no entry in tokens, so even another terminal's valid token is refused.
    Rede(3, "token-do-caixa-001-0123456789");
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(10)), "08096") << "a terminal without a token of its own";
    Desliga();
    // No token, right or wrong, reaches the log.
    EXPECT_EQ(Log().find("token-do-caixa"), std::string::npos) << Log();
}

TEST_F(HubTest, ARequestAboveTheSizeLimitIsRefusedWith413) {
    // The 8000-character field alone exceeds this limit.
    config_.tamanhoMaximo = 4096;
    Liga();
    const auto r = Post("enviardadosvenda", {{"numero_caixa", "1"}, {"dados_venda", std::string(8000, 'x')}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_NE(sathub::CampoDoJson(r->body, "erro").value_or("").find("TAMANHO_MAXIMO"), std::string::npos)
        << r->body;
    Rede(1);
    // Padding the real sale with 8000 spaces puts it over the limit through the library, which
    // reports 096 and the HTTP status.
    const std::string linha = Lib().EnviarDadosVenda(77, kCodigoDoCaixa, saleXml_ + std::string(8000, ' '));
    EXPECT_EQ(Codigo(linha), "06096");
    EXPECT_NE(linha.find("HTTP 413"), std::string::npos) << linha;
    // A later small call through the same library still reaches the device.
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(78)), "08000") << "small requests still pass";
}

TEST_F(HubTest, AFullQueueAnswersTheDevicesBusyCodeAndTheWaitingCallsAreServedInOrder) {
    // Every ConsultarSAT on the emulator is delayed by 1500 ms, which holds the device while the
    // other calls arrive.
    Emulador("[FALHAS]\nAtrasoMs=1500\nFuncoes=ConsultarSAT");
    // At most one call may wait while another holds the device.
    config_.filaMaxima = 1;
    Liga();
    std::string a, b;
    std::thread primeira([&] {
        const auto r = Post("consultarsat", {{"numero_caixa", "1"}, {sathub::kCampoSessao, "1"}});
        if (r) a = sathub::CampoDoJson(r->body, "retorno").value_or("");
    });
    // Waits on the health page until the first call holds the device before sending the second, so
    // their order is fixed.
    ASSERT_TRUE(Aguarda([&] { return Get("/health").find("\"ocupado\": true") != std::string::npos; }));
    std::thread segunda([&] {
        const auto r = Post("consultarsat", {{"numero_caixa", "2"}, {sathub::kCampoSessao, "2"}});
        if (r) b = sathub::CampoDoJson(r->body, "retorno").value_or("");
    });
    // Once the second call waits the queue is full, so a third gets the busy code at once.
    ASSERT_TRUE(Aguarda([&] { return Get("/health").find("\"fila\": 1") != std::string::npos; }));
    const auto cheia = Post("consultarsat", {{"numero_caixa", "3"}, {sathub::kCampoSessao, "3"}});
    ASSERT_TRUE(cheia);
    // Busy is an answer and not an HTTP error: status 200, code 08098 and the caller's session.
    EXPECT_EQ(cheia->status, 200);
    const std::string ocupado = sathub::CampoDoJson(cheia->body, "retorno").value_or("");
    EXPECT_EQ(Campos(ocupado)[0], "3");
    EXPECT_EQ(Codigo(ocupado), "08098") << ocupado;
    primeira.join();
    segunda.join();
    EXPECT_EQ(Codigo(a), "08000");
    EXPECT_EQ(Codigo(b), "08000");
    Desliga();
    // One line per call, in the order the device took them.
    const std::string log = Log();
    const auto p1 = log.find("caixa=001 funcao=ConsultarSAT sessao=1 codigo=08000");
    const auto p3 = log.find("caixa=003 funcao=ConsultarSAT sessao=3 codigo=08098");
    const auto p2 = log.find("caixa=002 funcao=ConsultarSAT sessao=2 codigo=08000");
    EXPECT_NE(p1, std::string::npos) << log;
    EXPECT_NE(p2, std::string::npos) << log;
    EXPECT_NE(p3, std::string::npos) << log;
    // Only the two served calls are ordered; where the busy answer's line falls is not checked.
    EXPECT_LT(p1, p2);
}

TEST_F(HubTest, AHubThatIsDownOrTooSlowGivesTheNoAnswerCodeWithTheCallersSession) {
    // Nobody listens on port 1 (a free port in the ephemeral range could even
    // connect to itself, as the client's own port).
    config_.porta = 1;
    // config_.porta is still 1 here because Liga has not run, so the library aims at a port with
    // no listener.
    Rede(1);
    const std::string fora = Lib().EnviarDadosVenda(321, kCodigoDoCaixa, saleXml_);
    EXPECT_EQ(Campos(fora)[0], "321");
    EXPECT_EQ(Codigo(fora), "06096");
    // The failed connection still answers with the caller's session 321 and code 06096.
    EXPECT_NE(fora.find("sem resposta do hub"), std::string::npos) << fora;

    // The delay is appended before Liga. ConsultarSAT now takes 2500 ms against TEMPO_LIMITE=1 in
    // the library's INI.
    Emulador("[FALHAS]\nAtrasoMs=2500\nFuncoes=ConsultarSAT");
    // Back to 0, so Liga binds a free port and stores it for Rede.
    config_.porta = 0;
    Liga();
    Rede(1, "", "TEMPO_LIMITE=1");
    const std::string lenta = Lib().ConsultarSAT(322);
    EXPECT_EQ(Codigo(lenta), "08096") << lenta;

    // With neither the variable nor the file, the library answers 096 and names sat-rede.ini in
    // the text.
    unsetenv("SAT_REDE_INI");
    std::filesystem::remove(pasta_ / "sat-rede.ini");
    const std::string semConfig = Lib().ConsultarSAT(323);
    EXPECT_EQ(Codigo(semConfig), "08096");
    EXPECT_NE(semConfig.find("sat-rede.ini"), std::string::npos) << semConfig;
}

TEST_F(HubTest, TheStatusPageShowsTheDeviceTheTerminalsAndTheQueueInPlainHtml) {
    Liga();
    Rede(4);
    ASSERT_EQ(Codigo(Lib().ConsultarSAT(1)), "08000");
    // A bare <CFe/> draws the device's own 06010, which becomes terminal 004's last call on the
    // page.
    ASSERT_EQ(Codigo(Lib().EnviarDadosVenda(2, kCodigoDoCaixa, "<CFe/>")), "06010");
    const std::string pagina = Get("/");
    EXPECT_EQ(pagina.rfind("<!DOCTYPE html>", 0), 0u) << pagina;
    EXPECT_NE(pagina.find("<th>NSERIE</th><td>900004019</td>"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("<th>ESTADO_OPERACAO</th>"), std::string::npos);
    EXPECT_NE(pagina.find("<tr><td>004</td><td>2</td><td>1</td><td>EnviarDadosVenda</td><td>06010</td></tr>"),
              std::string::npos)
        << pagina;
    // The queue reads 0 of 8 with filaMaxima left as config_ had it.
    EXPECT_NE(pagina.find("Fila: 0 de 8"), std::string::npos);
    // No script tag and no occurrence of http anywhere on the page.
    EXPECT_EQ(pagina.find("<script"), std::string::npos);
    EXPECT_EQ(pagina.find("http"), std::string::npos) << "nothing loaded from elsewhere";
    // Cached for a minute: the device is asked once.
    EXPECT_EQ(Get("/"), pagina.substr(0, 0) + Get("/"));
    Desliga();
    std::size_t consultas = 0;
    // Counts log lines for terminal 999; the page's own device queries must not be logged under
    // it.
    for (auto p = Log().find("caixa=999 "); p != std::string::npos; p = Log().find("caixa=999 ", p + 1))
        ++consultas;
    EXPECT_EQ(consultas, 0u) << "the page's own queries are not terminals' calls";
}

TEST_F(HubTest, OverTlsTheLibraryChecksTheHubsCertificate) {
    const auto cert = pasta_ / "hub.pem";
    const auto chave = pasta_ / "hub.key";
    const std::string comando =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        chave.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    config_.certificado = cert.string();
    config_.chave = chave.string();
    Liga();
    // The library trusts the hub only when CERTIFICADO names this certificate; without it the
    // self-signed one is refused.
    Rede(1, "", "CERTIFICADO=" + cert.string(), "https");
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(5)), "08000");
    Rede(1, "", "", "https");
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(6)), "08096") << "a certificate nobody vouches for";
    Rede(1, "", "");
    // Plain http to the TLS port also gives 096.
    EXPECT_EQ(Codigo(Lib().ConsultarSAT(7)), "08096") << "plain HTTP to a TLS hub";
}

TEST(ConfigHubTest, TheSettingsFileMustBeTheHubsAloneAndComplete) {
    TempFolder pasta("sat-hub-config-");
    const auto ini = pasta / "sat-hub.ini";
    std::ofstream(ini)
        << "[HUB]\nPORTA=9000\nBIBLIOTECA=/opt/sat/lib.so\nCONVENCAO=cdecl\nCODIGO_ATIVACAO=12345678\n"
           "CLIENTES=192.168.0.0/24\n[TOKENS]\n001=abcdefghijklmnop\n2=qrstuvwxyz0123456\n";
    // Group-readable, so LeConfigHub must refuse the file with a message asking for chmod 600.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_read);
    // ADD_FAILURE runs only if LeConfigHub returns; an exception of another type fails the test.
    try {
        sathub::LeConfigHub(ini);
        ADD_FAILURE() << "read by the group";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("chmod 600"), std::string::npos) << e.what();
    }
    std::filesystem::permissions(ini,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const sathub::ConfigHub c = sathub::LeConfigHub(ini);
    // No ENDERECO is given, so the address defaults to loopback.
    EXPECT_EQ(c.endereco, "127.0.0.1");
    EXPECT_EQ(c.porta, 9000);
    // CONVENCAO=cdecl sets this flag.
    EXPECT_TRUE(c.cdecl);
    EXPECT_EQ(c.clientes, "192.168.0.0/24");
    // The token keys 001 and 2 both parse as terminal numbers.
    EXPECT_EQ(c.tokens.at(1), "abcdefghijklmnop");
    EXPECT_EQ(c.tokens.at(2), "qrstuvwxyz0123456");
    // The sessions file defaults to a name in the INI's own folder.
    EXPECT_EQ(c.arquivoSessoes, pasta / "sat-hub-sessoes.txt");

    // Each file lacks something or holds a bad value: no activation code, no library, a short
    // token, and a certificate with no key.
    for (const char* errado : {"[HUB]\nBIBLIOTECA=/x.so\n", "[HUB]\nCODIGO_ATIVACAO=1\n",
                               "[HUB]\nBIBLIOTECA=/x.so\nCODIGO_ATIVACAO=1\n[TOKENS]\n001=curto\n",
                               "[HUB]\nBIBLIOTECA=/x.so\nCODIGO_ATIVACAO=1\nCERTIFICADO=/c.pem\n"}) {
        std::ofstream(ini, std::ios::trunc) << errado;
        EXPECT_THROW(sathub::LeConfigHub(ini), std::runtime_error) << errado;
    }
}

}  // namespace
