// Paste Special: tiling over the selection, formula adjustment, the
// operations, skipped blanks, transposition, links, the additions (comments,
// column widths, validation) and the from-file mark between documents.
#include <gtest/gtest.h>

#include "engine/command_families/edit/paste_transfer.h"
#include "engine/tests/clipboard_fixture.h"
#include "model/objects/comment.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {
namespace {

using namespace test;

// Drives copy and paste through the edit commands, and calls the helpers for operations and
// formula adjustment directly where single cells are enough. An engine test builds a workbook,
// gives it to an engine, copies and then pastes; the copy must come first, and it can be pasted
// again, also into another document of the same engine. Where no `at` is given, the selection
// decides the target. Rows and columns count from zero in code and from one in the references.
Value value_at(Engine& engine, std::uint32_t row, std::uint32_t col, std::size_t sheet = 0) {
    return active(engine).workbook().sheet(sheet).value_at(row, col);
}

// A1:B2 = 1 2 / 3 4.
model::Workbook block_book() {
    // A new workbook already has one sheet, so index 0 is valid without adding one.
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 2; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) (void)s.set_value(r, c, Value::number(r * 2 + c + 1));
    return book;
}

TEST(PasteSpecialTest, BlockRepeatsOverASelectionThatHoldsWholeTiles) {
    struct Case {
        const char* selection;
        const char* at;  // empty: none
        const char* pasted;
    };
    // A 4 by 4 selection holds the 2 by 2 block four times and is filled. Three columns do not
    // divide by two, so the block lands once at the top left. An explicit `at` turns tiling off
    // even when the selection would fit, and whole columns are not filled down to the last row.
    const Case cases[] = {
        {"D1:G4", "", "D1:G4"},
        {"D1:F4", "", "D1:E2"},  // three columns: no tiling
        {"D1:G4", "D1", "D1:E2"},
        {"D:G", "", "D1:E2"},
    };
    for (const Case& c : cases) {
        Engine e;
        open(e, block_book());
        ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1:B2"}}));
        const RangeRef selected = *parse_range_ref(c.selection);
        active(e).selection = Selection{{selected}, selected.start, selected.start};
        Json params = Json::object();
        // The key is left out entirely for an empty text, since a given `at`, even an empty one,
        // is a different request.
        if (*c.at) params["at"] = c.at;
        auto r = run(e, "edit.paste", params);
        ASSERT_TRUE(r) << message_of(r);
        EXPECT_EQ((*r)["pasted"], c.pasted) << c.selection << " " << c.at;
    }
    // The cases above compare only the reported range; this run looks at the cells themselves.
    Engine e;
    open(e, block_book());
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1:B2"}}));
    active(e).selection = Selection{{RangeRef{{0, 3}, {3, 6}}}, {0, 3}, {0, 3}};
    ASSERT_TRUE(run(e, "edit.paste"));
    // Row 3 and column 6 lie 3 and 3 from the target's corner, and 3 % 2 = 1 both ways, so the
    // source is B2.
    EXPECT_EQ(value_at(e, 3, 6).as_number(), 4);  // G4: the last tile's last cell
    EXPECT_EQ(value_at(e, 2, 5).as_number(), 1);  // F3: a tile's first cell
}

TEST(PasteSpecialTest, CopiedFormulasMoveTheirRelativeReferences) {
    struct Case {
        const char* formula;
        const char* from;
        const char* to;
        const char* expected;
    };
    // References move by the distance from the copied cell to the target. C1 to D3 is one column
    // and two rows, so A1 becomes B3 while $B$1 stays. From B1 to A1 the reference would move left
    // of column A, which gives #REF!.
    const Case cases[] = {
        {"A1", "B1", "B5", "A5"},
        {"$A$1", "B1", "B5", "$A$1"},
        {"A1+$B$1", "C1", "D3", "B3+$B$1"},
        {"A1", "B1", "A1", "#REF!"},
    };
    for (const Case& c : cases) {
        model::Workbook book;
        const CellRef from = *parse_cell_ref(c.from);
        (void)book.sheet_mut(0).set_cell(from.row, from.col, formula_cell(c.formula));
        Engine e;
        open(e, std::move(book));
        ASSERT_TRUE(run(e, "edit.copy", {{"range", c.from}}));
        ASSERT_TRUE(run(e, "edit.paste", {{"at", c.to}}));
        const CellRef to = *parse_cell_ref(c.to);
        EXPECT_EQ(formula_at(e, to.row, to.col), c.expected) << c.formula;
    }
}

