#include "platform/core/AtomicFile.h"

#include <windows.h>
// sddl.h needs the types of windows.h first.
#include <sddl.h>
// aclapi.h as well.
#include <aclapi.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "platform/core/WriteFault.h"
#include "platform/core/windows/WideText.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, DWORD error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(static_cast<int>(error), std::system_category()));
}

// A security descriptor that lets the current user alone reach the file (no inherited entries),
// for files that hold a secret; Windows has no mode bits, only access lists.
class OwnerOnly {
  public:
    explicit OwnerOnly(const std::filesystem::path& path) {
        HANDLE raw = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
            Fail("não foi possível ler o usuário do processo", path, GetLastError());
        windows::UniqueHandle token(raw);
        DWORD size = 0;
        GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
            Fail("não foi possível ler o usuário do processo", path, GetLastError());
        wchar_t* sid = nullptr;
        if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid))
            Fail("não foi possível ler o usuário do processo", path, GetLastError());
        const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        LocalFree(sid);
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_,
                                                                  nullptr))
            Fail("não foi possível restringir o acesso ao arquivo", path, GetLastError());
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    ~OwnerOnly() { LocalFree(descriptor_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// Whether nobody but the file's owner (and the system account) may open the existing file.
bool OnlyOwnerMayOpen(const std::filesystem::path& path) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &list,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool only = list != nullptr;
    for (DWORD i = 0; only && i < list->AceCount; ++i) {
        void* entry = nullptr;
        GetAce(list, i, &entry);
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        only = allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || EqualSid(sid, owner) ||
               IsWellKnownSid(sid, WinLocalSystemSid);
    }
    LocalFree(descriptor);
    return only;
}

bool OwnerAlone(std::filesystem::perms permissions) {
    using std::filesystem::perms;
    return (permissions & (perms::group_all | perms::others_all)) == perms::none;
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::filesystem::perms permissions) {
    // A folder of that name is never replaced by a file.
    if (const DWORD attributes = GetFileAttributesW(path.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Fail("não foi possível gravar o arquivo", path, ERROR_ACCESS_DENIED);
    std::unique_ptr<OwnerOnly> ownerOnly;
    // Windows reports no mode that says "owner only", so a caller passing an existing secret's
    // permissions back cannot say so: an existing file that only its owner may open stays so.
    const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (OwnerAlone(permissions) || (exists && OnlyOwnerMayOpen(path)))
        ownerOnly = std::make_unique<OwnerOnly>(path);
    std::random_device random;
    std::filesystem::path temporary;
    windows::UniqueHandle file;
    // A fresh name beside the target (the same volume, so the final move is a rename); a name
    // another writer took in the meantime is simply drawn again.
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temporary = path.parent_path() /
                    (L"." + path.filename().wstring() + L"." + std::to_wstring(random()) + L".tmp");
        file = windows::UniqueHandle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0,
                                                 ownerOnly ? ownerOnly->Attributes() : nullptr, CREATE_NEW,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS)
            Fail("não foi possível criar o arquivo", path, GetLastError());
    }
    if (!file.Valid()) Fail("não foi possível criar o arquivo", path, ERROR_FILE_EXISTS);
    try {
        if (const int fault = PendingWriteFault()) {
            throw std::filesystem::filesystem_error("não foi possível gravar o arquivo", path,
                                                    std::error_code(fault, std::generic_category()));
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
            DWORD done = 0;
            if (!WriteFile(file.Get(), bytes.data() + written, chunk, &done, nullptr))
                Fail("não foi possível gravar o arquivo", path, GetLastError());
            written += done;
        }
        if (!FlushFileBuffers(file.Get())) Fail("não foi possível gravar o arquivo", path, GetLastError());
        file.Reset();
        if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail("não foi possível gravar o arquivo", path, GetLastError());
    } catch (...) {
        file.Reset();
        DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace platform
