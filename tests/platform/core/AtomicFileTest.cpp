/*
 * Tests WriteFileAtomic, the write-fault hook and the folder helpers, each test inside a fresh
 * TempFolder. WriteFileAtomic must replace a file's bytes whole, keep the old contents when it
 * throws, and give a new file the permissions passed to it. A ScopedWriteFault makes both writes
 * and folder creation fail with a chosen error until its scope ends, and these scopes nest.
 * Counting the folder's entries after each write shows that nothing extra is left beside the
 * target. On Windows the owner-only check reads the file's access list, since there are no mode
 * bits to compare.
 */
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// aclapi.h needs the types of windows.h first.
#include <aclapi.h>
#endif

#include "platform/core/Directory.h"
#include "platform/core/Folders.h"
#include "platform/core/WriteFault.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Windows keeps no mode bits: who may open a file is its access list. A file for its owner alone
// lets nobody else in (the system account aside, which Wine lists on every file).
bool SoParaODono(const fs::path& arquivo) {
    // GetNamedSecurityInfoW fills these three; the owner SID and the list point into the
    // descriptor, so they are only usable until LocalFree releases it below.
    PSID dono = nullptr;
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (GetNamedSecurityInfoW(arquivo.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &dono, nullptr, &lista,
                              nullptr, &descritor) != ERROR_SUCCESS)
        return false;
    // A null list grants everyone access, so it counts as not owner-only; an empty list skips the
    // loop and counts as owner-only, since it lets nobody in.
    bool so = lista != nullptr;
    for (DWORD i = 0; so && i < lista->AceCount; ++i) {
        void* entrada = nullptr;
        GetAce(lista, i, &entrada);
        // Any entry that is not an allow entry, or that allows a SID other than the owner or the
        // system account, turns the result false and ends the loop.
        auto* permitida = static_cast<ACCESS_ALLOWED_ACE*>(entrada);
        PSID sid = &permitida->SidStart;
        so = permitida->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
             (EqualSid(sid, dono) || IsWellKnownSid(sid, WinLocalSystemSid));
    }
    LocalFree(descritor);
    return so;
}
#endif

class AtomicFile : public ::testing::Test {
  protected:
    // Reads raw bytes to the end, so NUL and CR LF come back exactly as written; a missing file
    // gives an empty string.
    static std::string Le(const fs::path& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts only the direct entries of the test folder, so a temporary file left beside the
    // target would raise the count.
    std::size_t Entradas() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(pasta_), fs::directory_iterator()));
    }

    TempFolder temporaria_{"atomic-file-"};
    // Members initialise in declaration order, so this reads the path of a folder that already
    // exists.
    const fs::path pasta_ = temporaria_.Path();
};

