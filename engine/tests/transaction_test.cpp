// commit: the transaction's guards, logs, recalculation and profiling, and
// the all-or-nothing rule.
#include "engine/commit/transaction.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "core/profile_switch.h"
#include "engine/commit/elapsed_text.h"
#include "engine/commit/guards.h"
#include "engine/tests/engine_fixture.h"
#include "model/objects/table.h"
#include "model/protection/edit_range.h"

namespace calvix::engine {
namespace {

using namespace test;

// Runs commit() on small in-memory workbooks and checks what it publishes, refuses, recalculates
// and reports. Most tests open a workbook in an engine, hand commit a lambda that edits through a
// Transaction, and then read the result beside the document's state. A lambda that returns an
// error, or whose edit a guard refuses, must leave the document on the version it had, which the
// tests check by comparing workbook pointers. Edits made through write_number are recorded by that
// helper, while lambdas that write to a sheet directly call tx.record themselves where the changed
// cell matters. The cell comparison and the elapsed-time text are tested directly, without an
// engine.
std::uint32_t unlocked_style(model::Workbook& book) {
    model::Style style;
    style.protection.locked = false;
    return book.styles.write().intern(style);
}

// gtest builds a new fixture for each TEST_F, so edits do not carry over between tests. Cases
// looped over inside one test do share this engine, and an edit that passes stays for the next
// case.
class GuardTest : public ::testing::Test {
  protected:
    // Sheet1 protected: A1 holds 1 (locked), B1 holds 2 in an unlocked
    // style, row 3 is unlocked by its row style; Sheet2 is not protected.
    void SetUp() override {
        model::Workbook book;
        // Interned before any cell is written, because both B1 and the record of row 3 store the
        // returned style id.
        const std::uint32_t open_style = unlocked_style(book);
        (void)book.add_sheet("Sheet2");
        model::Sheet& s = book.sheet_mut(0);
        (void)s.set_value(0, 0, Value::number(1));
        (void)s.set_cell(0, 1, model::Cell{Value::number(2), {}, open_style});
        model::LineInfo row3;
        row3.style = open_style;
        // Row records are keyed by the zero-based row, so key 2 is row 3.
        s.rows.write()[2] = row3;
        s.protection.write() = model::SheetProtection{};
        open(engine, std::move(book));
    }

    CommandResult edit(auto&& f) { return commit(engine, f); }

