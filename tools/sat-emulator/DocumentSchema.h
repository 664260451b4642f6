// The layout of the application's documents (sale and cancellation) as tables: for each group,
// its elements in order with occurrences, type, length, decimals and code list, the attributes,
// and what only the device writes there. SchemaWalk checks a parsed document against them.
#pragma once

#include <string>
#include <vector>

namespace satemu {

struct Schema;

enum class Kind { Group, Text, Digits, Decimal };

// Null when value passes, else the rule it breaks (for the refusal message).
using ValueCheck = const char* (*)(const std::string& value);

struct Element {
    std::string name;
    int minOccurs = 0, maxOccurs = 1;
    Kind kind = Kind::Text;
    int minLength = 1, maxLength = 0;  // Text: characters, Digits: digits; 0 = no maximum
    std::vector<int> lengths;          // Digits: the only lengths allowed (overrides the range)
    std::vector<int> decimals;         // Decimal: the numbers of decimal places allowed
    std::vector<std::string> codes;    // the values allowed (empty: any)
    ValueCheck check = nullptr;
    const Schema* group = nullptr;
    std::string since;  // first layout version that has the element; empty: every version

    Element& In(std::vector<std::string> list) {
        codes = std::move(list);
        return *this;
    }
    Element& Checked(ValueCheck fn) {
        check = fn;
        return *this;
    }
    Element& Since(std::string version) {
        since = std::move(version);
        return *this;
    }
};

struct Schema {
    std::vector<Element> children = {};                    // in layout order
    std::vector<Element> attributes = {};                  // Text or Digits
    std::vector<std::string> deviceOnly = {};              // elements and attributes the device writes here
    bool choice = false;                                   // exactly one child element
    bool hidesName = false;                                // children are named without this group's path
    std::vector<std::vector<std::string>> tolerated = {};  // other child orders that sources disagree on
};

// Table builders.
// Table builders: minOccurs 0 or 1, at most one occurrence unless Grp says more.
Element Grp(const std::string& name, int minOccurs, int maxOccurs, const Schema& group);
Element Txt(const std::string& name, int minOccurs, int minLength, int maxLength);
Element Num(const std::string& name, int minOccurs, std::vector<int> lengths);
Element NumLen(const std::string& name, int minOccurs, int minLength, int maxLength);
Element Dec(const std::string& name, int minOccurs, std::vector<int> decimals);

// The root of each document (CFe, CFeCanc).
const Schema& SaleSchema();
const Schema& CancellationSchema();

}  // namespace satemu
