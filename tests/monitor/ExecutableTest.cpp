// The monitor-sat program itself, run as a child process: what its exit code and its output tell
// the shell or service that started it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/firebird/Value.h"
#include "data/recordset/Connection.h"
#include "platform/core/CodePage.h"
#include "tests/support/LinhasPedido.h"
#include "tests/support/TestDatabase.h"

// The child gets this process's own environment, so the fixture's unsetenv of the display
// variables and its setenv of SAT_EMULADOR_INI reach the program.
extern char** environ;

namespace {

// exitCode stays -1, and out and err stay empty, when the child could not be started or did not
// exit normally.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that does not exist reads as an empty string, which is how the tests see a return file
// that was never written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps the "\r\n" line ends byte for byte.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The pointers point into the strings held by words, so words must outlive argv and must not
// change size; the trailing nullptr ends the list as posix_spawn requires.
std::vector<char*> Argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs PROGRAM with ARGS in its own folder, its output captured in files of FOLDER.
Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder) {
    // Both files are truncated on each run, so a Start reads only its own output; they sit in
    // FOLDER rather than beside the program.
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Relative printer ports (the demo's extrato.txt) land beside the program.
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(words);

    Outcome run;
    pid_t pid = 0;
    // posix_spawn returns an error number directly rather than setting errno, which is why spawned
    // itself is reported.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << spawned;
        return run;
    }
    int status = 0;
    // A child killed by a signal, or a failed wait, counts as a failure and leaves exitCode at -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << program << " did not exit normally (status " << status << ")";
        return run;
    }
    run.exitCode = WEXITSTATUS(status);
    // The files are read only after the child has exited, so they hold its whole output.
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
}

// Starts PROGRAM with ARGS, reads its standard output through a pipe until
// `ready` shows, sends it SIGTERM and waits for its end.
Outcome RunAndStop(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::string& ready) {
    // Only standard output is captured here; the child's standard error goes to the test's own.
    Outcome run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output and the read end is closed, so
    // the child holds only the end it writes to.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(words);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end; otherwise read would never see end of file
    // once the child exits, and the loop would block.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        ADD_FAILURE() << "cannot start " << program << ": " << spawned;
        return run;
    }
    char buffer[4096];
    bool stopped = false;
    // The text is searched in everything read so far, so a ready text split across two reads is
    // still found. Reading goes on after the signal until the child closes its output.
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // End of file or a read error ends the loop; if the child exits without ever printing
        // ready, the loop ends too, and the check below fails.
        if (n <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
        // The stopped flag makes SIGTERM go out once, however often ready appears.
        if (!stopped && run.out.find(ready) != std::string::npos) {
            kill(pid, SIGTERM);
            stopped = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << program << " did not exit normally (status " << status << ")\n" << run.out;
        return run;
    }
    // Confirms that the exit followed the stop request rather than an earlier end of its own.
    EXPECT_TRUE(stopped) << run.out;
    run.exitCode = WEXITSTATUS(status);
    return run;
}

// The program reads config.ini and ArqVerifica.ini beside itself: each case
// gets its own copy of it in its own folder, with a demo database and the SAT
// emulator as the device.
class MonitorProgram : public ::testing::Test {
  public:
    // database_ is declared before program_, so its folder exists by the time program_ is built
    // from it; the program sits in a programa folder of its own.
    MonitorProgram() : database_(true), program_(database_.Folder() / "programa" / "monitor-sat") {
        // txt under the program folder is where DropSale leaves sales.
        std::filesystem::create_directories(program_.parent_path() / "txt");
        // Each case copies the executable named by MONITOR_SAT_EXE into its own folder, so the
        // files the program writes beside itself stay separate between cases.
        std::filesystem::copy_file(MONITOR_SAT_EXE, program_);
        // A machine with no display: without options the program runs without its window (the
        // test environment names Qt's offscreen platform, which would open the window).
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    }
    // LayOutShop sets this variable in the test process itself; removing it keeps later tests from
    // inheriting the emulator settings.
    ~MonitorProgram() override { unsetenv("SAT_EMULADOR_INI"); }

