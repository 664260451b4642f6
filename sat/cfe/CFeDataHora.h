#pragma once

#include "platform/core/DateTime.h"

namespace cfe {

// One emission date-time read and set in two halves: dEmi is its whole days,
// hEmi its time of day; setting one half keeps the other.
class TDataHoraEmissao {
  public:
    rtl::TDateTime dEmi() const { return rtl::DateOf(valor_); }
    rtl::TDateTime hEmi() const { return rtl::TimeOf(valor_); }
    void SetdEmi(rtl::TDateTime data) { valor_ = Junta(rtl::DateOf(data), hEmi()); }
    void SethEmi(rtl::TDateTime hora) { valor_ = Junta(dEmi(), rtl::TimeOf(hora)); }

    rtl::TDateTime DataHoraEmissao() const { return valor_; }
    void SetDataHoraEmissao(rtl::TDateTime valor) { valor_ = valor; }

    bool operator==(const TDataHoraEmissao&) const = default;

  private:
    // Before day 0 the time of day is carried in the magnitude of the fraction.
    static rtl::TDateTime Junta(rtl::TDateTime dia, rtl::TDateTime hora) {
        return dia < 0 ? dia - hora : dia + hora;
    }
    rtl::TDateTime valor_ = 0;
};

}  // namespace cfe