    Engine engine;
};

// The order of the cases matters: the refused 5 leaves A1 at 1, so writing 1 in the second case is
// no change of content. Had the first write been published, the second would turn 5 into 1 and be
// refused.
TEST_F(GuardTest, LockedCellsOfProtectedSheetsRefuseContentChangesOnly) {
    struct Case {
        const char* what;
        std::size_t sheet;
        std::uint32_t row, col;
        Value value;
        bool style_only;
        bool refused;
    };
    // Rows and columns are zero-based: 2, 4 is E3, which has no style of its own and is unlocked
    // through its row, and 5, 5 is F6, which falls under the sheet's default lock.
    const Case cases[] = {
        {"a new value in a locked cell", 0, 0, 0, Value::number(5), false, true},
        {"the same value again", 0, 0, 0, Value::number(1), false, false},
        {"only the style of a locked cell", 0, 0, 0, Value(), true, false},
        {"an unlocked cell", 0, 0, 1, Value::number(7), false, false},
        {"a cell whose row style is unlocked", 0, 2, 4, Value::number(7), false, false},
        {"an empty locked cell", 0, 5, 5, Value::number(7), false, true},
        {"an unprotected sheet", 1, 0, 0, Value::number(7), false, false},
    };
    for (const Case& c : cases) {
        auto r = edit([&](Transaction& tx) -> CommandResult {
            // sheet_mut gives a result that may be an error and otherwise holds a pointer, hence
            // two stars. The first is not checked here, since the cases name just sheets 0 and 1,
            // which both exist.
            model::Sheet& s = **tx.sheet_mut(c.sheet);
            if (c.style_only)
                (void)s.set_cell_style(c.row, c.col, 3);
            else
                (void)s.set_value(c.row, c.col, c.value);
            return Json();  // deliberately not recorded: the guard compares versions
        });
        EXPECT_EQ(!r, c.refused) << c.what;
        if (!r) {
            EXPECT_EQ(r.error().text(),
                      "The cell or chart you're trying to change is on a protected sheet.")
                << c.what;
        }
    }
}

TEST_F(GuardTest, ARefusedEditKeepsTheDocumentAndItsSelection) {
    Document& doc = active(engine);
    // Keeps hold of the version itself, not a copy of its contents. An equal workbook published as
    // a new version would fail the same() check below.
    const WorkbookPtr before = doc.workbook_ptr();
    const Selection selection = doc.selection;
    auto r = edit([](Transaction& tx) -> CommandResult {
        // Set before the write that is refused, so the test shows that a selection chosen by the
        // edit is dropped together with its cells.
        tx.selection = Selection::at(CellRef{9, 9});
        return write_number(tx, 0, 0, 0, 42);
    });
    ASSERT_FALSE(r);
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_EQ(doc.selection, selection);
}

// The version before the edit still protects A1, so this passes only if the guard looks at the
// protection the edit leaves behind.
TEST_F(GuardTest, UnprotectingTheSheetInTheSameEditPasses) {
    auto r = edit([](Transaction& tx) -> CommandResult {
        (*tx.sheet_mut(0))->protection.write().reset();
        return write_number(tx, 0, 0, 0, 42);
    });
    EXPECT_TRUE(r);
}

TEST_F(GuardTest, SkipProtectionLeavesTheGuardOut) {
    auto r = edit([](Transaction& tx) -> CommandResult {
        // The sheet stays protected and A1 stays locked. The same write without this flag is
        // refused in the test above that keeps the document and its selection.
        tx.skip_protection = true;
        return write_number(tx, 0, 0, 0, 42);
    });
    EXPECT_TRUE(r);
}

// Each case writes to the locked A1, so a pass must come from an edit range that covers it. One
// usable range is enough, wherever it stands in the list. If all the covering ranges still need a
// password, the error names the first, and if no range covers the cell the ordinary protection
// message is given.
TEST_F(GuardTest, AllowEditRanges) {
    const std::array<std::uint8_t, 16> salt{};
    const auto hash = model::PasswordHash::new_iterated("pw", salt);
    const RangeRef a1{{0, 0}, {0, 0}};
    struct Case {
        const char* what;
        std::vector<model::EditRange> ranges;
        // Pairs of sheet name and range title. Both must match: "First" unlocked on Sheet2 does
        // not open the range of that title on Sheet1.
        std::vector<std::pair<std::string, std::string>> unlocked;
        const char* message;  // nullptr: allowed
    };
    const Case cases[] = {
        {"a password range, then a free one",
         {{"Locked", {a1}, hash, {}}, {"Free", {a1}, {}, {}}},
         {},
         nullptr},
        {"two password ranges, neither unlocked",
         {{"First", {a1}, hash, {}}, {"Second", {a1}, hash, {}}},
         {},
         "The range \"First\" needs its password before it can be changed (Review \u203A Allow "
         "Edit Ranges)."},
        {"the second unlocked",
         {{"First", {a1}, hash, {}}, {"Second", {a1}, hash, {}}},
         {{"Sheet1", "Second"}},
         nullptr},
        {"the same title unlocked on another sheet",
         {{"First", {a1}, hash, {}}},
         {{"Sheet2", "First"}},
         "The range \"First\" needs its password before it can be changed (Review \u203A Allow "
         "Edit Ranges)."},
        {"a range elsewhere",
         {{"Free", {RangeRef{{4, 4}, {5, 5}}}, {}, {}}},
         {},
         "The cell or chart you're trying to change is on a protected sheet."},
    };
    for (const Case& c : cases) {
        // A new engine for each case, filled from a copy of the fixture's workbook. On a shared
        // one, an allowed case would leave 9 in A1, and the next write of 9 would pass as
        // unchanged content whatever its ranges say.
        Engine e;
        model::Workbook book = active(engine).workbook();
        book.sheet_mut(0).edit_ranges.write() = c.ranges;
        open(e, std::move(book));
        // Unlocked ranges belong to the open document and not to the workbook, so they are set
        // after open. No password is entered in this test.
        active(e).unlocked_ranges = c.unlocked;
        auto r = commit(e, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 9); });
        if (c.message) {
            ASSERT_FALSE(r) << c.what;
            EXPECT_EQ(r.error().text(), c.message) << c.what;
        } else {
            EXPECT_TRUE(r) << c.what;
        }
    }
}

