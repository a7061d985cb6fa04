// apps/calvix/tests/journey_spill_edits_test.cpp — commands that would move
// part of a dynamic spill, asked as a person asks them: a sort from the Data
// tab, from the Sort dialog, from the cell's right-click menu and from a
// filter button, and Insert or Delete Cells from the Home tab and the
// right-click menu. Each is refused with the message an array gives, the
// spill stays as it was, and the undo list gains no step.
#if CALVIX_TEST_X11
#include <string>
#include <utility>
#include <vector>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

constexpr const char* kArrayRefusal = "You can't change part of an array.";

class SpillEditsJourney : public testing::Journey {
  protected:
    Json message() { return inspect().value("message", Json()); }
    Json until_message(bool shown) {
        return until([&] { return message(); },
                     [&](const Json& m) { return m.is_object() == shown; });
    }
    std::vector<std::string> undo_steps() {
        const Json steps = command("history.list")["result"].value("undo", Json::array());
        return steps.get<std::vector<std::string>>();
    }
    // The cell's formula as the program reads it back; empty for none.
    std::string formula_of(const std::string& ref) {
        const Json got = command("cell.get", {{"cell", ref}}).value("result", Json());
        return got.value("formula", Json()).is_string() ? got["formula"].get<std::string>() : "";
    }
    // The message box (titled `title`: the program's name, or the dialog's
    // that asked) shows the refusal; OK closes it, and the undo list is the
    // one it was before.
    void expect_refused(const std::vector<std::string>& steps_before, const std::string& shot,
                        const std::string& title = "Tessary") {
        const Json shown = until_message(true);
        ASSERT_TRUE(shown.is_object()) << "no refusal shown";
        EXPECT_EQ(shown.value("title", ""), title);
        EXPECT_EQ(shown.value("text", ""), kArrayRefusal);
        keep_screenshot(shot);
        ASSERT_TRUE(click("button:OK"));
        EXPECT_TRUE(until_message(false).is_null());
        EXPECT_EQ(undo_steps(), steps_before) << "a refused command left an undo step";
    }
    // A1:A3 = 3, 1, 2 and C1 spilling ten times them down to C3.
    void small_spill() {
        for (const auto& [ref, value] : {std::pair{"A1", "3"}, {"A2", "1"}, {"A3", "2"}})
            set(ref, value);
        set("C1", "=A1:A3*10");
    }
    void expect_small_spill_kept() {
        EXPECT_EQ(formula_of("C1"), "=A1:A3*10");
        EXPECT_EQ(formula_of("C3"), "");
        EXPECT_EQ(cell("C1"), Json(30));
        EXPECT_EQ(cell("C2"), Json(10));
        EXPECT_EQ(cell("C3"), Json(20));
    }
    // A person's drag over C1:C3.
    bool select_spill() { return drag_cells("C1", "C3"); }
};

TEST_F(SpillEditsJourney, SortingASpillFromTheRibbonIsRefused) {
    ASSERT_TRUE(begin());
    small_spill();
    next_frame();
    keep_screenshot("before");
    const auto steps = undo_steps();
    ASSERT_TRUE(select_spill());
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Sort A to Z"));
    expect_refused(steps, "sort-a-to-z");
    expect_small_spill_kept();
    // A spilled cell alone, from the same button's sibling.
    ASSERT_TRUE(click_cell("C2"));
    ASSERT_TRUE(click("ribbon:Sort Z to A"));
    expect_refused(steps, "sort-z-to-a");
    expect_small_spill_kept();
    // The cells the spill reads still sort, and the spill follows them.
    ASSERT_TRUE(drag_cells("A1", "A3"));
    ASSERT_TRUE(click("ribbon:Sort A to Z"));
    EXPECT_EQ(until([&] { return cell("C1"); }, [](const Json& v) { return v == Json(10); }),
              Json(10));
    EXPECT_EQ(cell("C3"), Json(30));
    EXPECT_TRUE(message().is_null());
}

