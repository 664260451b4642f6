#pragma once

#include <filesystem>
#include <string>
#include <vector>

// settings::IniFile reads and writes one INI file with the semantics of the
// Windows profile functions, so files shared with the suite's Windows programs
// read the same on both sides:
// - sections and keys match without regard to case; only the first section of
//   a name is looked at, and in it the first line of a key wins;
// - a value is the text after the first "=", without the blanks around it and
//   without one pair of matching quotes around it, cut to 2047 characters; no
//   escapes, no inline comments (";" inside a value is part of it);
// - lines starting with ";" and lines without "=" are kept but never match;
// - the file's bytes are Windows-1252 (UTF-8 when it starts with a UTF-8 byte
//   order mark); texts in and out of this class are UTF-8.
// The object reads the file when it is made and answers reads from that copy;
// every Write... reads the file again, changes its one line and rewrites the
// file at once, keeping every other line as it was (through a temporary file
// and a rename, so a failure leaves the old file whole).
namespace settings {

class IniFile {
  public:
    // Permissions of a file that this object creates. OwnerOnly is for files
    // that hold a secret (config.ini holds the database password); an existing
    // file always keeps its own permissions.
    enum class Creation { Shared, OwnerOnly };

    // Reads `path` if it exists (a missing file reads as empty). Throws
    // std::runtime_error naming the file when it exists but cannot be read.
    explicit IniFile(std::filesystem::path path, Creation creation = Creation::Shared);

    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal integer (optional sign); anything else, or a value out of the
    // 32-bit range, gives `def`.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // An integer; non-zero is true. Anything else gives `def`.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // A number in the regional form ("1,5"); anything else gives `def`.
    double ReadFloat(const std::string& section, const std::string& key, double def) const;

    // True also when the value is empty ("KEY=").
    bool ValueExists(const std::string& section, const std::string& key) const;
    bool SectionExists(const std::string& section) const;
    // The key names of the section, in file order, each once.
    std::vector<std::string> ReadSection(const std::string& section) const;

    // Throw std::invalid_argument when a name or value would break the file
    // (line breaks; "=" in a key; "]" in a section; empty key or section), and
    // std::runtime_error naming the file when it cannot be written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);     // "1" / "0"
    void WriteFloat(const std::string& section, const std::string& key, double value);  // regional

  private:
    struct Found {
        bool section = false;
        std::size_t sectionLine = 0;  // the header line of the first matching section
        std::size_t sectionEnd = 0;   // one past its last line
        bool key = false;
        std::size_t keyLine = 0;
    };

    void Load();
    Found Find(const std::string& section, const std::string& key) const;
    std::string Encode(const std::string& utf8) const;
    std::string Decode(const std::string& bytes) const;
    void Save() const;

    std::filesystem::path path_;
    Creation creation_;
    std::vector<std::string> lines_;  // file bytes of each line, without its line break
    std::string newline_ = "\r\n";
    bool utf8_ = false;
};

}  // namespace settings
