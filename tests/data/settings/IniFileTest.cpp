/*
 * Tests of the INI settings reader and writer, each run against bytes the fixture writes into a
 * fresh temporary folder. The reads fix how sections, keys and values are matched and trimmed, how
 * integers, booleans and comma decimals are parsed, and which encoding is assumed. The writes fix
 * that untouched lines, the line-break style and the encoding survive, and that each write starts
 * from the file on disk. They also fix that a failed write leaves the old file and no stray files,
 * and which inputs are refused before anything is written.
 */
#include "data/settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/WriteFault.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using settings::IniFile;

class IniFileTest : public ::testing::Test {
  protected:
    // Writes the bytes unchanged to test.ini in this test's folder and returns its path; a second
    // call in the same test overwrites that file.
    fs::path File(const std::string& bytes) {
        WriteBytes(folder_ / "test.ini", bytes);
        return folder_ / "test.ini";
    }
    TempFolder folder_;
};

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutCase) {
    IniFile ini(File("[Dados]\r\nPath=C:\\Zarvell\\Dados\\DADOS.GDB\r\n"));
    EXPECT_EQ(ini.ReadString("DADOS", "PATH", "x"), "C:\\Zarvell\\Dados\\DADOS.GDB");
    EXPECT_EQ(ini.ReadString("dados", "path", "x"), "C:\\Zarvell\\Dados\\DADOS.GDB");
    EXPECT_TRUE(ini.SectionExists("dAdOs"));
    EXPECT_FALSE(ini.SectionExists("OUTRA"));
}

TEST_F(IniFileTest, ValuesAreRawExceptSurroundingBlanksAndQuotes) {
    // A value is all text after the first equals sign with outer blanks removed, and a semicolon
    // inside it is kept. One pair of matching quotes at both ends is dropped without trimming what
    // they enclose, so quoted gives two blanks, x, two blanks, and a lone quote stays.
    IniFile ini(
        File("[S]\n"
             "semicolon =  a b ; c = d  \n"
             "quoted=\"  x  \"\n"
             "single='y'\n"
             "half=\"z\n"
             "backslash=C:\\Tef_Dial\\\n"
             "; comment=not a key\n"
             "no equals sign\n"));
    EXPECT_EQ(ini.ReadString("S", "semicolon", ""), "a b ; c = d");
    EXPECT_EQ(ini.ReadString("S", "quoted", ""), "  x  ");
    EXPECT_EQ(ini.ReadString("S", "single", ""), "y");
    EXPECT_EQ(ini.ReadString("S", "half", ""), "\"z");
    EXPECT_EQ(ini.ReadString("S", "backslash", ""), "C:\\Tef_Dial\\");
    // A line starting with a semicolon is not a key, and neither is a line with no equals sign;
    // ReadSection lists the remaining keys in file order.
    EXPECT_FALSE(ini.ValueExists("S", "; comment"));
    EXPECT_EQ(ini.ReadSection("S"),
              (std::vector<std::string>{"semicolon", "quoted", "single", "half", "backslash"}));
}

TEST_F(IniFileTest, MissingKeyGivesDefaultEmptyValueGivesEmpty) {
    IniFile ini(File("[DADOS]\nSENHA=\n"));
    // An empty value exists and comes back empty rather than as the default; only a missing key or
    // section gives the default.
    EXPECT_EQ(ini.ReadString("DADOS", "SENHA", "padrao"), "");
    EXPECT_TRUE(ini.ValueExists("DADOS", "SENHA"));
    EXPECT_EQ(ini.ReadString("DADOS", "USUARIO", "SYSDBA"), "SYSDBA");
    EXPECT_FALSE(ini.ValueExists("DADOS", "USUARIO"));
    EXPECT_EQ(ini.ReadString("OUTRA", "SENHA", "padrao"), "padrao");
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
    IniFile ini(File("[S]\nK=" + std::string(3000, 'x') + "\n"));
    EXPECT_EQ(ini.ReadString("S", "K", ""), std::string(2047, 'x'));
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyWin) {
    // Keys match without case, so k=2 repeats K and is ignored, and the later [a] repeats [A], so
    // its K=4 and ONLY=5 are never read.
    IniFile ini(File("[A]\nK=1\nk=2\n[B]\nK=3\n[a]\nK=4\nONLY=5\n"));
    EXPECT_EQ(ini.ReadString("A", "K", ""), "1");
    EXPECT_EQ(ini.ReadString("B", "K", ""), "3");
    EXPECT_FALSE(ini.ValueExists("A", "ONLY"));  // Windows looks into the first [A] only
}

