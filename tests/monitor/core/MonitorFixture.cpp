/*
 * Implements the monitor test fixture. The recording display stores each shown text in its own
 * field and also in the event list it shares with the recording UI, then passes the event to
 * aoEvento. SetUp lays out a fresh demo database and program folder, writes the emulator's INI and
 * points SAT_EMULADOR_INI at it. Cria builds the modules and the core, and Inicia adds a
 * successful FormShow. The database helpers open a new connection on each call.
 */
#include "tests/monitor/core/MonitorFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/recordset/Connection.h"
#include "platform/core/CodePage.h"
#include "tests/support/LinhasPedido.h"

namespace fs = std::filesystem;

void VisorGravado::MostraInforma(const std::string& texto) {
    informa.push_back(texto);
    Registra("informa: " + texto);
}

void VisorGravado::AdicionaLinha(const std::string& linha) {
    linhas.push_back(linha);
    Registra("linha: " + linha);
}

void VisorGravado::MostraStatus(int painel, const std::string& texto) {
    status[painel] = texto;
    Registra("status " + std::to_string(painel) + ": " + texto);
}

// The event is stored before aoEvento runs, so a hook already finds it in the list; hooks run
// synchronously, inside the core's own display call.
void VisorGravado::Registra(std::string evento) {
    eventos_.push_back(evento);
    if (aoEvento) aoEvento(evento);
}

std::string LeArquivo(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    // Binary mode keeps the "\r\n" endings. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Truncates by default; std::ios::app appends instead. The temporary stream flushes and closes at
// the end of the statement.
void Grava(const fs::path& arquivo, const std::string& texto, std::ios::openmode modo = std::ios::trunc) {
    std::ofstream(arquivo, std::ios::binary | modo) << texto;
}

}  // namespace

void MonitorTest::SetUp() {
    // Tables of cases run SetUp again for each case.
    eventos_.clear();
    visor_.linhas.clear();
    visor_.informa.clear();
    visor_.status[0].clear();
    visor_.status[1].clear();
    ui_.ClearCalls();
    // A previous case's hook may capture that case's locals by reference, so it must not fire
    // during the next case.
    visor_.aoEvento = nullptr;
    database_ = std::make_unique<TestDatabase>(true);
    pasta_ = PreparaPrograma(*database_, "001");
    // Appended to, never truncated: every receipt of the test stays to be counted.
    impressora_ = pasta_ / "impressora.prn";
    emulador_ = pasta_ / "emulador.ini";

    // The kit activated for the demo shop (normal regime) and linked to its software house.
    const db::Value assinatura =
        Consulta("select swh_assinatura from dados_tecnicos where id = 1").rows.at(0).at(0);
    // signAC copies the database's own swh_assinatura, so the emulator holds the same signature as
    // the shop's data.
    Grava(emulador_, "[SAT]\r\nArquivoEstado=" + (pasta_ / "emulador" / "estado.txt").string() +
                         "\r\n[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\ncRegTrib=3\r\n"
                         "CNPJSoftwareHouse=16574231000149\r\nsignAC=" +
                         db::ValueToText(assinatura) + "\r\n");
    // Overwrite is 1, so a repeated SetUp replaces the previous case's path.
    setenv("SAT_EMULADOR_INI", emulador_.c_str(), 1);
}

void MonitorTest::TearDown() {
    // The core holds the modules by reference, so it goes first, and the database goes last.
    monitor_.reset();
    modulos_.reset();
    unsetenv("SAT_EMULADOR_INI");
    database_.reset();
}

void MonitorTest::Cria() {
    modulos_ = monitor::CriaModulos(ctx_, pasta_);
    ASSERT_NE(modulos_, nullptr);
    // A wait of 0 ms lets the import run without pausing in tests.
    monitor_ = std::make_unique<monitor::MonitorSAT>(*modulos_, pasta_, visor_,
                                                     monitor::OpcoesMonitor{std::chrono::milliseconds(0)});
}