TEST(ArrayGuardTest, PartsOfAnArrayFormulaCannotChange) {
    model::Workbook book;
    model::Formula f = model::Formula::from_text("=SEQUENCE(5,2)");
    // Rows 0 to 4 and columns 0 to 1 are A1:B5, the size SEQUENCE(5,2) returns. B3 lies inside the
    // block but is not its anchor.
    f.set_array(RangeRef{{0, 0}, {4, 1}});
    model::Cell anchor;
    anchor.formula = model::FormulaPtr::make(std::move(f));
    (void)book.sheet_mut(0).set_cell(0, 0, anchor);
    Engine engine;
    open(engine, std::move(book));
    // Nothing above writes spilled values, so finding some shows that open calculated the array.
    // Without them B3 would not be part of a filled block and the refusal would prove nothing.
    ASSERT_FALSE(active(engine).workbook().sheet(0).spill_values->empty());

    struct Case {
        const char* what;
        std::uint32_t row, col;
        bool clear, structural, refused;
    };
    const Case cases[] = {
        {"typing into B3", 2, 1, false, false, true},
        {"typing into the anchor", 0, 0, false, false, false},
        {"clearing B3", 2, 1, true, false, false},
        {"a structural edit", 2, 1, false, true, false},
        {"outside the block", 7, 1, false, false, false},
    };
    for (const Case& c : cases) {
        auto r = commit(engine, [&](Transaction& tx) -> CommandResult {
            tx.structural = c.structural;
            if (c.clear) {
                (*tx.sheet_mut(0))->remove_cell(c.row, c.col);
                // remove_cell acts on the sheet alone, so the change has to be recorded by hand.
                tx.record(0, c.row, c.col);
                return Json();
            }
            return write_number(tx, 0, c.row, c.col, 9);
        });
        EXPECT_EQ(!r, c.refused) << c.what;
        if (!r) {
            EXPECT_EQ(r.error().text(), "You can't change part of an array.");
        }
        // Start each case from the array again.
        if (r) {
            (void)commit(engine, [&](Transaction& tx) -> CommandResult {
                (void)(*tx.sheet_mut(0))->set_cell(0, 0, anchor);
                (*tx.sheet_mut(0))->remove_cell(c.row, c.col);
                tx.record(0, 0, 0);
                tx.structural = true;
                return Json();
            });
        }
    }
}

TEST(CellContentEq, ComparesContentNotStyle) {
    // A cell with a style but no value counts as equal to a missing cell, which is passed as a
    // null pointer.
    const model::Cell blank_styled{Value(), {}, 4};
    const model::Cell one{Value::number(1), {}, 0};
    const model::Cell one_styled{Value::number(1), {}, 7};
    const model::Cell text_a{Value::text_from_str("a"), {}, 0};
    const model::Cell text_upper{Value::text_from_str("A"), {}, 0};
    const model::Cell f1 = formula_cell("=1+1");
    model::Cell f1_other_value = formula_cell("=1+1");
    // A formula's result is not part of its content: this cell must still equal f1, so a
    // recalculated value does not pass for an edit.
    f1_other_value.value = Value::number(2);
    EXPECT_TRUE(cell_content_eq(nullptr, nullptr));
    EXPECT_TRUE(cell_content_eq(nullptr, &blank_styled));
    EXPECT_FALSE(cell_content_eq(nullptr, &one));
    EXPECT_TRUE(cell_content_eq(&one, &one_styled));
    // Text is compared by exact case, unlike the = operator in a worksheet formula.
    EXPECT_FALSE(cell_content_eq(&text_a, &text_upper));
    EXPECT_TRUE(cell_content_eq(&f1, &f1_other_value));
    EXPECT_FALSE(cell_content_eq(&f1, &one));
}

TEST(CommitTest, WithoutADocumentTheEditDoesNotRun) {
    Engine engine;
    // Shows that the lambda was never called, which the error alone would not prove.
    bool ran = false;
    auto r = commit(engine, [&](Transaction&) -> CommandResult {
        ran = true;
        return Json();
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CommandError::Kind::NoWorkbook);
    EXPECT_FALSE(ran);
}

TEST(CommitTest, RecalculationFollowsTheEditsFlags) {
    model::Workbook book;
    (void)book.sheet_mut(0).set_cell(0, 1, formula_cell("=A1*2"));
    Engine engine;
    open(engine, std::move(book));
    Document& doc = active(engine);

    // Nothing recorded, not structural: no recalculation, still a new version.
    doc.calc.evaluated = 12345;
    WorkbookPtr before = doc.workbook_ptr();
    ASSERT_TRUE(commit(engine, [](Transaction&) -> CommandResult { return Json(); }));
    // 12345 is a marker: it survives only if no recalculation wrote the counter.
    EXPECT_EQ(doc.calc.evaluated, 12345u);
    EXPECT_FALSE(doc.workbook_ptr().same(before));

    // Structural without changed cells: the whole workbook.
    ASSERT_TRUE(commit(engine, [](Transaction& tx) -> CommandResult {
        tx.structural = true;
        return Json();
    }));
    // The workbook has a single formula, B1, so a full recalculation evaluates one cell.
    EXPECT_EQ(doc.calc.evaluated, 1u);

    // "Nothing changed": nothing is published.
    before = doc.workbook_ptr();
    auto r = commit(engine, [](Transaction& tx) -> CommandResult {
        (void)write_number(tx, 0, 0, 0, 5);
        // The 5 written to A1 is thrown away with the unpublished version, yet the commit still
        // succeeds.
        tx.nothing_changed = true;
        return Json(1);
    });
    ASSERT_TRUE(r);
    EXPECT_TRUE(doc.workbook_ptr().same(before));

    // A changed cell: its dependants follow.
    ASSERT_TRUE(commit(engine, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 21); }));
    EXPECT_EQ(number_at(engine, 0, 1), 42.0);
}

