#pragma once
// A Firebird 3 server of the test's own (scripts/firebird-privado.sh): its own configuration, lock
// folder, security database and loopback port, in a temp folder removed at the end. The test may
// stop it under a running monitor and start it again; the shared server on port 3050 that other
// suites use at the same time is never touched.

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

class ServidorPrivado {
  public:
    // Made and started; throws std::runtime_error when the server cannot be set up.
    ServidorPrivado();
    // Stopped; the folder and everything in it go.
    ~ServidorPrivado();
    ServidorPrivado(const ServidorPrivado&) = delete;
    ServidorPrivado& operator=(const ServidorPrivado&) = delete;

    // Every attachment is cut; returns once the server process has ended.
    void Para();
    // Returns once the server accepts connections again.
    void Inicia();

    // The database string of `arquivo` on this server. The file must not be open elsewhere: the
    // server holds it alone while it runs.
    std::string Banco(const std::filesystem::path& arquivo) const;
    // SYSDBA's password in this server's own security database.
    static std::string Senha() { return "privada"; }
    int Porta() const { return porta_; }

  private:
    void Roda(const std::string& acao) const;

    TempFolder pasta_{"firebird-privado-"};
    int porta_ = 0;
};
