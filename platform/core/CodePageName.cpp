/*
 * Names each code page with a string literal, so the pointer stays valid for the whole run; a
 * value outside the enumeration gets "UTF-8".
 */
#include "platform/core/CodePage.h"

namespace platform {

const char* CodePageName(CodePage page) {
    switch (page) {
        case CodePage::Utf8:
            return "UTF-8";
        case CodePage::Cp437:
            return "CP437";
        case CodePage::Cp850:
            return "CP850";
        case CodePage::Cp852:
            return "CP852";
        case CodePage::Cp860:
            return "CP860";
        case CodePage::Cp1252:
            return "CP1252";
    }
    return "UTF-8";
}

}  // namespace platform