TEST(CommitTest, TheChangeLogStopsAtItsCap) {
    model::Workbook book;
    Engine engine;
    open(engine, std::move(book));
    Document& doc = active(engine);
    // Leaves room for one more entry. The record for sheet 7 uses up that place without adding
    // anything, so the five writes after it find the log full and its size stays at kChangeLogMax
    // - 1.
    doc.change_log.emplace(kChangeLogMax - 1, CellChange{"x", 0, 0});
    ASSERT_TRUE(commit(engine, [](Transaction& tx) -> CommandResult {
        tx.record(7, 0, 0);  // names no sheet: skipped, but takes its place
        for (std::uint32_t r = 0; r < 5; ++r)
            if (auto w = write_number(tx, 0, r, 0, r); !w) return w;
        return Json();
    }));
    EXPECT_EQ(doc.change_log->size(), kChangeLogMax - 1);

    // Starts again with an empty log that is still switched on.
    doc.change_log.emplace();
    ASSERT_TRUE(commit(engine, [](Transaction& tx) -> CommandResult {
        (void)write_number(tx, 0, 3, 2, 1);
        // write_number has already recorded C4, so this is a second record of the same cell. The
        // log keeps both, and stores the sheet's name in place of its index.
        tx.record(0, 3, 2);
        return Json();
    }));
    EXPECT_EQ(*doc.change_log, (std::vector<CellChange>{{"Sheet1", 3, 2}, {"Sheet1", 3, 2}}));
}

TEST(CommitTest, ProfilingLinesOnlyForSuccessfulCommitsWhileTheVariableIsSet) {
    Engine engine;
    open(engine, model::Workbook());
    // Writes one cell three times. The profile line must say 3 changed, so it counts records and
    // not distinct cells.
    const auto three_cells = [](Transaction& tx) -> CommandResult {
        for (int i = 0; i < 3; ++i) (void)write_number(tx, 0, 0, 0, i);
        return Json();
    };
    ::setenv("CALVIX_PROFILE", "", 1);
    // The switch is remembered between reads of the environment, so it has to be read again after
    // each change of the variable.
    reread_profile_switch();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(commit(engine, three_cells));
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.starts_with("commit: edit ")) << out;
    EXPECT_NE(out.find(", 3 changed\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ncommit: + recalc "), std::string::npos) << out;
    EXPECT_NE(out.find("\ncommit: + rows "), std::string::npos) << out;

    testing::internal::CaptureStderr();
    // Profiling is still on here, so the missing lines are due to the failed edit.
    ASSERT_FALSE(commit(engine, [](Transaction&) -> CommandResult {
        return std::unexpected(CommandError::message("no"));
    }));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("commit:"), std::string::npos);

    ::unsetenv("CALVIX_PROFILE");
    reread_profile_switch();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(commit(engine, three_cells));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("commit:"), std::string::npos);
}

// The fraction keeps as many digits as the value needs and drops trailing zeros: 1'000'001 ns is 1
// ms and 1 ns, shown as 1.000001ms, while 1'500'000 is 1.5ms. Seconds are the largest unit, so
// 61.25 s is not split into minutes.
TEST(ElapsedText, LargestUnitWithTheDigitsNeeded) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0ns"},
        {999, "999ns"},
        {1'000, "1\u00B5s"},
        {1'500'000, "1.5ms"},
        {1'000'001, "1.000001ms"},
        {2'000'000'000, "2s"},
        {61'250'000'000, "61.25s"},
    };
    for (const auto& [ns, text] : cases) EXPECT_EQ(elapsed_text(ns), text) << ns;
}

}  // namespace
}  // namespace calvix::engine

