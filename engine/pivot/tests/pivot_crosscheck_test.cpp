// The per-item statistics of a generated source against the same cells
// grouped by GROUPBY: two code paths that must agree.
#include <cmath>
#include <map>
#include <random>

#include "calc/pass/eval_formula.h"
#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using F = model::PivotFunc;

// Fills one random sheet and evaluates it twice per function, once by a pivot report with Region
// as its row field and once by a GROUPBY formula over the same cells. Both results are read into
// maps keyed by region text, so the two need not list the regions in the same order.
TEST(PivotCrossCheck, PerItemStatisticsAgreeWithGroupBy) {
    constexpr std::uint32_t kRows = 400;
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    ASSERT_TRUE(sheet.set_value(0, 0, Value::text_from_str("Region")));
    ASSERT_TRUE(sheet.set_value(0, 1, Value::text_from_str("Sales")));
    std::mt19937_64 random(7);
    for (std::uint32_t r = 1; r <= kRows; ++r) {
        // The remainder gives R0 to R11; the size check below relies on the 400 rows of this fixed
        // seed hitting all twelve.
        const std::string region = "R" + std::to_string(random() % 12);
        ASSERT_TRUE(sheet.set_value(r, 0, Value::text_from_str(region)));
        const double x = static_cast<double>(random() % 100'000) / 37.0 - 900;
        ASSERT_TRUE(sheet.set_value(r, 1, Value::number(x)));
    }
    const std::string keys = "A2:A" + std::to_string(kRows + 1);
    const std::string values = "B2:B" + std::to_string(kRows + 1);
    struct Case {
        F func;
        const char* name;
    };
    const Case cases[] = {
        {F::Sum, "SUM"}, {F::CountNumbers, "COUNT"}, {F::Average, "AVERAGE"}, {F::Max, "MAX"},
        {F::Min, "MIN"}, {F::StdDev, "STDEV.S"},     {F::Var, "VAR.S"}};
    for (const Case& c : cases) {
        model::PivotTable p;
        p.source = "Sheet1!A1:B" + std::to_string(kRows + 1);
        p.layout = model::PivotLayout::Tabular;
        p.rows.push_back(test::field("Region"));
        p.values.push_back(test::value("Sales", c.func, "v"));
        const PivotReport report = test::compute_or_fail(wb, p);
        std::map<std::string, double> ours;
        // Skips the header in row 0 and the grand total in the last row. Written as i + 1 < size,
        // the condition also holds up for an empty report, where size - 1 would wrap around.
        for (std::size_t i = 1; i + 1 < report.rows.size(); ++i)
            ours[std::string(report.rows[i][0].value.as_text())] =
                report.rows[i][1].value.as_number();

        const Value grouped = calc::eval_formula_text(
            wb, 0, 0, 5, "=GROUPBY(" + keys + "," + values + "," + c.name + ",0,0)");
        ASSERT_EQ(grouped.kind(), ValueKind::Array) << c.name;
        const Array& a = grouped.as_array();
        std::map<std::string, double> theirs;
        for (std::size_t r = 0; r < a.rows; ++r)
            theirs[std::string(a.data[r * a.cols].as_text())] = a.data[r * a.cols + 1].as_number();
        ASSERT_EQ(ours.size(), 12u) << c.name;
        ASSERT_EQ(ours.size(), theirs.size()) << c.name;
        for (const auto& [key, x] : ours) {
            ASSERT_TRUE(theirs.contains(key)) << key;
            // The values are thirty-sevenths, so sums round and depend on the order of adding. The
            // margin is relative plus a floor: x = 1000 allows about 1.1e-11, x = 0 still 1e-12.
            EXPECT_NEAR(x, theirs[key], std::abs(x) * 1e-14 + 1e-12) << c.name << " " << key;
        }
    }
}

}  // namespace
}  // namespace calvix::engine
