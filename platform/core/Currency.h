#pragma once

#include <compare>
#include <cstdint>

namespace rtl {

// Money, rates and quantities of the fiscal documents: a 64-bit integer
// scaled by 10 000 (four decimal places), so sums never drift.
class Currency {
  public:
    constexpr Currency() = default;

    // Rounds half away from zero to four decimal places.
    static Currency FromDouble(double value);
    static constexpr Currency FromScaled(std::int64_t scaled) { return Currency(scaled); }

    constexpr std::int64_t Scaled() const { return scaled_; }
    double ToDouble() const { return static_cast<double>(scaled_) / 10000.0; }
    constexpr bool IsZero() const { return scaled_ == 0; }

    constexpr Currency operator+(Currency other) const { return Currency(scaled_ + other.scaled_); }
    constexpr Currency operator-(Currency other) const { return Currency(scaled_ - other.scaled_); }
    constexpr Currency operator-() const { return Currency(-scaled_); }
    Currency& operator+=(Currency other) {
        scaled_ += other.scaled_;
        return *this;
    }
    Currency& operator-=(Currency other) {
        scaled_ -= other.scaled_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

  private:
    constexpr explicit Currency(std::int64_t scaled) : scaled_(scaled) {}
    std::int64_t scaled_ = 0;
};

}  // namespace rtl