TEST_F(AtomicFile, WritesAndReplacesWholeLeavingNoTemporaryFile) {
    const fs::path arquivo = pasta_ / "retorno.txt";
    // The explicit length of 13 keeps the embedded NUL and the bytes after it in the string.
    platform::WriteFileAtomic(arquivo, std::string("primeira\r\n\0x\xE9", 13));
    EXPECT_EQ(Le(arquivo), std::string("primeira\r\n\0x\xE9", 13));
    platform::WriteFileAtomic(arquivo, "segunda");
    EXPECT_EQ(Le(arquivo), "segunda");
    EXPECT_EQ(Entradas(), 1u);
    // A file written with no permissions argument stays readable by others, unlike the owner-only
    // case below.
    EXPECT_NE(fs::status(arquivo).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(AtomicFile, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path arquivo = pasta_ / "x.txt";
    platform::WriteFileAtomic(arquivo, "antigo");
    // A folder of the same name cannot be replaced by a file.
    fs::create_directory(pasta_ / "pasta");
    // Both failures throw filesystem_error: the target is a folder, and the parent folder does not
    // exist, which WriteFileAtomic does not create.
    EXPECT_THROW(platform::WriteFileAtomic(pasta_ / "pasta", "novo"), fs::filesystem_error);
    EXPECT_THROW(platform::WriteFileAtomic(pasta_ / "falta" / "y.txt", "novo"), fs::filesystem_error);
    EXPECT_EQ(Le(arquivo), "antigo");
    // Two entries, x.txt and the folder, so the failed writes left nothing behind.
    EXPECT_EQ(Entradas(), 2u);
}

TEST_F(AtomicFile, ANewFileGetsItsPermissionsAndAnOwnerOnlyOneIsNeverOpenToOthers) {
    const fs::path segredo = pasta_ / "config.ini";
    platform::WriteFileAtomic(segredo, "SENHA=x", platform::kOwnerOnlyFile);
#ifdef _WIN32
    EXPECT_TRUE(SoParaODono(segredo));
    // Written again with what the system reports of it, as the settings files are: still its own.
    platform::WriteFileAtomic(segredo, "SENHA=y", fs::status(segredo).permissions());
    EXPECT_TRUE(SoParaODono(segredo));
    // A file written without permissions fails the check, which shows the check can tell the two
    // apart.
    platform::WriteFileAtomic(pasta_ / "retorno.txt", "x");
    EXPECT_FALSE(SoParaODono(pasta_ / "retorno.txt"));
#else
    // Masking with perms::all compares only the read, write and execute bits for owner, group and
    // others.
    EXPECT_EQ(fs::status(segredo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    platform::WriteFileAtomic(segredo, "SENHA=y", fs::status(segredo).permissions());
    EXPECT_EQ(fs::status(segredo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(Le(segredo), "SENHA=y");
}

TEST_F(AtomicFile, AnInjectedFaultFailsLikeAFullDiskAndLeavesTheOldFile) {
    const fs::path arquivo = pasta_ / "retorno.txt";
    platform::WriteFileAtomic(arquivo, "antigo");
    // For each error in turn, the injected fault must surface with that exact error code and the
    // target path, like a real failure would.
    for (const std::errc erro : {std::errc::no_space_on_device, std::errc::permission_denied}) {
        const platform::ScopedWriteFault falha(erro);
        try {
            platform::WriteFileAtomic(arquivo, "novo");
            ADD_FAILURE() << "a gravação passou";
        } catch (const fs::filesystem_error& e) {
            EXPECT_EQ(e.code(), std::make_error_code(erro));
            EXPECT_EQ(e.path1(), arquivo);
        }
        // The fault also reaches folder creation, but only when a folder actually has to be made.
        EXPECT_THROW(platform::CreateFolders(pasta_ / "nova"), fs::filesystem_error);
        platform::CreateFolders(pasta_);  // nothing to make, nothing to fail
    }
    EXPECT_EQ(Le(arquivo), "antigo");
    // After both faulted writes, only the original file remains and it still holds the old text;
    // once the fault's scope has ended, writing works again.
    EXPECT_EQ(Entradas(), 1u);
    platform::WriteFileAtomic(arquivo, "novo");
    EXPECT_EQ(Le(arquivo), "novo");
}

TEST_F(AtomicFile, FaultHooksNest) {
    const fs::path arquivo = pasta_ / "x.txt";
    {
        const platform::ScopedWriteFault externa(std::errc::permission_denied);
        {
            const platform::ScopedWriteFault interna(std::errc::no_space_on_device);
            // The innermost fault wins while its scope lasts; leaving it restores the outer one,
            // and 0 means no fault is pending.
            EXPECT_EQ(platform::PendingWriteFault(), static_cast<int>(std::errc::no_space_on_device));
        }
        EXPECT_EQ(platform::PendingWriteFault(), static_cast<int>(std::errc::permission_denied));
    }
    EXPECT_EQ(platform::PendingWriteFault(), 0);
    platform::WriteFileAtomic(arquivo, "ok");
    EXPECT_EQ(Le(arquivo), "ok");
}

// Folders and files named with accents, as shops name them (wide-character calls on Windows).
TEST_F(AtomicFile, PathsWithAccentsAreWrittenReplacedAndListed) {
    const fs::path pasta = pasta_ / fs::path(u8"Relatórios ação") / fs::path(u8"Março");
    const fs::path arquivo = pasta / fs::path(u8"retorno-pão.txt");
    // Neither accented folder exists yet; one call makes both levels.
    platform::CreateParentFolders(arquivo);
    platform::WriteFileAtomic(arquivo, "um");
    platform::WriteFileAtomic(arquivo, "dois");
    EXPECT_EQ(Le(arquivo), "dois");
    // The extension is given in upper case and without a dot, and still matches the lower-case
    // .txt file.
    const std::vector<fs::path> lista = platform::ListFilesWithExtension(pasta, "TXT");
    ASSERT_EQ(lista.size(), 1u);
    // Compared as paths so the check holds whatever the native encoding is; the next line pins
    // string() to the same UTF-8 bytes.
    EXPECT_TRUE(lista[0].filename() == fs::path(u8"retorno-pão.txt")) << lista[0].filename().string();
    EXPECT_EQ(lista[0].filename().string(), "retorno-pão.txt");  // UTF-8 inside the program
}

TEST_F(AtomicFile, CreateFoldersMakesEveryMissingLevel) {
    platform::CreateParentFolders(pasta_ / "SAT" / "CFeVenda" / "12345678000190" / "202612" / "a.xml");
    // Every missing level above a.xml is made in one call.
    EXPECT_TRUE(fs::is_directory(pasta_ / "SAT" / "CFeVenda" / "12345678000190" / "202612"));
    platform::CreateFolders(pasta_ / "SAT");         // already there
    platform::CreateParentFolders("sem-pasta.txt");  // the current folder: nothing to make
    platform::WriteFileAtomic(pasta_ / "arquivo", "x");
    // A folder cannot be made below a regular file, and this surfaces as filesystem_error rather
    // than being ignored.
    EXPECT_THROW(platform::CreateFolders(pasta_ / "arquivo" / "dentro"), fs::filesystem_error);
}

}  // namespace
