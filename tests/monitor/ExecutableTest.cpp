// The monitor-sat program itself, run as a child process: what its exit code and its output tell
// the shell or service that started it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TestDatabase.h"

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Runs PROGRAM with ARGS, its output captured in files of FOLDER.
Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder) {
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Outcome run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << spawned;
        return run;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << program << " did not exit normally (status " << status << ")";
        return run;
    }
    run.exitCode = WEXITSTATUS(status);
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
}

// The program reads config.ini beside itself: each start-up case gets its own copy in its own folder.
class MonitorProgram : public ::testing::Test {
  protected:
    MonitorProgram() : program_(database_.Folder() / "programa" / "monitor-sat") {
        std::filesystem::create_directories(program_.parent_path());
        std::filesystem::copy_file(MONITOR_SAT_EXE, program_);
    }

    Outcome Start(const std::vector<std::string>& args) {
        return RunProgram(program_, args, database_.Folder());
    }
    void WriteBeside(const std::string& name, const std::string& text) {
        WriteFile(program_.parent_path() / name, text);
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
    const Case cases[] = {
        {{"--bogus"}, 2, "", "--bogus"},
        {{"--once", "-x"}, 2, "", "-x"},
        {{"--help"}, 0, "Uso: monitor-sat", ""},
        {{"-h"}, 0, "Uso: monitor-sat", ""},
        {{"--version"}, 0, std::string("monitor-sat ") + MONITOR_VERSION + "\n", ""},
    };
    for (const auto& c : cases) {
        const std::string label = c.args.back();
        const Outcome run = Start(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << label;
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
    WriteBeside("config.ini", "[DADOS]\r\nPATH=" + (program_.parent_path() / "nao-existe.fdb").string() +
                                  "\r\nUSUARIO=SYSDBA\r\nSENHA=" + TestDatabase::ServerPassword() + "\r\n");
    const Outcome run = Start({"--headless", "--once"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nao-existe.fdb"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Banco de dados aberto"), std::string::npos) << run.out;
}

TEST_F(MonitorProgram, AStartUpOnAReachableDatabaseEndsWithCodeZero) {
    WriteBeside("config.ini", "[DADOS]\r\nPATH=" + database_.Path() +
                                  "\r\nUSUARIO=SYSDBA\r\nSENHA=" + TestDatabase::ServerPassword() + "\r\n");
    WriteBeside("ArqVerifica.ini", "[PAFECF]\r\nCAIXA=007\r\n");
    const Outcome run = Start({"--headless", "--once"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Banco de dados aberto: " + database_.Path()), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Caixa: 007"), std::string::npos) << run.out;
}

}  // namespace
