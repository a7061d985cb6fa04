// Text to Columns: splitting by delimiters with a qualifier and by fixed
// positions, pieces entered as typed, the source read as shown, and the
// refusal of pieces past the sheet's edge before any write.
#include <gtest/gtest.h>

#include "core/limits.h"
#include "engine/command_families/data/tools/text_to_columns.h"
#include "engine/tests/data_fixture.h"

namespace calvix::engine::test {
namespace {

using Strings = std::vector<std::string>;

// Each row pairs a text with one of the settings above it, so the same input can appear twice with
// different expected pieces.
TEST(SplitText, DelimitedAndFixed) {
    SplitSettings comma;
    comma.delimiters = U",";
    SplitSettings consecutive = comma;
    // A run of delimiters counts as one here, so "a,b,,c" gives three pieces instead of four. A
    // delimiter at the very start still leaves an empty first piece.
    consecutive.consecutive = true;
    SplitSettings semicolon;
    semicolon.delimiters = U";";
    SplitSettings fixed;
    // Breaks are offsets from the start of the text: 5 and 10 cut "HelloWorld!!" into characters 0
    // to 4, 5 to 9 and the rest.
    fixed.breaks = std::vector<std::uint32_t>{5, 10};
    SplitSettings fixed_repeated;
    // Out of order, repeated, at zero and past the end: these breaks must give the same pieces as
    // the plain 5 and 10.
    fixed_repeated.breaks = std::vector<std::uint32_t>{10, 5, 5, 0, 40};
    SplitSettings fixed_short;
    fixed_short.breaks = std::vector<std::uint32_t>{3};
    struct Case {
        const char* text;
        const SplitSettings* settings;
        Strings pieces;
    };
    // The qualifier may open in the middle of a piece, a doubled one inside quotes stands for one
    // quote, and an unclosed one runs to the end. In the last row three two-byte letters plus "de"
    // make five characters, so breaks count characters, not bytes. Its literals are split because
    // a hex escape would otherwise swallow the letters "def".
    const Case cases[] = {
        {"a,b,,c", &comma, {"a", "b", "", "c"}},
        {"a,b,,c", &consecutive, {"a", "b", "c"}},
        {",a", &comma, {"", "a"}},
        {",a", &consecutive, {"", "a"}},
        {"a,", &comma, {"a", ""}},
        {"x\"y,z\"w", &comma, {"xy,zw"}},
        {"\"say \"\"hi\"\"\",2", &comma, {"say \"hi\"", "2"}},
        {"a,\"\",b", &consecutive, {"a", "b"}},
        {"a,\"\",b", &comma, {"a", "", "b"}},
        {"\"ab", &comma, {"ab"}},
        {"  a ; b", &semicolon, {"  a ", " b"}},
        {"no delimiters, here", &semicolon, {"no delimiters, here"}},
        {"HelloWorld!!", &fixed, {"Hello", "World", "!!"}},
        {"HelloWorld!!", &fixed_repeated, {"Hello", "World", "!!"}},
        {"ab", &fixed_short, {"ab"}},
        {"\xC3\xA4\xC3\xB6\xC3\xBC"
         "defghij",
         &fixed,
         {"\xC3\xA4\xC3\xB6\xC3\xBC"
          "de",
          "fghij"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_text(c.text, *c.settings), c.pieces) << c.text;
}

class TextColumnsTest : public DataTest {};

TEST_F(TextColumnsTest, PiecesAreEnteredAsTyped) {
    set("A1", "'x,12,1/2/2024,=1+,TRUE,10%");
    set("A2", "d");
    set("C2", "keep");
    // Six pieces of A1 land in B1 to G1, while A2 has one piece and so writes B2 alone.
    ok("data.textToColumns", {{"range", "A1:A2"}, {"delimiters", {","}}, {"destination", "B1"}});
    model::CellPtr n = cell("C1");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value.kind(), ValueKind::Number);
    EXPECT_EQ(shown("C1"), "12");
    EXPECT_EQ(cell("D1")->value.kind(), ValueKind::Number);  // a date serial
    EXPECT_NE(num_fmt("D1"), "General");
    EXPECT_EQ(cell("E1"), nullptr);  // a formula that does not parse leaves it empty
    EXPECT_EQ(cell("F1")->value.kind(), ValueKind::Bool);
    // The percent piece is checked by its value, 10 / 100, and not as the text "10%".
    EXPECT_EQ(shown("G1"), "0.1");
    EXPECT_EQ(shown("B2"), "d");
    EXPECT_EQ(shown("C2"), "keep");  // right of the row's last piece
}

TEST_F(TextColumnsTest, SourceAsShownAndTextFormat) {
    set("A1", "1/1/2024");  // a date: split as its serial
    set("A2", "'1/2/2024");
    auto& book = doc().workbook_mut();
    // Derives a text-format style from style 0. It goes on B2, since row and column indexes count
    // from zero.
    const std::uint32_t text = book.styles.write().with_num_fmt_text(0, "@");
    (void)book.sheet_mut(0).set_cell_style(1, 1, text);
    // Without a delimiter parameter nothing is cut here, so each source value arrives whole as a
    // single piece.
    ok("data.textToColumns", {{"range", "A1:A2"}, {"destination", "B1"}});
    EXPECT_EQ(cell("B1")->value.as_number(), 45292.0);
    // The same kind of piece became a number in D1 of the test above; the text format of the
    // destination cell keeps it as text.
    EXPECT_EQ(cell("B2")->value.kind(), ValueKind::Text);
    // Fixed widths trim their pieces.
    set("A4", "  12  ab");
    // The first six characters are "  12  ", which must be trimmed before entry to become the
    // number 12. With no destination the pieces start in the source cell itself.
    ok("data.textToColumns", {{"range", "A4"}, {"fixedWidths", {6}}});
    EXPECT_EQ(cell("A4")->value.as_number(), 12.0);
    EXPECT_EQ(shown("B4"), "ab");
    // The default delimiter is the tab.
    set("A6", "a,b");
    ok("data.textToColumns", {{"range", "A6"}});
    EXPECT_EQ(shown("A6"), "a,b");
}

TEST_F(TextColumnsTest, WholeColumnsSplitTheirUsedRows) {
    auto& book = doc().workbook_mut();
    const std::uint32_t bold = [&] {
        model::Style s = book.styles->get(0);
        s.font.bold = true;
        return book.styles.write().intern(s);
    }();
    book.sheet_mut(0).cols.write()[1].style = bold;  // column B has a style
    column("A1", {"a,b", "c,d"});
    ok("data.textToColumns", {{"range", "A:A"}, {"delimiters", {","}}});
    EXPECT_EQ(shown_down("B1", 2), (Strings{"b", "d"}));
    // Two rows of two pieces make four cells. Storing blank cells to carry the style of column B
    // down the sheet would exceed that.
    EXPECT_LE(wb().sheet(0).cells().len(), 4u);  // no cell stored below the data
}

TEST_F(TextColumnsTest, PiecesPastTheEdgeRefuseBeforeAnyWrite) {
    set("A1", "a,b");
    set("A2", "c,d,e");
    // The next-to-last column has room for two pieces: "a,b" fits exactly and "c,d,e" is one too
    // many.
    const std::string last_col = CellRef{0, kLastCol - 1}.to_a1();
    EXPECT_EQ(fails("data.textToColumns",
                    {{"range", "A1:A2"}, {"delimiters", {","}}, {"destination", last_col}}),
              "Text to Columns would write past the edge of the worksheet.");
    // Row 1 would have fitted, so an empty cell here shows that all rows are measured before the
    // first one is written.
    EXPECT_EQ(cell(last_col), nullptr);
    set("A1", "x");
    EXPECT_TRUE(run("data.textToColumns", {{"range", "A1"}, {"destination", last_col}}));
    // The bottom edge counts too: two source rows starting at the last row need one row more than
    // the sheet has.
    EXPECT_EQ(fails("data.textToColumns",
                    {{"range", "A1:A2"}, {"destination", CellRef{kLastRow, 0}.to_a1()}}),
              "Text to Columns would write past the edge of the worksheet.");
}

}  // namespace
}  // namespace calvix::engine::test
