// formula/tests/printer_test.cpp — tests of the formula printer: the text of
// every node kind, sheet prefixes, structured references, and the places
// where a literal rendering would read back differently.
#include "formula/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/general_format.h"
#include "core/sheet_name.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/tests/expr_dump.h"
#include "formula/walk.h"

namespace calvix::formula {
namespace {

using testing::dump;

Expr parse_ok(std::string_view text, bool union_at_top = false) {
    auto e = parse_formula(text, false, union_at_top);
    EXPECT_TRUE(e.has_value()) << text << ": " << (e ? "" : e.error().message);
    return e ? *e : Expr();
}

struct TextCase {
    const char* input;
    const char* printed;
};

// Parses each input, prints it, and checks the print and that the print reads
// back as the same tree.
void check_prints(std::initializer_list<TextCase> cases, bool union_at_top = false) {
    for (const TextCase& c : cases) {
        const Expr e = parse_ok(c.input, union_at_top);
        if (e.empty()) continue;
        const std::string printed = formula_text(e);
        EXPECT_EQ(printed, c.printed) << c.input;
        const auto back = parse_formula(printed, false, union_at_top);
        ASSERT_TRUE(back.has_value()) << printed << ": " << back.error().message;
        EXPECT_EQ(dump(*back), dump(e)) << c.input << " printed as " << printed;
    }
}

CellAddr cell(std::uint32_t row, std::uint32_t col, bool row_abs = false, bool col_abs = false) {
    return {row, col, row_abs, col_abs};
}

TEST(PrinterTest, CanonicalTextOfParsedFormulas) {
    check_prints({
        {"=1+2", "1+2"},
        {"A1 + B1", "A1+B1"},
        {"SUM( A1 , 2 )", "SUM(A1,2)"},
        {"sum(a1:b2)", "SUM(A1:B2)"},
        {"_xlfn.XLOOKUP(A1,B:B,C:C)", "XLOOKUP(A1,B:B,C:C)"},
        {"_xludf.myfunc(1)", "_xludf.MYFUNC(1)"},
        // Reading takes off one file-format prefix; a name that keeps one is
        // written with another in front.
        {"_xlfn._XLFN.SINJLE(A2:A9)", "_XLWS._XLFN.SINJLE(A2:A9)"},
        {"_xlws._xlws.f(1)", "_XLWS._XLWS.F(1)"},
        {"_xlfn._xlfn._xlws.f(1)", "_XLWS._XLFN._XLWS.F(1)"},
        {"(1+2)*3", "(1+2)*3"},
        {"-2^2", "-2^2"},
        {"2^-1", "2^-1"},
        {"+-A1%%", "+-A1%%"},
        {"@A1:B9", "@A1:B9"},
        {"A1#", "A1#"},
        {"A1:B9 B2:C3", "A1:B9 B2:C3"},
        {"Rate (A1)", "Rate (A1)"},
        {"(A1,B1)", "(A1,B1)"},
        {"A1&\"x\"<>B1", "A1&\"x\"<>B1"},
        {"1<=2", "1<=2"},
        {"IF(A1,,2)", "IF(A1,,2)"},
        {"F(,)", "F(,)"},
        {"SUM()", "SUM()"},
        {"LAMBDA(x,x*2)(5)", "LAMBDA(x,x*2)(5)"},
        {"(A1)(2)", "(A1)(2)"},
        {"{1,-5;\"x\",TRUE}", "{1,-5;\"x\",TRUE}"},
        {"{#n/a,false}", "{#N/A,FALSE}"},
        {"true", "TRUE"},
        {"#div/0!", "#DIV/0!"},
        {"$a$1:b$2", "$A$1:B$2"},
        {"D9:B3", "D9:B3"},
        {"3:3", "3:3"},
        {"$2:5", "$2:5"},
        {"a:c", "A:C"},
        {"$A:C", "$A:C"},
        {"xfd1048576", "XFD1048576"},
        {"'Data'!A1", "Data!A1"},
        {"'My Sheet'!A1", "'My Sheet'!A1"},
        {"'It''s'!A1", "'It''s'!A1"},
        {"'Jan 1:Mar'!A1", "'Jan 1:Mar'!A1"},
        {"Jan:Mar!A1", "Jan:Mar!A1"},
        {"'Jan:Mar'!A1", "Jan:Mar!A1"},
        {"Data!3:3", "Data!3:3"},
        {"Sheet1!A1:Sheet1!C3", "Sheet1!A1:Sheet1!C3"},
        {"Data!#REF!", "#REF!"},
        {"Data!Rate", "Data!Rate"},
        {"'My Data'!Rate", "'My Data'!Rate"},
        {"'2024'!Total", "'2024'!Total"},
        // The sheet part of a name ends at its last "!", brackets or not.
        {"'A[1'!x", "'A[1'!x"},
        {"'a[1!'!Rate", "'a[1!'!Rate"},
        {"'x]!y'!Rate", "'x]!y'!Rate"},
        {"_xleta.sum", "SUM"},
        {"A1.:B9", "A1.:B9"},
        {"A1:.B9", "A1:.B9"},
        {"A1.:.B9", "A1.:.B9"},
        {"$2.:$9", "$2.:$9"},
        {"Data!A:.C", "Data!A:.C"},
        {"A1.:.INDEX(B:B,9)", "A1.:.INDEX(B:B,9)"},
        {"_TRO_LEADING(A1:B9)", "A1.:B9"},
        {"ANCHORARRAY(A1)", "A1#"},
        {"SINGLE(A1:A9)", "@A1:A9"},
        {"Sales[[#This Row],Amount]", "Sales[@Amount]"},
        {"\"a\"\"b\"", "\"a\"\"b\""},
        {"\"\"", "\"\""},
        {".5", "0.5"},
        {"1e20", "1E+20"},
        {"1.5e-10", "1.5E-10"},
        {"100", "100"},
    });
}

TEST(PrinterTest, UnionAtTheTop) {
    check_prints(
        {
            {"A1,B1:C2", "A1,B1:C2"},
            // A trim over a range whose left side holds a union keeps its
            // operator form: in the function form the comma would separate
            // arguments.
            {"VLO,FN%.:1.81", "VLO,FN%.:1.81"},
            {"_TRO_ALL(A1:B2),C3%:.D4", "A1.:.B2,C3%:.D4"},
            {"a,b%.:INDEX(c,1).:d", "a,b%.:INDEX(c,1).:d"},
            // A union under a minus on the right; blanks keep the number and
            // the reference from taking in the "." of the operator.
            {"1,2 .:-EE5.:-E:E5,3", "1,2 .:-EE5.:-E:E5,3"},
            // ":." and ".:." read as operators only before a letter, a digit
            // or a "$": a sheet name that is quoted elsewhere goes bare there.
            {"$2et1!$9\t,h%:.e$xt1!$l96", "'$2et1'!$9,h%:.e$xt1!$L96"},
            {"x,h%.:.e$xt1!A1", "x,h%.:.e$xt1!A1"},
            {"x,h%:.e$xt1!A1,h%:.e$xt1!B1", "x,h%:.e$xt1!A1,h%:.e$xt1!B1"},
            {"a,b%:.x:.Data!A1", "a,b%:.x:.Data!A1"},
            {"a,b%:.A1!Rate", "a,b%:.A1!Rate"},
        },
        true);
    check_prints(
        {{"(VLO,FN%.:1.81)", "(VLO,FN%.:1.81)"}, {"SUM((a b,c%.:.z))", "SUM((a b,c%.:.z))"}});
}

TEST(PrinterTest, NumbersPrintInGeneralForm) {
    ExprBuilder b;
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1234567890123456, "0.123456789012346"},
        {1e20, "1E+20"},
        {1.5e-10, "1.5E-10"},
        {0.25, "0.25"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {123456789012345.6, "123456789012346"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formula_text(b.finish(b.number(c.value))), c.text) << c.value;
    }
}

// Numbers take a faster path than the general formatter where that gives the
// same text; check that it does over many values of every magnitude.
TEST(PrinterTest, NumbersMatchTheGeneralFormatter) {
    ExprBuilder b;
    std::uint64_t state = 12345;
    const auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    for (int i = 0; i < 20000; ++i) {
        double x = 0;
        switch (i % 4) {
            case 0:
                x = std::bit_cast<double>(next());
                break;  // any bits
            case 1:
                x = static_cast<double>(next() % 100000000) / std::pow(10.0, double(next() % 20));
                break;
            case 2:
                x = static_cast<double>(next() >> 11) * 0x1p-53 *
                    std::pow(10.0, double(next() % 40) - 20);
                break;
            default:
                x = std::nextafter(static_cast<double>(next() % 1000000) / 1000, 1e300);
                break;
        }
        if (!std::isfinite(x)) continue;
        EXPECT_EQ(formula_text(b.finish(b.number(x))), format_general(x)) << x;
    }
}

TEST(PrinterTest, TreesBuiltByCodeKeepTheirShape) {
    ExprBuilder b;
    // Without a paren node the printer adds none.
    NodeId sum = b.binary(BinaryOp::Add, b.number(1), b.number(2));
    EXPECT_EQ(formula_text(b.finish(b.binary(BinaryOp::Mul, sum, b.number(3)))), "1+2*3");
    sum = b.binary(BinaryOp::Add, b.number(1), b.number(2));
    EXPECT_EQ(formula_text(b.finish(b.binary(BinaryOp::Mul, b.paren(sum), b.number(3)))),
              "(1+2)*3");

    EXPECT_EQ(formula_text(b.finish(b.text("a\"b"))), "\"a\"\"b\"");
    EXPECT_EQ(formula_text(b.finish(b.text(""))), "\"\"");

    const NodeId elems[] = {b.number(1), b.number(-5), b.text("x"), b.boolean(true)};
    EXPECT_EQ(formula_text(b.finish(b.array(2, 2, elems))), "{1,-5;\"x\",TRUE}");

    const RefArea a1 = RefArea::cell(cell(0, 0));
    EXPECT_EQ(formula_text(b.finish(b.ref(SheetTarget::named("My Sheet"), a1))), "'My Sheet'!A1");
    EXPECT_EQ(formula_text(b.finish(b.ref(SheetTarget::span("Jan 1", "Mar"), a1))),
              "'Jan 1:Mar'!A1");
    EXPECT_EQ(formula_text(b.finish(b.ref(SheetTarget::span("Jan", "Mar"), a1))), "Jan:Mar!A1");
    EXPECT_EQ(formula_text(b.finish(b.ref(SheetTarget::span("It's", "Mar"), a1))),
              "'It''s:Mar'!A1");
    EXPECT_EQ(
        formula_text(b.finish(b.ref(SheetTarget::current(), RefArea::rows(2, 2, false, false)))),
        "3:3");
    EXPECT_EQ(
        formula_text(b.finish(b.ref(SheetTarget::current(), RefArea::cols(0, 2, false, false)))),
        "A:C");
    EXPECT_EQ(formula_text(
                  b.finish(b.ref(SheetTarget::current(), RefArea::area(cell(8, 3), cell(2, 1))))),
              "D9:B3");

    // A spilled reference that became #REF! is written #REF!, never #REF!#.
    EXPECT_EQ(formula_text(b.finish(b.unary(UnaryOp::Spill, b.error(ErrorKind::Ref)))), "#REF!");

    const NodeId area = b.ref(SheetTarget::current(), RefArea::area(cell(0, 0), cell(8, 1)));
    EXPECT_EQ(formula_text(b.finish(b.unary(trim_op(TrimKind::Leading), area))), "A1.:B9");
    const NodeId index = b.func(
        "INDEX", {b.ref(SheetTarget::current(), RefArea::cols(1, 1, false, false)), b.number(9)});
    const NodeId range =
        b.binary(BinaryOp::Range, b.ref(SheetTarget::current(), RefArea::cell(cell(0, 0))), index);
    EXPECT_EQ(formula_text(b.finish(b.unary(trim_op(TrimKind::All), range))), "A1.:.INDEX(B:B,9)");
    EXPECT_EQ(formula_text(b.finish(b.unary(trim_op(TrimKind::Trailing), b.name("Data")))),
              "TRIMRANGE(Data,2,2)");
    EXPECT_EQ(formula_text(b.finish(b.unary(trim_op(TrimKind::All), b.error(ErrorKind::Ref)))),
              "#REF!");

    EXPECT_EQ(formula_text(b.finish(b.name("2024!Total"))), "'2024'!Total");
    EXPECT_EQ(formula_text(b.finish(b.name("My Data!Rate"))), "'My Data'!Rate");
    EXPECT_EQ(formula_text(b.finish(b.name("Budget!Rate"))), "Budget!Rate");
    EXPECT_EQ(formula_text(b.finish(b.name("Rate"))), "Rate");
    EXPECT_EQ(formula_text(b.finish(b.name(""))), "");
    EXPECT_EQ(formula_text(b.finish(
                  b.func("IF", {b.ref(SheetTarget::current(), a1), b.missing(), b.number(2)}))),
              "IF(A1,,2)");
    EXPECT_EQ(formula_text(b.finish(b.func("SUM", std::span<const NodeId>()))), "SUM()");
}

// Quotes are doubled however long the text and wherever it falls in the
// output: texts that fit the printer's buffer, texts that just do not once
// every quote is doubled, and texts longer than the buffer.
TEST(PrinterTest, QuotesDoubledAtAnyLengthAndPosition) {
    const auto doubled = [](const std::string& s, char q) {
        std::string out;
        for (const char c : s) {
            out += c;
            if (c == q) out += q;
        }
        return out;
    };
    ExprBuilder b;
    for (const std::size_t lead : {0u, 61u, 130u, 250u}) {
        const std::string pad(lead, 'p');
        for (const std::size_t len : {2u, 64u, 127u, 128u, 129u, 200u, 300u, 700u}) {
            for (const bool all_quotes : {false, true}) {
                std::string text(len, '"');
                if (!all_quotes) {
                    for (std::size_t i = 0; i < len; ++i)
                        text[i] = i % 3 == 1 ? '"' : static_cast<char>('a' + i % 26);
                }
                const NodeId args[] = {b.text(pad), b.text(text)};
                EXPECT_EQ(formula_text(b.finish(b.func("CONCAT", args))),
                          "CONCAT(\"" + pad + "\",\"" + doubled(text, '"') + "\")")
                    << "lead " << lead << " length " << len;
                std::string sheet = text;
                std::ranges::replace(sheet, '"', '\'');
                EXPECT_EQ(formula_text(b.finish(
                              b.ref(SheetTarget::named(sheet), RefArea::cell(cell(0, 0))))),
                          "'" + doubled(sheet, '\'') + "'!A1")
                    << "sheet of length " << len;
            }
        }
    }
}

TEST(PrinterTest, ErrorLiterals) {
    const char* literals[] = {"#NULL!", "#DIV/0!",       "#VALUE!", "#REF!",  "#NAME?", "#NUM!",
                              "#N/A",   "#GETTING_DATA", "#SPILL!", "#CALC!", "#CIRC!"};
    ExprBuilder b;
    for (int k = 0; k < kErrorKindCount; ++k) {
        EXPECT_EQ(formula_text(b.finish(b.error(static_cast<ErrorKind>(k)))), literals[k]);
    }
}

TEST(PrinterTest, WritesAppendToTheBuffer) {
    std::string out = "=";
    write_formula(out, parse_ok("SUM(A1)"));
    EXPECT_EQ(out, "=SUM(A1)");
}

TEST(PrinterTest, SheetPrefixes) {
    const struct {
        SheetTarget sheet;
        const char* text;
    } cases[] = {
        {SheetTarget::current(), ""},
        {SheetTarget::named("Data"), "Data!"},
        {SheetTarget::named("My Data"), "'My Data'!"},
        {SheetTarget::named("It's"), "'It''s'!"},
        {SheetTarget::named("A1"), "'A1'!"},
        {SheetTarget::named("TRUE"), "'TRUE'!"},
        {SheetTarget::named(""), "''!"},
        {SheetTarget::span("Jan", "Mar"), "Jan:Mar!"},
        {SheetTarget::span("Jan 1", "Mar"), "'Jan 1:Mar'!"},
        {SheetTarget::span("Jan", "Mar's"), "'Jan:Mar''s'!"},
        {SheetTarget::span("R1C1", "Mar"), "'R1C1:Mar'!"},
    };
    for (const auto& c : cases) EXPECT_EQ(write_sheet_prefix(c.sheet), c.text) << c.text;
}

// The printer quotes a sheet name exactly when the sheet-name rule says so,
// for plain letter words as for the words that read as something else.
TEST(PrinterTest, SheetNamesQuotedAsTheSheetNameRuleSays) {
    const char* names[] = {"Data",   "Summary", "Jan",   "abc",   "XFD",        "XFE",  "ZZZZ",
                           "TRUE",   "true",    "False", "FALSE", "TRUEX",      "FALS", "R",
                           "C",      "RC",      "rc",    "r",     "c",          "CR",   "RCX",
                           "R1C1",   "rc12",    "C3",    "A1",    "xfd1048576", "AB",   "Sheet2",
                           "Data_1", "x.y",     "Año",   "_a",    ".a",         "1a"};
    for (const char* name : names) {
        EXPECT_EQ(write_sheet_prefix(SheetTarget::named(name)), quote_sheet_name(name) + "!")
            << name;
    }
}

TEST(PrinterTest, EscapesStructuredReferenceNames) {
    const TextCase cases[] = {
        {"a'b", "a''b"}, {"[x]", "'[x']"},   {"#n", "'#n"},
        {"'[", "'''["},  {"plain", "plain"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_struct_name(c.input), c.printed) << c.input;
}

StructRef sref(std::string table, std::vector<StructSpecial> specials,
               std::optional<std::string> first = {}, std::optional<std::string> last = {}) {
    return StructRef{std::move(table), std::move(specials), std::move(first), std::move(last)};
}

TEST(PrinterTest, StructuredReferences) {
    using S = StructSpecial;
    const struct {
        StructRef ref;
        bool shorthand;
        const char* text;
    } cases[] = {
        {sref("Sales", {}), true, "Sales[]"},
        {sref("Sales", {}, "Amount"), true, "Sales[Amount]"},
        {sref("Sales", {}, "a'b"), true, "Sales[a''b]"},
        {sref("Sales", {}, "[x]"), true, "Sales['[x']]"},
        {sref("Sales", {}, "#n"), true, "Sales['#n]"},
        {sref("Sales", {}, " Amount"), true, "Sales[[ Amount]]"},
        {sref("Sales", {}, "Amount "), true, "Sales[[Amount ]]"},
        {sref("Sales", {S::Totals}), true, "Sales[#Totals]"},
        {sref("Sales", {S::ThisRow}), true, "Sales[@]"},
        {sref("Sales", {S::ThisRow}), false, "Sales[#This Row]"},
        {sref("", {S::ThisRow}, "Amount"), true, "[@Amount]"},
        {sref("Sales", {S::ThisRow}, "Amount"), false, "Sales[[#This Row],[Amount]]"},
        {sref("Sales", {S::ThisRow}, "Unit Price"), true, "Sales[@[Unit Price]]"},
        {sref("", {S::ThisRow}, "a,b"), true, "[@[a,b]]"},
        {sref("", {S::ThisRow}, "a:b"), true, "[@[a:b]]"},
        {sref("", {S::ThisRow}, "#x"), true, "[@['#x]]"},
        {sref("Sales", {S::Headers, S::Data}), true, "Sales[[#Headers],[#Data]]"},
        {sref("Sales", {}, "Jan", "Mar"), true, "Sales[[Jan]:[Mar]]"},
        {sref("Sales", {S::All}, "Jan", "Mar"), true, "Sales[[#All],[Jan]:[Mar]]"},
        {sref("Sales", {S::Headers}, "Q1"), true, "Sales[[#Headers],[Q1]]"},
        {sref("Sales", {S::Data, S::Data}), true, "Sales[[#Data],[#Data]]"},
        {sref("Sales", {S::ThisRow}, "A", "B"), true, "Sales[[#This Row],[A]:[B]]"},
        // A last column without a first one is not written.
        {sref("Sales", {}, std::nullopt, "B"), true, "Sales[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(write_struct_ref(c.ref, c.shorthand), c.text) << c.text;
}

// Column names that the short forms would lose: they keep their brackets.
TEST(PrinterTest, StructuredReferencesThatNeedTheLongerForm) {
    using S = StructSpecial;
    const struct {
        StructRef ref;
        const char* text;
    } cases[] = {
        {sref("Sales", {}, ""), "Sales[[]]"},
        {sref("Sales", {}, "@x"), "Sales[[@x]]"},
        {sref("Sales", {S::ThisRow}, ""), "Sales[[#This Row],[]]"},
        {sref("Sales", {S::ThisRow}, "\tx"), "Sales[@[\tx]]"},
    };
    for (const auto& c : cases) {
        const std::string text = write_struct_ref(c.ref, true);
        EXPECT_EQ(text, c.text);
        const auto back = parse_formula(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_TRUE(back->root().is(ExprKind::StructRef)) << text;
        EXPECT_EQ(back->root().struct_ref().to_owned(), c.ref) << text;
    }
}

// Renderings that would read back as something else next to their neighbours
// take the equivalent function form, or a blank that the parser drops.
TEST(PrinterTest, NeighboursThatWouldGlueTogether) {
    check_prints({
        // "@" takes the least operand; a wider one keeps its function form.
        {"SINGLE(A1+B1)", "SINGLE(A1+B1)"},
        {"SINGLE(A1%)", "SINGLE(A1%)"},
        {"SINGLE(A1 B1)", "SINGLE(A1 B1)"},
        {"SINGLE(-A1)", "@-A1"},
        {"SINGLE(A1)+1", "@A1+1"},
        {"SINGLE(A1):B1", "SINGLE(A1):B1"},
        {"A1 SINGLE(B1)", "A1 SINGLE(B1)"},
        // A1# right of B1: would be read as B1:A1 followed by "#".
        {"B1:ANCHORARRAY(A1)", "B1:ANCHORARRAY(A1)"},
        {"x:ANCHORARRAY(A1)", "x:A1#"},
        {"ANCHORARRAY(A1) B1", "ANCHORARRAY(A1) B1"},
        {"A1 ANCHORARRAY(B1)", "A1 B1#"},
        // A trim operator right of ":" binds to the wrong side.
        {"A1:_TRO_ALL(B1:C2)", "A1:_TRO_ALL(B1:C2)"},
        {"x:_TRO_ALL(A1:INDEX(B:B,2))", "x:_TRO_ALL(A1:INDEX(B:B,2))"},
        // Blanks keep the lexer from taking a trim operator's "." into a word
        // or its ":" into a 3-D sheet part.
        {"_TRO_LEADING(Data:INDEX(B:B,2))", "Data .:INDEX(B:B,2)"},
        {"_TRO_TRAILING(A1:'Data'!B2)", "A1 :.Data!B2"},
        {"_TRO_LEADING(A1:'Data'!B2)", "A1 .:Data!B2"},
        {"_TRO_LEADING(Data!A1:INDEX(B:B,2))", "Data!A1.:INDEX(B:B,2)"},
        // A table named like a column after "y:" would be read with it as
        // the columns Y:U: the trim keeps its function form there.
        {"_TRO_LEADING(F(x:y):y):U[c]", "_TRO_LEADING(F(X:Y):y):U[c]"},
        {"_TRO_LEADING(F(x:y):y):U[#Thisy Row]", "_TRO_LEADING(F(X:Y):y):U['#Thisy Row]"},
        {"_TRO_LEADING(F(x:y):y):Sales[c]", "F(X:Y).:y:Sales[c]"},
        // Blanks the parser drops keep the lexer from joining the sides.
        {"1 :3", "1 :3"},
        {"A1:'Data'!B2", "A1 :Data!B2"},
        {"x:'Data'!Rate", "x :Data!Rate"},
        {"Data!A:B:'Data'!C1", "Data!A:B:Data!C1"},
        {"'Data'!A:A:'Data'!B:B", "Data!A:A:Data!B:B"},
        {"Data!1:1:Data!3:3", "Data!1:1:Data!3:3"},
        {"Data!$1:$1:Data!B5", "Data!$1:$1:Data!B5"},
        {"Data!A1:'A:Data'!B1", "Data!A1 :A:Data!B1"},
        {"Data!A:A:'B:Data'!C1", "Data!A:A :B:Data!C1"},
        {"A1: .x", "A1: .x"},
        {"A1. :B2", "A1. :B2"},
        {"A1:'Data'!B2#", "A1 :Data!B2#"},
    });
}

// Nested trims keep their operator form at every level, and deciding it does
// not multiply with the nesting (60 levels would be 2^60 if each level looked
// at the whole of its operand once per enclosing level).
TEST(PrinterTest, NestedTrimsPrintOnce) {
    std::string nested, negated;
    for (int i = 0; i < 59; ++i) {
        nested += "(x.:";
        negated += "x.:-";
    }
    nested += "(X.:Y" + std::string(60, ')');
    negated += "y";
    check_prints({{nested.c_str(), nested.c_str()}, {negated.c_str(), negated.c_str()}});
}

TEST(PrinterTest, TrimFunctionsOverOtherOperandsStayCalls) {
    // Only a range or a reference to more than one cell makes a trim
    // operator; over anything else _TRO_… is an ordinary call.
    check_prints({
        {"_TRO_ALL(#REF!)", "_TRO_ALL(#REF!)"},
        {"_TRO_TRAILING(Data)", "_TRO_TRAILING(Data)"},
        {"_xlfn._TRO_LEADING(A1)", "_TRO_LEADING(A1)"},
        {"_TRO_ALL(A1:B2)", "A1.:.B2"},
    });
}

TEST(PrinterTest, RowRangesBeforeAnIntersection) {
    // "3.:5 A1" or "@3:5 A1" would read the 5 as a number and drop the blank:
    // the function form keeps it. A "$" makes the last row a word again.
    check_prints({
        {"_TRO_LEADING(3:5) A1", "_TRO_LEADING(3:5) A1"},
        {"_TRO_TRAILING(Data!3:5) A1", "_TRO_TRAILING(Data!3:5) A1"},
        {"_TRO_ALL(3:$5) A1", "3.:.$5 A1"},
        {"A1 _TRO_ALL(3:5)", "A1 3.:.5"},
        // The same holds for "@" over a row range.
        {"SINGLE(3:5) A1", "SINGLE(3:5) A1"},
        {"1/SINGLE(Data!3:5) A1", "1/SINGLE(Data!3:5) A1"},
        {"SINGLE(3:$5) A1", "@3:$5 A1"},
        {"SINGLE(C:D) A1", "@C:D A1"},
        // And over any operand that does not end in a word or a bracket.
        {"_TO_L/SINGLE(325) A1", "_TO_L/SINGLE(325) A1"},
        {"SINGLE(\"a\") A1", "SINGLE(\"a\") A1"},
        {"SINGLE(#REF!) A1", "SINGLE(#REF!) A1"},
        {"SINGLE(Data) A1", "@Data A1"},
        {"SINGLE(SUM(A1)) A1", "@SUM(A1) A1"},
    });
}

// Every subtree of a formula printed innermost first through SubtreeTexts
// reads exactly as its own print, also where a subtree printed before stands
// in a place that changes its text (a spill or intersection next to a range,
// a trim, a quoted sheet written bare).
TEST(SubtreeTexts, EachNodeReadsAsItsOwnPrint) {
    for (const char* text : {
             "SUM(A1:A3)*2+B1",
             "((1+2)*3-4%)^-A1",
             "B1:ANCHORARRAY(A1)+1",
             "x:ANCHORARRAY(A1)*2",
             "SINGLE(A1):B1&\"t\"",
             "SINGLE(-A1)+1",
             "A1 SINGLE(B1)",
             "A1 ANCHORARRAY(B1)=2",
             "_TRO_TRAILING(A1:'Data'!B2)+1",
             "x:_TRO_ALL(A1:INDEX(B:B,2))*3",
             "-(A1+B1)*SUM(1,2+3,MAX(C1:C9)/2)",
             "LAMBDA(x,x+1)(2)+1",
             "{1,2;3,4}+1",
             // A long chain: each step holds the texts of all before it.
             "(SUM(A1:A9)+MAX(B1:B9)+1*2+2*2+3*2+4*2+5*2+6*2+7*2+8*2+9*2+10*2)*3",
         }) {
        const Expr e = parse_ok(text);
        std::vector<Node> nodes;
        visit(e, [&](Node n) { nodes.push_back(n); });
        SubtreeTexts texts;
        // Twice: the second round is all from what the first remembered.
        for (int round = 0; round < 2; ++round)
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
                EXPECT_EQ(texts.text(*it), formula_text(*it)) << text << " round " << round;
    }
}

}  // namespace
}  // namespace calvix::formula