void MonitorTest::Inicia() {
    ASSERT_NO_FATAL_FAILURE(Cria());
    ASSERT_TRUE(FormShow()) << ::testing::PrintToString(ui_.Texts(ui::ScriptedUserInterface::Kind::Error));
    ASSERT_TRUE(monitor_->SatInicializado());
    // Inicia clears the events and boxes of start-up, so tests count only what comes afterwards.
    eventos_.clear();
    ui_.ClearCalls();
}

bool MonitorTest::FormShow() {
    const bool pronto = monitor_->FormShow();
    // The printer port column is too short for a test folder's path.
    modulos_->fiscal->FiscalPosPrinter1.SetPorta(impressora_.string());
    return pronto;
}

fs::path PreparaPrograma(const TestDatabase& database, const std::string& caixa) {
    const fs::path pasta = database.Folder() / "programa";
    fs::create_directories(pasta / "txt");
    Grava(pasta / "config.ini", "[DADOS]\r\nPATH=" + database.Path() +
                                    "\r\nUSUARIO=SYSDBA\r\nSENHA=" + TestDatabase::ServerPassword() + "\r\n");
    Grava(pasta / "ArqVerifica.ini", "[PAFECF]\r\nCAIXA=" + caixa + "\r\n[GERAL]\r\nDECIMAIS=2\r\n");
    // Names the emulator library as the company's SAT library in CONFIG.
    ExecutaNoBanco(database, "update config set nome_dll_sat = ? where id_empresa = 1",
                   {std::string(SAT_EMULADOR_LIB)});
    return pasta;
}

fs::path EscreveVenda(const fs::path& pasta, const std::string& nome, const std::string& numDav,
                      const std::string& caixa) {
    const std::string texto = teste::LinhaN({{3, caixa}, {4, numDav}}) + "\r\n" + teste::LinhaI() + "\r\n" +
                              teste::LinhaP() + "\r\n";
    const fs::path arquivo = pasta / "txt" / nome;
    // The hand-off file is written in code page 1252, not UTF-8.
    Grava(arquivo, platform::FromUtf8(texto, platform::CodePage::Cp1252));
    return arquivo;
}

std::string LeRetorno(const fs::path& pasta, const std::string& numDav) {
    // For example, numDav "REDE-1" gives Retorno/47351928000184_REDE-1.txt, whose prefix is the
    // CNPJ written to the emulator's INI.
    const fs::path arquivo = pasta / "Retorno" / ("47351928000184_" + numDav + ".txt");
    return fs::exists(arquivo) ? LeArquivo(arquivo) : std::string();
}

db::RowSet ConsultaNoBanco(const TestDatabase& database, const std::string& sql,
                           const std::vector<db::Value>& valores) {
    // A new connection on each call sees whatever the monitor's connection has committed.
    db::Connection leitor;
    leitor.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    return leitor.Select(sql, valores);
}

void ExecutaNoBanco(const TestDatabase& database, const std::string& sql,
                    const std::vector<db::Value>& valores) {
    db::Connection escritor;
    escritor.Open({database.Path(), "SYSDBA", TestDatabase::ServerPassword()});
    escritor.Execute(sql, valores);
}

fs::path MonitorTest::Venda(const std::string& nome, const std::string& numDav, const std::string& caixa) {
    return EscreveVenda(pasta_, nome, numDav, caixa);
}

void MonitorTest::Emulador(const std::string& linhas) {
    // Appends after the [SAT] and [CONTRIBUINTE] sections, so the added lines last until the next
    // SetUp rewrites the file.
    Grava(emulador_, linhas, std::ios::app);
}

db::RowSet MonitorTest::Consulta(const std::string& sql, const std::vector<db::Value>& valores) {
    return ConsultaNoBanco(*database_, sql, valores);
}

void MonitorTest::Executa(const std::string& sql, const std::vector<db::Value>& valores) {
    ExecutaNoBanco(*database_, sql, valores);
}

std::string MonitorTest::Retorno(const std::string& numDav) const {
    return LeRetorno(pasta_, numDav);
}
