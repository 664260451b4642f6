#include "data/recordset/Params.h"

#include <cctype>

#include "data/firebird/FirebirdError.h"

namespace db {

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

TParam* TParams::FindParam(const std::string& name) {
    for (TParam& p : items_) {
        if (SameText(p.Name(), name)) return &p;
    }
    return nullptr;
}

const TParam* TParams::FindParam(const std::string& name) const {
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const std::string& name) {
    if (TParam* p = FindParam(name)) return *p;
    throw FirebirdError("parâmetro '" + name + "' não encontrado");
}

const TParam& TParams::ParamByName(const std::string& name) const {
    return const_cast<TParams*>(this)->ParamByName(name);
}

TParam& TParams::Add(const std::string& name) {
    if (TParam* p = FindParam(name)) return *p;
    items_.emplace_back(name);
    return items_.back();
}

}  // namespace db