TEST_F(IniFileTest, NumbersAndBooleans) {
    IniFile ini(
        File("[N]\nint=12\nneg=-5\nplus=+7\nspaced=  42  \nbad=12a\nbig=99999999999\nempty=\n"
             "one=1\nzero=0\ntwo=2\nword=sim\nfloat=1,5\ndotted=1.5\n"));
    // Integers take an optional sign and outer blanks; trailing letters, a number too large or an
    // empty value all give the default.
    EXPECT_EQ(ini.ReadInteger("N", "int", 0), 12);
    EXPECT_EQ(ini.ReadInteger("N", "neg", 0), -5);
    EXPECT_EQ(ini.ReadInteger("N", "plus", 0), 7);
    EXPECT_EQ(ini.ReadInteger("N", "spaced", 0), 42);
    EXPECT_EQ(ini.ReadInteger("N", "bad", 9), 9);
    EXPECT_EQ(ini.ReadInteger("N", "big", 9), 9);
    EXPECT_EQ(ini.ReadInteger("N", "empty", 9), 9);
    EXPECT_EQ(ini.ReadInteger("N", "absent", 9600), 9600);
    // A boolean is false only for the integer zero and true for any other integer; text that is no
    // integer gives the default, as word shows with both defaults.
    EXPECT_TRUE(ini.ReadBool("N", "one", false));
    EXPECT_FALSE(ini.ReadBool("N", "zero", true));
    EXPECT_TRUE(ini.ReadBool("N", "two", false));
    EXPECT_TRUE(ini.ReadBool("N", "word", true));
    EXPECT_FALSE(ini.ReadBool("N", "word", false));
    EXPECT_TRUE(ini.ReadBool("N", "absent", true));
    // Floats use a comma as the decimal separator, so 1,5 reads as 1.5, while 1.5 does not parse
    // and gives the default 7.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "dotted", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "absent", 3), 3);
}

TEST_F(IniFileTest, FileBytesAreWindows1252) {
    // Without a byte order mark the file is read as Windows-1252 and strings come back as UTF-8:
    // byte 0xE9 reads as é and 0x80 as the euro sign.
    IniFile ini(File("[GERAL]\r\nNOME=Caf\xE9 \x80 5\r\n"));
    EXPECT_EQ(ini.ReadString("GERAL", "NOME", ""), "Café € 5");
    // Writing converts back to one byte per accented letter and appends the key after the last key
    // of [GERAL] with the file's CRLF breaks.
    ini.WriteString("GERAL", "CIDADE", "São João");
    EXPECT_EQ(ReadBytes(ini.Path()), "[GERAL]\r\nNOME=Caf\xE9 \x80 5\r\nCIDADE=S\xE3o Jo\xE3o\r\n");
    EXPECT_EQ(IniFile(ini.Path()).ReadString("geral", "cidade", ""), "São João");
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkStaysUtf8) {
    // With a UTF-8 byte order mark the file is read and written as UTF-8, and the mark stays at
    // the start.
    IniFile ini(File("\xEF\xBB\xBF[S]\r\nNOME=Café\r\n"));
    EXPECT_EQ(ini.ReadString("S", "NOME", ""), "Café");
    ini.WriteString("S", "NOME", "Pão");
    EXPECT_EQ(ReadBytes(ini.Path()), "\xEF\xBB\xBF[S]\r\nNOME=Pão\r\n");
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine) {
    const std::string original =
        "; settings of the terminal\r\n"
        "[PAFECF]\r\n"
        "CAIXA = 001\r\n"
        "Porta=COM1\r\n"
        "\r\n"
        "[TEF]\r\n"
        "TEF=0\r\n";
    IniFile ini(File(original));
    // Lower-case names find the existing section and key; the rewritten line keeps the spelling
    // already in the file and loses the blanks around the equals sign, giving CAIXA=002.
    ini.WriteString("pafecf", "caixa", "002");
    // A new key goes after the last key of its section, ahead of the blank line that ends it. A
    // new section goes at the end of the file after a blank line, and false is stored as 0.
    ini.WriteString("PAFECF", "Modelo", "3");
    ini.WriteInteger("GERAL", "DECIMAIS", 3);
    ini.WriteBool("TEF", "VIAS", false);
    EXPECT_EQ(ReadBytes(ini.Path()),
              "; settings of the terminal\r\n"
              "[PAFECF]\r\n"
              "CAIXA=002\r\n"
              "Porta=COM1\r\n"
              "Modelo=3\r\n"
              "\r\n"
              "[TEF]\r\n"
              "TEF=0\r\n"
              "VIAS=0\r\n"
              "\r\n"
              "[GERAL]\r\n"
              "DECIMAIS=3\r\n");
    const IniFile again(ini.Path());
    EXPECT_EQ(again.ReadString("PAFECF", "CAIXA", ""), "002");
    EXPECT_EQ(again.ReadInteger("GERAL", "DECIMAIS", 0), 3);
}

