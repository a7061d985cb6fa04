// calc/eval/tests/reference_info_test.cpp — the reference information forms
// (ROW, COLUMN, ROWS, COLUMNS, AREAS, ISREF, SHEET, SHEETS, ISFORMULA,
// FORMULATEXT, CELL, INDIRECT, TRIMRANGE) evaluated as whole formulas, so the
// dispatch and its count checks take part, over a small three-sheet book.
#include "calc/eval/reference_info.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/tests/eval_fixture.h"
#include "calc/tests/range_fixture.h"
#include "calc/tests/recalc_fixture.h"
#include "core/cell_ref.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;

struct InfoCase {
    const char* formula;
    const char* expected;
};

// Sheet1: A1 1, B2 2, C3 "x", D1 =1+1, A10 5 (so its used rows end at 10).
// Sheet2: B3 and C7 the only values, for trimming. Sheet3: empty.
// Names: Two (two areas), Rate (a number). A table Sales on Sheet1 F1:G3.
class ReferenceInfo : public ::testing::Test {
  protected:
    ReferenceInfo() {
        book.add_sheet("Sheet2");
        book.add_sheet("Sheet3");
        book.set(0, 0, 0, "1");
        book.set(0, 1, 1, "2");
        book.set(0, 2, 2, "x");
        book.set(0, 0, 3, "=1+1");
        book.set(0, 9, 0, "5");
        book.set(1, 2, 1, "1");
        book.set(1, 6, 2, "2");
        book.name("Two", "Sheet1!$A$1,Sheet1!$B$2:$C$3");
        book.name("Rate", "0.5");
        range_testing::put_table(book.wb, 0, "Sales", "F1:G3", true, false, {"Item", "Qty"});
    }

    // The formula evaluated at `at` on sheet `sheet`, as a short text.
    std::string at(std::string_view formula, std::string_view cell = "C5",
                   std::uint64_t sheet = 0) {
        const CellRef c = parse_cell_ref(cell).value();
        return testing::show(testing::eval_operand_at(book, formula, sheet, c.row, c.col));
    }

    void expect_all(std::initializer_list<InfoCase> cases, std::string_view cell = "C5",
                    std::uint64_t sheet = 0) {
        for (const InfoCase& c : cases)
            EXPECT_EQ(at(c.formula, cell, sheet), c.expected) << c.formula;
    }

    EvalBook book;
};

TEST_F(ReferenceInfo, RowAndColumn) {
    expect_all({
        {"=ROW()", "5"},
        {"=COLUMN()", "3"},
        {"=ROW(,A1)", "5"},  // an empty place counts as no argument
        {"=ROW(B2:B4)", "{2;3;4}"},
        {"=COLUMN(B2:D2)", "{2,3,4}"},
        {"=COLUMN(B2:B4)", "2"},
        {"=ROW(Sheet2!C7)", "7"},
        {"=ROW((B2:B3,D9))", "{2;3}"},  // the first area
        // Whole columns and rows give every number, past the used extent
        // (A1:D10) too.
        {"=ROWS(ROW(A:A))", "1048576"},
        {"=INDEX(ROW(C:D),1048576)", "1048576"},
        {"=SUM(ROW(A:A))", "549756338176"},
        {"=ROW(2:4)", "{2;3;4}"},
        {"=COLUMNS(COLUMN(1:1))", "16384"},
        {"=INDEX(COLUMN(1:1),16384)", "16384"},
        {"=ROWS(ROW(A5:A1048576))", "1048572"},
        {"=ROWS(ROW(Sheet3!A:A))", "1048576"},  // nothing used
        {"=COLUMNS(COLUMN(Sheet3!2:2))", "16384"},
        // Whole rows number every row given, whole columns every column.
        {"=ROW(1:12)", "{1;2;3;4;5;6;7;8;9;10;11;12}"},
        {"=ROW(INDIRECT(\"11:\"&13))", "{11;12;13}"},
        {"=COLUMN(A:F)", "{1,2,3,4,5,6}"},
        {"=ROW(5)", "#VALUE!"},
        {"=ROW({1,2})", "#VALUE!"},
        {"=ROW(1/0)", "#DIV/0!"},
        {"=COLUMN(LAMBDA(x,x))", "#VALUE!"},
        {"=ROW(Nope!A1)", "#REF!"},
    });
}

