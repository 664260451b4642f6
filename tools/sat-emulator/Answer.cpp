/*
 * Formats device answers as "|"-joined fields and rewrites free text so that it cannot add fields
 * or lines.
 */
#include "tools/sat-emulator/Answer.h"

namespace satemu {

// The length never changes: "|" becomes "/", and CR, LF and NUL each become a space.
std::string CleanField(std::string text) {
    for (char& c : text)
        if (c == '|' || c == '\r' || c == '\n' || c == '\0') c = c == '|' ? '/' : ' ';
    return text;
}

std::string JoinFields(std::initializer_list<std::string> fields) {
    std::string out;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += '|';
        out += f;
        first = false;
    }
    return out;
}

std::string SimpleAnswer(int session, const std::string& code, const std::string& message) {
    // The empty last field makes the answer end in "|", after the SEFAZ code "0000".
    return JoinFields({std::to_string(session), code, CleanField(message), "0000", ""});
}

}  // namespace satemu