TEST_F(IniFileTest, WritingKeepsWhatAnotherProgramWroteMeanwhile) {
    const fs::path path = File("[S]\r\nA=1\r\n");
    IniFile ini(path);
    // Another writer adds B=2 after the object exists; the write below starts from the file on
    // disk, so B survives and the later read sees it.
    WriteBytes(path, "[S]\r\nA=1\r\nB=2\r\n");
    ini.WriteString("S", "C", "3");
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=1\r\nB=2\r\nC=3\r\n");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "2");
}

TEST_F(IniFileTest, UnixLineBreaksStayUnix) {
    IniFile ini(File("[S]\nA=1\n"));
    // The new line keeps the file's LF breaks, and 2.5 is written with a decimal comma.
    ini.WriteFloat("S", "B", 2.5);
    EXPECT_EQ(ReadBytes(ini.Path()), "[S]\nA=1\nB=2,5\n");
}

TEST_F(IniFileTest, NewFileIsCreatedOwnerOnlyWhenAsked) {
    // Making the object creates no file; the first write creates it readable and writable by the
    // owner only.
    IniFile secret(folder_ / "config.ini", IniFile::Creation::OwnerOnly);
    EXPECT_FALSE(fs::exists(secret.Path()));
    secret.WriteString("DADOS", "PATH", "/srv/dados/DADOS.GDB");
    secret.WriteString("DADOS", "USUARIO", "SYSDBA");
    EXPECT_EQ(ReadBytes(secret.Path()), "[DADOS]\r\nPATH=/srv/dados/DADOS.GDB\r\nUSUARIO=SYSDBA\r\n");
    EXPECT_EQ(fs::status(secret.Path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // An existing file keeps its own permissions.
    const fs::path shared = File("[A]\nB=1\n");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    // OwnerOnly applies only to a file this write creates; an existing file keeps its wider
    // permissions.
    IniFile(shared, IniFile::Creation::OwnerOnly).WriteString("A", "B", "2");
    EXPECT_EQ(
        fs::status(shared).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Two entries, config.ini and test.ini, show the writes left nothing else in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 2);
}

TEST_F(IniFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    const fs::path path = File("[DADOS]\r\nPATH=antigo\r\n");
    // Each pass makes writes fail with one error code for as long as the fault object lives.
    IniFile ini(path, IniFile::Creation::OwnerOnly);
    for (const std::errc error : {std::errc::no_space_on_device, std::errc::permission_denied}) {
        const platform::ScopedWriteFault fault(error);
        try {
            ini.WriteString("DADOS", "PATH", "novo");
            ADD_FAILURE() << "the write went through";
        } catch (const std::runtime_error& failure) {
            const std::string what = failure.what();
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(std::make_error_code(error).message()), std::string::npos) << what;
        }
    }
    // After both failures the old bytes are intact and test.ini is the only entry in the folder.
    EXPECT_EQ(ReadBytes(path), "[DADOS]\r\nPATH=antigo\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
    ini.WriteString("DADOS", "PATH", "novo");  // the hook is gone with its scope
    EXPECT_EQ(ReadBytes(path), "[DADOS]\r\nPATH=novo\r\n");
}

TEST_F(IniFileTest, RefusesWritesThatWouldBreakTheFile) {
    const fs::path path = File("[S]\nA=1\n");
    IniFile ini(path);
    // Each of these would add a line, split a key or section, or leave a name empty. All are
    // refused with invalid_argument and the file keeps its bytes.
    EXPECT_THROW(ini.WriteString("S", "A", "1\r\nB=2"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "A=B", "1"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S]", "A", "1"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "", "1"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("", "A", "1"), std::invalid_argument);
    EXPECT_EQ(ReadBytes(path), "[S]\nA=1\n");

    // A folder that does not exist makes the write throw runtime_error.
    IniFile nowhere(folder_ / "missing" / "x.ini");
    EXPECT_THROW(nowhere.WriteString("S", "A", "1"), std::runtime_error);
}

}  // namespace
