// The fill commands through run_command: source and target as each command
// derives them, the limits and messages, one undo step per fill, and flash
// fill leaving nothing behind when it fills nothing.
#include "engine/command_families/edit/fill_commands.h"

#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// Each test starts from one empty open workbook. A test puts cells in seed and formulas, calls
// publish(), then drives commands through run() and reads the first sheet back by address.
class FillCommands : public ::testing::Test {
  protected:
    void SetUp() override { open(engine, model::Workbook{}); }

    // Publishes the seeded cells as the document's workbook (no undo step).
    void publish() {
        // Works on a copy and swaps it in whole. Cells already in the workbook stay, so a test
        // that needs a clean sheet must set a fresh workbook before publishing.
        model::Workbook book = active(engine).workbook();
        for (auto& [at, v] : seed) (void)book.sheet_mut(0).set_value(at.row, at.col, v);
        for (auto& [at, text] : formulas) {
            model::Cell cell;
            // Only the formula is set, not a value, so a number read from such a cell later can
            // only come from a recalculation.
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
            (void)book.sheet_mut(0).set_cell(at.row, at.col, std::move(cell));
        }
        active(engine).set_workbook(make_workbook_ptr(std::move(book)));
        // Emptied so that a second publish() in the same test writes only what was seeded since.
        seed.clear();
        formulas.clear();
    }

    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }

    // The parse result is dereferenced unchecked, so a1 must be a well-formed address. Rows and
    // columns count from zero: "B2" reads row 1, column 1.
    Value value(std::string_view a1) {
        const CellRef c = *parse_cell_ref(a1);
        return active(engine).workbook().sheet(0).value_at(c.row, c.col);
    }
    // A cell without a number gives -12345, which no test expects, so an empty or text cell fails
    // the comparison instead of passing as 0.
    double num(std::string_view a1) {
        const Value v = value(a1);
        return v.is_number() ? v.as_number() : -12345;
    }
    // An absent cell and a cell without a formula both give "". The text comes back without its
    // leading equals sign.
    std::string formula(std::string_view a1) {
        const CellRef c = *parse_cell_ref(a1);
        model::CellPtr cell = active(engine).workbook().sheet(0).cells().get(c.row, c.col);
        return cell && cell->formula ? std::string(cell->formula->text()) : "";
    }

    Engine engine;
    // Addresses are zero-based {row, column} pairs: {3, 1} is B4.
    std::vector<std::pair<CellRef, Value>> seed;
    std::vector<std::pair<CellRef, std::string>> formulas;
};

// The edge of the range on the side the fill starts from is the source. Down over B2:C4 copies row
// 2, so the 3 in B3 becomes 1. A single row or column has no room for a target: down and right
// then borrow the neighbour above or to the left, while up and left change nothing, so up over
// B2:C2 keeps 1 and 2 although 3 and 4 lie below.
TEST_F(FillCommands, DirectionFillsDeriveSourceAndTarget) {
    struct Case {
        const char* id;
        const char* range;
        std::vector<std::pair<const char*, double>> expected;
    };
    // B2 = 1, C2 = 2, B3 = 3, C3 = 4 in every case.
    const Case cases[] = {
        {"edit.fillDown", "B2:C4", {{"B4", 1}, {"C4", 2}, {"B3", 1}}},
        {"edit.fillDown", "B3:C3", {{"B3", 1}, {"C3", 2}}},  // one row copies the row above
        {"edit.fillRight", "B2:D3", {{"D2", 1}, {"C3", 3}, {"D3", 3}}},
        {"edit.fillRight", "C2:C3", {{"C2", 1}, {"C3", 3}}},  // one column copies its left
        {"edit.fillUp", "B1:C3", {{"B1", 3}, {"C2", 4}}},
        {"edit.fillUp", "B2:C2", {{"B2", 1}, {"C2", 2}}},  // one row: nothing to fill
        {"edit.fillLeft", "A2:C3", {{"A2", 2}, {"B3", 4}}},
        {"edit.fillLeft", "B2:B3", {{"B2", 1}, {"B3", 3}}},
    };
    for (const Case& c : cases) {
        seed = {{{1, 1}, Value::number(1)},
                {{1, 2}, Value::number(2)},
                {{2, 1}, Value::number(3)},
                {{2, 2}, Value::number(4)}};
        // The cases share one engine, so the previous case's filled cells are thrown away before
        // the four numbers are seeded again.
        model::Workbook fresh;
        active(engine).set_workbook(make_workbook_ptr(std::move(fresh)));
        publish();
        ASSERT_TRUE(run(c.id, {{"range", c.range}})) << c.id << " " << c.range;
        for (const auto& [a1, x] : c.expected)
            EXPECT_EQ(num(a1), x) << c.id << " " << c.range << " " << a1;
    }
}

