#include "data/firebird/detail/ClientLibrary.h"

#include <array>
#include <string>

#include "data/firebird/FirebirdError.h"
#include "platform/dynlib/DynamicLibrary.h"

namespace db::detail {
namespace {

// The client's one C entry point; the rest of its interface hangs from the master.
using MasterEntry = Firebird::IMaster*(ISC_EXPORT*)();

#ifdef _WIN32
constexpr std::array kNames{"fbclient.dll"};
constexpr const char* kInstall =
    "instale o cliente do Firebird 3 (fbclient.dll) na pasta do programa ou na pasta do sistema";
#else
constexpr std::array kNames{"libfbclient.so.2", "libfbclient.so"};
constexpr const char* kInstall = "instale o cliente do Firebird 3 (no Debian, o pacote libfbclient2)";
#endif

Firebird::IMaster* Load() {
    platform::DynamicLibrary library;
    std::string reasons;
    for (const char* name : kNames) {
        // A bare name: the system's own search finds the client where its installer put it.
        if (library.Load(name)) break;
        reasons += std::string(reasons.empty() ? "" : "; ") + library.LastError();
    }
    if (!library.IsLoaded()) {
        throw FirebirdError("biblioteca cliente do Firebird não encontrada: " + std::string(kNames[0]) +
                            " (" + reasons + "); " + kInstall);
    }
    auto entry = reinterpret_cast<MasterEntry>(library.Symbol("fb_get_master_interface"));
    if (entry == nullptr) {
        throw FirebirdError("a biblioteca " + library.Path().string() +
                            " não é um cliente do Firebird 3 (falta fb_get_master_interface); " + kInstall);
    }
    // The client keeps threads and exit handlers of its own: never unmapped under them.
    library.KeepLoadedUntilExit();
    return entry();
}

}  // namespace

Firebird::IMaster* ClientMaster() {
    // Loaded once, then never changed; a failed load is tried again at the next call.
    static Firebird::IMaster* const master = Load();
    return master;
}

}  // namespace db::detail
