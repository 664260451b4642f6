// Which terminal used each recent session number, kept across a restart of the hub.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/TempFolder.h"
#include "tools/sat-hub/SessoesRecentes.h"

namespace {

// Checks the store of recent session numbers. Reserva claims a number for a terminal and fails
// when another terminal holds it, Dono reports the holder or -1, and Sorteia draws a fresh number
// and claims it. Claims are written to the file named at construction and read back by a new
// instance. Only as many recent claims as the second argument are kept.
TEST(SessoesRecentesTest, ANumberAnotherTerminalUsedIsRefusedAndTheOwnIsTakenAgain) {
    TempFolder pasta("sat-hub-sessoes-");
    sathub::SessoesRecentes s(pasta / "sessoes.txt", 100);
    EXPECT_EQ(s.Dono(4711), -1);
    EXPECT_TRUE(s.Reserva(4711, 1));
    EXPECT_EQ(s.Dono(4711), 1);
    EXPECT_FALSE(s.Reserva(4711, 2));
    EXPECT_EQ(s.Dono(4711), 1);
    // Reserving again for the same terminal succeeds, so a terminal can repeat its own session
    // number.
    EXPECT_TRUE(s.Reserva(4711, 1));
}

TEST(SessoesRecentesTest, ARestartedHubStillKnowsTheOwners) {
    TempFolder pasta("sat-hub-sessoes-");
    {
        sathub::SessoesRecentes s(pasta / "sessoes.txt", 100);
        ASSERT_TRUE(s.Reserva(10, 1));
        ASSERT_TRUE(s.Reserva(20, 2));
    }
    sathub::SessoesRecentes s(pasta / "sessoes.txt", 100);
    EXPECT_EQ(s.Dono(10), 1);
    EXPECT_EQ(s.Dono(20), 2);
    EXPECT_FALSE(s.Reserva(10, 2));
}

TEST(SessoesRecentesTest, OnlyTheLastNumbersAreKeptAndTheFileStaysSmall) {
    TempFolder pasta("sat-hub-sessoes-");
    const auto arquivo = pasta / "sessoes.txt";
    {
        sathub::SessoesRecentes s(arquivo, 10);
        for (int i = 0; i < 45; ++i) ASSERT_TRUE(s.Reserva(i, i % 3));
        // With room for 10, the claims 0 to 44 leave only 35 to 44, so 34 is gone. Reclaiming 0
        // for terminal 2 then succeeds and makes 0 the newest entry.
        EXPECT_EQ(s.Dono(34), -1);
        EXPECT_EQ(s.Dono(35), 35 % 3);
        EXPECT_TRUE(s.Reserva(0, 2)) << "forgotten: free again";
    }
    std::ifstream in(arquivo);
    int linhas = 0;
    for (std::string l; std::getline(in, l);) ++linhas;
    // 46 claims were made, yet the file must hold fewer than 20 lines. Old entries have to leave
    // the file itself, not only memory.
    EXPECT_LT(linhas, 20);
    sathub::SessoesRecentes s(arquivo, 10);
    EXPECT_EQ(s.Dono(44), 44 % 3);
    EXPECT_EQ(s.Dono(0), 2);
    // After the reload, 30 stays forgotten and 0 keeps its new owner.
    EXPECT_EQ(s.Dono(30), -1);
}

TEST(SessoesRecentesTest, ADrawnNumberIsNoneUsedLately) {
    TempFolder pasta("sat-hub-sessoes-");
    sathub::SessoesRecentes s(pasta / "sessoes.txt", 1000);
    std::set<int> sorteadas;
    for (int i = 0; i < 500; ++i) {
        // 500 draws from a store that keeps 1000 must never repeat, must lie in 0 to 999998 and
        // must each be claimed for terminal 7.
        const int n = s.Sorteia(7);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 999998);
        EXPECT_TRUE(sorteadas.insert(n).second) << n;
        EXPECT_EQ(s.Dono(n), 7);
    }
}

}  // namespace
