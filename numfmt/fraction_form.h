// numfmt/fraction_form.h — the fraction form of a Number section ("# ?/?",
// "?/8"), and the best rational approximation with a bounded denominator.
#pragma once

#include <cstdint>

#include "numfmt/number_section.h"

namespace calvix::numfmt {

struct Fraction {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
};

// The fraction nearest to x (0 ≤ x < 1e15) among the continued-fraction
// convergents of x and the best semiconvergent, with a denominator of at most
// `limit` (≥ 1).
Fraction best_fraction(double x, std::uint64_t limit);

// Writes the output and replacement texts of a section with an accepted
// fraction bar for x ≥ 0.
void render_fraction_form(const FormatSection& section, double x, NumberSectionWork& work);

}  // namespace calvix::numfmt
