// The clipboard commands: what copy and cut leave and return, recognising the
// engine's own copy on paste, pasting outside text, moves of cut cells that
// follow their sheet by identity, and one undo step per paste.
#include "engine/command_families/edit/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tests/clipboard_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// Opens small workbooks in an engine, runs the edit commands by name and reads the cells back from
// the active document. Copy and cut leave an entry that engine_clipboard returns. A paste without
// text uses that entry; a paste with text uses it only if the text matches the entry's own, and
// otherwise enters the fields as if typed. A plain paste that moves a cut uses the entry up, while
// a refused paste or one of values only leaves it. Rows and columns passed to the helpers count
// from zero.
const model::Sheet& sheet_of(Engine& engine, std::size_t index = 0) {
    return active(engine).workbook().sheet(index);
}

// Numbers and blanks come back as "(not text)", so a wrong kind of value shows up in the failure
// message instead of being read as text.
std::string text_at(Engine& engine, std::uint32_t row, std::uint32_t col, std::size_t sheet = 0) {
    const Value v = sheet_of(engine, sheet).value_at(row, col);
    return v.is_text() ? std::string(v.as_text()) : std::string("(not text)");
}

// Sheet1: A1 5, A2 7, B1 a text, C1 =A1+A2.
model::Workbook small_book() {
    // C1 works out to 5 + 7 = 12, the number the tests below expect from it.
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 0, Value::number(5));
    (void)s.set_value(1, 0, Value::number(7));
    (void)s.set_value(0, 1, Value::text_from_str("a"));
    (void)s.set_cell(0, 2, formula_cell("A1+A2"));
    return book;
}

class ClipboardTest : public ::testing::Test {
  protected:
    // Every test gets its own engine, so neither clipboard nor undo steps carry over from another.
    void SetUp() override { open(engine, small_book()); }
    Engine engine;
};

