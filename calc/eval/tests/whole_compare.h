// calc/eval/tests/whole_compare.h — formulas checked one by one and values
// compared whose arrays may stand for larger ones (Array::rest), for the
// tests of whole columns and rows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

#include "calc/tests/eval_fixture.h"
#include "core/value.h"
#include "functions/tests/rest_twin.h"

namespace calvix::calc::testing {

struct WholeCase {
    const char* formula;
    const char* expected;  // as show() writes a scalar
};

// Each formula evaluated in F1 of the book's first sheet gives its
// expected value.
inline void expect_all(EvalBook& book, std::span<const WholeCase> cases) {
    for (const WholeCase& c : cases)
        EXPECT_EQ(show(eval_at(book, c.formula, 0, 0, 5)), c.expected) << c.formula;
}

// A value in a few words: an array by its whole shape and first elements.
inline std::string brief(const Value& v) {
    if (!v.is_array()) return show(v);
    const Array& a = v.as_array();
    std::string s = std::to_string(a.full_rows()) + "x" + std::to_string(a.full_cols()) + " {";
    for (std::size_t i = 0; i < 4 && i < a.full_rows() * a.full_cols(); ++i)
        s += (i ? "," : "") + show(a.element(i / a.full_cols(), i % a.full_cols()));
    return s + ",...}";
}

// The same value, an array taken as the whole it stands for.
using functions::testing::same_whole_value;
inline bool same_whole(const Value& a, const Value& b) {
    return same_whole_value(a, b);
}

// The same value bit for bit (0 and -0 differ), an array taken as the whole
// it stands for.
inline bool same_whole_bits(const Value& a, const Value& b) {
    return same_whole_value(a, b, [](const Value& x, const Value& y) { return same_bits(x, y); });
}

// Each formula evaluated in F1 of a book `fill` fills, against the same on a
// copy whose used cells reach the last row and column (a far corner cell
// the formulas do not read), where nothing is cut and every array stores
// every element: a line for each formula whose results differ.
template <class Fill>
std::string differences_from_uncut(Fill fill, std::span<const char* const> formulas) {
    EvalBook cut;
    EvalBook corner;
    fill(cut);
    fill(corner);
    corner.set(1'048'575, 16'383, "1");
    std::string differ;
    for (const char* f : formulas) {
        const Value got = eval_at(cut, f, 0, 0, 5);
        const Value want = eval_at(corner, f, 0, 0, 5);
        if (!same_whole(got, want))
            differ += std::string(f) + " gives " + brief(got) + ", not " + brief(want) + "\n";
    }
    return differ;
}

}  // namespace calvix::calc::testing
