// formula/tests/rewrite_test.cpp — tests of reference rewriting: tables of a
// formula before, an edit, and the formula after.
#include "formula/rewrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::formula {
namespace {

// A formula's text and what formula_text must print after the edit. Equal texts also demand that
// no new tree was built.
struct Case {
    const char* before;
    const char* after;
};

// Runs `transform` over each formula and compares the printed result. A
// formula whose text does not change must come back as the same shared tree.
void check(const std::function<Expr(Expr)>& transform, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const auto tree = parse_formula(c.before);
        // A failed assertion returns from check alone. The calling test goes on with its next
        // check.
        ASSERT_TRUE(tree.has_value()) << c.before;
        const Expr after = transform(*tree);
        EXPECT_EQ(formula_text(after), c.after) << c.before;
        // The string_view makes this a comparison of characters. Two plain char pointers would
        // compare addresses.
        if (std::string_view(c.before) == c.after) {
            EXPECT_TRUE(after.same_tree(*tree)) << c.before;
        }
    }
}

// The edit applied to formulas on sheet Data that edits sheet Data.
std::function<Expr(Expr)> edit_of(SheetEdit edit, std::string formula_sheet = "Data") {
    // The edit and the sheet name are moved into the lambda, so the returned function owns them
    // and may outlive the arguments it was made from.
    return [edit = std::move(edit), formula_sheet = std::move(formula_sheet)](Expr e) {
        return adjust_refs_for_edit(std::move(e), formula_sheet, "Data", edit);
    };
}

// Rows and columns count from zero, row first, and both corners are included: range(1, 1, 2, 2) is
// B2:C3.
RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return {{r0, c0}, {r1, c1}};
}

TEST(RewriteTest, OffsetMovesRelativeParts) {
    const auto by = [](std::int64_t dr, std::int64_t dc) {
        return [dr, dc](Expr e) { return offset_refs(std::move(e), dr, dc); };
    };
    // Parts marked with $ hold still while the rest shift, even within one corner: $A1:B$2 becomes
    // $A2:C$2. Corners written backwards are shifted as they stand, not sorted, and references on
    // other sheets and on spans shift too, because an offset has no edited sheet.
    check(by(1, 1), {
                        {"A1+$B$2+C$3", "B2+$B$2+D$3"},
                        {"SUM(A1:B2,$A1:B$2)", "SUM(B2:C3,$A2:C$2)"},
                        {"D9:B3", "E10:C4"},
                        {"3:5+$3:5+A:B+$A:B", "4:6+$3:6+B:C+$A:C"},
                        {"Data!A1+Jan:Mar!A1", "Data!B2+Jan:Mar!B2"},
                        {"Rate+Sales[Amount]+1", "Rate+Sales[Amount]+1"},
                    });
    // Row 1 has nothing above it, so a relative A1 is lost while A$1 stays. Just the reference
    // turns into #REF!, and the call around it survives. One lost corner is enough to lose an
    // area, as A1:B2 shows.
    check(by(-1, 0), {
                         {"A1", "#REF!"},
                         {"A$1", "A$1"},
                         {"A2", "A1"},
                         {"SUM(A1,A2)", "SUM(#REF!,A1)"},
                         {"A1#", "#REF!"},
                         {"A1:B2", "#REF!"},
                     });
    // The end corner leaves the grid: the whole reference goes.
    check(by(0, 16383), {{"A1:B2", "#REF!"}, {"A1", "XFD1"}, {"$A$1:$B$2", "$A$1:$B$2"}});
    // 1048575 is the last row counted from zero. A1 lands exactly on it, and A2 would land one
    // past it and is lost.
    check(by(1048575, 0), {{"A1", "A1048576"}, {"A2", "#REF!"}, {"1:1", "1048576:1048576"}});
    // A zero offset must give back the same shared tree, which check tests because the two texts
    // are equal.
    check(by(0, 0), {{"A1+B2", "A1+B2"}});
    // Deltas far beyond the grid cannot overflow.
    check(by(INT64_MAX, INT64_MIN), {{"A1", "#REF!"}, {"$A$1", "$A$1"}});
}

