/*
 * Helpers that build Element descriptions for a schema. Grp makes a nested group, Txt a text with
 * length bounds, Num a digit string with allowed lengths, NumLen one with a length range, and Dec
 * a decimal with allowed place counts. Fields a helper does not set keep Element's defaults.
 */
#include "tools/sat-emulator/DocumentSchema.h"

namespace satemu {

Element Grp(const std::string& name, int minOccurs, int maxOccurs, const Schema& group) {
    Element e;
    e.name = name;
    e.minOccurs = minOccurs;
    e.maxOccurs = maxOccurs;
    e.kind = Kind::Group;
    // Only the group's address is stored, so the Schema must outlive every Element built from it.
    e.group = &group;
    return e;
}

// Txt leaves kind and maxOccurs at Element's defaults.
Element Txt(const std::string& name, int minOccurs, int minLength, int maxLength) {
    Element e;
    e.name = name;
    e.minOccurs = minOccurs;
    e.minLength = minLength;
    e.maxLength = maxLength;
    return e;
}

Element Num(const std::string& name, int minOccurs, std::vector<int> lengths) {
    Element e;
    e.name = name;
    e.minOccurs = minOccurs;
    e.kind = Kind::Digits;
    e.lengths = std::move(lengths);
    return e;
}

Element NumLen(const std::string& name, int minOccurs, int minLength, int maxLength) {
    // The allowed-lengths list stays empty, and a length range is set instead.
    Element e = Num(name, minOccurs, {});
    e.minLength = minLength;
    e.maxLength = maxLength;
    return e;
}

Element Dec(const std::string& name, int minOccurs, std::vector<int> decimals) {
    Element e;
    e.name = name;
    e.minOccurs = minOccurs;
    e.kind = Kind::Decimal;
    e.decimals = std::move(decimals);
    return e;
}

}  // namespace satemu
