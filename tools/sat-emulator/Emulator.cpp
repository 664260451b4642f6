#include "tools/sat-emulator/Emulator.h"

#include "tools/sat-emulator/Answer.h"
#include "tools/sat-emulator/IniFile.h"
#include "tools/sat-emulator/StateFolder.h"

#include "platform/core/PontoDeParada.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

namespace satemu {

namespace {

constexpr int kLockWaitMs = 10000;
constexpr std::uintmax_t kMaxLogBytes = 1024 * 1024;

std::string& AnswerBuffer() {
    thread_local std::string buffer;
    return buffer;
}

const char* Hand(std::string answer) {
    AnswerBuffer() = std::move(answer);
    return AnswerBuffer().c_str();
}

// A fresh state, or the one on disk. A state file that cannot be read is set aside (never
// deleted: it holds the coupon counter) and the reason goes to the device log.
DeviceState LoadState(const EmulatorSettings& s, std::vector<std::string>& log) {
    DeviceState state;
    const auto text = ReadWholeFile(s.stateFile);
    if (!text) {
        log.push_back("estado inexistente em " + s.stateFile.string() + "; iniciando um estado novo");
        state.activated = s.activatedInitially;
        if (state.activated) {
            // A kit leaves the factory activated and has talked to SEFAZ since: its status carries the
            // time of that last transmission, never an empty one.
            state.lastCommunication = NowStamp();
            // Its log starts with that activation.
            const TaxpayerSettings& t = s.taxpayer;
            log.push_back("SAT ativado: numero de serie " + s.serialNumber + ", cUF " +
                          std::to_string(s.cUF) +
                          (t.cnpj.empty() ? std::string() : ", CNPJ do contribuinte " + t.cnpj) +
                          ", regime tributario " + std::to_string(t.regime));
            if (!t.softwareHouseCnpj.empty() && !t.signAC.empty() && !t.cnpj.empty())
                log.push_back("assinatura do AC associada aos CNPJs " + t.softwareHouseCnpj + t.cnpj);
        }
        return state;
    }
    std::string problem;
    if (state.Parse(*text, problem)) {
        // A state kept by an older emulator: activated, but no transmission recorded yet.
        if (state.activated && state.lastCommunication.empty()) state.lastCommunication = NowStamp();
        return state;
    }
    const std::string aside = s.stateFile.string() + ".corrompido-" + NowStamp();
    std::error_code ec;
    std::filesystem::rename(s.stateFile, aside, ec);
    log.push_back("estado corrompido (" + problem + "); guardado como " + aside + " e reiniciado");
    DeviceState fresh;
    if (fresh.activated) fresh.lastCommunication = NowStamp();
    return fresh;
}

void AppendLog(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > kMaxLogBytes && !ec) {
        // Keep the newer half, cut at a line start.
        if (auto text = ReadWholeFile(file)) {
            std::string tail = text->substr(text->size() / 2);
            tail.erase(0, tail.find('\n') + 1);
            WriteFileAtomically(file, tail, false, Durability::Cached);
        }
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
}

void KeepAnswer(CallContext& c, const std::string& answer) {
    if (!EnsureFolder(c.folder / "sessoes") ||
        !WriteFileAtomically(c.SessionFile(c.session), answer, false, Durability::Cached)) {
        c.Log("nao foi possivel guardar a resposta da sessao " + std::to_string(c.session));
        return;
    }
    auto& list = c.state.sessions;
    list.erase(std::remove(list.begin(), list.end(), c.session), list.end());
    list.push_back(c.session);
    while (static_cast<int>(list.size()) > c.settings.keptSessions) {
        std::error_code ec;
        std::filesystem::remove(c.SessionFile(list.front()), ec);
        list.pop_front();
    }
}

std::string LogLine(const std::string& function, int session, const std::string& text) {
    return NowStamp() + "|" + function + "|" + std::to_string(session) + "|" + CleanField(text);
}

// A host killed by the device library, as a power cut or the operating system would end it: no
// handler runs, nothing is flushed. The setting goes first, so that the restarted host runs.
void KillHost(const EmulatorSettings& s, const std::string& function, int session, const char* when,
              std::vector<std::string>& log) {
    if (!IniFile::RemoveKey(s.iniPath, "FALHAS", "MatarProximo"))
        log.push_back(LogLine(function, session,
                              "nao foi possivel remover [FALHAS] MatarProximo de " + s.iniPath.string()));
    log.push_back(
        LogLine(function, session, std::string("processo do aplicativo encerrado (SIGKILL) ") + when));
    AppendLog(s.StateFolder() / "emulador.log", log);
    platform::MataEsteProcesso();
}

// The configured faults; an empty result means "run the command normally".
std::string ApplyFaults(const EmulatorSettings& s, const std::string& function, int session,
                        std::vector<std::string>& log) {
    const FaultSettings& f = s.faults;
    if (!f.AppliesTo(function)) return {};
    if (f.delayMs > 0) {
        // The log says how long the call really waited: a host's tests can tell the delay happened
        // without timing the call themselves.
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        log.push_back(LogLine(function, session,
                              "atraso simulado de " + std::to_string(f.delayMs) + " ms (" +
                                  std::to_string(waited.count()) + " ms passados)"));
    }
    if (f.killOnce == FaultSettings::Kill::OnEntry) KillHost(s, function, session, "na entrada", log);
    if (f.crash) std::abort();  // what a faulty vendor library does to its host
    if (f.garbage) return "\x8f\x01LIXO\xff resposta sem formato do emulador";
    if (!f.forcedCodeOnce.empty()) {
        if (!IniFile::RemoveKey(s.iniPath, "FALHAS", "CodigoRetornoProximo"))
            log.push_back("nao foi possivel remover [FALHAS] CodigoRetornoProximo de " + s.iniPath.string());
        return SimpleAnswer(session, f.forcedCodeOnce,
                            "Falha simulada pelo emulador (codigo " + f.forcedCodeOnce + ")");
    }
    if (!f.forcedCode.empty())
        return SimpleAnswer(session, f.forcedCode,
                            "Falha simulada pelo emulador (codigo " + f.forcedCode + ")");
    return {};
}

}  // namespace

std::string NowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

long long SecondsSince(const std::string& stamp) {
    if (stamp.size() != 14) return -1;
    std::tm tm{};
    try {
        tm.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
        tm.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
        tm.tm_mday = std::stoi(stamp.substr(6, 2));
        tm.tm_hour = std::stoi(stamp.substr(8, 2));
        tm.tm_min = std::stoi(stamp.substr(10, 2));
        tm.tm_sec = std::stoi(stamp.substr(12, 2));
    } catch (const std::exception&) {
        return -1;
    }
    tm.tm_isdst = -1;
    const std::time_t then = std::mktime(&tm);
    if (then == static_cast<std::time_t>(-1)) return -1;
    return static_cast<long long>(std::time(nullptr) - then);
}

const char* Run(const char* function, const char* family, int session, const Command& command) {
    // Threads of one process queue here; other processes queue on the file lock.
    static std::mutex mutex;
    std::lock_guard guard(mutex);

    const EmulatorSettings settings = EmulatorSettings::Load();
    const std::filesystem::path folder = settings.StateFolder();
    const std::string fam = family;
    if (!EnsureFolder(folder))
        return Hand(SimpleAnswer(session, fam + "099",
                                 "Erro desconhecido: pasta de estado " + folder.string() + " inacessivel"));
    const StateLock lock(settings.stateFile.string() + ".lock", kLockWaitMs);
    if (!lock.Locked())
        return Hand(SimpleAnswer(session, fam + "098", "SAT em processamento. Tente novamente."));

    std::vector<std::string> log;
    for (const std::string& w : settings.warnings)
        log.push_back(LogLine(function, session, "configuracao: " + w));
    if (std::string faulty = ApplyFaults(settings, function, session, log); !faulty.empty()) {
        log.push_back(LogLine(function, session, "falha simulada: " + faulty.substr(0, 80)));
        AppendLog(folder / "emulador.log", log);
        return Hand(std::move(faulty));
    }

    DeviceState state;
    CallContext c{settings, state, folder, function, fam, session, true, {}};
    std::vector<std::string> loadLog;
    state = LoadState(settings, loadLog);
    const std::string loaded = state.Serialize();
    const std::string loadedCore = state.Serialize(false);
    for (const std::string& line : loadLog) log.push_back(LogLine(function, session, line));
    // Written before the command runs, so that ExtrairLogs already sees them.
    AppendLog(folder / "emulador.log", log);
    log.clear();

    std::string answer;
    try {
        answer = command(c);
    } catch (const std::exception& e) {
        answer = SimpleAnswer(session, fam + "099", std::string("Erro desconhecido: ") + e.what());
        c.keepAnswer = false;
        state = LoadState(settings, loadLog);  // nothing of a failed command is kept
        c.Log(std::string("erro: ") + e.what());
    }
    if (c.keepAnswer) KeepAnswer(c, answer);
    for (const std::string& line : c.log) log.push_back(LogLine(function, session, line));
    // Only changes of the device's own records (counter, keys, link, blocking) wait for the disk;
    // a query that only adds a kept session is written without a flush, and nothing else at all.
    const std::string updated = state.Serialize();
    const Durability durability =
        state.Serialize(false) != loadedCore ? Durability::Flushed : Durability::Cached;
    if ((updated != loaded || !std::filesystem::exists(settings.stateFile)) &&
        !WriteFileAtomically(settings.stateFile, updated, true, durability)) {
        log.push_back(
            LogLine(function, session, "falha ao gravar o estado em " + settings.stateFile.string()));
        answer = SimpleAnswer(session, fam + "099", "Erro desconhecido: falha ao gravar o estado do SAT");
    }
    log.push_back(LogLine(function, session, "resposta " + answer.substr(answer.find('|') + 1, 5)));
    if (settings.faults.killOnce == FaultSettings::Kill::AfterRecording &&
        settings.faults.AppliesTo(function))
        KillHost(settings, function, session, "depois de gravar, antes de responder", log);
    AppendLog(folder / "emulador.log", log);
    return Hand(std::move(answer));
}

}  // namespace satemu
