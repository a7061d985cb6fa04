// functions/tests/text_robustness_test.cpp — every text function called with
// awkward arguments (invalid UTF-8, huge and non-finite numbers, errors,
// arrays, long texts): each call must return a value a cell can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "functions/call.h"
#include "functions/limits.h"
#include "functions/tests/fn_test_values.h"
#include "functions/text/catalogue.h"

namespace calvix::functions::testing {
namespace {

// Calls each implemented text function with random picks from a pool of difficult values and
// checks only that the result fits a cell, not that it is right. The pool mixes non-finite
// numbers, broken UTF-8, errors, pattern syntax, an array and a text of 15,000 characters, long
// enough for joining or replacing to pass the limit. Argument counts run upwards from each
// function's minimum.
std::vector<Value> awkward_values() {
    std::string long_text;
    for (int i = 0; i < 3000; ++i) long_text += "ab-😀 ";
    return {
        Value(),
        num(0),
        num(-1),
        num(3.7),
        num(1e300),
        num(std::numeric_limits<double>::quiet_NaN()),
        num(std::numeric_limits<double>::infinity()),
        num(65),
        boolean(true),
        err(ErrorKind::NA),
        txt(""),
        txt("a,b;c"),
        txt("\xff\x80 ab\xc3"),
        txt("(?<n>a)|x*$1${n}"),
        txt("~*?é ΣΟΣ ß"),
        txt(long_text),
        arr(2, 2, {txt("x"), num(2), Value(), err(ErrorKind::Div0)}),
    };
}

bool fits_a_cell(const Value& v) {
    if (v.is_number()) return std::isfinite(v.as_number());
    if (v.is_text()) {
        std::size_t chars = 0;
        // Counts characters by skipping UTF-8 continuation bytes, which have the form 10xxxxxx: é
        // is C3 A9 and counts once.
        for (unsigned char b : v.as_text()) chars += (b & 0xC0) != 0x80;
        return chars <= kMaxTextChars;
    }
    if (v.is_array()) {
        // An array fits only if each element does.
        for (const Value& e : v.as_array().data) {
            if (!fits_a_cell(e)) return false;
        }
    }
    return true;
}

TEST(TextRobustness, EveryFunctionReturnsACellValue) {
    const std::vector<Value> pool = awkward_values();
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    PlainEvalContext context;
    for (const FunctionEntry& fn : text_section()) {
        if (fn.implementation == nullptr) continue;  // the evaluator's own form
        // Stops three above the minimum, which bounds the work for functions with a large
        // max_args.
        const std::uint32_t most = std::min<std::uint32_t>(fn.max_args, fn.min_args + 3);
        for (std::uint32_t count = fn.min_args; count <= most; ++count) {
            for (int round = 0; round < 60; ++round) {
                std::vector<FunctionArg> args;
                for (std::uint32_t i = 0; i < count; ++i)
                    args.push_back({pool[pick(random)], round % 2 == 0});
                const Value v = call_function(fn, args, context);
                EXPECT_TRUE(fits_a_cell(v)) << fn.name << " with " << count << " arguments";
            }
        }
    }
}

}  // namespace
}  // namespace calvix::functions::testing