TEST_F(ReferenceInfo, RowsColumnsAndAreas) {
    expect_all({
        {"=ROWS(A:A)", "1048576"},  // never clipped
        {"=COLUMNS(1:1)", "16384"},
        {"=ROWS(B2:D9)", "8"},
        {"=COLUMNS(B2:D9)", "3"},
        {"=ROWS({1,2;3,4})", "2"},
        {"=COLUMNS({1,2,3})", "3"},
        {"=ROWS(5)", "1"},
        {"=COLUMNS(\"abc\")", "1"},
        {"=ROWS(#N/A)", "#N/A"},
        {"=ROWS((A1,B2:C3))", "#REF!"},
        {"=ROWS(Sheet1:Sheet3!A1:B5)", "#REF!"},
        {"=COLUMNS(LAMBDA(x,x))", "#VALUE!"},
        {"=ROWS()", "#VALUE!"},
        {"=ROWS(A1,A2)", "#VALUE!"},
        {"=AREAS(A1)", "1"},
        {"=AREAS((A1,B2:C3,D4))", "3"},
        {"=AREAS(Two)", "2"},
        {"=AREAS(Sheet1:Sheet3!A1)", "3"},
        {"=AREAS(1)", "#VALUE!"},
        {"=AREAS(1/0)", "#DIV/0!"},
        {"=AREAS(A1,1/0)", "1"},  // further arguments are not evaluated
        {"=AREAS()", "#VALUE!"},
    });
}

TEST_F(ReferenceInfo, IsRefSheetAndSheets) {
    expect_all(
        {
            {"=ISREF(A1)", "TRUE"},
            {"=ISREF((A1,B2))", "TRUE"},
            {"=ISREF(Two)", "TRUE"},
            {"=ISREF(1/0)", "FALSE"},
            {"=ISREF(\"A1\")", "FALSE"},
            {"=ISREF(Rate)", "FALSE"},
            {"=ISREF()", "FALSE"},
            {"=SHEET()", "2"},
            {"=SHEET(A1)", "2"},
            {"=SHEET(Sheet3!A1)", "3"},
            {"=SHEET(\"sheet3\")", "3"},
            {"=SHEET(\"Nope\")", "#N/A"},
            {"=SHEET(1)", "#N/A"},
            {"=SHEET(1/0)", "#N/A"},
            {"=SHEET(LAMBDA(x,x))", "#N/A"},
            {"=SHEETS()", "3"},
            {"=SHEETS(A1)", "1"},
            {"=SHEETS(Sheet1:Sheet3!A1)", "3"},
            {"=SHEETS((A1,B2))", "1"},
            {"=SHEETS((A1,B2,Sheet3!C3))", "2"},
            {"=SHEETS((A1,Sheet1!B2,C3))", "3"},  // runs on one sheet count once
            {"=SHEETS(\"Sheet1\")", "#N/A"},
        },
        "A1", 1);
}

TEST_F(ReferenceInfo, FormulasOfCells) {
    book.set(0, 4, 5, "=sum(a1:b2, 3)");
    expect_all({
        {"=FORMULATEXT(D1)", "\"=1+1\""},
        {"=FORMULATEXT(D1:E4)", "\"=1+1\""},
        {"=FORMULATEXT(F5)", "\"=SUM(A1:B2,3)\""},  // the stored text
        {"=FORMULATEXT(A1)", "#N/A"},
        {"=FORMULATEXT(Z99)", "#N/A"},
        {"=FORMULATEXT(\"D1\")", "#N/A"},
        {"=FORMULATEXT()", "#N/A"},
        {"=ISFORMULA(D1)", "TRUE"},
        {"=ISFORMULA(A1)", "FALSE"},
        {"=ISFORMULA(Z99)", "FALSE"},
        {"=ISFORMULA(1)", "#N/A"},
        {"=ISFORMULA(1/0)", "#N/A"},
        {"=ISFORMULA()", "#N/A"},
    });
}