TEST(RewriteTest, OffsetWrapsAtTheGridEdge) {
    const auto by = [](std::uint32_t dr, std::uint32_t dc) {
        return [dr, dc](Expr e) { return offset_refs_wrapping(std::move(e), dr, dc); };
    };
    // The wrapping deltas are unsigned, so minus one is written as 2^32 - 1. The grid's 1048576
    // rows and 16384 columns are powers of two that divide 2^32, so this value steps back by one
    // modulo either size: row 0 goes to 1048575, which prints as A1048576.
    const std::uint32_t minus_one = 0xFFFFFFFFu;
    check(by(minus_one, 0),
          {{"A1", "A1048576"}, {"$A$1", "$A$1"}, {"A2:B3", "A1:B2"}, {"1:2", "1048576:1"}});
    // Each end wraps by itself and the ends are not put back in order, so A:B becomes XFD:A.
    check(by(0, minus_one), {{"A1", "XFD1"}, {"A:B", "XFD:A"}});
    check(by(1, 1), {{"XFD1048576", "A1"}, {"$XFD1048576", "$XFD1"}});
}

TEST(RewriteTest, InsertingRows) {
    // Two rows go in before row 5, which is index 4. References from row 5 down move by two, with
    // or without $. A3:A5 keeps its start and moves its end, so it grows. Whole columns have no
    // row to move, and spans and other sheets are left alone. The sheet keeps the letter case it
    // was written in.
    check(edit_of(SheetEdit::InsertLines{4, 2, false}), {
                                                            {"A5", "A7"},
                                                            {"A4", "A4"},
                                                            {"A3:A5", "A3:A7"},
                                                            {"A5:A9", "A7:A11"},
                                                            {"A6:A9", "A8:A11"},
                                                            {"4:4", "4:4"},
                                                            {"5:6", "7:8"},
                                                            {"A:C", "A:C"},
                                                            {"$A$5", "$A$7"},
                                                            {"Data!A5+data!A5", "Data!A7+data!A7"},
                                                            {"Jan:Mar!A5", "Jan:Mar!A5"},
                                                            {"Other!A5", "Other!A5"},
                                                        });
    // Ten rows at the top push the last ten off the grid. An area is lost when its start goes over
    // the edge, but when just its end does, the end is held at the last row, as in A5:A1048576.
    // A1048566 moves to the last row exactly and survives.
    check(edit_of(SheetEdit::InsertLines{0, 10, false}), {
                                                             {"A1048570:A1048575", "#REF!"},
                                                             {"A5:A1048576", "A15:A1048576"},
                                                             {"A1048570", "#REF!"},
                                                             {"A1048566", "A1048576"},
                                                         });
    // The rows are put in order while the columns keep their written order.
    check(edit_of(SheetEdit::InsertLines{0, 1, false}),
          {{"D9:B3", "D4:B10"}, {"$A$9:A$3", "$A$4:A$10"}});
}

TEST(RewriteTest, InsertingColumns) {
    // Two columns go in before B. An area ending in B grows to D, and the whole row 3:3 is
    // unchanged because it has no column to move.
    check(edit_of(SheetEdit::InsertLines{1, 2, true}), {
                                                           {"A1+B1+$B$1", "A1+D1+$D$1"},
                                                           {"A1:B2", "A1:D2"},
                                                           {"A:B", "A:D"},
                                                           {"C:C", "E:E"},
                                                           {"3:3", "3:3"},
                                                       });
    // XFC moves to XFD, and the end, already in the last column, is held there, so two columns
    // shrink to one. A lone XFD1 has nowhere to go and is lost.
    check(edit_of(SheetEdit::InsertLines{0, 1, true}),
          {{"XFD1", "#REF!"}, {"XFC1:XFD1", "XFD1:XFD1"}});
}

TEST(RewriteTest, DeletingRows) {
    // Rows 3 to 5 go. A reference wholly among them is lost. An area that ends among them now ends
    // just above, so A1:A4 becomes A1:A2. One that starts among them starts at the first row that
    // moved up, so A4:A10 becomes A3:A7, its end being 10 - 3. An area around the rows shrinks by
    // three.
    check(edit_of(SheetEdit::DeleteLines{2, 3, false}), {
                                                            {"A3:A5", "#REF!"},
                                                            {"A3", "#REF!"},
                                                            {"A1:A10", "A1:A7"},
                                                            {"A4:A10", "A3:A7"},
                                                            {"A1:A4", "A1:A2"},
                                                            {"A6", "A3"},
                                                            {"A2", "A2"},
                                                            {"3:5", "#REF!"},
                                                            {"2:9", "2:6"},
                                                            {"A:A", "A:A"},
                                                            {"SUM(A3,A6)", "SUM(#REF!,A3)"},
                                                        });
    // From the first row: a range that began inside ends at its first row.
    check(edit_of(SheetEdit::DeleteLines{0, 3, false}),
          {{"A2:A5", "A1:A2"}, {"A1:A3", "#REF!"}, {"A4", "A1"}});
    // A count reaching past the last row deletes everything below `at`.
    check(edit_of(SheetEdit::DeleteLines{5, 0xFFFFFFFFu, false}),
          {{"A6", "#REF!"}, {"A5", "A5"}, {"A1:A9", "A1:A5"}});
}