    Outcome Start(const std::vector<std::string>& args) {
        return RunProgram(program_, args, database_.Folder());
    }
    void WriteBeside(const std::string& name, const std::string& text) {
        WriteFile(program_.parent_path() / name, text);
    }
    // Opens a fresh connection for each statement, with values bound to the statement's
    // parameters.
    void Execute(const std::string& sql, const std::vector<db::Value>& values = {}) {
        db::Connection connection;
        connection.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        connection.Execute(sql, values);
    }
    // config.ini on the demo database, terminal 001, and the emulator's kit
    // activated for the demo shop and linked to its software house.
    void LayOutShop() {
        // Settings with CRLF line ends: the database path, the user and the server password.
        WriteBeside("config.ini", "[DADOS]\r\nPATH=" + database_.Path() + "\r\nUSUARIO=SYSDBA\r\nSENHA=" +
                                      TestDatabase::ServerPassword() + "\r\n");
        // Terminal 001 is the one DropSale's sales are written for.
        WriteBeside("ArqVerifica.ini", "[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n");
        db::Connection connection;
        connection.Open({database_.Path(), "SYSDBA", TestDatabase::ServerPassword()});
        // The shop's signature is read from the database and written into the emulator settings as
        // signAC, so the emulator and the database hold the same value; .at throws when row 1 is
        // missing.
        const std::string signature = db::ValueToText(
            connection.Select("select swh_assinatura from dados_tecnicos where id = 1").rows.at(0).at(0));
        // The shop's SAT library becomes the emulator library named by SAT_EMULADOR_LIB.
        connection.Execute("update config set nome_dll_sat = ? where id_empresa = 1",
                           {std::string(SAT_EMULADOR_LIB)});
        const auto ini = program_.parent_path() / "emulador.ini";
        // The emulator's state is kept beside the program, under emulador.
        WriteFile(ini,
                  "[SAT]\r\nArquivoEstado=" + (program_.parent_path() / "emulador" / "estado.txt").string() +
                      "\r\n[CONTRIBUINTE]\r\nCNPJ=47351928000184\r\ncRegTrib=3\r\n"
                      "CNPJSoftwareHouse=16574231000149\r\nsignAC=" +
                      signature + "\r\n");
        // Overwritten on each call; the child inherits it through environ.
        setenv("SAT_EMULADOR_INI", ini.c_str(), 1);
    }
    // A one-item sale for terminal 001 in txt.
    void DropSale(const std::string& name, const std::string& number) {
        WriteBeside("txt/" + name, platform::FromUtf8(teste::LinhaN({{4, number}}) + "\r\n" +
                                                          teste::LinhaI() + "\r\n" + teste::LinhaP() + "\r\n",
                                                      platform::CodePage::Cp1252));
    }
    // Return files are named by the CNPJ in the emulator settings, then the sale number, in a
    // Retorno folder beside the program; a missing file reads as "".
    std::string ReturnFile(const std::string& number) const {
        return ReadFile(program_.parent_path() / "Retorno" / ("47351928000184_" + number + ".txt"));
    }

    TestDatabase database_;
    std::filesystem::path program_;
};

TEST_F(MonitorProgram, OptionsAnswerBeforeAnyStartUp) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string outStart;
        std::string errPart;
    };
    // Unknown options end with code 2, name the option on standard error and print nothing; -x is
    // refused even after a valid --once. Help and version print to standard output and end with
    // code 0.
    const Case cases[] = {
        {{"--bogus"}, 2, "", "--bogus"},
        {{"--once", "-x"}, 2, "", "-x"},
        {{"--help"}, 0, "Uso: monitor-sat", ""},
        {{"-h"}, 0, "Uso: monitor-sat", ""},
        {{"--version"}, 0, std::string("monitor-sat ") + MONITOR_VERSION + "\n", ""},
    };
    for (const auto& c : cases) {
        // The last argument labels the case, such as "-x".
        const std::string label = c.args.back();
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << label;
        // rfind from position 0 is a starts-with test; an empty outStart always matches.
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << label << ": " << run.out;
        if (c.errPart.empty()) {
            EXPECT_EQ(run.err, "") << label;
        } else {
            EXPECT_NE(run.err.find(c.errPart), std::string::npos) << label << ": " << run.err;
            EXPECT_EQ(run.out, "") << label;
        }
    }
    // None of them read or wrote the settings beside the program.
    EXPECT_FALSE(std::filesystem::exists(program_.parent_path() / "config.ini"));
}