TEST_F(ClipboardTest, CopyOfOneCellGivesItsTextAndItsAddress) {
    auto r = run(engine, "edit.copy", {{"range", "A2"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["range"], "A2");
    // Even a single cell's text ends with a line feed.
    EXPECT_EQ((*r)["text"], "7\n");
    EXPECT_FALSE(r->contains("html"));
    ASSERT_NE(engine_clipboard(engine), nullptr);
    EXPECT_FALSE(engine_clipboard(engine)->cut);
}

TEST_F(ClipboardTest, FieldsWithTabsLineFeedsOrQuotesAreQuoted) {
    struct Case {
        const char* cell;
        const char* text;
    };
    // A tab, a line feed or a quote puts the field in quotes, and quotes inside are doubled. A
    // lone carriage return does not, as the last case shows.
    const Case cases[] = {
        {"a\tb", "\"a\tb\"\n"},
        {"two\nlines", "\"two\nlines\"\n"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"\n"},
        {"x\ry", "x\ry\n"},
    };
    for (const Case& c : cases) {
        model::Workbook book;
        (void)book.sheet_mut(0).set_value(0, 0, Value::text_from_str(c.cell));
        Engine e;
        open(e, std::move(book));
        auto r = run(e, "edit.copy", {{"range", "A1"}});
        ASSERT_TRUE(r);
        EXPECT_EQ((*r)["text"], c.text) << c.cell;
    }
}

TEST_F(ClipboardTest, WholeColumnsAreTrimmedToTheUsedArea) {
    // Used area A1:C2.
    EXPECT_EQ((*run(engine, "edit.copy", {{"range", "A:B"}}))["range"], "A1:B2");
    // Columns D to F hold nothing, so the copy ends at C.
    EXPECT_EQ((*run(engine, "edit.copy", {{"range", "A:F"}}))["range"], "A1:C2");
    // Only whole columns and rows are trimmed; an ordinary range is kept as given, even if its
    // cells are blank.
    EXPECT_EQ((*run(engine, "edit.copy", {{"range", "B2"}}))["range"], "B2");
    // A sheet with nothing used: whole columns and rows end at their own
    // first cell, as on a sheet used only at A1.
    Engine empty;
    open(empty, model::Workbook());
    // The trimmed range keeps the start of the selection: B:D gives B1 and 5:7 gives A5. C3:D4 is
    // no whole line and stays as it is.
    const std::pair<const char*, const char*> empty_cases[] = {
        {"A:B", "A1"}, {"B:D", "B1"}, {"5:7", "A5"}, {"A:XFD", "A1"}, {"C3:D4", "C3:D4"}};
    for (const auto& [copied, range] : empty_cases)
        EXPECT_EQ((*run(empty, "edit.copy", {{"range", copied}}))["range"], range) << copied;
}

// A range too large for the clipboard's text gives the text of its own
// first rows, of its own columns only; a paste inside the program still
// takes the whole range.
TEST_F(ClipboardTest, ATooLargeCopyTextsOnlyTheSelectedColumnsAndPastesWhole) {
    Engine e;
    model::Workbook book;
    // The three texts go to B1, D1000000 and F5. F5 shares its row with the copied range but not
    // its column, so it may appear neither in the text nor in the paste.
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 1, Value::text_from_str("top"));
    (void)s.set_value(999'999, 3, Value::text_from_str("bottom"));
    (void)s.set_value(4, 5, Value::text_from_str("outside"));
    open(e, std::move(book));
    auto r = run(e, "edit.copy", {{"range", "B1:D1000000"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["range"], "B1:D1000000");
    const std::string text = (*r)["text"].get<std::string>();
    EXPECT_EQ(text.find("outside"), std::string::npos);
    // Each row has the fields B, C and D, so blank ones still leave two tabs per line.
    EXPECT_TRUE(text.starts_with("top\t\t\n\t\t\n")) << text.substr(0, 40);
    // 2000 rows of three fields each.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2000);
    // 2000 rows with two tabs each make 4000.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 4000);

    // The paste below names no place and goes to the selection. From B to H is six columns, so D
    // lands in J, index 9, and F would land in L, index 11.
    ASSERT_TRUE(run(e, "selection.set", {{"range", "H1"}}));
    auto pasted = run(e, "edit.paste");
    ASSERT_TRUE(pasted) << message_of(pasted);
    EXPECT_EQ(text_at(e, 0, 7), "top");
    EXPECT_EQ(text_at(e, 999'999, 9), "bottom");
    EXPECT_TRUE(sheet_of(e).value_at(4, 11).is_empty());
}

TEST_F(ClipboardTest, SeveralRangesSideBySideOrStackedPasteAsOneBlockOfValues) {
    // The ranges are named right to left but joined in sheet order, so column A comes first. The
    // returned A1:B2 gives the size of the joined block, not the cells it was taken from.
    auto r = run(engine, "edit.copy", {{"range", "C1:C2,A1:A2"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["range"], "A1:B2");
    EXPECT_EQ((*r)["text"], "5\t12\n7\t\n");
    auto p = run(engine, "edit.paste", {{"at", "E5"}});
    ASSERT_TRUE(p) << message_of(p);
    EXPECT_EQ(number_at(engine, 4, 4), 5);
    EXPECT_EQ(number_at(engine, 5, 4), 7);
    EXPECT_EQ(number_at(engine, 4, 5), 12);  // the formula's value, no formula
    EXPECT_EQ(formula_at(engine, 4, 5), "(none)");

    // The first pair covers different rows, the second overlaps in A2 and the third in B1; none of
    // them forms one block.
    for (const char* refused : {"A1:A2,C2:C3", "A1:A2,A2:A3", "A1:B1,B1:C1"}) {
        auto bad = run(engine, "edit.copy", {{"range", refused}});
        EXPECT_EQ(message_of(bad), "This action won't work on multiple selections.") << refused;
    }
    // A cut is stricter than a copy: A1 and C1 stand side by side, and it is still refused.
    EXPECT_EQ(message_of(run(engine, "edit.cut", {{"range", "A1,C1"}})),
              "This action won't work on multiple selections.");
}

TEST_F(ClipboardTest, OwnCopyIsRecognisedByItsTextWhateverTheFinalLineBreaks) {
    ASSERT_TRUE(run(engine, "edit.copy", {{"range", "A1:B1"}}));
    // Line breaks at the end are ignored in the comparison, whether missing, doubled or written as
    // \r\n.
    for (const char* text : {"5\ta\n", "5\ta", "5\ta\r\n", "5\ta\n\n"}) {
        auto r = run(engine, "edit.paste", {{"text", text}, {"at", "D4"}});
        ASSERT_TRUE(r) << message_of(r);
        EXPECT_TRUE(r->contains("pasted")) << text;  // the result of Paste Special
    }
    // One differing field makes it outside text, and the result then has the counts of columns and
    // rows instead of "pasted".
    auto outside = run(engine, "edit.paste", {{"text", "5\tb\n"}, {"at", "D4"}});
    ASSERT_TRUE(outside) << message_of(outside);
    EXPECT_EQ(*outside, (Json{{"cols", 2}, {"rows", 1}}));
    EXPECT_EQ(text_at(engine, 3, 4), "b");
}

TEST_F(ClipboardTest, PasteWithoutCopyHasNothingToPaste) {
    EXPECT_EQ(message_of(run(engine, "edit.paste")), "Nothing to paste.");
    ASSERT_TRUE(run(engine, "edit.copy", {{"range", "A1"}}));
    // Clearing the clipboard brings back the state before the copy, including the message.
    ASSERT_TRUE(run(engine, "edit.clearClipboard"));
    EXPECT_EQ(engine_clipboard(engine), nullptr);
    EXPECT_EQ(message_of(run(engine, "edit.paste")), "Nothing to paste.");
}

TEST_F(ClipboardTest, PasteOfTheOwnCopyLeavesOneUndoStepNamedPaste) {
    ASSERT_TRUE(run(engine, "edit.copy", {{"range", "A1:A2"}}));
    const std::size_t before = active(engine).undo.size();
    ASSERT_TRUE(run(engine, "edit.paste", {{"at", "F1"}}));
    // Stops the test on failure, so that the label read next is sure to belong to a step that
    // exists. The newest step comes first in the list.
    ASSERT_EQ(active(engine).undo.size(), before + 1);
    EXPECT_EQ(undo_labels(active(engine).undo).front(), "Paste");
    ASSERT_TRUE(run(engine, "edit.undo"));
    // Undo removes F1 altogether; it does not leave an empty cell behind.
    EXPECT_EQ(sheet_of(engine).cells().get(0, 5), nullptr);
}

TEST_F(ClipboardTest, OutsideTextIsEnteredAsTypedAndSelected) {
    auto r = run(engine, "edit.paste", {{"text", "1\t2.5\nhello\t=1+1\n"}, {"at", "B4"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ(*r, (Json{{"cols", 2}, {"rows", 2}}));
    EXPECT_EQ(number_at(engine, 3, 1), 1);
    EXPECT_EQ(number_at(engine, 3, 2), 2.5);
    EXPECT_EQ(text_at(engine, 4, 1), "hello");
    EXPECT_EQ(formula_at(engine, 4, 2), "1+1");
    EXPECT_EQ(number_at(engine, 4, 2), 2);
    // Both corners belong to the range: two rows and two columns from B4 end at C5.
    EXPECT_EQ(active(engine).selection.ranges, (std::vector<RangeRef>{{{3, 1}, {4, 2}}}));
    EXPECT_EQ(undo_labels(active(engine).undo).front(), "Paste");

    // An empty field clears; fields past the grid's edge are skipped.
    ASSERT_TRUE(run(engine, "edit.paste", {{"text", "\tz\n"}, {"at", "B4"}}));
    EXPECT_EQ(sheet_of(engine).cells().get(3, 1), nullptr);
    // XFD is the last column, so "edge" fits and "gone" has no cell to go to. The paste still
    // succeeds.
    ASSERT_TRUE(run(engine, "edit.paste", {{"text", "edge\tgone\n"}, {"at", "XFD1"}}));
    EXPECT_EQ(text_at(engine, 0, kLastCol), "edge");

    // Nothing to paste in the text: no change, no undo step.
    const std::size_t steps = active(engine).undo.size();
    // A text that is just one empty quoted field counts as no field at all, unlike the empty field
    // before a tab above, which cleared B4.
    EXPECT_EQ(*run(engine, "edit.paste", {{"text", "\"\""}}), (Json{{"cols", 0}, {"rows", 0}}));
    EXPECT_EQ(active(engine).undo.size(), steps);
}

TEST_F(ClipboardTest, HtmlNumbersTurnMatchingTextFieldsIntoNumbers) {
    const std::string html =
        "<table><tr><td x:num=\"12.5\">12.5 kg</td><td x:num=\"3\">three</td>"
        "<td x:num=\"1234.5\">1,234.50</td></tr></table>";
    // A field takes the number from the HTML only if the table cell shows the same text. "12.5 kg"
    // matches and becomes 12.5, while "3 units" faces "three" and stays text.
    auto r = run(engine, "edit.paste",
                 {{"text", "12.5 kg\t3 units\t1,234.50\n"}, {"html", html}, {"at", "A10"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ(number_at(engine, 9, 0), 12.5);
    model::CellPtr kg = sheet_of(engine).cells().get(9, 0);
    ASSERT_NE(kg, nullptr);
    // The rest of the text moves into the number format, with one decimal as in 12.5, so the cell
    // still shows "12.5 kg".
    EXPECT_EQ(active(engine).workbook().styles->get(kg->style).num_fmt.view(), "0.0\" kg\"");
    EXPECT_EQ(text_at(engine, 9, 1), "3 units");  // the HTML showed another text
    EXPECT_EQ(number_at(engine, 9, 2), 1234.5);   // read as a number by entry itself
}

TEST_F(ClipboardTest, CutAndPasteMovesCellsAndRedirectsReferences) {
    ASSERT_TRUE(run(engine, "edit.cut", {{"range", "A1:A2"}}));
    auto r = run(engine, "edit.paste", {{"at", "E1"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["pasted"], "E1:E2");
    EXPECT_EQ(sheet_of(engine).cells().get(0, 0), nullptr);
    EXPECT_EQ(sheet_of(engine).cells().get(1, 0), nullptr);
    EXPECT_EQ(number_at(engine, 0, 4), 5);
    // C1 was not part of the cut, but its references follow the moved cells, so its result stays
    // 12.
    EXPECT_EQ(formula_at(engine, 0, 2), "E1+E2");
    EXPECT_EQ(number_at(engine, 0, 2), 12);
    // A move can be pasted once only; the entry is gone afterwards.
    EXPECT_EQ(engine_clipboard(engine), nullptr);
    EXPECT_EQ(message_of(run(engine, "edit.paste")), "Nothing to paste.");
    // One undo step brings everything back.
    ASSERT_TRUE(run(engine, "edit.undo"));
    EXPECT_EQ(number_at(engine, 0, 0), 5);
    EXPECT_EQ(formula_at(engine, 0, 2), "A1+A2");
}

TEST_F(ClipboardTest, CutFollowsItsSheetWhenAnotherIsInsertedBeforeIt) {
    ASSERT_TRUE(run(engine, "edit.cut", {{"range", "A1:A2"}}));
    // A new sheet in front of Sheet1, which keeps its identity at index 1.
    model::Workbook moved = model::Workbook::without_sheets();
    const model::Workbook& now = active(engine).workbook();
    // The sheet's cells refer to styles by id, so the new workbook needs the same style table for
    // those ids to keep their meaning.
    moved.styles = now.styles;
    ASSERT_TRUE(moved.add_sheet("Front"));
    // The existing sheet is added itself, not a new one with equal cells, since the cut finds its
    // source by the sheet's identity.
    ASSERT_TRUE(moved.add_sheet(now.sheets[0]));
    (void)moved.sheet_mut(0).set_value(0, 0, Value::number(99));
    active(engine).set_workbook(make_workbook_ptr(std::move(moved)));
    // "E1" without a sheet name means the active sheet, so Sheet1 has to be made active at its new
    // index.
    active(engine).set_active_sheet(1);

    auto r = run(engine, "edit.paste", {{"at", "E1"}});
    ASSERT_TRUE(r) << message_of(r);
    // A1 of the front sheet is where a lookup by the old index 0 would have taken the cells from.
    EXPECT_EQ(number_at(engine, 0, 0, 0), 99);  // the new sheet is untouched
    EXPECT_EQ(sheet_of(engine, 1).cells().get(0, 0), nullptr);
    EXPECT_EQ(number_at(engine, 0, 4, 1), 5);
    EXPECT_EQ(formula_at(engine, 0, 2, 1), "E1+E2");
}

TEST_F(ClipboardTest, CutWhoseSheetIsGoneMovesNothing) {
    ASSERT_TRUE(run(engine, "edit.cut", {{"range", "A1:A2"}}));
    model::Workbook other;  // a workbook whose only sheet is another one
    (void)other.sheet_mut(0).set_value(0, 0, Value::number(1));
    active(engine).set_workbook(make_workbook_ptr(std::move(other)));
    // Kept to show that a refused paste leaves the very same workbook in place, not merely an
    // equal one.
    const WorkbookPtr before = active(engine).workbook_ptr();
    EXPECT_EQ(message_of(run(engine, "edit.paste", {{"at", "E1"}})),
              "The copied sheet no longer exists.");
    EXPECT_TRUE(active(engine).workbook_ptr().same(before));
    // The failed paste does not use up the cut.
    EXPECT_NE(engine_clipboard(engine), nullptr);
}

TEST_F(ClipboardTest, CutToAnotherSheetQualifiesAndRetargetsReferences) {
    model::Workbook book;
    (void)book.add_sheet("Sheet2");
    model::Sheet& s = book.sheet_mut(0);
    (void)s.set_value(0, 1, Value::number(3));  // B1, outside the cut
    (void)s.set_cell(0, 0, formula_cell("B1*2"));
    (void)s.set_cell(4, 4, formula_cell("A1+1"));  // refers to the cut cell
    Engine e;
    open(e, std::move(book));
    ASSERT_TRUE(run(e, "edit.cut", {{"range", "A1"}}));
    auto r = run(e, "edit.paste", {{"at", "Sheet2!C3"}});
    ASSERT_TRUE(r) << message_of(r);
    // A moved formula keeps pointing at the cell it meant before. B1 is not shifted as in a copy,
    // but gets its sheet's name because the formula now stands elsewhere: 3 * 2 = 6.
    EXPECT_EQ(formula_at(e, 2, 2, 1), "Sheet1!B1*2");
    EXPECT_EQ(number_at(e, 2, 2, 1), 6);
    // The formula left behind follows the moved cell to the other sheet: 6 + 1 = 7.
    EXPECT_EQ(formula_at(e, 4, 4, 0), "Sheet2!C3+1");
    EXPECT_EQ(number_at(e, 4, 4, 0), 7);
}

TEST_F(ClipboardTest, CutThatWouldLeaveTheGridIsRefusedWhileACopyIsCut) {
    ASSERT_TRUE(run(engine, "edit.cut", {{"range", "A1:A2"}}));
    const WorkbookPtr before = active(engine).workbook_ptr();
    // A1048576 is in the last row and the cut has two, so the second cell would have no place. A
    // move is done whole or not at all.
    EXPECT_EQ(message_of(run(engine, "edit.paste", {{"at", "A1048576"}})),
              "The cut area doesn't fit at this position; nothing was moved.");
    EXPECT_TRUE(active(engine).workbook_ptr().same(before));
    ASSERT_TRUE(run(engine, "edit.copy", {{"range", "A1:A2"}}));
    // The same two cells as a copy are cut off at the edge instead: only the 5 arrives, and
    // "pasted" names the one cell written.
    auto r = run(engine, "edit.paste", {{"at", "A1048576"}});
    ASSERT_TRUE(r) << message_of(r);
    EXPECT_EQ((*r)["pasted"], "A1048576");
    EXPECT_EQ(number_at(engine, kLastRow, 0), 5);
}

TEST_F(ClipboardTest, CutPastedAsValuesIsACopy) {
    ASSERT_TRUE(run(engine, "edit.cut", {{"range", "A1:A2"}}));
    // Pasting only values moves nothing: A1 keeps its 5, and the cut stays ready for a later
    // paste.
    ASSERT_TRUE(run(engine, "edit.pasteSpecial", {{"what", "values"}, {"at", "G1"}}));
    EXPECT_EQ(number_at(engine, 0, 0), 5);
    EXPECT_EQ(number_at(engine, 0, 6), 5);
    EXPECT_NE(engine_clipboard(engine), nullptr);
}

TEST_F(ClipboardTest, ACopyIsASnapshotOfCopyTime) {
    ASSERT_TRUE(run(engine, "edit.copy", {{"range", "A1"}}));
    // Overwrites the source after the copy. Text pasted from outside does not replace the
    // clipboard's entry, so the next paste still gives the 5 copied earlier, not 100.
    ASSERT_TRUE(run(engine, "edit.paste", {{"text", "100"}, {"at", "A1"}}));
    ASSERT_TRUE(run(engine, "edit.paste", {{"at", "H1"}}));
    EXPECT_EQ(number_at(engine, 0, 7), 5);
}

}  // namespace
}  // namespace calvix::engine