TEST(RewriteTest, DeletingColumns) {
    // Column B goes. The sum keeps its shape with #REF! in the place of B1, and C1 becomes B1.
    check(edit_of(SheetEdit::DeleteLines{1, 1, true}), {
                                                           {"A1+B1+C1", "A1+#REF!+B1"},
                                                           {"A1:C1", "A1:B1"},
                                                           {"B:B", "#REF!"},
                                                           {"A:D", "A:C"},
                                                           {"3:3", "3:3"},
                                                       });
}

// Shifting cells moves just a band of the sheet: the block's columns when shifting up or down, its
// rows when shifting sideways. A reference follows when it lies within the band across its full
// width. B2:D8 sticks out into column D and stays, while B2:C9 fits columns B to C and loses two
// rows.
TEST(RewriteTest, InsertingAndDeletingCells) {
    // B2:C3 deleted, the cells below shifted up.
    check(edit_of(SheetEdit::DeleteCells{range(1, 1, 2, 2), false}), {
                                                                         {"B5", "B3"},
                                                                         {"B2", "#REF!"},
                                                                         {"B2:D8", "B2:D8"},
                                                                         {"A5", "A5"},
                                                                         {"B2:C9", "B2:C7"},
                                                                     });
    // B2:C3 inserted, the cells beside shifted right.
    check(edit_of(SheetEdit::InsertCells{range(1, 1, 2, 2), true}), {
                                                                        {"B2", "D2"},
                                                                        {"A2", "A2"},
                                                                        {"B2:B3", "D2:D3"},
                                                                        {"B1", "B1"},
                                                                        {"A2:B3", "A2:D3"},
                                                                    });
    // B2:C3 inserted, the cells below shifted down.
    check(edit_of(SheetEdit::InsertCells{range(1, 1, 2, 2), false}),
          {{"C2", "C4"}, {"B1:B2", "B1:B4"}, {"D2", "D2"}});
    // Whole rows and columns move only when the range spans the sheet.
    check(edit_of(SheetEdit::DeleteCells{range(1, 0, 2, 16383), false}),
          {{"5:6", "3:4"}, {"A:A", "A:A"}});
    // The block covers the rows from first to last, so this amounts to inserting a column and B:C
    // moves. The next check uses the first six rows, and there B:C must stay.
    check(edit_of(SheetEdit::InsertCells{range(0, 1, 1048575, 1), true}),
          {{"B:C", "C:D"}, {"2:2", "2:2"}});
    check(edit_of(SheetEdit::InsertCells{range(0, 1, 5, 1), true}), {{"B:C", "B:C"}});
}

TEST(RewriteTest, MovingBlocks) {
    // A1:B2 goes to D5, which is four rows down and three columns across. References wholly inside
    // the block follow, and $B$2 follows too because its cell has moved, keeping its $ marks.
    // A1:C3 reaches outside the block, so it stays whole and unchanged.
    check(edit_of(SheetEdit::MoveBlock{range(0, 0, 1, 1), {4, 3}}), {
                                                                        {"A1", "D5"},
                                                                        {"$B$2", "$E$6"},
                                                                        {"A1:B2", "D5:E6"},
                                                                        {"A1:C3", "A1:C3"},
                                                                        {"C3", "C3"},
                                                                        {"Data!B1", "Data!E5"},
                                                                    });
    // The block is the entire row 6, so the whole-row reference 6:6 lies inside it and follows to
    // 1:1.
    check(edit_of(SheetEdit::MoveBlock{range(5, 0, 5, 16383), {0, 0}}),
          {{"6:6", "1:1"}, {"A6", "A1"}});
    // A moved part leaving the grid removes the reference.
    check(edit_of(SheetEdit::MoveBlock{range(0, 0, 0, 16383), {0, 1}}),
          {{"XFD1", "#REF!"}, {"1:1", "1:1"}});
    // A reference that follows the block gets the new sheet's name, whether it had no sheet or
    // named Data. C3 was not moved and stays without a sheet, since it still means a cell on the
    // formula's own sheet.
    check(edit_of(SheetEdit::MoveToSheet{"Other", range(0, 0, 1, 1), {4, 3}}),
          {
              {"A1", "Other!D5"},
              {"$B$2+C3", "Other!$E$6+C3"},
              {"Data!A1", "Other!D5"},
          });
    // The position is the same on both sheets, so just the sheet is added. A name with a space has
    // to be printed in quotes.
    check(edit_of(SheetEdit::MoveToSheet{"My Sheet", range(0, 0, 1, 1), {0, 0}}),
          {{"B2", "'My Sheet'!B2"}});
}

