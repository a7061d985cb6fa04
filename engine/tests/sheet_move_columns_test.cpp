// engine/tests/sheet_move_columns_test.cpp — moving whole columns: where the
// block lands, what travels with it, the refusals and the single undo step.
#include <gtest/gtest.h>

#include "engine/tests/edit_fixture.h"
#include "model/objects/chart.h"
#include "model/objects/shape.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {
namespace {

class MoveColumnsTest : public EditTest {
  protected:
    // Row 1 holds each column's letter, A to H.
    void letters() {
        for (char c = 'A'; c <= 'H'; ++c) set(std::string(1, c) + "1", std::string(1, c));
    }
    std::string row1() {
        std::string out;
        for (char c = 'A'; c <= 'H'; ++c) {
            const std::string v = shown(std::string(1, c) + "1");
            out += v.empty() ? "." : v;
        }
        return out;
    }
};

TEST_F(MoveColumnsTest, TheBlockLandsInFrontOfBefore) {
    struct Case {
        const char* cols;
        int before;
        const char* result;
        const char* order;
    };
    const Case cases[] = {
        {"B:C", 5, "D:E", "ADEBCFGH"}, {"B:C", 4, "C:D", "ADBCEFGH"}, {"E", 0, "A:A", "EABCDFGH"},
        {"B:C", 1, "B:C", "ABCDEFGH"}, {"B:C", 2, "B:C", "ABCDEFGH"}, {"B:C", 3, "B:C", "ABCDEFGH"},
    };
    letters();
    for (const Case& c : cases) {
        const std::size_t steps = doc().undo.size();
        EXPECT_EQ(ok("sheet.moveColumns", Json{{"cols", c.cols}, {"before", c.before}}),
                  (Json{{"cols", c.result}}))
            << c.cols << " " << c.before;
        EXPECT_EQ(row1(), c.order) << c.cols << " " << c.before;
        if (doc().undo.size() > steps) ok("edit.undo");
        ASSERT_EQ(row1(), "ABCDEFGH");
    }
}

TEST_F(MoveColumnsTest, ReferencesRecordsObjectsAndPicturesTravel) {
    letters();
    set("A5", "=B1&C1&D1");
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    model::LineInfo narrow;
    narrow.size = 30;
    narrow.hidden = true;
    s.cols.write()[2] = narrow;
    model::Chart chart;
    chart.id = 1;
    chart.anchor.cell = *parse_cell_ref("C3");
    model::Shape fixed;
    fixed.id = 2;
    fixed.anchor.cell = *parse_cell_ref("C3");
    fixed.anchor.mode = model::AnchorMode::Absolute;
    s.charts.write() = {chart};
    s.shapes.write() = {fixed};
    ok("selection.set", Json{{"range", "B7"}});
    ok("sheet.moveColumns", Json{{"cols", "B:C"}, {"before", 5}});
    EXPECT_EQ(formula_of("A5"), "D1&E1&B1");
    EXPECT_EQ(shown("A5"), "BCD");
    ASSERT_TRUE(sheet().cols->contains(4));
    EXPECT_EQ(sheet().cols->at(4), narrow);
    EXPECT_FALSE(sheet().cols->contains(2));
    EXPECT_EQ((*sheet().charts)[0].anchor.cell.to_a1(), "E3");
    EXPECT_EQ((*sheet().shapes)[0].anchor.cell.to_a1(), "C3");
    EXPECT_EQ(doc().selection.ranges, std::vector<RangeRef>{*parse_range_ref("D:E")});
    EXPECT_EQ(doc().selection.active.to_a1(), "D7");
    ok("edit.undo");
    EXPECT_EQ(row1(), "ABCDEFGH");
    EXPECT_EQ(doc().selection.active.to_a1(), "B7");
}

TEST_F(MoveColumnsTest, Refusals) {
    struct Case {
        Json params;
        const char* error;
    };
    const Case cases[] = {
        {Json{{"cols", "B"}, {"before", 5.0}}, "missing `before`"},
        {Json{{"cols", "B"}, {"before", "5"}}, "missing `before`"},
        {Json{{"cols", "B"}, {"before", -1}}, "missing `before`"},
        {Json{{"cols", "A:B"}, {"before", 16383}}, "destination columns are outside the worksheet"},
        {Json{{"cols", "XFC:XFD"}, {"before", 0}},
         "the move is too close to the worksheet boundary"},
    };
    for (const Case& c : cases) {
        const std::string error = fails("sheet.moveColumns", c.params);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.params.dump() << ": " << error;
    }
    EXPECT_EQ(ok("sheet.moveColumns", Json{{"cols", "A"}, {"before", 16383}}),
              (Json{{"cols", "XFC:XFC"}}));
    set("XFD1", 1);
    EXPECT_EQ(fails("sheet.moveColumns", Json{{"cols", "XFC:XFD"}, {"before", 0}}),
              "To prevent possible loss of data, columns cannot be shifted off of the worksheet.");
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_cell(0, kLastCol, model::Cell{}));
    model::SheetProtection p;
    p.insert_columns = true;
    doc().workbook_mut().sheet_mut(0).protection.write() = p;
    EXPECT_EQ(fails("sheet.moveColumns", Json{{"cols", "B"}, {"before", 5}}),
              "The cell or chart you're trying to change is on a protected sheet.");
}

}  // namespace
}  // namespace calvix::engine::test
