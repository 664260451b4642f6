#include "platform/core/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Utf8.h"

namespace platform {
namespace {

struct IconvCloser {
    void operator()(void* handle) const noexcept { iconv_close(static_cast<iconv_t>(handle)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle OpenIconv(const std::string& to, const std::string& from) {
    iconv_t handle = iconv_open(to.c_str(), from.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("conversão de texto de " + from + " para " + to +
                                 " indisponível neste sistema (iconv)");
    }
    return IconvHandle(handle);
}

// Length of the valid UTF-8 sequence starting at `p` (1 to 4), or 0 when malformed.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t available) {
    const utf8::Utf8Char c = utf8::NextChar(std::string_view(reinterpret_cast<const char*>(p), available), 0);
    return c.valid ? c.length : 0;
}

// Runs iconv over the whole input. `onBadInput` is called with the position of
// a sequence iconv refuses and returns how many input bytes it consumed after
// appending its own replacement to `out`.
template <typename OnBadInput>
std::string Convert(iconv_t handle, std::string_view input, OnBadInput onBadInput) {
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (sequence cut at the end): our own fallback.
        const std::size_t used = onBadInput(reinterpret_cast<const unsigned char*>(in), inLeft, out);
        in += used;
        inLeft -= used;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(handle, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(p + i, bytes.size() - i);
        if (length == 0) {
            utf8::AppendChar(0xFFFD, out);
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Every page here keeps the 7-bit range as ASCII: such text needs no converter.
bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsUndefinedIn1252(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace

std::string FromUtf8(std::string_view utf8, CodePage page) {
    if (IsAscii(utf8)) return std::string(utf8);
    if (page == CodePage::Utf8) return SanitizeUtf8(utf8);
    IconvHandle handle = OpenIconv(std::string(CodePageName(page)) + "//TRANSLIT", "UTF-8");
    auto convert = [&handle](std::string_view piece) {
        return Convert(static_cast<iconv_t>(handle.get()), piece,
                       [](const unsigned char* p, std::size_t available, std::string& out) {
                           out += '?';
                           const std::size_t length = Utf8SequenceLength(p, available);
                           return length == 0 ? std::size_t{1} : length;
                       });
    };
    if (page != CodePage::Cp1252) return convert(utf8);
    // The undefined bytes of Windows-1252 come back as themselves (see ToUtf8);
    // iconv would transliterate their control characters to "?".
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) == 0xC2 &&
            IsUndefinedIn1252(static_cast<unsigned char>(utf8[i + 1]))) {
            out += convert(utf8.substr(start, i - start));
            out += utf8[i + 1];
            start = i + 2;
            ++i;
        }
    }
    out += convert(utf8.substr(start));
    return out;
}

std::string ToUtf8(std::string_view bytes, CodePage page) {
    if (IsAscii(bytes)) return std::string(bytes);
    if (page == CodePage::Utf8) return SanitizeUtf8(bytes);
    IconvHandle handle = OpenIconv("UTF-8", CodePageName(page));
    return Convert(static_cast<iconv_t>(handle.get()), bytes,
                   [](const unsigned char* p, std::size_t, std::string& out) {
                       utf8::AppendChar(p[0], out);
                       return std::size_t{1};
                   });
}

}  // namespace platform