TEST(RewriteTest, FormulasOnOtherSheets) {
    // Only the references naming the edited sheet, in any ASCII letter case.
    check(edit_of(SheetEdit::InsertLines{4, 2, false}, "Other"),
          {
              {"A5+Data!A5+data!A5+DATA!A5", "A5+Data!A7+data!A7+DATA!A7"},
              {"Jan:Data!A5", "Jan:Data!A5"},
          });
    // On sheet Third the plain A1 means Third's own cell, so it stays even though its address
    // matches the moved one.
    check(edit_of(SheetEdit::MoveToSheet{"Other", range(0, 0, 0, 0), {1, 1}}, "Third"),
          {{"A1+Data!A1", "A1+Other!B2"}});
    // Sheet names compare ignoring ASCII case only.
    const auto e = parse_formula("A5+ÄB!A5");
    ASSERT_TRUE(e.has_value());
    // The host is the edited sheet, so A5 moves. The reference to ÄB stays, because Ä and ä are
    // not ASCII letters and so do not match.
    EXPECT_EQ(
        formula_text(adjust_refs_for_edit(*e, "äb", "äb", SheetEdit::InsertLines{0, 1, false})),
        "A6+ÄB!A5");
    // Now the host differs from the edited sheet and ÄB matches exactly, so the two references
    // swap roles: the named one moves and the plain one stays.
    EXPECT_EQ(
        formula_text(adjust_refs_for_edit(*e, "x", "ÄB", SheetEdit::InsertLines{0, 1, false})),
        "A5+ÄB!A6");
}

TEST(RewriteTest, AdjustingOneReference) {
    const SheetTarget data = SheetTarget::named("Data");
    // One flag is set and the other is not, so the results below show that each comes through an
    // edit unchanged.
    const RefArea a1 = RefArea::cell({0, 0, true, false});
    EXPECT_EQ(adjust_ref_area(data, a1, SheetEdit::InsertLines{0, 3, false}),
              (AdjustedRef{data, RefArea::cell({3, 0, true, false})}));
    // An empty result means the reference is lost. An untouched reference comes back equal to its
    // input instead, as the last check here shows.
    EXPECT_EQ(adjust_ref_area(data, a1, SheetEdit::DeleteLines{0, 1, false}), std::nullopt);
    EXPECT_EQ(adjust_ref_area(data, a1, SheetEdit::InsertLines{0, 3, true}),
              (AdjustedRef{data, RefArea::cell({0, 3, true, false})}));
    // The call is given no name for the edited sheet, so it takes the reference as lying there. A
    // caller has to sort out references on other sheets first, as adjust_refs_for_edit must with
    // its host and edited names.
    EXPECT_EQ(adjust_ref_area(SheetTarget::current(), a1,
                              SheetEdit::MoveToSheet{"X", range(0, 0, 0, 0), {2, 2}}),
              (AdjustedRef{SheetTarget::named("X"), RefArea::cell({2, 2, true, false})}));
    EXPECT_EQ(adjust_ref_area(data, a1, SheetEdit::MoveToSheet{"X", range(1, 1, 2, 2), {5, 5}}),
              (AdjustedRef{data, a1}));
}

TEST(RewriteTest, QualifyingSheetlessReferences) {
    // The sheet goes once in front of an area, not at both corners. References that already have a
    // sheet or a span keep it, names such as Rate are not qualified, and a formula with nothing to
    // qualify comes back as the same tree.
    const auto qualify = [](Expr e) { return qualify_sheetless_refs(std::move(e), "My Data"); };
    check(qualify,
          {
              {"A1+$B$2:C3+D:D+5:5", "'My Data'!A1+'My Data'!$B$2:C3+'My Data'!D:D+'My Data'!5:5"},
              {"Other!A1+Jan:Mar!B2+Rate+SUM(1,2)", "Other!A1+Jan:Mar!B2+Rate+SUM(1,2)"},
          });
}

