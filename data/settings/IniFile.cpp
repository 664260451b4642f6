/*
 * Keeps the file as a vector of raw lines in the file's own encoding and converts to and from
 * UTF-8 only at the edges, through Encode and Decode. Load fills the vector and notes the byte
 * order mark and the line-break style. Find scans the lines with Parse, and every read answers
 * from that in-memory copy. Each write reloads the file, edits or inserts one line, and Save
 * writes the whole vector back with the same mark and line break.
 */
#include "data/settings/IniFile.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"
#include "platform/core/WholeFile.h"

namespace settings {
namespace {

namespace fs = std::filesystem;

// What the profile functions return at most: a 2048-character buffer less its terminator.
constexpr std::size_t kMaxValueCharacters = 2047;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The blanks around a profile name or value, on purpose narrower than platform::Trim's: blanks,
// tabs, a CR left by CR LF, vertical tab, form feed and Ctrl+Z (the old end-of-file mark) go; any
// other control character stays part of the name or value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
    return platform::TrimWhere(text, IsBlank);
}

// Case folding of Windows-1252 letters (ASCII and the Latin-1 and extra letters).
unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
    if (c == 0x9F) return 0xFF;
    return c;
}

// UTF-8 text is folded byte by byte on its ASCII letters only.
bool EqualNames(std::string_view a, std::string_view b, bool utf8) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // In UTF-8 mode a byte of 0x80 or more is part of a multi-byte character and is compared
        // exactly, so non-ASCII letters that differ only in case do not match. In Windows-1252
        // mode every byte is folded.
        if (utf8 ? (x < 0x80 ? Fold(x) : x) != (y < 0x80 ? Fold(y) : y) : Fold(x) != Fold(y)) return false;
    }
    return true;
}

struct ParsedLine {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

// Blank lines, lines that start with ';' after trimming, and lines with no '=' or with an empty
// name before it all come back as Other. A header ends at the last ']', so '[A] x' names section
// A; with no ']', the rest of the line is the name. A key splits at the first '=', so 'K=a=b' has
// the value 'a=b'.
ParsedLine Parse(std::string_view line) {
    ParsedLine parsed;
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';') return parsed;
    if (text.front() == '[') {
        std::string_view inner = text.substr(1);
        const std::size_t close = inner.rfind(']');
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        parsed.kind = ParsedLine::Kind::Section;
        parsed.name = Trim(inner);
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return parsed;
    parsed.name = Trim(text.substr(0, equals));
    if (parsed.name.empty()) return parsed;
    parsed.kind = ParsedLine::Kind::Key;
    parsed.value = Trim(text.substr(equals + 1));
    return parsed;
}

// Removes one pair only when both ends hold the same quote mark. "x" gives x, while "x' or a lone
// quote mark stays unchanged.
std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Counts characters by their lead bytes (every byte not of the form 10xxxxxx) and cuts just before
// lead byte count+1. For count 2 and the bytes a, C3 A9, b, it returns the first three bytes.
std::string_view CutToCharacters(std::string_view value, std::size_t count, bool utf8) {
    if (!utf8) return value.substr(0, count);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
            if (characters == count) return value.substr(0, i);
            ++characters;
        }
    }
    return value;
}

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::invalid_argument(what);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, Creation creation)
    : path_(std::move(path)), creation_(creation) {
    Load();
}

// State is reset first, so a file that has vanished since the last load reads as empty with the CR
// LF and Windows-1252 defaults. A failed existence check also counts as missing.
void IniFile::Load() {
    lines_.clear();
    newline_ = "\r\n";
    utf8_ = false;
    std::error_code error;
    if (!fs::exists(path_, error)) return;
    std::string content;
    switch (platform::ReadWholeFile(path_, content)) {
        case platform::ReadFault::None:
            break;
        case platform::ReadFault::CannotOpen:
            throw std::runtime_error("não foi possível ler o arquivo " + path_.string());
        case platform::ReadFault::ReadFailed:
            throw std::runtime_error("erro ao ler o arquivo " + path_.string());
    }
    // The mark switches the whole file to UTF-8 and is stripped here; Save writes it back.
    if (content.starts_with(kUtf8Bom)) {
        utf8_ = true;
        content.erase(0, kUtf8Bom.size());
    }
    // LF becomes the style only when the file has an LF and no CR LF anywhere. Mixed, one-line and
    // new files all get CR LF.
    if (content.find("\r\n") == std::string::npos && content.find('\n') != std::string::npos) newline_ = "\n";
    std::size_t start = 0;
    // A final line without a break is kept. A break at the very end adds no empty line, because
    // the loop stops once start reaches the size.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

std::string IniFile::Encode(const std::string& utf8) const {
    return utf8_ ? platform::FromUtf8(utf8, platform::CodePage::Utf8)
                 : platform::FromUtf8(utf8, platform::CodePage::Cp1252);
}

std::string IniFile::Decode(const std::string& bytes) const {
    return platform::ToUtf8(bytes, utf8_ ? platform::CodePage::Utf8 : platform::CodePage::Cp1252);
}

// The scan stops at the first header after the match, and sectionEnd records that header's line.
// So keys in a later section of the same name are never seen, and a match that runs to the end of
// the file gets the line count. An empty key never matches, because Parse gives no Key with an
// empty name; SectionExists and ReadSection rely on that.
IniFile::Found IniFile::Find(const std::string& section, const std::string& key) const {
    const std::string wantedSection = Encode(section);
    const std::string wantedKey = Encode(key);
    Found found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = Parse(lines_[i]);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (found.section) {
                found.sectionEnd = i;
                return found;
            }
            if (EqualNames(parsed.name, wantedSection, utf8_)) {
                found.section = true;
                found.sectionLine = i;
            }
        } else if (parsed.kind == ParsedLine::Kind::Key && found.section && !found.key &&
                   EqualNames(parsed.name, wantedKey, utf8_)) {
            found.key = true;
            found.keyLine = i;
        }
    }
    found.sectionEnd = lines_.size();
    return found;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    const Found found = Find(section, key);
    if (!found.key) return def;
    // Quotes are removed before the cut, so the 2047 characters are counted inside the quotes.
    const std::string_view value = StripQuotes(Parse(lines_[found.keyLine]).value);
    return Decode(std::string(CutToCharacters(value, kMaxValueCharacters, utf8_)));
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const std::string text = ReadString(section, key, "");
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // The sign is taken apart and only plain digits pass, so '+', '1.0' and '0x1F' all give def.
    // Blanks and quotes were already removed by Parse and ReadString, so "12" in quotes reads as
    // 12.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return def;
    long long value = 0;
    // Reading into long long lets -2147483648 through: its digits fit, are negated, and pass the
    // int range check. Digits beyond long long make from_chars fail and give def.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return def;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(value);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // A value that is not an integer returns ReadInteger's default, so 'yes' reads as def, not as
    // false.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
    double value = def;
    if (!rtl::TryStrToFloat(ReadString(section, key, ""), value)) return def;
    return value;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Find(section, key).key;
}

