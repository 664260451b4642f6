/*
 * Test harness for the SAT emulator. The shared library is opened once and each export is resolved
 * into Library's function pointers. Free helpers split pipe-separated answers, decode base64,
 * check key digits and pull text out of XML. EmulatorTest gives each test its own temporary folder
 * and a fresh INI, passed to the library through SAT_EMULADOR_INI, then loads the library;
 * TearDown removes the folder. Signatures are checked with the certificate in the folder's estado
 * subfolder, either by running xmlsec1 or with OpenSSL.
 */
#include "tests/tools/sat-emulator/EmulatorHarness.h"

#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

namespace satemu_test {

namespace {

// Throws when a symbol is absent, so a library lacking any export fails at load rather than on a
// null call.
template <typename F>
void Resolve(void* handle, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    if (!fn) throw std::runtime_error(std::string("missing export ") + name);
}

Library LoadLibrary() {
    Library lib;
    // RTLD_NOW binds all the library's symbols at once; RTLD_LOCAL keeps them from resolving
    // symbols of later loads.
    lib.handle = dlopen(SAT_EMULADOR_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    Resolve(lib.handle, lib.AtivarSAT, "AtivarSAT");
    Resolve(lib.handle, lib.ComunicarCertificadoICPBRASIL, "ComunicarCertificadoICPBRASIL");
    Resolve(lib.handle, lib.EnviarDadosVenda, "EnviarDadosVenda");
    Resolve(lib.handle, lib.CancelarUltimaVenda, "CancelarUltimaVenda");
    Resolve(lib.handle, lib.ConsultarSAT, "ConsultarSAT");
    Resolve(lib.handle, lib.TesteFimAFim, "TesteFimAFim");
    Resolve(lib.handle, lib.ConsultarStatusOperacional, "ConsultarStatusOperacional");
    Resolve(lib.handle, lib.ConsultarNumeroSessao, "ConsultarNumeroSessao");
    Resolve(lib.handle, lib.ConfigurarInterfaceDeRede, "ConfigurarInterfaceDeRede");
    Resolve(lib.handle, lib.AssociarAssinatura, "AssociarAssinatura");
    Resolve(lib.handle, lib.ConsultarUltimaSessaoFiscal, "ConsultarUltimaSessaoFiscal");
    Resolve(lib.handle, lib.AtualizarSoftwareSAT, "AtualizarSoftwareSAT");
    Resolve(lib.handle, lib.ExtrairLogs, "ExtrairLogs");
    Resolve(lib.handle, lib.BloquearSAT, "BloquearSAT");
    Resolve(lib.handle, lib.DesbloquearSAT, "DesbloquearSAT");
    Resolve(lib.handle, lib.TrocarCodigoDeAtivacao, "TrocarCodigoDeAtivacao");
    return lib;
}

}  // namespace

// The function-local static loads the library on first use and keeps it for the whole program.
const Library& Sat() {
    static const Library lib = LoadLibrary();
    return lib;
}

// Keeps empty fields, and at npos substr takes the rest: "a||b" gives {"a", "", "b"}, and an empty
// answer gives one empty field.
std::vector<std::string> Fields(const std::string& answer) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = answer.find('|', start);
        out.push_back(answer.substr(start, bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// EVP_DecodeBlock counts padding as zero bytes, so each trailing '=' is subtracted: "QQ==" gives 3
// bytes, trimmed to the single byte 'A'.
std::string DecodeBase64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t size = static_cast<size_t>(n);
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() > 1 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

// Mod-11 check over the first 43 digits, weights 2 to 9 from the right, wrapping back to 2. A
// remainder below 2 gives digit 0, otherwise 11 minus it: a sum of 105 leaves 6, so the digit must
// be 5.
bool KeyCheckDigitIsRight(const std::string& key) {
    if (key.size() != 44 || key.find_first_not_of("0123456789") != std::string::npos) return false;
    int sum = 0, weight = 2;
    for (int i = 42; i >= 0; --i) {
        sum += (key[static_cast<size_t>(i)] - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return key[43] - '0' == (r < 2 ? 0 : 11 - r);
}

// Skips occurrence opening tags and returns the text up to the next closing tag. Tags with
// attributes never match, and a missing closing tag yields the rest of the text.
std::string Element(const std::string& xml, const std::string& name, int occurrence) {
    size_t from = 0;
    for (int k = 0; k < occurrence; ++k) {
        from = xml.find("<" + name + ">", from);
        if (from == std::string::npos) return {};
        from += name.size() + 2;
    }
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // Throwing rather than returning the text unchanged makes a fixture that lost the searched
    // text fail loudly.
    if (at == std::string::npos) throw std::runtime_error("fixture lacks " + from);
    return text.replace(at, from.size(), to);
}

void EmulatorTest::SetUp() {
    // The process id plus a random number keeps folders apart across parallel test processes and
    // repeated runs.
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() /
              ("sat-emulador-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    ini_ = folder_ / "sat-emulador.ini";
    // The INI is written and its path exported before Sat() loads the library, so any read of it
    // sees the default taxpayer and the state file inside folder_.
    WriteIni("");
    setenv("SAT_EMULADOR_INI", ini_.c_str(), 1);
    saleXml_ = ReadFile(std::filesystem::path(SAT_EMULADOR_FIXTURES) / "venda.xml");
    ASSERT_FALSE(saleXml_.empty());
    // Loading here reports a dlopen or missing-export failure in SetUp.
    Sat();
}

void EmulatorTest::TearDown() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during TearDown.
    std::filesystem::remove_all(folder_, ec);
}

void EmulatorTest::WriteIni(const std::string& extra) {
    // Truncates, so each call replaces the whole file; a bare key=value line in extra lands in
    // [SAT].
    std::ofstream out(ini_, std::ios::trunc);
    out << "[CONTRIBUINTE]\n"
        << taxpayer_ << "[SAT]\nArquivoEstado=" << (folder_ / "estado" / "estado.txt").string() << "\n"
        << extra << "\n";
}

std::string EmulatorTest::Sale(const std::string& xml, int session, std::string code) {
    return Sat().EnviarDadosVenda(session, code.data(), const_cast<char*>(xml.c_str()));
}

std::string EmulatorTest::CancelXml(const std::string& chave) const {
    return Replace(ReadFile(std::filesystem::path(SAT_EMULADOR_FIXTURES) / "cancelamento.xml"), "@CHAVE@",
                   chave);
}

std::string EmulatorTest::Status(int session) {
    std::string code = "12345678";
    return Sat().ConsultarStatusOperacional(session, code.data());
}

bool EmulatorTest::XmlsecVerifies(const std::string& xml, const std::string& idNode) {
    const auto file = folder_ / "assinado.xml";
    // The temporary stream is flushed and closed at the end of this statement, before xmlsec1
    // reads the file.
    std::ofstream(file, std::ios::binary) << xml;
    const auto cert = folder_ / "estado" / "emulador-certificado.pem";
    const std::string command = "xmlsec1 --verify --trusted-pem '" + cert.string() + "' --id-attr:Id " +
                                idNode + " '" + file.string() + "' > '" + (folder_ / "xmlsec.out").string() +
                                "' 2>&1";
    // xmlsec1's output goes to xmlsec.out for the test's failure message; only exit status 0
    // counts as verified.
    return std::system(command.c_str()) == 0;
}

bool EmulatorTest::QrSignatureVerifies(const std::string& data, const std::string& signatureBase64) {
    const std::string pem = ReadFile(folder_ / "estado" / "emulador-certificado.pem");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                     X509_free);
    if (!cert) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(cert.get()), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::string signature = DecodeBase64(signatureBase64);
    // SHA-256 over the raw data string. A PEM without a certificate, or a signature that doesn't
    // verify, gives false.
    return EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

}  // namespace satemu_test