TEST_F(ReferenceInfo, Cell) {
    model::Style two_decimals;
    two_decimals.num_fmt = model::SharedText("0.00");
    two_decimals.protection.locked = false;
    const std::uint32_t style = book.wb.styles.write().intern(two_decimals);
    ASSERT_TRUE(book.wb.sheet_mut(0).set_cell_style(1, 1, style));  // B2
    model::Sheet& sheet = book.wb.sheet_mut(0);
    sheet.cols.write()[4].hidden = true;  // E
    sheet.cols.write()[5].size = 100.0f;  // F: (100 - 5) / 7 = 13.57 characters
    sheet.cols.write()[6].size = 10.0f;   // G: 10 / 12 = 0.83 characters
    // Sheet2's default width from a base of 10 characters, padded to 75
    // pixels and rounded up to 80; its column B has 80 pixels of its own.
    model::Sheet& wide = book.wb.sheet_mut(1);
    wide.default_col_width = 80.0f;
    wide.cols.write()[1].size = 80.0f;
    expect_all({
        {"=CELL(\"address\",C5)", "\"$C$5\""},
        {"=CELL(\"address\",Sheet2!AB12:AC20)", "\"$AB$12\""},
        {"=CELL(\"row\")", "5"},
        {"=CELL(\"ROW\",C7)", "7"},
        {"=CELL(\"Col\",(D2,A1))", "4"},
        {"=CELL({\"col\",\"row\"},B9)", "2"},
        {"=CELL(\"type\",Z1)", "\"b\""},
        {"=CELL(\"type\",C3)", "\"l\""},
        {"=CELL(\"type\",D1)", "\"v\""},
        {"=CELL(\"contents\",C3)", "\"x\""},
        {"=CELL(\"contents\",D1)", "2"},
        {"=CELL(\"contents\",Z1)", "<empty>"},
        {"=CELL(\"width\",A1)", "8"},  // the default 64 pixels: 8.43
        {"=CELL(\"width\",E1)", "0"},
        {"=CELL(\"width\",F1)", "14"},
        {"=CELL(\"width\",G1)", "1"},
        {"=CELL(\"width\",Sheet2!A1)", "10"},  // the base width, not 10.71 rounded
        {"=CELL(\"width\",Sheet2!B1)", "11"},
        {"=CELL(\"format\",A1)", "\"G\""},
        {"=CELL(\"format\",B2)", "\"F2\""},
        {"=CELL(\"protect\",A1)", "1"},
        {"=CELL(\"protect\",B2)", "0"},
        {"=CELL(\"sheetname\",Sheet2!A1)", "\"Sheet2\""},
        {"=CELL(\"filename\")", "\"\""},
        {"=CELL(\"color\",A1)", "0"},
        {"=CELL(\"parentheses\",A1)", "0"},
        {"=CELL(\"prefix\",C3)", "\"\""},
        {"=CELL(\"bogus\",A1)", "#VALUE!"},
        {"=CELL(\"\")", "#VALUE!"},
        {"=CELL(\"row\",5)", "#VALUE!"},
        {"=CELL(\"row\",\"A1\")", "#VALUE!"},
        {"=CELL(1/0,A1)", "#DIV/0!"},
        {"=CELL(\"bogus\",1/0)", "#VALUE!"},
        {"=CELL()", "#VALUE!"},
    });
    book.file_path = "/data/reports/Book.xlsx";
    EXPECT_EQ(at("=CELL(\"filename\",Sheet2!A1)"), "\"/data/reports/[Book.xlsx]Sheet2\"");
}

