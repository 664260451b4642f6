/*
 * Computes MD5 digests through OpenSSL's EVP interface. Md5 owns one digest context, which
 * ContextFree frees with the object; it takes bytes through Update and is finished once by
 * HexUpper. MD5Texto first narrows the UTF-8 text to one byte per character, and MD5Arquivo
 * streams the file's bytes in 64 KiB blocks.
 */
#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/util/Library.h"
#include "platform/core/Utf8.h"

namespace util {
namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};

// Incremental MD5 over one OpenSSL context.
class Md5 {
  public:
    Md5() : context_(EVP_MD_CTX_new()) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1) {
            throw std::runtime_error("MD5 indisponível na biblioteca de criptografia");
        }
    }
    void Update(const void* data, std::size_t size) {
        // Empty blocks are skipped, such as the last read of a file whose size is a multiple of
        // the buffer.
        if (size > 0 && EVP_DigestUpdate(context_.get(), data, size) != 1) {
            throw std::runtime_error("falha ao calcular o MD5");
        }
    }
    std::string HexUpper() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) {
            throw std::runtime_error("falha ao calcular o MD5");
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            // The high nibble comes first, so each of the 16 digest bytes becomes two digits and
            // the byte 0x3A gives '3A'.
            hex += kHex[digest[i] >> 4];
            hex += kHex[digest[i] & 0x0F];
        }
        return hex;
    }

  private:
    std::unique_ptr<EVP_MD_CTX, ContextFree> context_;
};

}  // namespace

std::string MD5Texto(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Utf8Char c = utf8::NextChar(text, i);
        // Each code point becomes one byte, so 'é', two bytes in UTF-8, is hashed as a single '?'.
        ascii += c.code < 128 ? static_cast<char>(c.code) : '?';
        i += c.length;
    }
    Md5 md5;
    md5.Update(ascii.data(), ascii.size());
    return md5.HexUpper();
}

std::string MD5Arquivo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("não foi possível abrir o arquivo " + file.string() +
                                 " para calcular o MD5");
    Md5 md5;
    char buffer[65536];
    // At the end of the file, read sets the fail flag but gcount still holds the partial block,
    // which is hashed before the loop ends. bad then tells a read error apart from that end.
    while (in) {
        in.read(buffer, sizeof buffer);
        md5.Update(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw std::runtime_error("erro ao ler o arquivo " + file.string() + " para calcular o MD5");
    return md5.HexUpper();
}

}  // namespace util
