// One call at the device at a time, in arrival order, and "busy" beyond the queue's limit.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tools/sat-hub/FilaDispositivo.h"

namespace {

using namespace std::chrono_literals;

// Until `condicao` holds, yielding; false after a bound no machine reaches.
template <class F>
bool Aguarda(F condicao) {
    const auto limite = std::chrono::steady_clock::now() + 20s;
    while (!condicao()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(FilaDispositivoTest, CallsTakeTheDeviceInTheOrderTheyArrivedAndBeyondTheLimitAreTurnedAway) {
    sathub::FilaDispositivo fila(3, 60s);
    std::optional<sathub::FilaDispositivo::Vez> primeira = fila.Entra();
    ASSERT_TRUE(primeira);
    EXPECT_TRUE(fila.Ocupada());

    std::mutex mutex;
    std::vector<int> ordem;
    std::vector<std::thread> chamadas;
    for (int i = 0; i < 3; ++i) {
        chamadas.emplace_back([&, i] {
            auto vez = fila.Entra();
            std::lock_guard<std::mutex> trava(mutex);
            ordem.push_back(vez ? i : -1);
        });
        // The next one arrives only once this one waits.
        ASSERT_TRUE(Aguarda([&] { return fila.Esperando() == i + 1; }));
    }
    EXPECT_FALSE(fila.Entra()) << "a fourth waiting call is beyond the limit";

    primeira.reset();
    for (auto& t : chamadas) t.join();
    EXPECT_EQ(ordem, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fila.Esperando(), 0);
    EXPECT_FALSE(fila.Ocupada());
    EXPECT_TRUE(fila.Entra());
}

TEST(FilaDispositivoTest, ACallThatWaitedTooLongGivesUpAndTheOthersKeepTheirTurn) {
    sathub::FilaDispositivo fila(5, 0ms);
    auto primeira = fila.Entra();
    ASSERT_TRUE(primeira);
    EXPECT_FALSE(fila.Entra()) << "no wait allowed: the device is taken";
    primeira.reset();
    // The ticket given up is skipped: the next call has the device at once.
    auto seguinte = fila.Entra();
    EXPECT_TRUE(seguinte);
}

TEST(FilaDispositivoTest, WithALimitOfNoneOnlyAFreeDeviceIsTaken) {
    sathub::FilaDispositivo fila(0, 60s);
    auto primeira = fila.Entra();
    ASSERT_TRUE(primeira);
    EXPECT_FALSE(fila.Entra());
    primeira.reset();
    EXPECT_TRUE(fila.Entra());
}

}  // namespace
