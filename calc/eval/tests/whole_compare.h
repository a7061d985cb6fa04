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
inline bool same_whole(const Value& a, const Value& b) {
    if (!a.is_array() || !b.is_array()) return a.eq(b);
    const Array& x = a.as_array();
    const Array& y = b.as_array();
    if (x.full_rows() != y.full_rows() || x.full_cols() != y.full_cols()) return false;
    for (std::size_t r = 0; r < x.full_rows(); ++r)
        for (std::size_t c = 0; c < x.full_cols(); ++c)
            if (!x.element(r, c).eq(y.element(r, c))) return false;
    return true;
}

}  // namespace calvix::calc::testing
