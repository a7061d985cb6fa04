// engine/tests/pivot_cache_keeper_test.cpp — pivot commands that hand out
// the kept cache of their source against reading the source anew: after
// each change to the source (or to something else), the report an edit
// writes must be the report a freshly read cache gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"
#include "engine/tests/pivot_command_fixture.h"
#include "engine/workbook_ptr.h"
#include "model/workbook.h"

namespace calvix::engine::test {
namespace {

class PivotKeeperTest : public PivotCommandTest {
  protected:
    // Replaces the document's workbook by a changed copy, sharing what the
    // change leaves alone, as a command's commit does.
    void change(const std::function<void(model::Sheet&, model::Workbook&)>& edit) {
        model::Workbook copy = wb();
        const std::size_t at = *copy.sheet_index("Sheet1");
        edit(copy.sheet_mut(at), copy);
        doc().set_workbook(make_workbook_ptr(std::move(copy)));
    }

    static std::string text_of(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Number: {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.17g", v.as_number());
                return buf;
            }
            case ValueKind::Text:
                return "'" + std::string(v.as_text());
            case ValueKind::Empty:
                return "";
            case ValueKind::Bool:
                return v.as_bool() ? "TRUE" : "FALSE";
            default:
                return std::string(error_literal(v.as_error()));
        }
    }

    // The report on the pivot's sheet cell by cell against the report of a
    // cache read anew from the same workbook.
    void expect_fresh_report(const std::string& what) {
        const model::PivotTable& p = record();
        auto cache = build_pivot_cache(wb(), p.source, 0);
        ASSERT_TRUE(cache) << what;
        auto report = pivot_compute(wb(), p, *cache);
        ASSERT_TRUE(report) << what;
        ASSERT_TRUE(p.last_range) << what;
        const CellRef top = p.last_range->start;
        EXPECT_EQ(p.last_range->end.row - top.row + 1, report->rows.size()) << what;
        for (std::size_t i = 0; i < report->rows.size(); ++i)
            for (std::size_t j = 0; j < report->rows[i].size(); ++j) {
                const auto row = top.row + static_cast<std::uint32_t>(i);
                const auto col = top.col + static_cast<std::uint32_t>(j);
                const ReportCell& want = report->rows[i][j];
                EXPECT_EQ(text_of(sheet().value_at(row, col)), text_of(want.value))
                    << what << " at " << i << "," << j;
                EXPECT_EQ(wb().styles->get(sheet().style_at(row, col)).num_fmt.view(),
                          want.number_format.value_or("General"))
                    << what << " at " << i << "," << j;
            }
    }
};

TEST_F(PivotKeeperTest, EditsAfterEachChangeShowTheFreshReport) {
    source();
    set("D5", 0.0);
    create({{"columns", "Units"}, {"values", Json::array({"Sales", "Units"})}});
    model::Style two_places;
    two_places.num_fmt = model::SharedText("0.00");
    struct Case {
        const char* what;
        std::function<void(model::Sheet&, model::Workbook&)> edit;
    };
    const Case cases[] = {
        {"nothing changed", [](model::Sheet&, model::Workbook&) {}},
        {"a cell outside the source",
         [](model::Sheet& s, model::Workbook&) { (void)s.set_value(1, 6, Value::number(3)); }},
        {"a number",
         [](model::Sheet& s, model::Workbook&) { (void)s.set_value(2, 2, Value::number(21)); }},
        // Equal as values, yet another item of Units.
        {"the sign of a zero",
         [](model::Sheet& s, model::Workbook&) { (void)s.set_value(4, 3, Value::number(-0.0)); }},
        {"the case of a text",
         [](model::Sheet& s, model::Workbook&) {
             (void)s.set_value(2, 0, Value::text_from_str("WEST"));
         }},
        {"the format of the first record",
         [&](model::Sheet& s, model::Workbook& w) {
             model::Cell cell;
             cell.value = Value::number(10);
             cell.style = w.styles.write().intern(two_places);
             (void)s.set_cell(1, 2, cell);
         }},
        {"a record emptied",
         [](model::Sheet& s, model::Workbook&) {
             for (std::uint32_t c = 0; c < 4; ++c) (void)s.set_cell(3, c, model::Cell{});
         }},
        {"a header",
         [](model::Sheet& s, model::Workbook&) {
             (void)s.set_value(0, 3, Value::text_from_str("Count"));
         }},
        {"nothing again", [](model::Sheet&, model::Workbook&) {}},
    };
    std::uint32_t position = 0;
    for (const Case& c : cases) {
        change(c.edit);
        ok("pivot.layout", {{"layout", position % 2 ? "tabular" : "compact"}});
        ++position;
        expect_fresh_report(c.what);
    }
}

}  // namespace
}  // namespace calvix::engine::test