TEST(PasteSpecialTest, OperationsCombineWithTheDestination) {
    // An empty expected_formula means the result must have no formula, only a value.
    struct Case {
        const char* op;
        model::Cell destination;
        Value pasted;
        const char* expected_formula;  // empty: none
        Value expected;
    };
    // Text that reads as a number takes part, so "4" times 5 is 20. Other text and errors in the
    // destination stay as they are, while pasted text replaces a number. TRUE does not count as 1:
    // adding 2 gives 2. An empty divisor acts as zero, and a product beyond double range becomes a
    // Num error. A destination formula is kept in brackets, so (A1*2)+3 holds its order of
    // calculation, and its value is left empty.
    const Case cases[] = {
        {"add", {Value::number(10), {}, 0}, Value::number(5), "", Value::number(15)},
        {"subtract", {Value::number(10), {}, 0}, Value::number(5), "", Value::number(5)},
        {"multiply", {Value::text_from_str("4"), {}, 0}, Value::number(5), "", Value::number(20)},
        {"divide", {Value::number(10), {}, 0}, Value::number(0), "", Value::error(ErrorKind::Div0)},
        {"divide", {Value::number(10), {}, 0}, Value(), "", Value::error(ErrorKind::Div0)},
        {"add",
         {Value::text_from_str("abc"), {}, 0},
         Value::number(5),
         "",
         Value::text_from_str("abc")},
        {"add",
         {Value::error(ErrorKind::NA), {}, 0},
         Value::number(5),
         "",
         Value::error(ErrorKind::NA)},
        {"add",
         {Value::number(1), {}, 0},
         Value::text_from_str("x"),
         "",
         Value::text_from_str("x")},
        {"add", {Value::boolean(true), {}, 0}, Value::number(2), "", Value::number(2)},
        {"multiply",
         {Value::number(1e300), {}, 0},
         Value::number(1e300),
         "",
         Value::error(ErrorKind::Num)},
        {"add", formula_cell("A1*2"), Value::number(3), "(A1*2)+3", Value()},
        {"whatever",
         {Value::text_from_str("abc"), {}, 0},
         Value::number(5),
         "",
         Value::text_from_str("abc")},
        {"whatever", {Value::number(10), {}, 0}, Value::number(5), "", Value::number(5)},
    };
    for (const Case& c : cases) {
        const PastedContent got =
            apply_paste_operation(paste_operation_from_word(c.op), c.destination, c.pasted, false);
        EXPECT_TRUE(got.value.eq(c.expected)) << c.op << " " << c.destination.input_text();
        // A missing formula is read as an empty text, so one comparison covers both cases.
        EXPECT_EQ(got.formula ? std::string(got.formula->text()) : std::string(),
                  c.expected_formula)
            << c.op;
    }
}

TEST(PasteSpecialTest, OperationAppliesOnlyToContentModes) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(5));
    // C1, D1 and E1 each start at 10, one for each paste below, so the results do not affect each
    // other.
    for (std::uint32_t c = 2; c < 5; ++c) (void)s.set_value(0, c, Value::number(10));
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1"}}));
    ASSERT_TRUE(
        run(e, "edit.pasteSpecial", {{"what", "values"}, {"operation", "add"}, {"at", "C1"}}));
    ASSERT_TRUE(run(e, "edit.pasteSpecial",
                    {{"what", "formulasAndNumberFormats"}, {"operation", "add"}, {"at", "D1"}}));
    ASSERT_TRUE(run(e, "edit.pasteSpecial",
                    {{"what", "all"}, {"operation", "add"}, {"link", true}, {"at", "E1"}}));
    // `values` adds: 10 + 5 = 15. With `formulasAndNumberFormats` the operation is ignored and 5
    // replaces the 10, and a link ignores it as well and leaves just the reference.
    EXPECT_EQ(value_at(e, 0, 2).as_number(), 15);
    EXPECT_EQ(value_at(e, 0, 3).as_number(), 5);
    EXPECT_EQ(formula_at(e, 0, 4), "A1");
}

// Two kinds of blank are copied: a cell that was only given a style, and a cell stored with an
// empty value. Both must count as blank.
TEST(PasteSpecialTest, SkipBlanksLeavesDestinationsOfEmptySources) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(1));
    (void)s.set_cell_style(1, 0, 0);  // A2 empty
    (void)s.set_cell(2, 0, model::Cell{Value(), {}, 0});
    for (std::uint32_t r = 0; r < 3; ++r) (void)s.set_value(r, 2, Value::number(9));
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1:A3"}}));
    ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"skipBlanks", true}, {"at", "C1"}}));
    EXPECT_EQ(value_at(e, 0, 2).as_number(), 1);
    EXPECT_EQ(value_at(e, 1, 2).as_number(), 9);
    EXPECT_EQ(value_at(e, 2, 2).as_number(), 9);
    // The same copy is pasted again without the option, and now the blank source clears the 9 that
    // the first paste left in C2.
    ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"at", "C1"}}));  // without: cleared
    EXPECT_TRUE(value_at(e, 1, 2).is_empty());
}

