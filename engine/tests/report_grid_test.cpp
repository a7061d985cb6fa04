// Report grid writes: non-finite numbers, −0, replacement and Empty.
#include "engine/command_families/whatif/report_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace calvix::engine {
namespace {

TEST(ReportGrid, NumbersNotFiniteBecomeNumError) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (double x : {std::nan(""), kInf, -kInf}) {
        ReportGrid g;
        put_report_number(g, 1, 2, x);
        EXPECT_TRUE(g.cells.at({1, 2}).eq(Value::error(ErrorKind::Num))) << x;
    }
    ReportGrid g;
    put_report_number(g, 0, 0, -0.0);
    ASSERT_TRUE(g.cells.at({0, 0}).is_number());
    EXPECT_FALSE(std::signbit(g.cells.at({0, 0}).as_number()));
}

TEST(ReportGrid, LaterWritesReplaceAndEmptyKeeps) {
    ReportGrid g;
    put_report_number(g, 3, 1, 1.5);
    put_report_value(g, 3, 1, Value::error(ErrorKind::Div0));
    EXPECT_TRUE(g.cells.at({3, 1}).eq(Value::error(ErrorKind::Div0)));
    put_report_value(g, 3, 1, Value());
    put_report_value(g, 4, 4, Value());
    EXPECT_EQ(g.cells.size(), 1u);
    EXPECT_TRUE(g.cells.at({3, 1}).eq(Value::error(ErrorKind::Div0)));
}

}  // namespace
}  // namespace calvix::engine
