// functions/tests/stats_values.h — short builders of number rows and columns
// and a numeric check for the statistical function tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {

inline Value row_of(std::vector<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(num(x));
    const std::size_t n = v.size();
    return arr(1, n, std::move(v));
}

inline Value col_of(std::vector<double> xs) {
    std::vector<Value> v;
    for (double x : xs) v.push_back(num(x));
    const std::size_t n = v.size();
    return arr(n, 1, std::move(v));
}

// A list of numbers written as one array argument.
inline FunctionArg list(std::vector<double> xs) {
    return written(row_of(std::move(xs)));
}
inline FunctionArg flag(bool b) {
    return written(boolean(b));
}

// One call whose number result is checked to a relative tolerance.
struct NearCase {
    const char* name;
    std::vector<FunctionArg> args;
    double expected;
    double tolerance = 1e-12;  // relative
};

inline void expect_near_calls(const std::vector<NearCase>& cases) {
    for (const NearCase& c : cases) {
        std::string args;
        for (const FunctionArg& a : c.args) args += " " + show(a.value);
        SCOPED_TRACE(std::string(c.name) + args);
        const Value v = call_named(c.name, c.args);
        ASSERT_TRUE(v.is_number()) << show(v);
        EXPECT_NEAR(v.as_number(), c.expected, std::fabs(c.expected) * c.tolerance + 1e-300);
    }
}

}  // namespace calvix::functions::testing
