/*
 * Tests the ports that CreatePort returns for file names, for a host hook and for an in-memory
 * sink, using real files in a temporary folder. Each fixture test gets its own folder, created in
 * SetUp and removed with everything in it in TearDown. The file tests seed a file with Put, drive
 * the port through Open, Write and Close, and compare the bytes read back with Contents.
 */
#include "platform/ports/FilePort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ports/HookPort.h"
#include "platform/ports/MemoryPort.h"
#include "platform/ports/PortError.h"
#include "platform/ports/PortFactory.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class FilePortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the run's random seed with the test name, so separate tests never
        // share a folder.
        dir_ = fs::temp_directory_path() /
               ("ports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Contents(const fs::path& p) {
        // Binary mode returns line ends and NUL bytes unchanged; a missing file yields an empty
        // string.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& p, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file
        // already holds the text before the port opens it.
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(FilePortTest, TextFileStartsEmptyOnEachOpeningAndIsAppendedTo) {
    const fs::path file = dir_ / "cupom.TXT";
    Put(file, "old receipt");
    auto port = CreatePort(file.string());
    port->Open();
    // Write returns the count of bytes it took. The explicit length 3 keeps the embedded NUL,
    // where a C string would stop.
    EXPECT_EQ(port->Write(std::string("a\0\x1B", 3), 1s), 3u);
    EXPECT_EQ(port->Write("b\r\n", 1s), 3u);
    port->Close();
    // The expected content is both writes back to back, 6 bytes with NUL and ESC intact, and "old
    // receipt" is gone.
    EXPECT_EQ(Contents(file), std::string("a\0\x1B"
                                          "b\r\n",
                                          6));
    port->Open();
    port->Write("c", 1s);
    port->Close();
    // The second opening dropped the six bytes of the first session, so only "c" remains.
    EXPECT_EQ(Contents(file), "c");
}

TEST_F(FilePortTest, OtherNamesAreAppendedToAndCannotBeRead) {
    const fs::path file = dir_ / "spool.prn";
    Put(file, "kept ");
    auto port = CreatePort(file.string());
    port->Open();
    port->Write("new", 1s);
    EXPECT_FALSE(port->CanRead());
    EXPECT_THROW(port->Read(1, 1ms), PortError);
    port->Close();
    EXPECT_EQ(Contents(file), "kept new");
}

TEST_F(FilePortTest, MissingFolderNamesThePort) {
    const std::string name = (dir_ / "nao" / "existe.txt").string();
    auto port = CreatePort(name);
    try {
        port->Open();
        FAIL();
    } catch (const PortError& e) {
        // The message must carry the full path as the user gave it.
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
}

TEST(HookPort, BytesGoToTheHostHookAndWithoutOneTheErrorSaysWhatToDo) {
    std::string got, gotName;
    PortOptions options;
    // The hook receives the port name and each written chunk; appending gathers the chunks across
    // writes.
    options.hook = [&](const std::string& name, std::string_view bytes) {
        gotName = name;
        got.append(bytes);
    };
    auto port = CreatePort("USB", options);
    port->Open();
    port->Write(std::string("\x1B@x", 3), 1s);
    EXPECT_EQ(got, "\x1B@x");
    EXPECT_EQ(gotName, "USB");

    // With no hook in the default options, "DLL" must fail at Open, and the message must mention
    // both the port and "gancho".
    auto noHook = CreatePort("DLL");
    try {
        noHook->Open();
        FAIL();
    } catch (const PortError& e) {
        EXPECT_NE(std::string(e.what()).find("DLL"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("gancho"), std::string::npos);
    }
}

TEST(MemoryPort, KeepsTheBytesInASharedSink) {
    auto sink = std::make_shared<std::string>();
    {
        MemoryPort port("MEM", sink);
        // Writing before Open throws.
        EXPECT_THROW(port.Write("x", 1ms), PortError);
        port.Open();
        port.Write("abc", 1ms);
    }
    EXPECT_EQ(*sink, "abc");
}

}  // namespace
}  // namespace platform
