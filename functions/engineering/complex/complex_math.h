// functions/engineering/complex/complex_math.h — arithmetic on complex pairs
// shared by the IM functions (private to this folder).
//
// The formulas are evaluated exactly as written here, term by term, so
// results do not depend on a library's complex type.
#pragma once

#include <optional>

namespace calvix::functions {

struct Cx {
    double re = 0;
    double im = 0;
};

// (a + bi)(c + di) = (ac − bd) + (bc + ad)i.
inline Cx cx_multiply(Cx a, Cx b) noexcept {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

// (a + bi) ÷ (c + di) = ((ac + bd) / e, (bc − ad) / e) with e = c² + d²;
// none when e is 0.
inline std::optional<Cx> cx_divide(Cx a, Cx b) noexcept {
    const double e = b.re * b.re + b.im * b.im;
    if (e == 0) return std::nullopt;
    return Cx{(a.re * b.re + a.im * b.im) / e, (a.im * b.re - a.re * b.im) / e};
}

// 1 ÷ (c + di), with the products by 0 kept so that an infinite part makes
// the result non-finite; none when c² + d² is 0.
inline std::optional<Cx> cx_reciprocal(Cx c) noexcept {
    const double e = c.re * c.re + c.im * c.im;
    if (e == 0) return std::nullopt;
    return Cx{(c.re + 0.0 * c.im) / e, (0.0 * c.re - c.im) / e};
}

}  // namespace calvix::functions
