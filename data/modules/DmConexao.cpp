/*
 * Creates the connection module. It reads the database path and credentials from config.ini beside
 * the executable, writing defaults when the file does not exist, then opens the connection and
 * stores it in the context. Create reports failures as a warning and returns null, while Reopen
 * lets them reach the caller. The destructor clears the context's pointer only if it still points
 * at this module's connection, then closes it.
 */
#include "data/modules/DmConexao.h"

#include "data/settings/IniFile.h"
#include "platform/core/ExecutablePath.h"

namespace db {

namespace {

const char kSecao[] = "DADOS";

std::string Database(const std::filesystem::path& executableDirectory, const char* file) {
    return (executableDirectory / "Dados" / file).string();
}

}  // namespace

std::unique_ptr<TDmConexao> TDmConexao::Create(Contexto& ctx) {
    try {
        return Create(ctx, platform::ExecutableDirectory());
    } catch (const std::exception& e) {
        ctx.Ui().ShowWarning(std::string("Erro: ") + e.what());
        return nullptr;
    }
}

std::unique_ptr<TDmConexao> TDmConexao::Create(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory) {
    auto module = std::make_unique<TDmConexao>(CreateKey{}, ctx);
    try {
        module->DataModuleCreate(executableDirectory);
    } catch (const std::exception& e) {
        ctx.Ui().ShowWarning(std::string("Erro: ") + e.what());
        return nullptr;
    }
    return module;
}

std::unique_ptr<TDmConexao> TDmConexao::Reopen(Contexto& ctx,
                                               const std::filesystem::path& executableDirectory) {
    auto module = std::make_unique<TDmConexao>(CreateKey{}, ctx);
    module->DataModuleCreate(executableDirectory);
    return module;
}

void TDmConexao::DataModuleCreate(const std::filesystem::path& executableDirectory) {
    const std::filesystem::path arquivo = executableDirectory / "config.ini";
    {
        // The file holds the database password: created readable by its owner only.
        settings::IniFile ArqIni(arquivo, settings::IniFile::Creation::OwnerOnly);
        if (!std::filesystem::exists(arquivo)) {
            ArqIni.WriteString(kSecao, "PATH", Database(executableDirectory, "DADOS.GDB"));
            ArqIni.WriteString(kSecao, "USUARIO", "SYSDBA");
            ArqIni.WriteString(kSecao, "SENHA", kSenhaPadraoFirebird);
        }
        // An existing file without a PATH key falls back to ZARVELL.GDB in the same Dados folder,
        // not the DADOS.GDB written on creation.
        sPath = ArqIni.ReadString(kSecao, "PATH", Database(executableDirectory, "ZARVELL.GDB"));
        sUser = ArqIni.ReadString(kSecao, "USUARIO", "SYSDBA");
        sPass = ArqIni.ReadString(kSecao, "SENHA", kSenhaPadraoFirebird);
    }
    ConexaoDBX.Close();
    ConexaoDBX.Open({sPath, sUser, sPass});
    // Published only after Open succeeded, so a failed start never leaves the context pointing at
    // an unopened connection.
    ctx_.conexao = &ConexaoDBX;
}

TDmConexao::~TDmConexao() {
    // A reconnection's module may have taken the context's place already.
    if (ctx_.conexao == &ConexaoDBX) ctx_.conexao = nullptr;
    try {
        // Errors are swallowed because an exception leaving a destructor would end the program.
        ConexaoDBX.Close();
    } catch (const std::exception&) {
        // Closing at shut-down: the server may already be gone.
    }
}

}  // namespace db