TEST(RewriteTest, RenamingSheets) {
    // Sheets are matched as whole names ignoring case, so Janet is not Jan. Either end of a span
    // can be renamed. A table column called Jan is no sheet and stays.
    const auto rename = [](std::string from, std::string to) {
        return [from, to](Expr e) { return rename_sheet_refs(std::move(e), from, to); };
    };
    // Q1 reads as a cell, so it is quoted.
    check(rename("Jan", "Q1"),
          {
              {"Jan!A1+jan!A1", "'Q1'!A1+'Q1'!A1"},
              {"Jan:Mar!A1", "'Q1:Mar'!A1"},
              {"Dec:JAN!A1", "'Dec:Q1'!A1"},
              {"Jan!Rate+jan!Rate", "'Q1'!Rate+'Q1'!Rate"},
              {"Janet!A1+Mar:Dec!A1+A1+Janet!Rate+Rate", "Janet!A1+Mar:Dec!A1+A1+Janet!Rate+Rate"},
              {"Sales[Jan]", "Sales[Jan]"},
          });
    check(rename("Jan", "Year"), {{"Jan!A1+JAN:Mar!B2", "Year!A1+Year:Mar!B2"}});
    // Quotes go around the span as a whole, not around the end that needs them.
    check(rename("Jan", "My Q1"),
          {{"Jan!A1+Jan!Rate", "'My Q1'!A1+'My Q1'!Rate"}, {"Jan:Mar!A1", "'My Q1:Mar'!A1"}});
    // The old name is passed in its plain form, with one apostrophe. Doubling it belongs to the
    // quoted text in a formula, and the new name needs no quotes.
    check(rename("It's", "Data"), {{"'It''s'!A1+'It''s'!Rate", "Data!A1+Data!Rate"}});
    // Only the sheet part of a name's text counts: the name on sheet "A!B"
    // is not on sheet "A".
    check(rename("A", "Z"), {{"'A!B'!Rate+A!Rate", "'A!B'!Rate+Z!Rate"}});
}

TEST(RewriteTest, DeletingSheets) {
    // The list still holds the sheet being deleted, since its position tells which neighbour a
    // span's end moves to.
    const std::vector<std::string> tabs = {"Jan", "Feb", "Mar"};
    const auto remove = [&tabs](std::string name) {
        return [name, &tabs](Expr e) { return delete_sheet_refs(std::move(e), name, tabs); };
    };
    // An end on the deleted tab steps inward, so Jan:Feb leaves Jan alone and prints as a single
    // sheet. Feb:Feb has nothing left and is lost. Jan:Mar keeps its ends although Feb lay between
    // them. Feb:Zed stays because Zed is not among the tabs, and the name Feb!Rate is not a cell
    // reference and stays too.
    check(remove("Feb"), {
                             {"Feb!A1", "#REF!"},
                             {"feb!A1:B2+1", "#REF!+1"},
                             {"Jan:Feb!A1", "Jan!A1"},
                             {"Feb:Mar!A1", "Mar!A1"},
                             {"Jan:Mar!A1", "Jan:Mar!A1"},
                             {"Feb:Feb!A1", "#REF!"},
                             {"Mar:Feb!A1", "Mar!A1"},
                             {"Feb:Jan!A1", "Jan!A1"},
                             {"Feb:Zed!A1", "Feb:Zed!A1"},
                             {"A1+Feb!Rate", "A1+Feb!Rate"},
                         });
    // The new ends are spelled as in the tab list.
    check(remove("Jan"), {{"JAN:MAR!A1", "Feb:Mar!A1"}});
    // Deleting the last tab moves the end back to Mar. A span written backwards keeps its
    // direction, so Apr:Jan becomes Mar:Jan.
    const std::vector<std::string> four = {"Jan", "Feb", "Mar", "Apr"};
    const auto e = parse_formula("Jan:Apr!A1+Apr:Jan!A1");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(formula_text(delete_sheet_refs(*e, "Apr", four)), "Jan:Mar!A1+Mar:Jan!A1");
}

}  // namespace
}  // namespace calvix::formula
