#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/recordset/Connection.h"
#include "data/recordset/Contexto.h"

namespace db {

// The Firebird server's factory-set password of SYSDBA: what config.ini gets
// when it is created, and the password used when its SENHA key is missing.
inline constexpr char kSenhaPadraoFirebird[] = "masterkey";

// The connection data module: makes sure config.ini exists beside the
// executable, reads the database string and credentials from its section
// DADOS, opens the one connection and publishes it in the context (ctx.conexao).
// It owns the connection; the context points at it until the module is
// destroyed or a reconnection's module replaces it.
class TDmConexao {
  public:
    // DataModuleCreate. On any failure shows "Erro: " plus the error's text
    // as a warning and returns nullptr (the program must then end with a
    // failure status); the context's connection stays as it was.
    static std::unique_ptr<TDmConexao> Create(Contexto& ctx);
    static std::unique_ptr<TDmConexao> Create(Contexto& ctx,
                                              const std::filesystem::path& executableDirectory);
    // The same steps for a connection opened again after the last one was lost: a failure
    // reaches the caller as the driver's error and nothing is shown (the caller tells the person
    // once, in its own words); the context then still refers to the lost connection.
    static std::unique_ptr<TDmConexao> Reopen(Contexto& ctx,
                                              const std::filesystem::path& executableDirectory);

    // DataModuleDestroy: closes the connection; nothing is committed.
    ~TDmConexao();
    TDmConexao(const TDmConexao&) = delete;
    TDmConexao& operator=(const TDmConexao&) = delete;

    Connection ConexaoDBX;
    std::string sPath;
    std::string sUser;
    std::string sPass;

  private:
    // Only Create makes one, so a module never exists without its start-up.
    struct CreateKey {};

  public:
    TDmConexao(CreateKey, Contexto& ctx) : ctx_(ctx) {}

  private:
    Contexto& ctx_;
    void DataModuleCreate(const std::filesystem::path& executableDirectory);
};

}  // namespace db
