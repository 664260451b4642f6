/*
 * Reads a whole INI file once into a flat map and answers Read and Has from that copy. RemoveKey
 * works on the file itself: it copies every other line unchanged and replaces the file, so an
 * IniFile built earlier keeps the old value until it is built again. Both sides use the same
 * trimming and the same section and key-name normalising, so the key that Read finds is the one
 * that RemoveKey drops.
 */
#include "tools/sat-emulator/IniFile.h"

#include "tools/sat-emulator/StateFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace satemu {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Key names match without regard to case or underscores: ArquivoEstado = ARQUIVO_ESTADO.
std::string KeyName(const std::string& key) {
    std::string out;
    for (unsigned char c : key)
        if (c != '_') out += static_cast<char>(std::tolower(c));
    return out;
}

// Strips spaces, tabs and CR/LF at both ends, so a file with CRLF line ends reads the same as one
// with LF. An all-blank line becomes empty.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Section name of a "[name]" line, or empty optional-like marker.
bool SectionOf(const std::string& line, std::string& section) {
    // Both brackets must be on the trimmed line, and the name inside is trimmed and lowered: "[
    // Geral ]" gives section "geral".
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    section = Lower(Trim(line.substr(1, line.size() - 2)));
    return true;
}

}  // namespace

IniFile::IniFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    exists_ = true;
    std::string line;
    // Lines before any section header are stored under the empty section name.
    std::string section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (SectionOf(line, section)) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = KeyName(Trim(line.substr(0, eq)));
        // The map key is the section, a newline, then the key name. A line from getline cannot
        // contain a newline, so section "a" with key "bc" never collides with section "ab" with
        // key "c".
        values_.emplace(section + '\n' + key, Trim(line.substr(eq + 1)));  // first occurrence wins
    }
}

std::string IniFile::Read(const std::string& section, const std::string& key, const std::string& def) const {
    // The section is lowered and the key normalised as they were at load, so Read("GERAL",
    // "arquivo_estado", "") finds a line "ArquivoEstado=x" under [geral].
    const auto it = values_.find(Lower(section) + '\n' + KeyName(key));
    return it == values_.end() ? def : it->second;
}

bool IniFile::Has(const std::string& section, const std::string& key) const {
    return values_.count(Lower(section) + '\n' + KeyName(key)) != 0;
}

bool IniFile::RemoveKey(const std::filesystem::path& path, const std::string& section,
                        const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    std::string raw;
    std::string current;
    const std::string wantedSection = Lower(section);
    const std::string wantedKey = KeyName(key);
    // Each raw line is written back as it was read, with its spacing and any CR kept; only the
    // trimmed copy is used for matching.
    while (std::getline(in, raw)) {
        const std::string line = Trim(raw);
        std::string s;
        if (SectionOf(line, s)) current = s;
        const auto eq = line.find('=');
        // Every matching line in the section is dropped, not only the first, including lines under
        // a repeated header of the same section. Comment lines are never dropped.
        const bool drop = current == wantedSection && eq != std::string::npos && line[0] != ';' &&
                          line[0] != '#' && KeyName(Trim(line.substr(0, eq))) == wantedKey;
        if (!drop) out << raw << '\n';
    }
    // The input is closed before the file is replaced, so it is not held open during the atomic
    // write whose result is returned.
    in.close();
    return WriteFileAtomically(path, out.str());
}

}  // namespace satemu
