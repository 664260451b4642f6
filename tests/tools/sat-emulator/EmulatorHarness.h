// Test fixture for the SAT emulator: a temporary state folder and INI, the library loaded through
// dlopen exactly as the SAT component loads it, and helpers to read its answers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace satemu_test {

using Fn2 = char* (*)(int, char*);
struct Library {
    void* handle = nullptr;
    char* (*AtivarSAT)(int, int, char*, char*, int) = nullptr;
    char* (*ComunicarCertificadoICPBRASIL)(int, char*, char*) = nullptr;
    char* (*EnviarDadosVenda)(int, char*, char*) = nullptr;
    char* (*CancelarUltimaVenda)(int, char*, char*, char*) = nullptr;
    char* (*ConsultarSAT)(int) = nullptr;
    char* (*TesteFimAFim)(int, char*, char*) = nullptr;
    Fn2 ConsultarStatusOperacional = nullptr;
    char* (*ConsultarNumeroSessao)(int, char*, int) = nullptr;
    Fn2 ConsultarUltimaSessaoFiscal = nullptr;
    char* (*ConfigurarInterfaceDeRede)(int, char*, char*) = nullptr;
    char* (*AssociarAssinatura)(int, char*, char*, char*) = nullptr;
    Fn2 AtualizarSoftwareSAT = nullptr;
    Fn2 ExtrairLogs = nullptr;
    Fn2 BloquearSAT = nullptr;
    Fn2 DesbloquearSAT = nullptr;
    char* (*TrocarCodigoDeAtivacao)(int, char*, int, char*, char*) = nullptr;
};

// The library, loaded once per test program (it is never unloaded).
const Library& Sat();

std::vector<std::string> Fields(const std::string& answer);
std::string ReadFile(const std::filesystem::path& path);
std::string DecodeBase64(const std::string& text);
bool KeyCheckDigitIsRight(const std::string& key44);
// The text of the first element with that name in the XML text (empty when absent).
std::string Element(const std::string& xml, const std::string& name, int occurrence = 1);

class EmulatorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites the INI: taxpayer_ as [CONTRIBUINTE], then the [SAT] state file plus the given extra
    // lines (sections included).
    void WriteIni(const std::string& extra);
    std::string Sale(const std::string& xml, int session = 1000, std::string code = "12345678");
    std::string SaleXml() const { return saleXml_; }
    std::string CancelXml(const std::string& chave) const;
    std::string Status(int session = 2000);
    // Runs xmlsec1 on the XML with the emulator's certificate; true when the signature verifies.
    bool XmlsecVerifies(const std::string& xml, const std::string& idNode);
    // Checks assinaturaQRCODE against the emulator's certificate.
    bool QrSignatureVerifies(const std::string& data, const std::string& signatureBase64);

    std::filesystem::path folder_;
    std::filesystem::path ini_;
    std::string saleXml_;
    // The kit the fixture sale fits: the shop of venda.xml under the normal regime, linked to its
    // software house.
    std::string taxpayer_ =
        "CNPJ=61754786000127\nIE=111111111111\nIM=123123\ncRegTrib=3\n"
        "CNPJSoftwareHouse=11222333000181\nsignAC=AssinaturaDeTesteDoAplicativoComercial\n";
};

// A copy of text with the first "from" replaced by "to".
std::string Replace(std::string text, const std::string& from, const std::string& to);

}  // namespace satemu_test