TEST_F(SpillEditsJourney, SortingAWholeColumnSpillByItsHeadingIsRefused) {
    ASSERT_TRUE(begin());
    for (int row = 1; row <= 10; ++row) set("A" + std::to_string(row), std::to_string(row));
    set("C1", "=A:A*2");
    const auto steps = undo_steps();
    const auto c1 = cell_point("C1");
    const auto c2 = cell_point("C2");
    ASSERT_TRUE(c1 && c2);
    // The heading stands just above the first row.
    click_at(c1->first, c1->second - (c2->second - c1->second) / 2 - 6);
    ASSERT_TRUE(click("tab:Data"));
    for (const char* button : {"ribbon:Sort A to Z", "ribbon:Sort Z to A"}) {
        ASSERT_TRUE(click(button));
        expect_refused(steps, button + 7);
        EXPECT_EQ(formula_of("C1"), "=A:A*2");
        EXPECT_EQ(cell("C1"), Json(2));
        EXPECT_EQ(cell("C10"), Json(20));
        EXPECT_EQ(formula_of("C1048567"), "");
    }
}

TEST_F(SpillEditsJourney, SortingASpillFromTheSortDialogIsRefused) {
    ASSERT_TRUE(begin());
    small_spill();
    const auto steps = undo_steps();
    ASSERT_TRUE(select_spill());
    ASSERT_TRUE(click("tab:Data"));
    ASSERT_TRUE(click("ribbon:Custom Sort"));
    ASSERT_TRUE(wait_dialog("sort"));
    // The whole spill, anchor too: no header line.
    if (dialog_value("header") == Json(true)) ASSERT_TRUE(click("check:header"));
    EXPECT_EQ(dialog_value("header"), Json(false));
    next_frame();
    keep_screenshot("dialog");
    ASSERT_TRUE(click("button:OK"));
    expect_refused(steps, "refused");
    expect_small_spill_kept();
}

TEST_F(SpillEditsJourney, SortingASpillFromTheRightClickMenuIsRefused) {
    ASSERT_TRUE(begin());
    small_spill();
    const auto steps = undo_steps();
    ASSERT_TRUE(select_spill());
    const auto c2 = cell_point("C2");
    ASSERT_TRUE(c2);
    click_at(c2->first, c2->second, 1, 3);
    ASSERT_TRUE(wait_widget("menu:Sort Z to A"));
    next_frame();
    keep_screenshot("menu");
    ASSERT_TRUE(click("menu:Sort Z to A"));
    expect_refused(steps, "refused");
    expect_small_spill_kept();
}

// A1:C4 a list (N, Id, Ten) with C2 spilling ten times N down to C4, its
// filter buttons switched on with Ctrl+Shift+L: a sort from any column's
// button is refused with the array's message, as the ribbon refuses it.
TEST_F(SpillEditsJourney, SortingFromAFilterButtonOverASpillSaysWhyItIsRefused) {
    ASSERT_TRUE(begin());
    const std::pair<const char*, const char*> list[] = {
        {"A1", "N"}, {"B1", "Id"}, {"C1", "Ten"}, {"A2", "3"}, {"B2", "c"},
        {"A3", "1"}, {"B3", "a"},  {"A4", "2"},   {"B4", "b"}, {"C2", "=A2:A4*10"}};
    for (const auto& [ref, value] : list) set(ref, value);
    ASSERT_TRUE(click_cell("B2"));
    const std::size_t unfiltered = undo_steps().size();
    press("ctrl+shift+l");
    ASSERT_EQ(until([&] { return Json(undo_steps().size()); },
                    [&](const Json& n) { return n == unfiltered + 1; }),
              Json(unfiltered + 1))
        << "Ctrl+Shift+L put no filter on the list";
    next_frame();
    keep_screenshot("before");
    const auto steps = undo_steps();
    const auto expect_list_kept = [&] {
        EXPECT_EQ(formula_of("C2"), "=A2:A4*10");
        EXPECT_EQ(cell("A2"), Json(3));
        EXPECT_EQ(cell("B2"), Json("c"));
        EXPECT_EQ(cell("C4"), Json(20));
    };
    const auto a1 = cell_point("A1");
    const auto b2 = cell_point("B2");
    ASSERT_TRUE(a1 && b2);
    const float width = b2->first - a1->first, height = b2->second - a1->second;
    for (const char* column : {"A", "B", "C"}) {
        for (const char* sort : {"Sort Ascending", "Sort Descending"}) {
            SCOPED_TRACE(std::string(column) + "1, " + sort);
            const auto header = cell_point(std::string(column) + "1");
            ASSERT_TRUE(header);
            // The button sits in the header cell's bottom-right corner.
            click_at(header->first + width / 2 - 8, header->second + height / 2 - 7);
            ASSERT_TRUE(wait_widget(std::string("button:") + sort)) << "the list did not open";
            if (std::string(column) == "A") keep_screenshot(std::string("list-") + sort);
            ASSERT_TRUE(click(std::string("button:") + sort));
            expect_refused(steps, std::string(column) + "-" + sort);
            expect_list_kept();
        }
    }
}