bool IniFile::SectionExists(const std::string& section) const {
    return Find(section, "").section;
}

// seen holds views into lines_, which does not change during the loop. A key repeated in any
// letter case is listed once, spelled as on its first line.
std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    const Found found = Find(section, "");
    std::vector<std::string> keys;
    if (!found.section) return keys;
    std::vector<std::string_view> seen;
    for (std::size_t i = found.sectionLine + 1; i < found.sectionEnd; ++i) {
        const ParsedLine parsed = Parse(lines_[i]);
        if (parsed.kind != ParsedLine::Kind::Key) continue;
        bool duplicate = false;
        for (std::string_view name : seen) duplicate = duplicate || EqualNames(name, parsed.name, utf8_);
        if (duplicate) continue;
        seen.push_back(parsed.name);
        keys.push_back(Decode(std::string(parsed.name)));
    }
    return keys;
}

// The checks run on the UTF-8 input before the file is touched. A key may not start with '[' or
// ';', which Parse would read as a header or a comment. Trim(key)[0] is reached only after the
// emptiness check has passed.
void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Require(!Trim(section).empty() && !HasLineBreak(section) && section.find(']') == std::string::npos,
            "nome de seção inválido para o arquivo " + path_.string() + ": \"" + section + "\"");
    Require(!Trim(key).empty() && !HasLineBreak(key) && key.find('=') == std::string::npos &&
                Trim(key)[0] != '[' && Trim(key)[0] != ';',
            "nome de chave inválido para o arquivo " + path_.string() + ": \"" + key + "\"");
    Require(!HasLineBreak(value), "o valor da chave " + key + " não pode ter quebra de linha");

    // Like the profile functions, change the file as it is now, so that what
    // another program wrote since this object read it is kept.
    Load();
    const Found found = Find(section, key);
    const std::string encodedValue = Encode(value);
    if (found.key) {
        // The name keeps its spelling in the file, so writing 'porta' over 'PORTA=1' keeps
        // 'PORTA'. Blanks around the old '=' and any indent are dropped.
        const std::string name(Parse(lines_[found.keyLine]).name);
        lines_[found.keyLine] = name + "=" + encodedValue;
    } else if (found.section) {
        // A new key goes after the section's last non-blank line, so blank lines before the next
        // section stay below it. A section with no lines gets the key right after its header.
        std::size_t insertAt = found.sectionLine + 1;
        for (std::size_t i = found.sectionLine + 1; i < found.sectionEnd; ++i) {
            if (!Trim(lines_[i]).empty()) insertAt = i + 1;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      std::string(Trim(Encode(key))) + "=" + encodedValue);
    } else {
        // A blank line goes before a new section unless the file is empty or already ends with a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(Trim(Encode(section))) + "]");
        lines_.push_back(std::string(Trim(Encode(key))) + "=" + encodedValue);
    }
    Save();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, rtl::FloatToStr(value));
}

void IniFile::Save() const {
    std::error_code error;
    fs::path target = path_;
    // A symbolic link is resolved first, so the atomic replace rewrites the link's target and
    // leaves the link in place.
    if (fs::is_symlink(target, error)) target = fs::canonical(target);
    // An existing file keeps its own permissions; a new one gets those of its kind.
    fs::perms permissions =
        creation_ == Creation::OwnerOnly ? platform::kOwnerOnlyFile : platform::kSharedFile;
    if (const fs::file_status status = fs::status(target, error); fs::exists(status))
        permissions = status.permissions();

    // Every line, the last included, is followed by the file's line break, so the written file
    // always ends with one.
    std::string content = utf8_ ? std::string(kUtf8Bom) : std::string();
    for (const std::string& line : lines_) content += line + newline_;
    try {
        platform::WriteFileAtomic(target, content, permissions);
    } catch (const fs::filesystem_error& failure) {
        throw std::runtime_error("não foi possível gravar o arquivo " + path_.string() + ": " +
                                 failure.code().message());
    }
}

}  // namespace settings
