/*
 * Checks Ctrl shortcuts at two depths. The functions that pick an insert or delete target, or
 * write the date and time texts, are called directly with plain values. The other tests press a
 * key through the shortcut helper on an App from a fixture, then read what changed: cell values,
 * the open edit, the toast or the recorded command ids. Each test builds its own fixture or
 * values, so no state passes between tests, but inside a test the presses build on one another.
 */
#include "ui/keytips/ctrl_shortcut.h"

#include <gtest/gtest.h>

#include "engine/selection.h"
#include "model/macros/macro.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/keytip_context.h"
#include "ui/keytips/app_keytips.h"

namespace calvix::ui::keytips {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

// 2026-12-18 23:30 local time, as the local clock counts it.
constexpr double kLateEvening = 1'797'636'600'000.0;

// Sets ctrl and command together, so a check on either flag sees the chord as held.
Modifiers with_shift(bool shift) {
    Modifiers m;
    m.ctrl = m.command = true;
    m.shift = shift;
    return m;
}

// Ctrl+`key` on the App, as the grid's keys run it.
void shortcut(App& app, Key key, const Modifiers& modifiers, const Clock& clock = system_clock()) {
    // The context lasts for this one call, so the lambda may capture the arguments by reference
    // and nothing keeps the context afterwards.
    with_app_keytips(
        app, [&](const KeytipContext& keytips) { ctrl_shortcut(keytips, key, modifiers, clock); });
}

// Counts from zero and takes in both ends: rows(2, 4) is the third to fifth row over the full
// width, which is what makes it a whole-row selection.
RangeRef rows(std::uint32_t first, std::uint32_t last) {
    return {{first, 0}, {last, kLastCol}};
}
RangeRef columns(std::uint32_t first, std::uint32_t last) {
    return {{0, first}, {kLastRow, last}};
}

TEST(CtrlShortcut, InsertAndDeleteFollowTheSelection) {
    const auto selection = [](std::vector<RangeRef> ranges) {
        engine::Selection s;
        s.ranges = std::move(ranges);
        return s;
    };
    // Spans every row and every column at once, so it could pass for whole rows or whole columns;
    // the table below expects the dialogs for it.
    const RangeRef sheet{{0, 0}, {kLastRow, kLastCol}};
    const RangeRef cells{{1, 1}, {2, 2}};
    struct Case {
        std::vector<RangeRef> ranges;
        // A target holds either a dialog id or a command id. Removal comes first in each case,
        // insertion second.
        CellsTarget remove, insert;
    };
    // Deleting and inserting differ on purpose in two cases: two separate row blocks, and an empty
    // list, delete rows by command but open the dialog to insert. Whole rows mixed with whole
    // columns open the dialog both ways.
    const Case cases[] = {
        {{rows(2, 4)}, {std::nullopt, "home.deleteRows"}, {std::nullopt, "home.insertRows"}},
        {{rows(2, 4), rows(7, 7)}, {std::nullopt, "home.deleteRows"}, {DialogId::InsertCells, {}}},
        {{columns(1, 2)},
         {std::nullopt, "home.deleteColumns"},
         {std::nullopt, "home.insertColumns"}},
        {{sheet}, {DialogId::DeleteCells, {}}, {DialogId::InsertCells, {}}},
        {{cells}, {DialogId::DeleteCells, {}}, {DialogId::InsertCells, {}}},
        {{rows(1, 1), columns(1, 1)}, {DialogId::DeleteCells, {}}, {DialogId::InsertCells, {}}},
        {{}, {std::nullopt, "home.deleteRows"}, {DialogId::InsertCells, {}}},
    };
    for (const Case& c : cases) {
        const engine::Selection s = selection(c.ranges);
        EXPECT_EQ(cells_shortcut_target(&s, false), c.remove) << c.ranges.size();
        EXPECT_EQ(cells_shortcut_target(&s, true), c.insert) << c.ranges.size();
    }
    // A missing selection is not the same as an empty one: null opens the delete dialog, while the
    // empty list above gives the row command.
    EXPECT_EQ(cells_shortcut_target(nullptr, false), (CellsTarget{DialogId::DeleteCells, {}}));
}

TEST(CtrlShortcut, TodayAndNowComeFromTheLocalClock) {
    // The clock stands half an hour before midnight, so a zone offset of one hour added by mistake
    // would move the date to the next day.
    const FixedClock clock(kLateEvening);
    model::Workbook book1900;
    model::Workbook book1904;
    // The entry is text, not a serial number, so the workbook's date system must not shift it,
    // though the two systems number the same day 1462 apart.
    book1904.date_system = model::DateSystem::D1904;
    EXPECT_EQ(today_entry_text(clock, book1900), "12/18/2026");
    EXPECT_EQ(today_entry_text(clock, book1904), "12/18/2026");
    EXPECT_EQ(time_entry_text(clock, book1900), "11:30 PM");
    const FixedClock unreadable(std::nullopt);
    EXPECT_EQ(today_entry_text(unreadable, book1900), "10/7/2026");
}

TEST(CtrlShortcut, SemicolonStartsAnEditWithTodaysDate) {
    test::AppFixture f;
    const FixedClock clock(kLateEvening);
    shortcut(f.app, Key::Semicolon, with_shift(false), clock);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "12/18/2026");
    EXPECT_TRUE(f.app.cell_edit->typed);
    // The shortcut only opens the edit; finishing it turns the text into a number. The clock's day
    // is 20805 days after the Unix epoch, which is serial 25569, so A1 holds 25569 + 20805 =
    // 46374.
    EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
    EXPECT_EQ(f.value("A1"), 46374);
}