TEST_F(ReferenceInfo, IndirectResolvesReferenceText) {
    expect_all({
        {"=INDIRECT(\"B2\")", "0!B2"},
        {"=INDIRECT(\"=b2\")", "0!B2"},
        {"=INDIRECT(\"$A$1:B3\")", "0!A1:B3"},
        {"=INDIRECT(\"A:A\")", "0!A:A"},
        {"=INDIRECT(\"Sheet2!A1:B3\")", "1!A1:B3"},
        {"=INDIRECT(\"'Sheet3'!C3\")", "2!C3"},
        {"=INDIRECT(\"Sheet1:Sheet3!A1\")", "0!A1 1!A1 2!A1"},
        {"=INDIRECT({\"B2\"})", "0!B2"},
        {"=INDIRECT({\"B2\",\"C3\"})", "#VALUE!"},
        {"=INDIRECT(\"Two\")", "0!A1 0!B2:C3"},
        {"=INDIRECT(\"Sales[Qty]\")", "0!G2:G3"},
        {"=INDIRECT(\"B2\",TRUE)", "0!B2"},
        {"=INDIRECT(\"B2\",1/0)", "0!B2"},  // an error for a1 means A1
        {"=INDIRECT(\"B2\",\"yes\")", "0!B2"},
        {"=INDIRECT(\"B2\",)", "0!B2"},
        {"=SUM(INDIRECT(\"A1:B2\"))", "3"},
        {"=INDIRECT(\"C\"&3)", "0!C3"},
        // Corners joined by ":" as a typed reference joins them.
        {"=INDIRECT(\"Sheet2!A1:Sheet2!B3\")", "1!A1:B3"},
        {"=INDIRECT(\"Sheet2!B3:Sheet2!A1\")", "1!A1:B3"},
        {"=INDIRECT(\"Sheet2!A:A:Sheet2!C:C\")", "1!A:C"},
        {"=INDIRECT(\"'Sheet2'!A1:Sheet2!C:C\")", "1!A:C"},
        {"=INDIRECT(\"A1:B2:C3\")", "0!A1:C3"},
        {"=SUM(INDIRECT(\"Sheet1!A1:Sheet1!A10\"))", "6"},
        // R1C1 text relative to C5.
        {"=INDIRECT(\"R2C3\",FALSE)", "0!C2"},
        {"=INDIRECT(\"rc\",0)", "0!C5"},
        {"=INDIRECT(\"R[-1]C[1]\",FALSE)", "0!D4"},
        {"=INDIRECT(\"R1C1:R2C2\",FALSE)", "0!A1:B2"},
        {"=INDIRECT(\"Sheet2!R1C1\",FALSE)", "1!A1"},
        {"=INDIRECT(\"Two\",FALSE)", "0!A1 0!B2:C3"},
    });
}

TEST_F(ReferenceInfo, IndirectRefusesWhatIsNoReference) {
    expect_all({
        {"=INDIRECT(\"A1+1\")", "#REF!"},
        {"=INDIRECT(\"(B2)\")", "#REF!"},
        {"=INDIRECT(\"SUM(A1)\")", "#REF!"},
        {"=INDIRECT(\"A1:B2 B2:C3\")", "#REF!"},
        {"=INDIRECT(\"A1,B2\")", "#REF!"},
        {"=INDIRECT(\"A1:B2+1\")", "#REF!"},
        {"=INDIRECT(\"A1:Rate\")", "#REF!"},
        {"=INDIRECT(\"Sheet2!A1:Sheet3!B2\")", "#REF!"},
        {"=INDIRECT(\"\")", "#REF!"},
        {"=INDIRECT(\"1\")", "#REF!"},
        {"=INDIRECT(\"Rate\")", "#REF!"},    // a name holding a value
        {"=INDIRECT(\"Nobody\")", "#REF!"},  // no such name
        {"=INDIRECT(\"Nope!A1\")", "#REF!"},
        {"=INDIRECT(\"[Book2]Sheet1!A1\")", "#REF!"},
        {"=INDIRECT(\"'C:\\data\\[Book2.xlsx]Sheet1'!A1\")", "#REF!"},
        {"=INDIRECT(\"[1]Sheet1!A1\")", "#REF!"},
        {"=INDIRECT(\"A1048577\")", "#REF!"},
        {"=INDIRECT(\"XFE1\")", "#REF!"},
        {"=INDIRECT(\"R0C1\",FALSE)", "#REF!"},
        {"=INDIRECT(\"R[-5]C\",FALSE)", "#REF!"},
        {"=INDIRECT(\"B2\",FALSE)", "#REF!"},  // not R1C1, and no name
        {"=INDIRECT(1/0)", "#DIV/0!"},
        {"=INDIRECT(#N/A,FALSE)", "#N/A"},
        {"=INDIRECT()", "#VALUE!"},
        {"=INDIRECT(\"A1\",TRUE,1)", "#VALUE!"},
    });
}