namespace calvix::engine {
namespace {

using namespace test;

// A1 and A6 hold values in a 20-point font: measuring their rows raises
// their heights.
model::Workbook big_font_rows() {
    model::Workbook book;
    model::Style big;
    big.font.size = 20;
    const std::uint32_t style = book.styles.write().intern(big);
    (void)book.sheet_mut(0).set_cell(0, 0, model::Cell{Value::number(1), {}, style});
    (void)book.sheet_mut(0).set_cell(5, 0, model::Cell{Value::number(1), {}, style});
    return book;
}

// True once the row has a stored height. big_font_rows sets none, so a height found after a commit
// was measured. A row without a record, or with a record that has no size, counts as not measured.
bool row_measured(Engine& engine, std::uint32_t row) {
    const auto& rows = *active(engine).workbook().sheet(0).rows;
    const auto it = rows.find(row);
    return it != rows.end() && it->second.size.has_value();
}

TEST(RowHeightTest, ChangedRowsAreMeasuredUpToTheLimit) {
    for (const std::size_t count : {kMeasureChangedRowsMax, kMeasureChangedRowsMax + 1}) {
        Engine engine;
        open(engine, big_font_rows());
        ASSERT_TRUE(commit(engine, [&](Transaction& tx) -> CommandResult {
            if (auto w = write_number(tx, 0, 0, 0, 2); !w) return w;
            // Starts at 1 because write_number made the first record, so the edit records exactly
            // count cells. Repeats count towards the limit: one record past it and row 0 is left
            // unmeasured, though just two different cells were named.
            for (std::size_t i = 1; i < count; ++i)
                tx.record(0, 1, 1);  // the same cell, many times
            // Rows listed by the edit itself are measured whatever the number of changed cells, so
            // row index 5 gets its height in both rounds.
            tx.rows.push_back(SheetRow{0, 5});
            return Json();
        }));
        EXPECT_EQ(row_measured(engine, 0), count <= kMeasureChangedRowsMax) << count;
        EXPECT_TRUE(row_measured(engine, 5)) << count;  // pushed by the edit itself
    }
}

TEST(CommitTest, HeaderCellsRenameTheirTableColumnsBeforePublishing) {
    model::Workbook book;
    model::Table table;
    table.name = "Table1";
    // B2:C4, with the headers in row 2 and the data in rows 3 and 4. The Cost column holds 4 and
    // 5, so the formula in F1 gives 9.
    table.range = RangeRef{{1, 1}, {3, 2}};
    table.header_row = true;
    for (const char* n : {"Item", "Cost"}) {
        model::TableColumn column;
        column.name = n;
        table.columns.push_back(column);
    }
    model::Sheet& sheet = book.sheet_mut(0);
    sheet.tables.write().push_back(table);
    (void)sheet.set_value(1, 1, Value::text_from_str("Item"));
    (void)sheet.set_value(1, 2, Value::text_from_str("Cost"));
    (void)sheet.set_value(2, 2, Value::number(4));
    (void)sheet.set_value(3, 2, Value::number(5));
    (void)sheet.set_cell(0, 5, formula_cell("=SUM(Table1[Cost])"));
    Engine engine;
    open(engine, std::move(book));
    ASSERT_EQ(number_at(engine, 0, 5), 9.0);

    ASSERT_TRUE(commit(engine, [](Transaction& tx) -> CommandResult {
        (void)(*tx.sheet_mut(0))->set_value(1, 2, Value::text_from_str("Price"));
        // C2 is the header of the second column. The write goes straight to the sheet, so this
        // record is what tells commit that a header changed.
        tx.record(0, 1, 2);
        return Json();
    }));
    const model::Sheet& now = active(engine).workbook().sheet(0);
    EXPECT_EQ((*now.tables)[0].columns[1].name, "Price");
    // The formula's text must follow the rename, or Table1[Cost] would name a column that is gone.
    // The sum staying at 9 shows that the new reference still reads the same cells.
    EXPECT_NE(now.cells().get(0, 5)->formula->text().find("Price"), std::string_view::npos);
    EXPECT_EQ(number_at(engine, 0, 5), 9.0);
}

TEST(CommitTest, AnEditOfASheetThatDoesNotExistFails) {
    Engine engine;
    open(engine, model::Workbook());
    const WorkbookPtr before = active(engine).workbook_ptr();
    // The lambda returns write_number's result, so the error for the missing sheet index 3 comes
    // back through commit and nothing is published.
    auto r = commit(engine, [](Transaction& tx) { return write_number(tx, 3, 0, 0, 1); });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "no such sheet");
    EXPECT_TRUE(active(engine).workbook_ptr().same(before));
}

}  // namespace
}  // namespace calvix::engine
