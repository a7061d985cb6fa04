// functions/tests/math_odd_arguments_test.cpp — every entry of the math and
// database sections called with awkward arguments: each call answers with a
// value a cell can hold (no NaN, no infinity, no negative zero, anywhere in
// an array result either).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "functions/call.h"
#include "functions/criteria/catalogue.h"
#include "functions/math/catalogue.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

bool cell_safe(const Value& v) {
    if (v.is_number())
        return std::isfinite(v.as_number()) && !(v.as_number() == 0 && std::signbit(v.as_number()));
    if (v.is_array()) {
        for (const Value& e : v.as_array().data) {
            if (!cell_safe(e)) return false;
        }
    }
    return true;
}

// An array whose claimed shape its data does not fill, by far.
Value ragged() {
    Array a;
    a.rows = 1'000'000;
    a.cols = 1'000'000;
    a.data = {num(1), txt("k")};
    return Value::from_array(std::move(a));
}

std::vector<FunctionArg> odd_arguments() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        written(num(std::numeric_limits<double>::quiet_NaN())),
        written(num(inf)),
        written(num(-inf)),
        written(num(-0.0)),
        written(num(1e308)),
        written(num(-1e308)),
        written(num(4.9e-324)),
        written(num(9007199254740993.0)),
        written(Value()),
        cells(Value()),
        written(txt("")),
        written(txt("*~?<>=")),
        written(txt(std::string(300, 'x'))),
        written(txt("\xff\xfe")),
        written(boolean(true)),
        written(err(ErrorKind::Spill)),
        cells(
            arr(2, 3, {num(1), txt("a"), Value(), boolean(false), err(ErrorKind::NA), num(-0.0)})),
        written(arr(1, 1, {arr(1, 1, {num(2)})})),
        cells(ragged()),
    };
}

TEST(OddArguments, EveryEntryAnswersWithACellValue) {
    std::vector<FunctionEntry> entries = math_section();
    for (FunctionEntry& e : database_section()) entries.push_back(std::move(e));
    const std::vector<FunctionArg> odd = odd_arguments();
    PlainEvalContext context;
    for (const FunctionEntry& fn : entries) {
        const std::uint32_t most = std::min<std::uint32_t>(fn.max_args, 5);
        for (std::uint32_t n = fn.min_args; n <= most; ++n) {
            for (std::size_t a = 0; a < odd.size(); ++a) {
                // The odd value everywhere, then in one position among plain
                // numbers.
                std::vector<FunctionArg> same(n, odd[a]);
                const Value v = call_function(fn, same, context);
                EXPECT_TRUE(cell_safe(v))
                    << fn.name << " with " << n << " x " << show(odd[a].value);
                for (std::uint32_t pos = 0; pos < n; ++pos) {
                    std::vector<FunctionArg> mixed(n, written(num(2)));
                    mixed[pos] = odd[a];
                    const Value w = call_function(fn, mixed, context);
                    EXPECT_TRUE(cell_safe(w))
                        << fn.name << " with " << show(odd[a].value) << " at " << pos;
                }
            }
        }
    }
}

}  // namespace
}  // namespace calvix::functions
