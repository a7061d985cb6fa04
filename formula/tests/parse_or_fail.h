// formula/tests/parse_or_fail.h — the tree of a formula text a test states, or
// an empty tree and a failure of the test when it does not parse.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "formula/expr.h"
#include "formula/parser.h"

namespace calvix::formula::testing {

inline Expr parse_or_fail(std::string_view text) {
    auto e = parse_formula(text, false, false);
    if (!e) ADD_FAILURE() << text << ": " << e.error().message;
    return e ? *e : Expr();
}

}  // namespace calvix::formula::testing