// A1 holds B1*2. Three rows further down the relative reference has moved to B4, which holds 5,
// hence 10.
TEST_F(FillCommands, FillDownMovesFormulasAndLeavesOneUndoStep) {
    seed = {{{3, 1}, Value::number(5)}};
    formulas = {{{0, 0}, "=B1*2"}};
    publish();
    Document& doc = active(engine);
    // Kept to compare identity, not content: the undo step must hold this very workbook.
    const WorkbookPtr before = doc.workbook_ptr();
    ASSERT_TRUE(run("edit.fillDown", {{"range", "A1:A4"}}));
    EXPECT_EQ(formula("A4"), "B4*2");
    EXPECT_EQ(num("A4"), 10);  // recalculated in the fill's commit
    // publish() adds no step, so the count starts at zero and the single step belongs to the fill.
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].label, "Fill Down");
    EXPECT_TRUE(doc.undo[0].workbook.same(before));
    // A fill whose source is its target changes nothing and leaves no step.
    ASSERT_TRUE(run("edit.fillUp", {{"range", "A1:B1"}}));
    EXPECT_EQ(doc.undo.size(), 1u);
}

// B2 and D40 span the used range, so B:D shrinks to rows 2 to 40 and row 2 becomes the source.
// Were row 1 kept, its empty cells would be copied and B40 could not be 7. The 1 in D40 is there
// only to stretch the range.
TEST_F(FillCommands, WholeColumnsAreClippedToTheUsedRange) {
    seed = {{{1, 1}, Value::number(7)}, {{39, 3}, Value::number(1)}};
    publish();
    ASSERT_TRUE(run("edit.fillDown", {{"range", "B:D"}}));
    EXPECT_EQ(num("B40"), 7);
    EXPECT_TRUE(value("B41").is_empty());
    EXPECT_TRUE(value("B1").is_empty());

    // An empty sheet: nothing to do, no step.
    active(engine).set_workbook(make_workbook_ptr(model::Workbook{}));
    // Compared with a stored count because the first fill has already left its step.
    const std::size_t steps = active(engine).undo.size();
    EXPECT_TRUE(run("edit.fillDown", {{"range", "B:D"}}));
    EXPECT_EQ(active(engine).undo.size(), steps);
}

TEST_F(FillCommands, RefusesRangesTooLargeAndTargetsWithoutTheSource) {
    // Five columns by 1,000,001 rows make 5,000,005 cells. The error carries the id "edit.fill",
    // not the id of the command that was run.
    auto r = run("edit.fillDown", {{"range", "A1:E1000001"}});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), CommandError::invalid("edit.fill", "range too large"));

    struct Case {
        Json params;
        CommandError error;
    };
    // A target with a sheet name is answered like an absent one. B1:B10 misses the source
    // altogether, and A1:A10 holds A2:A3 in its middle, touching no corner, so there is no single
    // direction to fill in.
    const Case cases[] = {
        {{{"source", "A1:A2"}}, CommandError::invalid("edit.autoFill", "missing `target`")},
        {{{"source", "A1:A2"}, {"target", "Sheet1!A1:A9"}},
         CommandError::invalid("edit.autoFill", "missing `target`")},
        {{{"source", "A1:A2"}, {"target", "B1:B10"}},
         CommandError::invalid("edit.autoFill",
                               "the target must contain the source in one of its corners")},
        {{{"source", "A2:A3"}, {"target", "A1:A10"}},
         CommandError::invalid("edit.autoFill",
                               "the target must contain the source in one of its corners")},
        {{{"source", "A1"}, {"target", "A1:F1000000"}},
         CommandError::invalid("edit.autoFill", "range too large")},
    };
    for (const Case& c : cases) {
        auto e = run("edit.autoFill", c.params);
        ASSERT_FALSE(e) << c.params.dump();
        EXPECT_EQ(e.error(), c.error) << c.params.dump();
    }
    // Holds for all the refusals above at once, as none of them may leave a step.
    EXPECT_TRUE(active(engine).undo.empty());
}

TEST_F(FillCommands, AutoFillFillsByModeAndSelectsTheTarget) {
    seed = {{{0, 0}, Value::number(1)}, {{1, 0}, Value::number(2)}, {{0, 2}, Value::number(4)}};
    publish();
    ASSERT_TRUE(run("edit.autoFill", {{"source", "A1:A2"}, {"target", "A1:A10"}}));
    EXPECT_EQ(num("A10"), 10);
    // A reference into the document, not a copy: it is checked before the next command moves the
    // selection.
    const Selection& s = active(engine).selection;
    ASSERT_EQ(s.ranges.size(), 1u);
    EXPECT_EQ(s.ranges[0], *parse_range_ref("A1:A10"));
    EXPECT_EQ(s.active, (CellRef{0, 0}));
    // "Copy" is no mode word: the series goes on.
    ASSERT_TRUE(run("edit.autoFill", {{"source", "C1"}, {"target", "C1:C3"}, {"mode", "Copy"}}));
    EXPECT_EQ(num("C3"), 4);
    // A lone 4 is merely repeated by the fill above, giving 4, 4, 4. "extend" counts on from it:
    // 4, 5, 6. C1 alone is the source, so the earlier results in C2 and C3 are overwritten.
    ASSERT_TRUE(run("edit.autoFill", {{"source", "C1"}, {"target", "C1:C3"}, {"mode", "extend"}}));
    EXPECT_EQ(num("C3"), 6);
    // Without a source the selection is the source.
    active(engine).selection = Selection::at({0, 2});
    // "alternate" turns the lone number's default of repeating into counting, so C1:E1 becomes 4,
    // 5, 6.
    ASSERT_TRUE(run("edit.autoFill", {{"target", "C1:E1"}, {"mode", "alternate"}}));
    EXPECT_EQ(num("E1"), 6);
    // One step for each of the four auto fills.
    EXPECT_EQ(active(engine).undo.size(), 4u);
}