TEST(PasteSpecialTest, TransposeTurnsRowsIntoColumns) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t c = 0; c < 3; ++c) (void)s.set_value(0, c, Value::number(c + 1));
    (void)s.set_value(1, 2, Value::number(6));
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1:C2"}}));
    // Two rows by three columns turn into three rows by two columns, so E5 gives E5:F7. A source
    // cell r rows and c columns in lands c rows and r columns from E5.
    auto r = run(e, "edit.pasteSpecial", {{"transpose", true}, {"at", "E5"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["pasted"], "E5:F7");
    EXPECT_EQ(value_at(e, 5, 4).as_number(), 2);  // B1 → E6
    EXPECT_EQ(value_at(e, 6, 5).as_number(), 6);  // C2 → F7
}

TEST(PasteSpecialTest, LinksNameTheSourceSheetUnlessPastedOnIt) {
    model::Workbook book;
    ASSERT_TRUE(book.add_sheet("My Sheet"));
    (void)book.sheet_mut(0).set_value(0, 0, Value::number(4));
    (void)book.sheet_mut(0).set_cell(1, 1, model::Cell{Value::number(1), {}, 0});
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1"}}));
    ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"link", true}, {"at", "B2"}}));
    // On the source's own sheet the reference carries no sheet name. The old content of B2 is
    // replaced, and the link shows the source's value at once.
    EXPECT_EQ(formula_at(e, 1, 1), "A1");
    EXPECT_EQ(value_at(e, 1, 1).as_number(), 4);
    ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"link", true}, {"at", "'My Sheet'!B2"}}));
    EXPECT_EQ(formula_at(e, 1, 1, 1), "Sheet1!A1");

    // The opposite direction, where the source sheet's name has a space and so must be quoted in
    // the formula.
    Engine other;
    model::Workbook named;
    (void)named.add_sheet("My Sheet");
    (void)named.sheet_mut(1).set_value(2, 1, Value::number(1));
    open(other, std::move(named));
    // "B3" names no sheet, so the source sheet has to be active before the copy.
    active(other).set_active_sheet(1);
    ASSERT_TRUE(run(other, "edit.copy", {{"range", "B3"}}));
    ASSERT_TRUE(run(other, "edit.pasteSpecial", {{"link", true}, {"at", "Sheet1!D1"}}));
    EXPECT_EQ(formula_at(other, 0, 3, 0), "'My Sheet'!B3");
}

TEST(PasteSpecialTest, CommentsAndColumnWidthsLeaveCellContent) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(1));
    // Indexing the written map creates the comment for A1, with only its author filled in.
    s.comments.write()[CellRef{0, 0}].author = "ann";
    model::LineInfo wide;
    wide.size = 120.0f;
    s.cols.write()[0] = wide;
    (void)s.set_value(0, 3, Value::number(7));
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1"}}));
    // `link` is on each time to show that these modes do not turn into links: D1 keeps its 7 and
    // gets no formula. The effects add up over the loop, so the comment and the width are checked
    // together afterwards.
    for (const char* what : {"comments", "notes", "columnWidths"}) {
        ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"what", what}, {"link", true}, {"at", "D1"}}));
        EXPECT_EQ(value_at(e, 0, 3).as_number(), 7) << what;
        EXPECT_EQ(formula_at(e, 0, 3), "(none)") << what;
    }
    const model::Sheet& after = active(e).workbook().sheet(0);
    ASSERT_TRUE(after.comments->contains(CellRef{0, 3}));
    EXPECT_EQ(after.comments->at(CellRef{0, 3}).author, "ann");
    EXPECT_EQ(after.col_width(3), 120.0f);
}

