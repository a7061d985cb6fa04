// model/tests/chart_test.cpp — the names and numbers of the chart
// enumerations, and trendline kinds that carry their order or period.
#include "model/objects/chart.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

using TK = TrendlineKind;

// Both names must denote one type; otherwise the LegendPos checks below would say nothing about
// code that uses LegendPosition.
static_assert(std::is_same_v<LegendPosition, LegendPos>);
// std::is_empty_v is false for a class with a data member, so giving one of these four kinds a
// number stops the build here instead of failing a test later.
static_assert(std::is_empty_v<TK::Linear> && std::is_empty_v<TK::Exponential> &&
                  std::is_empty_v<TK::Logarithmic> && std::is_empty_v<TK::Power>,
              "only Polynomial and MovingAverage carry a number");
// decltype reads the declared type of the member without needing a Chart, so wrapping legend in
// std::optional would already fail to compile.
static_assert(std::is_same_v<decltype(Chart::legend), LegendPos>,
              "no legend is the position None, not an absent value");

// A variant's number is its place in the list: ColumnClustered is 0, ColumnStacked is 1 and Combo
// is 25. Reordering variants or inserting one in the middle therefore fails, and a variant added
// at the end needs its name added here too, because the counts are compared.
TEST(ChartTest, EnumerationNames) {
    testing::expect_enum_names<ChartKind>({"ColumnClustered",
                                           "ColumnStacked",
                                           "ColumnStacked100",
                                           "BarClustered",
                                           "BarStacked",
                                           "BarStacked100",
                                           "Line",
                                           "LineMarkers",
                                           "LineStacked",
                                           "Pie",
                                           "Doughnut",
                                           "Area",
                                           "AreaStacked",
                                           "AreaStacked100",
                                           "Scatter",
                                           "ScatterLines",
                                           "Bubble",
                                           "Radar",
                                           "Histogram",
                                           "Waterfall",
                                           "Funnel",
                                           "Treemap",
                                           "Sunburst",
                                           "BoxWhisker",
                                           "Stock",
                                           "Combo"});
    testing::expect_enum_names<LegendPos>({"None", "Bottom", "Top", "Left", "Right"});
    testing::expect_enum_names<QuartileMethod>({"Exclusive", "Inclusive"});
    testing::expect_enum_names<LineDash>({"Solid", "Dot", "Dash", "LgDash", "DashDot", "LgDashDot",
                                          "LgDashDotDot", "SysDash", "SysDot", "SysDashDot",
                                          "SysDashDotDot"});
    // Polynomial is number 3 and stands between Logarithmic and Power, so the four kinds without a
    // number are not consecutive: Power is 4.
    testing::expect_enum_names<TK::Kind>(
        {"Linear", "Exponential", "Logarithmic", "Polynomial", "Power", "MovingAverage"});
}

// Lookup is exact and takes no near matches. "columnClustered" and "Lgdash" each differ from a
// real name in the case of one letter and still give nullopt.
TEST(ChartTest, NamesOfOtherEnumerationsAreRefused) {
    EXPECT_EQ(enum_from_text<ChartKind>("Column"), std::nullopt);  // a sparkline kind
    EXPECT_EQ(enum_from_text<ChartKind>("columnClustered"), std::nullopt);
    EXPECT_EQ(enum_from_text<LegendPos>("Absent"), std::nullopt);
    EXPECT_EQ(enum_from_text<LineDash>("Lgdash"), std::nullopt);
}

TEST(ChartTest, TrendlineKindsKeepTheirNumbers) {
    const TK poly{TK::Polynomial{3}};
    const TK moving{TK::MovingAverage{12}};
    EXPECT_EQ(poly.kind(), TK::Kind::Polynomial);
    // std::get throws std::bad_variant_access when another alternative is held, so a wrong kind
    // ends the test here and no foreign number is read.
    EXPECT_EQ(std::get<TK::Polynomial>(poly.data).order, 3);
    EXPECT_EQ(moving.kind(), TK::Kind::MovingAverage);
    EXPECT_EQ(std::get<TK::MovingAverage>(moving.data).period, 12u);
    // The number is part of the kind.
    EXPECT_NE(poly, (TK{TK::Polynomial{4}}));
    EXPECT_NE(moving, (TK{TK::MovingAverage{13}}));
    EXPECT_EQ(poly, (TK{TK::Polynomial{3}}));

    const TK plain[] = {TK{TK::Linear{}}, TK{TK::Exponential{}}, TK{TK::Logarithmic{}},
                        TK{TK::Power{}}};
    // Runs parallel to plain: entry i is the kind expected of plain[i]. The loop is bounded by
    // plain alone, so an entry added there needs its partner at the same place here.
    const TK::Kind kinds[] = {TK::Kind::Linear, TK::Kind::Exponential, TK::Kind::Logarithmic,
                              TK::Kind::Power};
    for (std::size_t i = 0; i < std::size(plain); ++i) {
        EXPECT_EQ(plain[i].kind(), kinds[i]);
    }
}

}  // namespace
}  // namespace calvix::model
