// Outline edits through their commands: grouping levels, ungrouping,
// showing levels, hiding and showing detail (nested collapsed groups kept),
// heights of zero restored, and moving summary positions.
#include <gtest/gtest.h>

#include "engine/tests/data_fixture.h"

namespace calvix::engine::test {
namespace {

using Rows = std::vector<std::uint32_t>;

// Fixture for the outline commands. Tests build groups through commands, then read levels, hidden
// rows and collapsed flags back from the sheet's row records. Commands and helpers count rows from
// 1 while the records are keyed from 0, so row 5 is key 4; direct edits of the records in the
// tests below use the keys. The collapsed flag sits on a group's summary row, not on the rows it
// hides.
class OutlineTest : public DataTest {
  protected:
    // Rows 2:5 at level 1 with rows 3:4 at level 2, summaries below.
    void nested() {
        ok("data.group", {{"rows", "2:5"}});
        ok("data.group", {{"rows", "3:4"}});
    }
    std::uint8_t level(std::uint32_t row1) {
        const auto it = sheet().rows->find(row1 - 1);
        // A row without a record counts as level 0, the same as an ungrouped one.
        return it == sheet().rows->end() ? 0 : it->second.outline;
    }
    Rows collapsed(std::uint32_t last = 12) {
        Rows out;
        for (const auto& [r, info] : *sheet().rows)
            if (info.collapsed && r < last) out.push_back(r + 1);
        return out;
    }
};

TEST_F(OutlineTest, GroupAndUngroupLevels) {
    ok("data.group", {{"rows", "2:5"}});
    ok("data.group", {{"rows", "2:5"}});
    EXPECT_EQ(level(2), 2);
    // With the two calls above this makes ten groupings, yet the level stops at 7 and the extra
    // calls still succeed.
    for (int i = 0; i < 8; ++i) ok("data.group", {{"rows", "2:5"}});
    EXPECT_EQ(level(5), 7);
    ok("data.group", {{"cols", "B:C"}});
    EXPECT_EQ(sheet().cols->at(1).outline, 1);

    // Ungrouping level 1 and level 0 lines unhides them.
    ok("data.group", {{"rows", "8:9"}});
    auto& rows = doc().workbook_mut().sheet_mut(0).rows.write();
    // Key 7 is row 8, at level 1 from the grouping just above.
    rows[7].hidden = true;
    rows[10].hidden = true;  // row 11, hidden by hand, level 0
    ok("data.ungroup", {{"rows", "8:11"}});
    EXPECT_EQ(level(8), 0);
    EXPECT_EQ(hidden_rows(), Rows{});
}

TEST_F(OutlineTest, ShowLevels) {
    nested();
    struct Case {
        int level;
        Rows hidden, collapsed;
    };
    // The cases share one sheet and run in order, so the last must also clear the flags left by
    // the second. Level 1 hides both groups and flags their summaries, row 5 for 3:4 and row 6 for
    // 2:5.
    const Case cases[] = {
        {1, {2, 3, 4, 5}, {5, 6}},
        {2, {3, 4}, {5}},
        {8, {}, {}},
    };
    for (const Case& c : cases) {
        ok("data.showLevels", {{"rows", c.level}});
        EXPECT_EQ(hidden_rows(), c.hidden) << c.level;
        EXPECT_EQ(collapsed(), c.collapsed) << c.level;
    }
}

TEST_F(OutlineTest, HideDetailPicksTheDeepestGroup) {
    struct Case {
        const char* selected;
        Json params;
        Rows hidden, collapsed;
    };
    // A6 lies outside both groups but is the summary row of 2:5, so it picks that one. Level 0
    // matches no group and hides nothing.
    const Case cases[] = {
        {"A4", Json::object(), {3, 4}, {5}},
        {"A6", Json::object(), {2, 3, 4, 5}, {6}},
        {"A4", {{"level", 1}}, {2, 3, 4, 5}, {6}},
        {"A4", {{"level", 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        // A fresh workbook per case, since rows hidden by one case would still be hidden in the
        // next.
        engine.active_doc = new_blank_workbook(engine);
        nested();
        select(c.selected);
        ok("data.hideDetail", c.params);
        EXPECT_EQ(hidden_rows(), c.hidden) << c.selected << c.params.dump();
        EXPECT_EQ(collapsed(), c.collapsed) << c.selected << c.params.dump();
    }
}

TEST_F(OutlineTest, ShowDetailKeepsCollapsedSubgroupsHidden) {
    nested();
    ok("data.showLevels", {{"rows", 1}});
    select("A2");
    // Opening 2:5 clears the flag on row 6, but row 5 still marks 3:4 as collapsed, so those two
    // rows stay hidden.
    ok("data.showDetail", {{"level", 1}});
    EXPECT_EQ(hidden_rows(), (Rows{3, 4}));
    EXPECT_EQ(collapsed(), (Rows{5}));

    ok("data.showLevels", {{"rows", 1}});
    select("2:5");
    ok("data.showDetail");  // the deepest group overlapping: rows 3:4
    EXPECT_EQ(hidden_rows(), (Rows{2, 5}));
    EXPECT_EQ(collapsed(), (Rows{6}));
}

TEST_F(OutlineTest, ZeroHeightsComeBackAndSummariesMove) {
    nested();
    ok("data.showLevels", {{"rows", 1}});
    auto& rows = doc().workbook_mut().sheet_mut(0).rows.write();
    // Keys 1 and 4 are rows 2 and 5. Showing a row drops a height of zero, leaving none set, but
    // keeps a real one such as 33.
    rows[1].size = 0.0f;
    rows[4].size = 33.0f;
    ok("data.showLevels", {{"rows", 8}});
    EXPECT_FALSE(sheet().rows->at(1).size.has_value());
    EXPECT_EQ(sheet().rows->at(4).size, 33.0f);

    ok("data.hideDetail", {{"rows", "2:5"}, {"level", 1}});
    EXPECT_EQ(collapsed(), (Rows{6}));
    EXPECT_EQ(ok("data.outlineSettings", {{"summaryBelow", false}}),
              (Json{{"summaryBelow", false}, {"summaryRight", true}}));
    // The flag for 2:5 moves from row 6, below the group, to row 1, above it.
    EXPECT_EQ(collapsed(), (Rows{1}));
}

// No row lies above row 1 to carry the flag, so the rows hide and no collapsed flag is set
// anywhere.
TEST_F(OutlineTest, AGroupAtTheTopWithSummariesAboveHasNoSummaryLine) {
    ok("data.outlineSettings", {{"summaryBelow", false}});
    ok("data.group", {{"rows", "1:3"}});
    select("A2");
    ok("data.hideDetail");
    EXPECT_EQ(hidden_rows(), (Rows{1, 2, 3}));
    EXPECT_EQ(collapsed(), Rows{});
}

}  // namespace
}  // namespace calvix::engine::test
