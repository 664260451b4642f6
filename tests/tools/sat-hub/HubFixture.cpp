/*
 * Runs the hub in the test's own process and wires the pieces around it. SetUp writes the
 * emulator's INI and points SAT_EMULADOR_INI at it, and Liga builds the device once and a new
 * server on config_, serving on its own thread. Rede writes the network library's INI, aimed at
 * config_.porta, which Liga overwrites with the port actually bound; a Rede written before any
 * Liga therefore points at the port as set in config_. Lib loads the network library through the
 * SAT binding once per test, while UltimaSessaoFiscal reaches a symbol the binding lacks.
 */
#include "tests/tools/sat-hub/HubFixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as bytes; a missing file gives an empty string, which SetUp asserts
// against.
std::string LeArquivo(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void HubTest::SetUp() {
    {
        // The inner scope closes the stream, so the INI is flushed before anything reads it.
        std::ofstream ini(pasta_ / "emulador.ini");
        ini << "[CONTRIBUINTE]\nCNPJ=61754786000127\nIE=111111111111\nIM=123123\ncRegTrib=3\n"
               "CNPJSoftwareHouse=11222333000181\nsignAC=AssinaturaDeTesteDoAplicativoComercial\n"
               "[SAT]\nArquivoEstado="
            << (pasta_ / "estado" / "estado.txt").string() << "\n";
    }
    // The last argument 1 overwrites any value already set, so the emulator reads the INI in this
    // test's own folder.
    setenv("SAT_EMULADOR_INI", (pasta_ / "emulador.ini").c_str(), 1);
    saleXml_ = LeArquivo(std::filesystem::path(SAT_EMULADOR_FIXTURES) / "venda.xml");
    ASSERT_FALSE(saleXml_.empty());
    // Port 0 lets the server pick a free port, which Liga reads back.
    config_.porta = 0;
    config_.biblioteca = SAT_EMULADOR_LIB;
    config_.codigoAtivacao = "12345678";
    config_.arquivoSessoes = pasta_ / "sessoes.txt";
    config_.tempoLimiteSegundos = 20;
}

void HubTest::TearDown() {
    Desliga();
    unsetenv("SAT_REDE_INI");
    unsetenv("SAT_EMULADOR_INI");
}

void HubTest::Emulador(const std::string& linhas) {
    std::ofstream(pasta_ / "emulador.ini", std::ios::app) << linhas << "\n";
}

void HubTest::Liga() {
    // The device is kept across Desliga and Liga, so a restarted hub reuses the loaded emulator;
    // only the server is rebuilt.
    if (!dispositivo_)
        dispositivo_ =
            std::make_unique<sathub::DispositivoSAT>(config_.biblioteca, false, config_.codigoAtivacao);
    servidor_ = std::make_unique<sathub::ServidorHub>(config_, *dispositivo_, log_);
    servidor_->Liga();
    // Replaces the 0 with the bound port. Rede and Post use it, and a later Liga in the same test
    // asks for the same port.
    config_.porta = servidor_->Porta();
    // Serve blocks, so it runs on atendimento_ until Para makes it return.
    atendimento_ = std::thread([this] { servidor_->Serve(); });
}

void HubTest::Desliga() {
    // Returns at once when no server is running, so TearDown may call it after a test already did.
    if (!servidor_) return;
    // Para comes before join because the serving thread ends only once the server stops; the reset
    // comes after, so the server outlives its thread.
    servidor_->Para();
    atendimento_.join();
    servidor_.reset();
}

void HubTest::Rede(int caixa, const std::string& token, const std::string& extra,
                   const std::string& esquema) {
    const auto ini = pasta_ / "sat-rede.ini";
    // Truncating replaces the previous terminal's settings. The extra text is appended as raw INI
    // lines after TOKEN.
    std::ofstream(ini, std::ios::trunc) << "[HUB]\nURL=" << esquema << "://127.0.0.1:" << config_.porta
                                        << "\nCAIXA=" << caixa << "\nTOKEN=" << token << "\n"
                                        << extra << "\n";
    setenv("SAT_REDE_INI", ini.c_str(), 1);
}

sat::TFiscalSATClass& HubTest::Lib() {
    // Built once per test and reused; later Rede calls change only the file that SAT_REDE_INI
    // names.
    if (!rede_) {
        rede_ = std::make_unique<sat::TFiscalSAT>();
        rede_->SetModelo(sat::TFiscalSATModelo::satDinamico_stdcall);
        rede_->SetNomeDLL(SAT_REDE_LIB);
        rede_->SetInicializado(true);
    }
    return rede_->SAT();
}

std::string HubTest::UltimaSessaoFiscal(int sessao) {
    // Loads on first use. A failed load or a missing symbol returns the loader's error text in
    // place of an answer line, which the tests' code checks then reject.
    if (!redeDireta_.IsLoaded() && !redeDireta_.Load(SAT_REDE_LIB)) return redeDireta_.LastError();
    const auto f = reinterpret_cast<char* (*)(int, char*)>(redeDireta_.Symbol("ConsultarUltimaSessaoFiscal"));
    if (f == nullptr) return redeDireta_.LastError();
    // A fixed wrong activation code, passed as a writable buffer because the function takes char*.
    std::string codigo = "00000000";
    return f(sessao, codigo.data());
}

httplib::Result HubTest::Post(const std::string& funcao, const httplib::Params& form,
                              const httplib::Headers& cabecalhos) {
    // A new client for each request, on the port Liga stored. The 60-second read timeout lets a
    // request wait behind a delayed device.
    httplib::Client cliente("127.0.0.1", config_.porta);
    cliente.set_read_timeout(std::chrono::seconds(60));
    return cliente.Post("/hub/v1/" + funcao, cabecalhos, form);
}

std::string HubTest::Get(const std::string& caminho) {
    httplib::Client cliente("127.0.0.1", config_.porta);
    const auto r = cliente.Get(caminho);
    // An empty body stands for a failed connection as well as for an empty page.
    return r ? r->body : std::string();
}

// Splits on '|' with no escaping. An empty line gives one empty field and a trailing '|' gives a
// trailing empty field, so index 0 always exists.
std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> campos(1);
    for (const char c : linha) {
        if (c == '|')
            campos.emplace_back();
        else
            campos.back() += c;
    }
    return campos;
}

// Yields instead of sleeping, for up to 30 seconds. The condition is tested before the clock, so
// one already true returns at once.
bool Aguarda(const std::function<bool()>& condicao) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condicao()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::yield();
    }
    return true;
}
