#pragma once
// The hub in the test's own process on a free loopback port, with the SAT
// emulator as its device (loaded through the project's SAT binding), and
// libsat-rede.so loaded through the same binding as the terminals' library.
// Everything lives in a temporary folder of the test.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/dynlib/DynamicLibrary.h"
#include "sat/device/FiscalSAT.h"
#include "tests/support/TempFolder.h"
#include "tools/sat-hub/ConfigHub.h"
#include "tools/sat-hub/DispositivoSAT.h"
#include "tools/sat-hub/ServidorHub.h"

class HubTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Appends lines to the emulator's INI ([FALHAS] and such).
    void Emulador(const std::string& linhas);
    // Starts the hub with config_ as it is now.
    void Liga();
    // Stops it; its log is complete afterwards.
    void Desliga();
    // sat-rede.ini for terminal `caixa`, named by SAT_REDE_INI.
    void Rede(int caixa, const std::string& token = "", const std::string& extra = "",
              const std::string& esquema = "http");
    // The network library, loaded once through the SAT binding.
    sat::TFiscalSATClass& Lib();
    // The sixteenth function, which the binding does not know: straight from the library.
    std::string UltimaSessaoFiscal(int sessao);

    // A request of a public client, straight to the hub.
    httplib::Result Post(const std::string& funcao, const httplib::Params& form,
                         const httplib::Headers& cabecalhos = {});
    std::string Get(const std::string& caminho);
    std::string Log() const { return log_.str(); }

    TempFolder pasta_{"sat-hub-test-"};
    sathub::ConfigHub config_;
    std::string saleXml_;

  private:
    std::ostringstream log_;
    std::unique_ptr<sathub::DispositivoSAT> dispositivo_;
    std::unique_ptr<sathub::ServidorHub> servidor_;
    std::thread atendimento_;
    std::unique_ptr<sat::TFiscalSAT> rede_;
    platform::DynamicLibrary redeDireta_;
};

// The answer's fields.
std::vector<std::string> Campos(const std::string& linha);
// Until `condicao` holds, yielding; false after a bound no machine reaches.
bool Aguarda(const std::function<bool()>& condicao);
