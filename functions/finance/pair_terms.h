// functions/finance/pair_terms.h — the terms that the paired-sum functions
// add up over each pair of elements: (x - y)^2 for SUMXMY2, x^2 - y^2 for
// SUMX2MY2 and x^2 + y^2 for SUMX2PY2.
//
// Written as products, in this grouping, so every family that sums pairs
// gets the same bits.
#pragma once

namespace calvix::functions {

constexpr double sumxmy2_term(double x, double y) noexcept {
    return (x - y) * (x - y);
}
constexpr double sumx2my2_term(double x, double y) noexcept {
    return x * x - y * y;
}
constexpr double sumx2py2_term(double x, double y) noexcept {
    return x * x + y * y;
}

}  // namespace calvix::functions