TEST(CtrlShortcut, CommandsAndDialogs) {
    test::AppFixture f;
    f.run("cell.set", {{"cell", "A1"}, {"input", "5"}});
    shortcut(f.app, Key::Z, with_shift(false));
    EXPECT_EQ(f.value("A1"), nlohmann::json());
    EXPECT_TRUE(f.app.reveal_active_cell);
    shortcut(f.app, Key::Z, with_shift(true));
    EXPECT_EQ(f.value("A1"), 5);
    // Undoes again so that Ctrl+Y has something to redo; otherwise the 5 would already be there
    // and the check would prove nothing.
    shortcut(f.app, Key::Z, with_shift(false));
    shortcut(f.app, Key::Y, with_shift(false));
    EXPECT_EQ(f.value("A1"), 5);

    // Keys without a shortcut and Ctrl+Plus without Shift do nothing.
    for (const Key key : {Key::Q, Key::Plus, Key::Equals, Key::Num5}) {
        // The undo above left this flag set, so it is cleared before each key to show that the key
        // itself did not set it.
        f.app.reveal_active_cell = false;
        shortcut(f.app, key, with_shift(false));
        EXPECT_FALSE(f.app.reveal_active_cell);
        EXPECT_FALSE(f.app.message_box);
        EXPECT_FALSE(f.app.dialog);
    }

    // Printing is not built yet: said so as a passing notice.
    shortcut(f.app, Key::P, with_shift(false));
    // Asserted, not expected, because the next line reads through the toast.
    ASSERT_TRUE(f.app.toast);
    EXPECT_NE(f.app.toast->text.find("not available"), std::string::npos);
}

// Ctrl+` switches the sheet between values and formulas and back, and
// Ctrl+Shift+T enters the total of the numbers above the active cell.
TEST(CtrlShortcut, FormulaShortcutsChangeTheSheet) {
    test::AppFixture f;
    // Reads the flag from the active document on every call, so each check sees the state after
    // the latest key press.
    const auto showing = [&] {
        auto doc = f.app.engine->active_document();
        return (*doc)->workbook().sheet((*doc)->active_sheet()).show_formulas;
    };
    ASSERT_FALSE(showing());
    shortcut(f.app, Key::Backtick, with_shift(false));
    EXPECT_TRUE(showing());
    shortcut(f.app, Key::Backtick, with_shift(false));
    EXPECT_FALSE(showing());

    f.run("cell.set", {{"cell", "B1"}, {"input", "4"}});
    f.run("cell.set", {{"cell", "B2"}, {"input", "6"}});
    f.select("B3");
    shortcut(f.app, Key::T, with_shift(true));
    EXPECT_EQ(f.run("cell.get", {{"cell", "B3"}})["input"], "=SUM(B1:B2)");
    EXPECT_EQ(f.value("B3"), 10);
    EXPECT_FALSE(f.app.message_box);
    EXPECT_FALSE(f.app.toast);
}

TEST(CtrlShortcut, AMacrosLetterRunsItAndTheProgramsOwnLettersKeepTheirs) {
    test::AppFixture f;
    std::vector<std::string> ran;
    f.app.editors.macro_command_runner = [&](const std::string& id, nlohmann::json params) {
        ran.push_back(id + " " + params.dump());
        return CommandOutcome(nlohmann::json::object());
    };
    // Both hooks write to one list, which therefore shows the order across macros and commands.
    // Macro entries carry their parameters, observed commands only their id.
    f.app.dispatch_observer = [&](const std::string& id, const nlohmann::json&) {
        ran.push_back(id);
    };
    auto& macros = (*f.app.engine->active_document())->workbook_mut().macros.write();
    for (const auto& [name, key] :
         {std::pair{"Tagger", "Ctrl+Shift+B"}, {"Saver", "Ctrl+Shift+T"}}) {
        model::Macro m;
        m.name = name;
        m.shortcut = key;
        macros.push_back(std::move(m));
    }
    shortcut(f.app, Key::B, with_shift(true));
    // Without Shift, B stays bold; a letter no macro names keeps the
    // table's command; a reserved letter never reaches a macro.
    shortcut(f.app, Key::B, with_shift(false));
    shortcut(f.app, Key::I, with_shift(true));
    shortcut(f.app, Key::T, with_shift(true));
    // Comparing the whole list also proves that nothing extra ran: the Saver macro, bound to the
    // reserved Ctrl+Shift+T, would have added an entry.
    EXPECT_EQ(ran, (std::vector<std::string>{R"(macro.run {"name":"Tagger"})", "home.bold",
                                             "home.italic", "formulas.autoSum"}));
}

}  // namespace
}  // namespace calvix::ui::keytips
