// The emulator's own small INI reader: [section] and key=value lines, section names without regard
// to case, key names without regard to case or underscores, ';' and '#' start comment lines. It owns a copy
// of the values read at construction.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace satemu {

class IniFile {
  public:
    IniFile() = default;
    // A missing or unreadable file gives an empty INI; Exists() tells which.
    explicit IniFile(const std::filesystem::path& path);

    bool Exists() const { return exists_; }
    std::string Read(const std::string& section, const std::string& key, const std::string& def) const;
    bool Has(const std::string& section, const std::string& key) const;

    // Rewrites the file without that key (temporary file + rename); false when it could not.
    static bool RemoveKey(const std::filesystem::path& path, const std::string& section,
                          const std::string& key);

  private:
    bool exists_ = false;
    std::map<std::string, std::string> values_;  // "section\nkey" in lower case -> value
};

}  // namespace satemu