TEST_F(FillCommands, SeriesReadsItsParameters) {
    seed = {{{0, 0}, Value::number(1)}, {{2, 2}, Value::number(1)}};
    publish();
    // A 1 × 5 range runs along its row without a direction.
    ASSERT_TRUE(run("edit.fillSeries", {{"range", "A1:E1"}, {"step", 2}, {"stop", 6}}));
    EXPECT_EQ(num("C1"), 5);
    EXPECT_TRUE(value("D1").is_empty());
    // A square runs down its columns; a direction of "rows" runs along them.
    ASSERT_TRUE(run("edit.fillSeries", {{"range", "C3:E5"}, {"type", "growth"}, {"step", 3}}));
    EXPECT_EQ(num("C5"), 9);
    EXPECT_TRUE(value("D3").is_empty());
    // Each row now starts from what the growth series left in column C: row 3 runs 1, 0, -1 and
    // row 5 runs 9, 8, 7.
    ASSERT_TRUE(run("edit.fillSeries", {{"range", "C3:E5"}, {"direction", "rows"}, {"step", -1}}));
    EXPECT_EQ(num("E3"), -1);
    EXPECT_EQ(num("E5"), 7);
}

TEST_F(FillCommands, FlashFillReportsItsCountOrItsMessageWithoutAStep) {
    seed = {{{0, 0}, Value::text_from_str("john smith")},
            {{1, 0}, Value::text_from_str("ann lee")},
            {{2, 0}, Value::text_from_str("bo dyke")},
            {{0, 1}, Value::text_from_str("Smith")}};
    publish();
    Document& doc = active(engine);
    // The workbook pointer and the edit count together show that a fill without a result publishes
    // nothing, not even an equal copy.
    const WorkbookPtr before = doc.workbook_ptr();
    const std::uint64_t edits = doc.edit_count;
    // Column C has no example: nothing is filled and nothing is published.
    auto none = run("edit.flashFill", {{"cell", "C1"}});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().text(),
              "We looked at all the data next to your selection and didn't see a pattern for "
              "filling in values for you.");
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.edit_count, edits);

    // B1 is the example: the last word of A1, capitalised. B2 and B3 are filled from it, which
    // makes the count 2.
    auto filled = run("edit.flashFill", {{"cell", "B2"}});
    ASSERT_TRUE(filled);
    EXPECT_EQ(*filled, (Json{{"filled", 2u}}));
    EXPECT_EQ(value("B3").as_text(), "Dyke");
    EXPECT_EQ(doc.undo.size(), 1u);
}

TEST_F(FillCommands, AGuardRefusalLeavesCellsAndSelectionAsTheyWere) {
    seed = {{{0, 0}, Value::number(1)}};
    publish();
    {
        model::Workbook book = active(engine).workbook();
        // Protection is written straight into a copy of the workbook, so it adds no undo step of
        // its own. A default SheetProtection is enough for the fills to be refused.
        book.sheet_mut(0).protection.write() = model::SheetProtection{};
        active(engine).set_workbook(make_workbook_ptr(std::move(book)));
    }
    Document& doc = active(engine);
    const WorkbookPtr before = doc.workbook_ptr();
    // A copy, since a successful auto fill moves the selection and a reference would follow it.
    const Selection selection = doc.selection;
    EXPECT_FALSE(run("edit.autoFill", {{"source", "A1"}, {"target", "A1:A5"}}));
    EXPECT_FALSE(run("edit.fillSeries", {{"range", "A1:A5"}}));
    EXPECT_TRUE(doc.workbook_ptr().same(before));
    EXPECT_EQ(doc.selection, selection);
    EXPECT_TRUE(doc.undo.empty());
}

TEST_F(FillCommands, NeedAnOpenWorkbook) {
    // Never passed to open(), so it has no document. The parameters are empty as well, which shows
    // that the missing workbook is reported ahead of any missing parameter.
    Engine empty;
    for (const char* id : {"edit.fillDown", "edit.fillRight", "edit.fillUp", "edit.fillLeft",
                           "edit.autoFill", "edit.fillSeries", "edit.flashFill"}) {
        auto r = run_command(empty, id, Json::object());
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error(), CommandError::not_available(id, "no workbook open")) << id;
    }
}

}  // namespace
}  // namespace calvix::engine