TEST_F(MonitorProgram, AFailedStartUpEndsWithCodeOne) {
    // The database path points to a file that does not exist beside the program.
    WriteBeside("config.ini", "[DADOS]\r\nPATH=" + (program_.parent_path() / "nao-existe.fdb").string() +
                                  "\r\nUSUARIO=SYSDBA\r\nSENHA=" + TestDatabase::ServerPassword() + "\r\n");
    const Outcome run = Start({"--headless", "--once"});
    // A start-up failure ends with code 1, the missing path is named on standard error, and
    // nothing claims the database was opened.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nao-existe.fdb"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Banco de dados aberto"), std::string::npos) << run.out;
}

TEST_F(MonitorProgram, OnceIssuesOneSaleAndEndsWithCodeZero) {
    LayOutShop();
    // Two sales are waiting, but one --once run takes only the first.
    DropSale("venda.txt", "EXE-1");
    DropSale("venda2.txt", "EXE-2");
    const Outcome run = Start({"--headless", "--once"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Banco de dados aberto: " + database_.Path()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[status 1] Empresa: 1 - MERCADINHO VILA MARIANA LTDA"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[status 2] SAT Inicializado"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" Enviado SAT do pedido: "), std::string::npos) << run.out;
    EXPECT_NE(ReturnFile("EXE-1").find("||6000|"), std::string::npos);
    // One cycle, one sale: the second file waits for the next run.
    EXPECT_TRUE(std::filesystem::exists(program_.parent_path() / "txt" / "venda2.txt"));
    // Because the program runs in its own folder, the receipt printer's relative port puts
    // extrato.txt there.
    EXPECT_GT(std::filesystem::file_size(program_.parent_path() / "extrato.txt"), 200u);
}

TEST_F(MonitorProgram, OnceEndsWithANonZeroCodeWhenStartUpOrTheCycleFails) {
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*breakIt)(MonitorProgram& test);
        int exitCode;
        std::string errPart;
    };
    // A SAT model of 0 fails the start-up with code 1; a file named Retorno where the return
    // folder belongs fails the cycle with code 3.
    const Case cases[] = {
        {"no SAT model",
         [](MonitorProgram& t) { t.Execute("update config set sat_modelo = 0 where id_empresa = 1"); }, 1,
         "Modelo de SAT não definido"},
        {"return folder is a file", [](MonitorProgram& t) { t.WriteBeside("Retorno", "x"); }, 3, "Retorno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayOutShop();
        c.breakIt(*this);
        // The first letter of each case's name keeps the sale numbers distinct: FALHA-n and
        // FALHA-r.
        DropSale("venda.txt", std::string("FALHA-") + c.name[0]);
        // No --headless here: the display variables are unset, so the program still runs without
        // its window.
        const Outcome run = Start({"--once"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // Undoes both breakages so the next case starts from a working shop.
        std::filesystem::remove(program_.parent_path() / "Retorno");
        Execute("update config set sat_modelo = 1 where id_empresa = 1");
    }
}

// Without --once the monitor waits for its timer; a stop request ends it at once when no cycle runs.
TEST_F(MonitorProgram, HeadlessEndsCleanlyOnSigterm) {
    LayOutShop();
    // Runs once with --headless and once with no options, which without a display also runs
    // without the window.
    for (const auto& args : {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
        // "SAT Inicializado" shows once the start-up is done and the monitor is waiting on its
        // timer, which is when the stop request is sent.
        const Outcome run = RunAndStop(program_, args, "SAT Inicializado");
        EXPECT_EQ(run.exitCode, 0) << run.out;
    }
}

}  // namespace