TEST_F(ReferenceInfo, TrimRange) {
    book.add_sheet("Far");
    book.set(3, 1999, 16383, "1");  // XFD2000
    expect_all(
        {
            {"=TRIMRANGE(A1:D10)", "1!B3:C7"},
            {"=TRIMRANGE(A1:D10,1)", "1!B3:C10"},
            {"=TRIMRANGE(A1:D10,2,0)", "1!A1:D7"},
            {"=TRIMRANGE(A1:D10,3,1)", "1!B3:D7"},
            {"=TRIMRANGE(A1:D10,0,0)", "1!A1:D10"},
            {"=TRIMRANGE(A:D)", "1!B3:C7"},
            {"=TRIMRANGE(A:D,1,1)", "1!B3:D1048576"},
            {"=TRIMRANGE(A1:A9)", "#CALC!"},
            {"=TRIMRANGE(Sheet3!A1:D10)", "#CALC!"},
            {"=TRIMRANGE({0,1})", "{0,1}"},
            {"=TRIMRANGE({\"\",1,\"\"})", "{\"\",1,\"\"}"},  // empty texts are kept
            {"=TRIMRANGE(5)", "5"},
            {"=TRIMRANGE(#N/A)", "#N/A"},
            {"=TRIMRANGE((A1,B2))", "#VALUE!"},
            {"=TRIMRANGE(LAMBDA(x,x))", "#VALUE!"},
            {"=TRIMRANGE(A1:D10,4)", "#VALUE!"},
            {"=TRIMRANGE(A1:D10,-1)", "#VALUE!"},
            {"=TRIMRANGE(A1:D10,#N/A,1/0)", "#N/A"},
            {"=TRIMRANGE(A1:D10,0,1/0)", "#DIV/0!"},
            {"=TRIMRANGE(1/0,#N/A)", "#N/A"},  // the modes are read first
            {"=TRIMRANGE(Far!A1:XFD2000)", "#NUM!"},
            {"=TRIMRANGE(Far!A1:XFD2000,0,0)", "3!1:2000"},
            {"=TRIMRANGE()", "#VALUE!"},
            {"=TRIMRANGE(A1,1,1,1)", "#VALUE!"},
        },
        "A1", 1);
}

// Sheets named with a leading digit are found from an unquoted reference
// text when they exist; a text naming a missing sheet, or a digit name that
// is no sheet's, stays #REF!.
TEST_F(ReferenceInfo, IndirectFindsUnquotedSheetsThatStartWithADigit) {
    const std::uint64_t s1 = book.add_sheet("1S");
    const std::uint64_t month = book.add_sheet("1月");
    const std::uint64_t year = book.add_sheet("2024.Q1_a");
    book.set(s1, 0, 0, "4");
    book.set(month, 0, 1, "6");
    book.set(year, 2, 2, "8");
    const std::string s = std::to_string(s1), m = std::to_string(month), y = std::to_string(year);
    const struct {
        std::string formula, expected;
    } cases[] = {
        {"=INDIRECT(\"1S!A:A\")", s + "!A:A"},
        {"=INDIRECT(\"1s!A1\")", s + "!A1"},
        {"=INDIRECT(\"=1S!$A$1:B2\")", s + "!A1:B2"},
        {"=INDIRECT(\"1S!3:4\")", s + "!3:4"},
        {"=INDIRECT(\"'1S'!A:A\")", s + "!A:A"},
        {"=INDIRECT(\"1月!B1\")", m + "!B1"},
        {"=INDIRECT(1&\"月!B1\")", m + "!B1"},
        {"=INDIRECT(\"2024.Q1_a!C3\")", y + "!C3"},
        {"=SUM(INDIRECT(\"1S!A:A\"),INDIRECT(\"1月!B1\"))", "10"},
        // R1C1 text keeps its sheet prefix, which is then found the same way.
        {"=INDIRECT(\"1S!R1C1\",FALSE)", s + "!A1"},
        {"=INDIRECT(\"1月!R[-4]C[-1]\",FALSE)", m + "!B1"},
        {"=INDIRECT(\"1月!RC\",0)", m + "!C5"},
        // No such sheet, or a prefix that is not a whole sheet name.
        {"=INDIRECT(\"2S!A1\")", "#REF!"},
        {"=INDIRECT(\"2月!B1\",FALSE)", "#REF!"},
        {"=INDIRECT(\"1S !A1\")", "#REF!"},
        {"=INDIRECT(\"1S:1S!A1\")", "#REF!"},
        {"=INDIRECT(\"1S!A1+1\")", "#REF!"},
        {"=INDIRECT(\"1\")", "#REF!"},
        {"=INDIRECT(\"1S!\")", "#REF!"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.formula), c.expected) << c.formula;
    // A typed formula still needs the quotes.
    EXPECT_FALSE(formula::parse_formula("1S!A1").has_value());
    EXPECT_EQ(at("='1S'!A1+1"), "5");
}

