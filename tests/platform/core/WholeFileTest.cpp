#include "platform/core/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;

TEST(WholeFile, BytesComeAsTheyAre) {
    TempFolder pasta;
    // Past one read chunk, with bytes a text mode or a code page would change.
    std::string grande(200 * 1024 + 7, 'x');
    grande[0] = '\0';
    grande[64 * 1024] = '\r';
    grande[64 * 1024 + 1] = '\n';
    grande.back() = '\xFF';
    const std::string conteudos[] = {""s, "a\r\nb\n\x1A\0c"s,
                                     "\xEF\xBB\xBF"
                                     "ção\r\n"s,
                                     grande};
    for (const std::string& conteudo : conteudos) {
        SCOPED_TRACE(conteudo.size());
        WriteBytes(pasta / "arquivo", conteudo);
        std::string lido = "antes";
        ASSERT_EQ(platform::ReadWholeFile(pasta / "arquivo", lido), platform::ReadFault::None);
        EXPECT_EQ(lido, conteudo);
    }
}

TEST(WholeFile, AFaultLeavesTheTextAsItWas) {
    TempFolder pasta;
    std::string lido = "antes";
    EXPECT_EQ(platform::ReadWholeFile(pasta / "nao-existe.txt", lido), platform::ReadFault::CannotOpen);
    EXPECT_EQ(lido, "antes");
    // A folder in the file's place: POSIX opens it and then fails to read it, Windows refuses to open it.
    std::filesystem::create_directory(pasta / "pasta.txt");
    EXPECT_NE(platform::ReadWholeFile(pasta / "pasta.txt", lido), platform::ReadFault::None);
    EXPECT_EQ(lido, "antes");
}

}  // namespace