TEST(PasteSpecialTest, ValidationArrivesAsOneCellRuleMovedWithTheCell) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    model::Validation rule;
    rule.kind = model::ValidationKind::Custom;
    // The formula is written as seen from the first cell of the range, A1, so each cell looks at
    // its right-hand neighbour.
    rule.f1 = "=B1>0";
    rule.ranges = {RangeRef{{0, 0}, {9, 0}}};
    s.validations.write().push_back(rule);
    // This copy of the rule covers just C5, the cell pasted onto. Once C5 is taken from it no cell
    // is left, so the rule must disappear.
    model::Validation old = rule;
    old.ranges = {RangeRef{{4, 2}, {4, 2}}};
    old.f1 = "=1";
    s.validations.write().push_back(old);  // C5's own rule goes
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A5"}}));
    ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"what", "validation"}, {"at", "C5"}}));
    const auto& rules = *active(e).workbook().sheet(0).validations;
    // The source rule keeps its full range and the new one comes last. Without the removal of the
    // old rule there would be three.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].ranges, (std::vector<RangeRef>{{{0, 0}, {9, 0}}}));
    EXPECT_EQ(rules[1].ranges, (std::vector<RangeRef>{{{4, 2}, {4, 2}}}));
    // The shift is counted from the rule's first cell, not from the copied one: A1 to C5 is two
    // columns and four rows, so B1 becomes D5.
    EXPECT_EQ(rules[1].f1, "=D5>0");
}

TEST(PasteSpecialTest, AllBetweenDocumentsMarksTheTargetFromFileButValuesDoNot) {
    for (const char* what : {"all", "values"}) {
        Engine e;
        e.add_document(Document(block_book(), "Source", std::nullopt, true));
        ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1"}}));
        // The new workbook becomes the active document, so the copy from the first one is now
        // pasted into another.
        new_blank_workbook(e);
        // The target must start unmarked, or the check after the paste would prove nothing.
        ASSERT_FALSE(active(e).from_file);
        ASSERT_TRUE(run(e, "edit.pasteSpecial", {{"what", what}, {"at", "A1"}}));
        EXPECT_EQ(active(e).from_file, std::string_view(what) == "all") << what;
        EXPECT_EQ(value_at(e, 0, 0).as_number(), 1);
    }
}

TEST(PasteSpecialTest, UnknownWhatIsRefused) {
    Engine e;
    open(e, block_book());
    ASSERT_TRUE(run(e, "edit.copy", {{"range", "A1"}}));
    // The expected text is built with the same error helper, so this pins the parameter and the
    // reason but not the general wording around them.
    EXPECT_EQ(message_of(run(e, "edit.pasteSpecial", {{"what", "everything"}})),
              message_of(std::unexpected(
                  CommandError::invalid("edit.pasteSpecial", "unknown `what`: everything"))));
}

TEST(PasteSpecialTest, MovedArrayFormulasKeepTheirBlockAndCopiesDropIt) {
    model::Formula f = model::Formula::from_text("SUM(B1:B3)");
    // The block is A1:A3, with the formula's own cell at its top.
    f.set_array(RangeRef{{0, 0}, {2, 0}});
    f.set_dynamic(true);
    const model::FormulaPtr array = model::FormulaPtr::make(std::move(f));
    // The first flag tells a move from a copy. A move keeps the references as written and carries
    // the block along, here one column to B1:B3.
    const auto moved =
        adjust_pasted_formula(array, {true, false, "Sheet1", CellRef{0, 0}, CellRef{0, 1}});
    ASSERT_TRUE(moved && moved->array());
    EXPECT_EQ(*moved->array(), (RangeRef{{0, 1}, {2, 1}}));
    EXPECT_EQ(moved->text(), "SUM(B1:B3)");
    // A copy one column to the right shifts B1:B3 to C1:C3. The block is gone, but the dynamic
    // mark stays.
    const auto copied =
        adjust_pasted_formula(array, {false, false, "Sheet1", CellRef{0, 0}, CellRef{0, 1}});
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->array());
    EXPECT_TRUE(copied->dynamic());
    EXPECT_EQ(copied->text(), "SUM(C1:C3)");
    // With the second flag also set, references without a sheet gain the source sheet's name, so
    // they still point at the cells they meant before.
    const auto elsewhere =
        adjust_pasted_formula(array, {true, true, "Sheet1", CellRef{0, 0}, CellRef{0, 1}});
    EXPECT_EQ(elsewhere->text(), "SUM(Sheet1!B1:B3)");
    // The block is three rows tall. Starting at kLastRow - 1 it would end at kLastRow + 1, past
    // the grid, so it is dropped while the formula itself remains.
    const auto off_grid = adjust_pasted_formula(
        array, {true, false, "Sheet1", CellRef{0, 0}, CellRef{kLastRow - 1, 0}});
    EXPECT_FALSE(off_grid->array());
}

}  // namespace
}  // namespace calvix::engine