// The monthly-sheets pattern: one sheet per month named 1月, 2月, …, each
// summed for a key through sheet names built from numbers, and followed
// when an amount on a month's sheet changes.
TEST(IndirectRecalc, MonthSheetsNamedByNumber) {
    testing::Document doc;
    for (const char* name : {"1月", "2月", "3月"}) doc.book.add_sheet(name);
    // Keys in A, amounts in B, on each month's sheet.
    const struct {
        std::uint64_t sheet;
        const char* key;
        const char* amount;
    } rows[] = {{1, "ann", "100"}, {1, "bob", "7"}, {1, "ann", "0.02"}, {2, "ann", "4000"},
                {2, "cy", "5"},    {3, "bob", "3"}, {3, "ann", "1234"}};
    std::uint32_t next[4] = {};
    for (const auto& r : rows) {
        const std::uint32_t row = next[r.sheet]++;
        doc.book.set(r.sheet, row, 0, r.key);
        doc.book.set(r.sheet, row, 1, r.amount);
    }
    doc.put("N2", "1");
    const char* keys[] = {"ann", "bob", "dee"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::string row = std::to_string(4 + i);
        doc.put("A" + row, keys[i]);
        // The months up to N2, as the payroll sheet writes it.
        doc.put("B" + row, "=SUMPRODUCT(SUMIF(INDIRECT(ROW(INDIRECT(\"1:\"&$N$2))&\"月!A:A\"),$A" +
                               row + ",INDIRECT(ROW(INDIRECT(\"1:\"&$N$2))&\"月!B:B\")))");
        // Every month, one SUMIF each.
        std::string each = "=0";
        for (const char* m : {"1", "2", "3"})
            each += std::string("+SUMIF(INDIRECT(") + m + "&\"月!A:A\"),$A" + row + ",INDIRECT(\"" +
                    m + "月!B:B\"))";
        doc.put("C" + row, each);
    }
    doc.recalc_all();
    const std::vector<std::string> first = {doc.shown("B4"), doc.shown("B5"), doc.shown("B6")};
    EXPECT_EQ(first, (std::vector<std::string>{"100.02", "7", "0"}));
    const std::vector<std::string> all = {doc.shown("C4"), doc.shown("C5"), doc.shown("C6")};
    EXPECT_EQ(all, (std::vector<std::string>{"5334.02", "10", "0"}));

    doc.put("B1", "5000", 2);  // 2月!B1
    const std::vector<CellKey> changed = {testing::at("B1", 2)};
    calc::recalc_changed(doc.state, doc.wb(), changed, *doc.clock);
    EXPECT_EQ(doc.shown("C4"), "6334.02");
    EXPECT_EQ(doc.shown("B4"), "100.02");
}

// INDIRECT's formula is volatile: a change to the cell its text names, which
// no dependency records, still reaches it.
TEST(IndirectRecalc, FollowsTheCellItsTextNames) {
    testing::Document doc;
    doc.put("A1", "B1");
    doc.put("B1", "5");
    doc.put("D1", "3");
    doc.put("C1", "=INDIRECT(A1)*2");
    doc.put("C2", "=INDIRECT(\"R1C2\",FALSE)+1");
    doc.put("C3", "=D1+1");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("C1"), "10");
    EXPECT_EQ(doc.shown("C2"), "6");

    doc.edit("B1", "7");
    EXPECT_EQ(doc.shown("C1"), "14");
    EXPECT_EQ(doc.shown("C2"), "8");

    doc.edit("A1", "D1");
    EXPECT_EQ(doc.shown("C1"), "6");

    // An edit nobody reads evaluates exactly the two volatile formulas.
    doc.edit("Z9", "1");
    EXPECT_EQ(doc.state.evaluated, 2u);
    EXPECT_EQ(doc.shown("C3"), "4");
}

// ROW of a whole column gives every row's number whatever the sheet's used
// extent, so a cell outside the column does not touch it.
TEST(RowRecalc, WholeColumnIgnoresTheUsedExtent) {
    testing::Document doc;
    doc.put("A1", "1");
    doc.put("A3", "3");
    doc.put("B1", "=ROWS(ROW(A:A))");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("B1"), "1048576");
    doc.edit("Z20", "1");
    EXPECT_EQ(doc.shown("B1"), "1048576");
    EXPECT_EQ(doc.state.evaluated, 0u);
}

}  // namespace
}  // namespace calvix::calc
