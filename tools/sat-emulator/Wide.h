// A signed 128-bit integer for the products of amounts (quantity x unit price, base x rate) before
// they are scaled back: the compiler's own where it has one, else SoftInt128 (32-bit x86 has none).
#pragma once

#include <cstdint>

namespace satemu {

// Two's complement in two 64-bit halves, with the operations the amounts need: +, *, / and % by
// a value that fits 64 bits, ordering. / and % truncate toward zero, as the built-in types do.
class SoftInt128 {
  public:
    constexpr SoftInt128(std::int64_t v = 0)  // NOLINT: converts like a built-in integer
        : hi_(v < 0 ? ~std::uint64_t{0} : 0), lo_(static_cast<std::uint64_t>(v)) {}
    explicit constexpr operator std::int64_t() const { return static_cast<std::int64_t>(lo_); }

    friend SoftInt128 operator+(SoftInt128 a, SoftInt128 b) {
        SoftInt128 r;
        r.lo_ = a.lo_ + b.lo_;
        r.hi_ = a.hi_ + b.hi_ + (r.lo_ < a.lo_ ? 1 : 0);
        return r;
    }
    SoftInt128& operator++() { return *this = *this + SoftInt128(1); }
    friend SoftInt128 operator*(SoftInt128 a, SoftInt128 b) {
        const bool negative = a.Negative() != b.Negative();
        const SoftInt128 x = a.Abs(), y = b.Abs();
        // Low 128 bits of the product of the magnitudes.
        SoftInt128 r = Mul64(x.lo_, y.lo_);
        r.hi_ += x.hi_ * y.lo_ + x.lo_ * y.hi_;
        return negative ? r.Negate() : r;
    }
    friend SoftInt128 operator/(SoftInt128 a, SoftInt128 b) { return DivMod(a, b, false); }
    friend SoftInt128 operator%(SoftInt128 a, SoftInt128 b) { return DivMod(a, b, true); }
    friend bool operator<(SoftInt128 a, SoftInt128 b) {
        const auto ah = static_cast<std::int64_t>(a.hi_), bh = static_cast<std::int64_t>(b.hi_);
        return ah != bh ? ah < bh : a.lo_ < b.lo_;
    }
    friend bool operator>=(SoftInt128 a, SoftInt128 b) { return !(a < b); }
    friend bool operator==(SoftInt128 a, SoftInt128 b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }

  private:
    bool Negative() const { return static_cast<std::int64_t>(hi_) < 0; }
    SoftInt128 Negate() const {
        SoftInt128 r;
        r.hi_ = ~hi_;
        r.lo_ = ~lo_;
        return r + SoftInt128(1);
    }
    SoftInt128 Abs() const { return Negative() ? Negate() : *this; }

    static SoftInt128 Mul64(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        SoftInt128 r;
        r.lo_ = (middle << 32) | (p00 & 0xFFFFFFFFu);
        r.hi_ = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return r;
    }

    // Long division of the magnitudes, one bit at a time; signs as the built-in types give them.
    static SoftInt128 DivMod(SoftInt128 a, SoftInt128 b, bool wantRemainder) {
        const SoftInt128 n = a.Abs(), d = b.Abs();
        SoftInt128 q, r;
        for (int bit = 127; bit >= 0; --bit) {
            r.hi_ = (r.hi_ << 1) | (r.lo_ >> 63);
            r.lo_ = (r.lo_ << 1) | (((bit >= 64 ? n.hi_ >> (bit - 64) : n.lo_ >> bit)) & 1);
            if (!(r < d)) {
                r = r + d.Negate();
                if (bit >= 64)
                    q.hi_ |= std::uint64_t{1} << (bit - 64);
                else
                    q.lo_ |= std::uint64_t{1} << bit;
            }
        }
        if (wantRemainder) return a.Negative() ? r.Negate() : r;
        return a.Negative() != b.Negative() ? q.Negate() : q;
    }

    std::uint64_t hi_ = 0, lo_ = 0;
};

#if defined(__SIZEOF_INT128__)
using Wide = __int128;
#else
using Wide = SoftInt128;
#endif

}  // namespace satemu