// B1:B10 = 1…10 and C1 spilling twice them down the whole column: a cell
// of C inserted or deleted from the Home tab or the right-click menu.
TEST_F(SpillEditsJourney, InsertingOrDeletingCellsInsideASpillIsRefused) {
    ASSERT_TRUE(begin());
    for (int row = 1; row <= 10; ++row) set("B" + std::to_string(row), std::to_string(row));
    set("C1", "=B:B*2");
    // The person's last real change: 42 typed into E2.
    ASSERT_TRUE(click_cell("E2"));
    type("42");
    press("Return");
    ASSERT_EQ(until([&] { return cell("E2"); }, [](const Json& v) { return v == Json(42); }),
              Json(42));
    const auto steps = undo_steps();
    const auto expect_kept = [&] {
        EXPECT_EQ(formula_of("C1"), "=B:B*2");
        EXPECT_EQ(cell("C5"), Json(10));
        EXPECT_EQ(cell("C10"), Json(20));
    };
    struct Way {
        const char* dialog;
        const char* option;
        bool from_ribbon;
    };
    for (const Way& way : {Way{"insertCells", "option:shift=down", true},
                           Way{"deleteCells", "option:shift=up", true},
                           Way{"insertCells", "option:shift=down", false},
                           Way{"deleteCells", "option:shift=up", false}}) {
        const std::string insert = std::string(way.dialog) == "insertCells" ? "Insert" : "Delete";
        SCOPED_TRACE(insert + (way.from_ribbon ? " from the ribbon" : " from the menu"));
        ASSERT_TRUE(click_cell("C5"));
        if (way.from_ribbon) {
            ASSERT_TRUE(click("ribbon:" + insert));
            ASSERT_TRUE(click("menu:" + insert + " Cells…"));
        } else {
            const auto c5 = cell_point("C5");
            ASSERT_TRUE(c5);
            click_at(c5->first, c5->second, 1, 3);
            ASSERT_TRUE(click("menu:" + insert + "…"));
        }
        ASSERT_TRUE(wait_dialog(way.dialog));
        ASSERT_TRUE(click(way.option));
        ASSERT_TRUE(click("button:OK"));
        expect_refused(steps, std::string(way.dialog) + (way.from_ribbon ? "-ribbon" : "-menu"),
                       insert);
        // The dialog stays open for another choice; Cancel closes it.
        ASSERT_TRUE(click("button:Cancel"));
        ASSERT_TRUE(wait_dialog(""));
        expect_kept();
    }
    // Cells inserted where nothing stands below move nothing: no step.
    ASSERT_TRUE(click_cell("H20"));
    ASSERT_TRUE(click("ribbon:Insert"));
    ASSERT_TRUE(click("menu:Insert Cells…"));
    ASSERT_TRUE(wait_dialog("insertCells"));
    ASSERT_TRUE(click("option:shift=down"));
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_TRUE(message().is_null());
    EXPECT_EQ(undo_steps(), steps) << "an insertion that moved nothing left a step";
    // One Ctrl+Z undoes the typed 42: nothing above left a step before it.
    press("ctrl+z");
    EXPECT_TRUE(
        until([&] { return cell("E2"); }, [](const Json& v) { return v.is_null(); }).is_null());
    EXPECT_EQ(formula_of("C1"), "=B:B*2");
}

}  // namespace
}  // namespace calvix::app
#endif
