#pragma once

#include <string>
#include <vector>

#include "data/firebird/Value.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

namespace db {

// One named statement parameter (name without the colon) and its value.
class TParam {
  public:
    explicit TParam(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const Value& AsValue() const { return value_; }
    bool IsNull() const { return db::IsNull(value_); }

    void SetAsInteger(std::int64_t v) { value_ = v; }
    void SetAsString(const std::string& v) { value_ = v; }
    void SetAsFloat(double v) { value_ = v; }
    void SetAsCurrency(rtl::Currency v) { value_ = v.ToDouble(); }
    void SetAsDateTime(rtl::TDateTime v) { value_ = v; }
    void SetValue(const Value& v) { value_ = v; }
    void Clear() { value_ = Value{}; }

  private:
    std::string name_;
    Value value_;
};

// The parameter list of a query or record set; names match without regard to case.
class TParams {
  public:
    TParam& ParamByName(const std::string& name);  // throws "Parameter 'x' not found"
    const TParam& ParamByName(const std::string& name) const;
    TParam* FindParam(const std::string& name);
    const TParam* FindParam(const std::string& name) const;
    TParam& Add(const std::string& name);  // the existing one when the name is there
    void Clear() { items_.clear(); }
    std::size_t Count() const { return items_.size(); }
    TParam& operator[](std::size_t i) { return items_.at(i); }
    const TParam& operator[](std::size_t i) const { return items_.at(i); }

  private:
    std::vector<TParam> items_;
};

}  // namespace db
