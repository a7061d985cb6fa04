// calc/pass/tests/sorted_sums_range_test.cpp — conditional sums over a
// range the pass keeps a sorted view of, whose numbers lie near the top of
// the doubles: the sums the view would make in ascending order leave the
// range where the cells' own order does not, and every formula gives what
// the plain evaluation gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "calc/tests/plain_eval_fixture.h"
#include "calc/tests/recalc_fixture.h"

namespace calvix::calc {
namespace {

using testing::Document;

// `pattern` over Y1:Y`rows` ($Y$N its last cell), {} standing for the
// threshold ROW()-100.
std::string formula_over(std::string pattern, std::uint32_t rows) {
    pattern.replace(pattern.find("{}"), 2, "(ROW()-100)");
    for (std::size_t at = pattern.find("$Y$N"); at != std::string::npos; at = pattern.find("$Y$N"))
        pattern.replace(at, 4, "$Y$" + std::to_string(rows));
    return pattern;
}

// Y1:Y`rows` 2^1023, -2^1023, -2^1023 and zeros; H1:H300 the formula,
// recalculated.
void fill(Document& doc, std::uint32_t rows, const std::string& formula) {
    const double top = std::ldexp(1.0, 1023);
    model::Sheet& sheet = doc.wb().sheet_mut(0);
    const double head[] = {top, -top, -top};
    for (std::uint32_t r = 0; r < rows; ++r)
        EXPECT_TRUE(sheet.set_value(r, 24, Value::number(r < 3 ? head[r] : 0.0)));
    for (std::uint32_t r = 1; r <= 300; ++r) doc.put("H" + std::to_string(r), formula);
    doc.recalc_all();
}

TEST(SortedSumsRange, NumbersNearTheTopGiveThePlainSums) {
    const double top = std::ldexp(1.0, 1023);
    const std::string selected = testing::show(Value::number(top));
    // Every threshold from -99 to 200 selects 2^1023 and the zeros, or
    // 2^1023 alone: the sum is 2^1023, and so is the largest number.
    const struct {
        const char* formula;
        std::string want_first;
        std::string want_last;
    } cases[] = {
        {"=SUMIF($Y$1:$Y$N,\">\"&{})", selected, selected},
        {"=SUMIFS($Y$1:$Y$N,$Y$1:$Y$N,\">\"&{})", selected, selected},
        {"=AVERAGEIF($Y$1:$Y$N,\">\"&{})", testing::show(Value::number(top / 1098)), selected},
        {"=AVERAGEIFS($Y$1:$Y$N,$Y$1:$Y$N,\">\"&{})", testing::show(Value::number(top / 1098)),
         selected},
        {"=COUNTIF($Y$1:$Y$N,\">\"&{})", "1098", "1"},
        {"=MAXIFS($Y$1:$Y$N,$Y$1:$Y$N,\">\"&{})", selected, selected},
    };
    for (const std::uint32_t rows : {1100u, 1000u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.formula) + " over " + std::to_string(rows) + " rows");
            Document doc;
            const std::string formula = formula_over(c.formula, rows);
            fill(doc, rows, formula);
            for (std::uint32_t r = 1; r <= 300; ++r) {
                const std::string cell = "H" + std::to_string(r);
                const std::string got = doc.shown(cell);
                EXPECT_EQ(got, testing::plain_value(doc.book, formula, cell)) << cell;
                if (rows == 1100 && r == 1) EXPECT_EQ(got, c.want_first) << cell;
                if (rows == 1100 && r == 300) EXPECT_EQ(got, c.want_last) << cell;
            }
        }
    }
}

}  // namespace
}  // namespace calvix::calc
