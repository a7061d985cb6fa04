// functions/tests/whole_rest_twin_test.cpp — the functions that read an
// array's rest themselves (a whole column's used block plus one repeated
// value) give what they give over the array written out element by
// element: a table of calls per family over small and whole-column arrays
// whose rest is a number among, above or below the stored ones, a tie, a
// blank, a text, a logical or an error.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "functions/tests/rest_twin.h"

namespace calvix::functions {
namespace {

using testing::rest_column;
using testing::twin_difference;

struct RestInput {
    std::string label;
    Value value;
};

Value num(double x) {
    return Value::number(x);
}

// The stored block {3;1;2;1;blank;"t"} (texts and blanks among the numbers
// where `plain`, else {3;1;2;1}) under every kind of rest, short (9 rows)
// and a whole column.
std::vector<RestInput> rest_inputs(bool plain) {
    const std::vector<Value> stored =
        plain ? std::vector<Value>{num(3), num(1), num(2), num(1)}
              : std::vector<Value>{num(3), num(1),  num(2),
                                   num(1), Value(), Value::text_from_str("t")};
    struct Rest {
        const char* label;
        Value rest;
        bool whole_too;  // written out, a whole column costs a million elements a call
    };
    const Rest rests[] = {
        {"0", num(0), true},
        {"2", num(2), true},
        {"-1", num(-1), false},
        {"7", num(7), false},
        {"blank", Value(), true},
        {"text", Value::text_from_str("x"), false},
        {"TRUE", Value::boolean(true), false},
        {"#DIV/0!", Value::error(ErrorKind::Div0), true},
    };
    std::vector<RestInput> out;
    for (const Rest& r : rests) {
        out.push_back({std::string("short rest ") + r.label, rest_column(stored, 9, r.rest)});
        if (r.whole_too)
            out.push_back(
                {std::string("whole rest ") + r.label, rest_column(stored, 1'048'576, r.rest)});
    }
    return out;
}

using Build = std::function<std::vector<FunctionArg>(const Value&)>;

struct TwinCase {
    const char* function;
    Build args;
};

// Every case over every input agrees with the written-out call.
void expect_twins(const std::vector<TwinCase>& cases, bool plain = false) {
    std::string differ;
    for (const RestInput& input : rest_inputs(plain))
        for (const TwinCase& c : cases)
            differ += twin_difference(c.function, c.args(input.value), input.label);
    EXPECT_TRUE(differ.empty()) << differ;
}

Build alone() {
    return [](const Value& a) { return std::vector<FunctionArg>{{a, false}}; };
}
Build with_after(Value extra) {
    return [extra](const Value& a) { return std::vector<FunctionArg>{{a, false}, {extra, false}}; };
}

TEST(ArrayRestTwins, Extremes) {
    expect_twins({
        {"MAX", alone()},
        {"MIN", alone()},
        {"MAXA", alone()},
        {"MINA", alone()},
        {"MAX", with_after(num(-5))},
        {"MIN", with_after(num(10))},
    });
}

}  // namespace
}  // namespace calvix::functions
