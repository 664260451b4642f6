/*
 * Keeps parameters in insertion order and finds them by a linear, case-insensitive name search
 * that the throwing lookup and Add also use.
 */
#include "data/recordset/Params.h"

#include "data/firebird/FirebirdError.h"
#include "platform/core/Text.h"

namespace db {

TParam* TParams::FindParam(const std::string& name) {
    for (TParam& p : items_) {
        if (platform::EqualsNoCase(p.Name(), name)) return &p;
    }
    return nullptr;
}

const TParam* TParams::FindParam(const std::string& name) const {
    // The const overloads reuse the non-const search and never change the list.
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
    // Adding a name already present returns that entry, so a repeated marker yields one parameter;
    // a real append may invalidate references obtained earlier.
    if (TParam* p = FindParam(name)) return *p;
    items_.emplace_back(name);
    return items_.back();
}

}  // namespace db
