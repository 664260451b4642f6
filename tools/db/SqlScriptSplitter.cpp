#include "tools/db/SqlScriptSplitter.h"

#include <cctype>
#include <stdexcept>

#include "platform/core/Text.h"

namespace dbtools {
namespace {

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The statement's words, upper case, comments skipped; enough words to classify it.
std::vector<std::string> LeadingWords(std::string_view text, size_t count) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < count) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            size_t start = i;
            while (i < text.size() && !IsBlank(text[i])) ++i;
            words.push_back(platform::AsciiUpper(text.substr(start, i - start)));
        }
    }
    return words;
}

// The script's own blanks, the ones that also separate its words.
std::string_view Trim(std::string_view text) {
    return platform::TrimWhere(text, IsBlank);
}

// Length of the blanks and comments in front of the first word.
size_t LeadingNoise(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// A piece holding nothing but blanks and comments is no statement.
bool HasCode(std::string_view text) {
    return !LeadingWords(text, 1).empty();
}

// "SET TERM x": returns x, or empty when the statement is something else.
std::string NewTerminator(std::string_view statement) {
    std::vector<std::string> words = LeadingWords(statement, 4);
    if (words.size() < 2 || words[0] != "SET" || (words[1] != "TERM" && words[1] != "TERMINATOR")) {
        return {};
    }
    if (words.size() != 3) {
        throw std::runtime_error("SET TERM needs exactly one new terminator: " + std::string(statement));
    }
    // Take the terminator as written (case kept) from the statement itself.
    std::string_view rest = Trim(statement);
    size_t pos = rest.find_last_of(" \t\r\n");
    return std::string(rest.substr(pos + 1));
}

}  // namespace

std::vector<SqlStatement> SqlScriptSplitter::Split(std::string_view script) {
    std::vector<SqlStatement> out;
    std::string terminator = ";";
    size_t start = 0;
    int line = 1;
    int startLine = 1;
    size_t i = 0;

    auto finish = [&](size_t end) {
        std::string_view piece = script.substr(start, end - start);
        if (HasCode(piece)) {
            std::string term = NewTerminator(piece);
            if (!term.empty()) {
                terminator = term;
            } else {
                // Lines before the first word (blank lines, comments) do not count as its start.
                std::string_view noise = piece.substr(0, LeadingNoise(piece));
                int firstLine = startLine;
                for (char ch : noise) {
                    if (ch == '\n') ++firstLine;
                }
                out.push_back({std::string(Trim(piece)), firstLine});
            }
        }
    };

    while (i < script.size()) {
        char c = script[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '\'' || c == '"') {
            // Literal or quoted identifier; a doubled quote stands for one quote and does not end it.
            ++i;
            while (i < script.size()) {
                if (script[i] == '\n') ++line;
                if (script[i] == c) {
                    if (i + 1 < script.size() && script[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (script.compare(i, 2, "--") == 0) {
            while (i < script.size() && script[i] != '\n') ++i;
        } else if (script.compare(i, 2, "/*") == 0) {
            size_t end = script.find("*/", i + 2);
            size_t stop = end == std::string_view::npos ? script.size() : end + 2;
            for (size_t k = i; k < stop; ++k) {
                if (script[k] == '\n') ++line;
            }
            i = stop;
        } else if (script.compare(i, terminator.size(), terminator) == 0) {
            size_t length = terminator.size();  // finish() may switch to a new terminator
            finish(i);
            i += length;
            start = i;
            startLine = line;
        } else {
            ++i;
        }
    }
    finish(script.size());
    return out;
}

bool SqlScriptSplitter::IsClientCommand(std::string_view statement) {
    std::vector<std::string> w = LeadingWords(statement, 3);
    if (w.empty()) return true;
    if (w[0] == "COMMIT" || w[0] == "ROLLBACK") return true;  // every statement commits on its own
    if (w[0] != "SET" || w.size() < 2) return false;
    static const char* const kClientSets[] = {"SQL",      "NAMES", "AUTODDL", "ECHO",  "LIST",
                                              "BAIL",     "STATS", "PLAN",    "COUNT", "HEADING",
                                              "WARNINGS", "BLOB",  "TIME",    "WIDTH", "ROWCOUNT"};
    for (const char* word : kClientSets) {
        if (w[1] == word) return true;
    }
    return false;
}

bool SqlScriptSplitter::IsDatabaseCommand(std::string_view statement) {
    std::vector<std::string> w = LeadingWords(statement, 2);
    if (w.empty()) return false;
    if (w[0] == "CONNECT") return true;
    return w.size() == 2 && (w[0] == "CREATE" || w[0] == "DROP") && (w[1] == "DATABASE" || w[1] == "SCHEMA");
}

}  // namespace dbtools
