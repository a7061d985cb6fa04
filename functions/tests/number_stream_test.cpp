// functions/tests/number_stream_test.cpp — reading numbers in place sees
// exactly what the shared collectors see: the same numbers in the same order
// and the same first error, under both readings.
#include "functions/stats/number_stream.h"

#include <gtest/gtest.h>

#include "functions/tests/stats_values.h"

namespace calvix::functions::stats {
namespace {

using namespace testing;

TEST(NumberStream, AgreesWithTheCollectors) {
    // The calls cover an empty argument list, scalars written directly and read from cells, arrays
    // from both sources, and errors placed before, between and after numbers. Several hold two or
    // more different errors, so a reader that visits arguments in another order returns the wrong
    // one.
    const std::vector<std::vector<FunctionArg>> calls = {
        {},
        {n(1), written(txt("2.5")), flag(true), cells(txt("x")), cells(boolean(false)),
         cells(Value()), omitted()},
        {cells(arr(2, 3, {num(1), txt("a"), boolean(true), Value(), num(-0.0), txt("")}))},
        {written(arr(1, 3, {num(4), boolean(false), txt("7")})), n(9)},
        {n(1), written(txt("seven")), written(err(ErrorKind::NA))},
        {n(1), cells(arr(1, 3, {num(2), err(ErrorKind::Ref), err(ErrorKind::NA)})),
         written(err(ErrorKind::Div0))},
        {written(err(ErrorKind::Num)), cells(arr(1, 1, {err(ErrorKind::Ref)}))},
    };
    for (const auto& args : calls) {
        for (Reading reading : {Reading::Plain, Reading::A}) {
            SCOPED_TRACE(std::to_string(args.size()) + (reading == Reading::A ? " A" : " plain"));
            const auto collected =
                reading == Reading::A ? collect_numbers_a(args) : collect_numbers(args);
            const NumberStream stream(args, reading);
            // Both sides must agree on whether the call failed before either result is opened;
            // reading the wrong side of either would not be valid.
            ASSERT_EQ(collected.has_value(), !stream.error().has_value());
            if (!collected) {
                EXPECT_EQ(collected.error(), *stream.error());
                // After an error there are no collected numbers to compare, so the other checks
                // are skipped for this reading.
                continue;
            }
            EXPECT_EQ(stream.to_vector(), *collected);
            EXPECT_EQ(stream.size(), collected->size());
            double sum = 0.0;
            for (double x : *collected) sum += x;
            // The comparison is exact, so the stream has to add in the same left-to-right order as
            // this loop; another grouping could round differently in the last bit.
            EXPECT_EQ(stream.sum(), sum);
        }
    }
}

}  // namespace
}  // namespace calvix::functions::stats
