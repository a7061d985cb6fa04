// Tests of parse_formula: tree shapes, precedence, references, limits, and the
// exact messages and byte positions of failures.
#include "formula/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/tests/expr_dump.h"

namespace calvix::formula {
namespace {

using testing::dump;

// `tree` is the text `dump` gives for the parsed tree, compared character for character. An
// operator or function comes first in its parentheses, as in `(+ 1 (* 2 3))`, and a missing
// argument is written `_`.
struct ShapeCase {
    const char* text;
    const char* tree;
};

// `localized` picks the localized separators and decimal comma; `union_at_top` lets a comma
// outside parentheses join references. Both go straight to `parse_formula`, so one call can test
// only one convention.
void check_shapes(std::initializer_list<ShapeCase> cases, bool localized = false,
                  bool union_at_top = false) {
    for (const ShapeCase& c : cases) {
        const auto e = parse_formula(c.text, localized, union_at_top);
        // A fatal assertion in a helper leaves just the helper: the cases after a text that fails
        // to parse are not checked, while the calling test goes on. The message reads `e.error()`,
        // which exists only on failure, and gtest builds the message only then.
        ASSERT_TRUE(e.has_value())
            << c.text << ": " << e.error().message << " at " << e.error().position;
        EXPECT_EQ(dump(*e), c.tree) << c.text;
    }
}

// Signs bind tighter than `^`, so `-2^2` squares -2 and means 4, not -4. `^` groups to the left:
// `2^3^2` is 8 squared, 64, rather than 2 to the 9th. `%` binds tighter than a sign, the range
// colon tighter than both `-` and `@`, and comparisons loosest of all, below `&`.
TEST(ParserTest, PrecedenceAndAssociativity) {
    check_shapes({
        {"1+2*3", "(+ 1 (* 2 3))"},
        {"1-2-3", "(- (- 1 2) 3)"},
        {"2^3^2", "(^ (^ 2 3) 2)"},
        {"-2^2", "(^ (neg 2) 2)"},
        {"-A1%", "(neg (pct ref(A1)))"},
        {"2^-1", "(^ 2 (neg 1))"},
        {"-A1:B2", "(neg ref(A1:B2))"},
        {"@A1:B9", "(@ ref(A1:B9))"},
        {"=A1=B1", "(= ref(A1) ref(B1))"},
        {"A1&B1=C1", "(= (& ref(A1) ref(B1)) ref(C1))"},
        {"1<>2", "(<> 1 2)"},
        {"1<=2", "(<= 1 2)"},
        {"1>=2", "(>= 1 2)"},
        {"A1%%", "(pct (pct ref(A1)))"},
        {"+-1", "(plus (neg 1))"},
        {"A1:B2:C3", "(: ref(A1:B2) ref(C3))"},
        {"A1:B9 B2:C3", "(isect ref(A1:B9) ref(B2:C3))"},
        {"A1 B1:C1", "(isect ref(A1) ref(B1:C1))"},
        {"(1+2)*3", "(* (paren (+ 1 2)) 3)"},
    });
}

// A space is an operator only between two operands that can yield references; beside an operator
// or inside the edges of a call it is dropped. It also decides what a parenthesis means: `Rate
// (A1)` intersects a name with a group, where `Rate(A1)` would be a call.
TEST(ParserTest, SpacesAndTheIntersection) {
    check_shapes({
        {"A1 + B1", "(+ ref(A1) ref(B1))"},
        {" A1 ", "ref(A1)"},
        {"SUM( A1 )", "(SUM: ref(A1))"},
        {"Sales[Q1] Sales[Q2]", "(isect struct(Sales||<Q1>|) struct(Sales||<Q2>|))"},
        {"(A1:B9) (B2:C3)", "(isect (paren ref(A1:B9)) (paren ref(B2:C3)))"},
        {"Rate (A1)", "(isect name(Rate) (paren ref(A1)))"},
        {"#REF! A1", "(isect #REF! ref(A1))"},
        {"A1 Data!B2", "(isect ref(A1) ref(<Data>!B2))"},
    });
}

// Corners keep their written order and `$` flags; only letter case and leading zeros are
// normalised. The grid ends at XFD1048576, and a word just past it becomes a name instead of an
// error, so `A:XFE` turns into a range operator over two names. A second sheet part likewise
// prevents a single area: `Sheet1!A1:Sheet1!C3` is an operator over two references.
TEST(ParserTest, ReferencesStayAsWritten) {
    check_shapes({
        {"D9:B3", "ref(D9:B3)"},
        {"$B$3", "ref($B$3)"},
        {"b$3:$c9", "ref(B$3:$C9)"},
        {"Sheet1!A1:C3", "ref(<Sheet1>!A1:C3)"},
        {"Sheet1!A1:Sheet1!C3", "(: ref(<Sheet1>!A1) ref(<Sheet1>!C3))"},
        {"'It''s'!A1", "ref(<It's>!A1)"},
        {"Jan:Mar!A1", "ref(<Jan><Mar>!A1)"},
        {"'Jan 1:Mar 3'!B2", "ref(<Jan 1><Mar 3>!B2)"},
        {"A:C", "ref(cols A:C)"},
        {"$A:$C", "ref(cols $A:$C)"},
        {"C:A", "ref(cols C:A)"},
        {"2:5", "ref(rows 2:5)"},
        {"$2:$5", "ref(rows $2:$5)"},
        {"5:2", "ref(rows 5:2)"},
        {"Data!3:3", "ref(<Data>!rows 3:3)"},
        {"1:1048576", "ref(rows 1:1048576)"},
        {"A:XFD", "ref(cols A:XFD)"},
        {"A:XFE", "(: name(A) name(XFE))"},
        {"XFD1048576", "ref(XFD1048576)"},
        {"XFE1", "name(XFE1)"},
        {"A0", "name(A0)"},
        {"A1048577", "name(A1048577)"},
        {"AAAA1", "name(AAAA1)"},
        {"A12345678", "name(A12345678)"},
        {"$A$0000001", "ref($A$1)"},
        {"a$01", "ref(A$1)"},
        {"$$A1", "name($$A1)"},
        {"A$$1", "name(A$$1)"},
        {"A1$", "name(A1$)"},
        {"A1#", "(spill ref(A1))"},
        {"Data!A1#", "(spill ref(<Data>!A1))"},
        {"A1.:B9", "(trim.leading ref(A1:B9))"},
        {"A1:.B9", "(trim.trailing ref(A1:B9))"},
        {"A1.:.B9", "(trim.all ref(A1:B9))"},
        {"2.:5", "(trim.leading ref(rows 2:5))"},
        {"A1.:.INDEX(B:B,9)", "(trim.all (: ref(A1) (INDEX: ref(cols B:B) 9)))"},
        {"A1:INDEX(B:B,3)", "(: ref(A1) (INDEX: ref(cols B:B) 3))"},
        {"Data!#REF!", "#REF!"},
        {"R1C1", "name(R1C1)"},
    });
}

// Some stored function spellings become operators: `_xlfn.SINGLE` with one argument is `@`, and
// the `_TRO_` calls are trims when their argument is a range. Other argument shapes keep the call,
// as `SINGLE(A1,2)` does. A comma with nothing beside it still makes an argument, so `F(,)` has
// two missing ones while `NOW()` has none.
TEST(ParserTest, LiteralsNamesAndCalls) {
    check_shapes({
        {"-5", "(neg 5)"},
        {"1.5E-3", "0.0015"},
        {"\"a\"\"b\"", "\"a\"b\""},
        {"TRUE", "TRUE"},
        {"false", "FALSE"},
        {"#n/a", "#N/A"},
        {"Rate", "name(Rate)"},
        {"Data!Rate", "name(Data!Rate)"},
        {"'My Data'!Rate", "name(My Data!Rate)"},
        {"_xleta.sum", "name(SUM)"},
        {"sum(a1)", "(SUM: ref(A1))"},
        {"NOW()", "(NOW:)"},
        {"IF(A1,,2)", "(IF: ref(A1) _ 2)"},
        {"F(1,)", "(F: 1 _)"},
        {"F(,)", "(F: _ _)"},
        {"_xlfn.XLOOKUP(A1,B:B,C:C)", "(XLOOKUP: ref(A1) ref(cols B:B) ref(cols C:C))"},
        {"_xlfn._xlws.SORT(A1:A3)", "(SORT: ref(A1:A3))"},
        {"_xlws.filter(A1)", "(FILTER: ref(A1))"},
        {"_xludf.myFn(1)", "(_xludf.MYFN: 1)"},
        {"_xlfn.SINGLE(A1:A9)", "(@ ref(A1:A9))"},
        {"SINGLE(A1,2)", "(SINGLE: ref(A1) 2)"},
        {"_xlfn.ANCHORARRAY(A1)", "(spill ref(A1))"},
        {"ANCHORARRAY(A1:B2)", "(ANCHORARRAY: ref(A1:B2))"},
        {"_TRO_ALL(A1:B9)", "(trim.all ref(A1:B9))"},
        {"_TRO_LEADING(A1:B9)", "(trim.leading ref(A1:B9))"},
        {"_TRO_TRAILING(A1:B9)", "(trim.trailing ref(A1:B9))"},
        {"_TRO_ALL(A1:INDEX(B:B,2))", "(trim.all (: ref(A1) (INDEX: ref(cols B:B) 2)))"},
        // A trim operator stands only over a range; otherwise the call stays.
        {"_TRO_ALL(A1)", "(_TRO_ALL: ref(A1))"},
        {"_TRO_LEADING(Data)", "(_TRO_LEADING: name(Data))"},
        {"LAMBDA(x,x*2)(5)", "(call (LAMBDA: name(x) (* name(x) 2)): 5)"},
        {"(A1)(2)", "(call (paren ref(A1)): 2)"},
        {"f(1)(2)(3)", "(call (call (F: 1): 2): 3)"},
        {"SUM(A1,B1)", "(SUM: ref(A1) ref(B1))"},
        {"(A1,B1)", "(paren (, ref(A1) ref(B1)))"},
    });
}

// Inside braces a sign is folded into the number: `{-5}` holds the constant -5 and `+2` is stored
// as 2, whereas `-5` outside braces is a negation node over 5.
TEST(ParserTest, ArrayConstants) {
    check_shapes({
        {"{1,2;3,4}", "{1,2;3,4}"},
        {"{-5}", "{-5}"},
        {"{-1,+2}", "{-1,2}"},
        {"{\"a\",TRUE;#N/A,0.5}", "{\"a\",TRUE;#N/A,0.5}"},
        {"{ 1 , 2 }", "{1,2}"},
    });
}

// The dump's fields are table, item, first column and last column, separated by bars; an omitted
// table or column leaves its field empty. `[@Amount]` is stored as the item `#This Row`. In
// `true[x]` the bracket makes the word a table name before it can be read as a logical constant.
TEST(ParserTest, StructuredReferences) {
    check_shapes({
        {"Sales[Amount]", "struct(Sales||<Amount>|)"},
        {"Sales[[#Headers],[Q1]:[Q4]]", "struct(Sales|#Headers|<Q1>|<Q4>)"},
        {"[@Amount]", "struct(|#This Row|<Amount>|)"},
        {"true[x]", "struct(true||<x>|)"},
        {"SUM(Sales[Amount])", "(SUM: struct(Sales||<Amount>|))"},
    });
}

// Even with `union_at_top` set, a comma directly inside a call separates arguments, so
// `SUM(A1,B1)` keeps two of them.
TEST(ParserTest, UnionOnlyWhereAllowed) {
    check_shapes({{"A1,B1", "(, ref(A1) ref(B1))"}, {"SUM(A1,B1)", "(SUM: ref(A1) ref(B1))"}},
                 false, true);
    // Parentheses permit a union without the flag.
    check_shapes({{"(A1,B1)", "(paren (, ref(A1) ref(B1)))"}});
}

// Here `;` separates arguments and the comma is the decimal sign, which is why arrays need `\`
// between columns and keep `;` between rows: `{1,5\2;3\4}` has the rows 1.5, 2 and 3, 4.
TEST(ParserTest, LocalizedConvention) {
    check_shapes(
        {
            {"SUM(1;2)", "(SUM: 1 2)"},
            {"1,5+2", "(+ 1.5 2)"},
            {"{1,5\\2;3\\4}", "{1.5,2;3,4}"},
            {"{VERDADERO\\falso}", "{TRUE,FALSE}"},
            {"IF(A1;;2)", "(IF: ref(A1) _ 2)"},
        },
        true);
    // The Spanish words are constants only inside arrays and only when localized.
    EXPECT_EQ(dump(*parse_formula("VERDADERO", true)), "name(VERDADERO)");
    EXPECT_FALSE(parse_formula("{VERDADERO}", false).has_value());
}

// `position` is a byte offset counted after a leading `=` has been dropped: in `=1,2` the comma is
// at 1, not 2.
struct ErrorCase {
    const char* text;
    const char* message;
    std::uint64_t position;
};

// As in `check_shapes`, the first text with the wrong outcome ends the loop; a wrong message or
// position is only recorded, and the remaining cases still run.
void check_errors(std::initializer_list<ErrorCase> cases, bool localized = false) {
    for (const ErrorCase& c : cases) {
        const auto e = parse_formula(c.text, localized, false);
        ASSERT_FALSE(e.has_value()) << c.text << " parsed as " << dump(*e);
        EXPECT_EQ(e.error().message, c.message) << c.text;
        EXPECT_EQ(e.error().position, c.position) << c.text;
    }
}

TEST(ParserTest, MessagesAndPositions) {
    check_errors({
        {"=1 2", "unexpected Number(2.0)", 2},
        {"=1,2", "unexpected `,`", 1},
        {"==A1", "unexpected Op(\"=\")", 1},
        {" =A1", "unexpected Op(\"=\")", 2},
        {"=)", "unexpected `)`", 1},
        {"=1+", "unexpected end of formula", 0},
        {"", "unexpected end of formula", 0},
        {"(1", "expected `)`, found end of formula", 2},
        {"(1 2)", "expected `)`, found Number(2.0)", 3},
        {"SUM(1 2)", "expected `,` or `)`, found Number(2.0)", 7},
        {"SUM(1", "expected `,` or `)`, found end of formula", 0},
        {"Data!+", "expected a reference after the sheet name, found Op(\"+\")", 6},
        {"Data!1", "expected a reference after the sheet name, found Number(1.0)", 6},
        {"{A1}", "array constants may only contain constants, found Word(\"A1\")", 3},
        {"{}", "array constants may only contain constants, found RBrace", 2},
        {"{1,}", "array constants may only contain constants, found RBrace", 4},
        {"{1,2;3}", "array rows must have the same length", 7},
        {"{-A1}", "expected a number in array, found Word(\"A1\")", 4},
        {"{1 2}", "expected `,`, `;` or `}`, found Number(2.0)", 4},
        {"{SUM(1)}", "array constants may only contain constants, found Func(\"SUM\")", 5},
        {"Jan:Mar!Rate", "invalid 3-D reference", 12},
        {"1:0", "unexpected `1`", 1},
        // Row digits that make no row range are no name after a sheet part either.
        {"Data!51:0", "unexpected `51`", 7},
        {"'It''s'!51:$76:Sheet1!$96:21", "unexpected `51`", 10},
        {"A1:B2#", "unexpected Op(\"#\")", 5},
        {"A1*/2", "unexpected Op(\"/\")", 4},
        {"A1[x]", "unexpected Struct(\"x\")", 2},
        {"Sales[[A],[B],[C]]", "a structured reference names at most two columns", 5},
        {"[[A],[B],[C]]", "a structured reference names at most two columns", 13},
        {"Sales[[#Headers],Amount]", "unexpected `,Amount` in structured reference", 5},
        {"1;2", "unexpected Semicolon", 1},
        // Lexer failures come through unchanged.
        {"\"abc", "unterminated text", 0},
        {"#CIRC!", "unknown error literal", 0},
        {"1e400", "number too large `1e400`", 0},
        {"A1 #", "unknown error literal", 3},
    });
    // With the decimal comma in force, a comma outside a number is no token at all, so the message
    // names a character instead of the parser's unexpected `,`.
    check_errors({{"A1,B1", "unexpected character `,`", 2}}, true);
}

TEST(ParserTest, LengthLimit) {
    // 8,192 characters parse (a name of that length); 8,193 do not.
    const std::string name = "a" + std::string(8191, 'b');
    EXPECT_TRUE(parse_formula(name).has_value());
    // The leading `=` does not count towards the limit: this text has 8,193 characters and still
    // parses.
    EXPECT_TRUE(parse_formula("=" + name).has_value());
    const auto e = parse_formula(name + "b");
    ASSERT_FALSE(e.has_value());
    EXPECT_EQ(e.error().message, "formula is longer than 8192 characters");
    // The length error concerns the whole text, so it carries position 0 rather than the place
    // where the limit is crossed.
    EXPECT_EQ(e.error().position, 0u);
    // Characters, not bytes: 8,192 two-byte letters still parse.
    std::string wide;
    // Each pass adds one letter of two UTF-8 bytes, 16,384 bytes in the end, which a limit on
    // bytes would reject.
    for (int i = 0; i < 8192; ++i) wide += "\xC3\xA9";
    EXPECT_TRUE(parse_formula(wide).has_value());
    EXPECT_FALSE(parse_formula(wide + "\xC3\xA9").has_value());
}

std::string nested_parens(int n) {
    return std::string(n, '(') + "1" + std::string(n, ')');
}

// The limit is 255 levels. With 256 parentheses the error is found at the innermost one, and
// position 256 is the offset just after it, before the `1` is read.
TEST(ParserTest, NestingLimit) {
    EXPECT_TRUE(parse_formula(nested_parens(255)).has_value());
    const auto e = parse_formula(nested_parens(256));
    ASSERT_FALSE(e.has_value());
    EXPECT_EQ(e.error().message, "formula is nested too deeply");
    EXPECT_EQ(e.error().position, 256u);
    // Prefix operators nest too; postfix operators and calls count as levels.
    EXPECT_TRUE(parse_formula(std::string(255, '-') + "1").has_value());
    EXPECT_FALSE(parse_formula(std::string(256, '-') + "1").has_value());
    EXPECT_TRUE(parse_formula("1" + std::string(255, '%')).has_value());
    EXPECT_EQ(parse_formula("1" + std::string(256, '%')).error().message,
              "formula is nested too deeply");
    std::string calls = "f";  // f( opens the function; each later () is a call
    // The first `()` belongs to `f`, so 256 pairs make 255 further calls, exactly the limit; the
    // pair added below is the 256th level.
    for (int i = 0; i < 256; ++i) calls += "()";
    EXPECT_TRUE(parse_formula(calls).has_value());
    const auto deep = parse_formula(calls + "()");
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().message, "formula is nested too deeply");
}

// Operators of equal rank extend one left-leaning tree without using up nesting levels, so 4,000
// of them pass a limit of 255. The 4,001 numbers and 4,000 additions make 8,001 nodes, and the
// 8,001 characters stay under the length limit.
TEST(ParserTest, ChainsCostNoDepth) {
    std::string chain = "1";
    for (int i = 0; i < 4000; ++i) chain += "+1";
    const auto e = parse_formula(chain);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->node_count(), 8001u);
    EXPECT_EQ(e->root().binary_op(), BinaryOp::Add);
}

// Only the first argument goes without a comma, so `n` of 3 gives `SUM(1,1,1)` and 0 gives
// `SUM()`.
std::string call_with_args(int n) {
    std::string s = "SUM(";
    for (int i = 0; i < n; ++i) s += i ? ",1" : "1";
    return s + ")";
}

TEST(ParserTest, ArgumentLimit) {
    const auto ok = parse_formula(call_with_args(255));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->root().arg_count(), 255u);
    const std::string text = call_with_args(256);
    const auto e = parse_formula(text);
    ASSERT_FALSE(e.has_value());
    EXPECT_EQ(e.error().message, "too many arguments");
    // The count is reported at the end of the call, not at the 256th argument: the position is the
    // offset after the closing parenthesis, 516 here.
    EXPECT_EQ(e.error().position, text.size());
}

// Dropping a second `=` as well would make `==A1` parse, which `MessagesAndPositions` expects to
// fail.
TEST(ParserTest, LeadingEqualsIsDroppedOnce) {
    EXPECT_TRUE(Expr::eq(*parse_formula("=A1+B1"), *parse_formula("A1+B1")));
}

// Prefixes are matched without regard to case and can be stacked, so both go from
// `_xlfn._xlws.filter`. `_xludf.` is the exception: it stays, in lower case, while the name after
// it is raised to capitals.
TEST(ParserTest, FunctionNamesAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"sum", "SUM"},
        {"_xlfn.xlookup", "XLOOKUP"},
        {"_XLWS.SORT", "SORT"},
        {"_xlfn._xlws.filter", "FILTER"},
        {"_xludf.myFn", "_xludf.MYFN"},
        {"_xlfn._xludf.f", "_xludf.F"},
        {"Forecast.ETS", "FORECAST.ETS"},
        // A prefix stays when nothing that can stand alone would be left.
        {"_xlfn.", "_XLFN."},
        {"_xlfn.1a", "_XLFN.1A"},
        {"_xlws..b", "_XLWS..B"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalize_func_name(in), out) << in;
}

// The prefix goes only if the remainder still reads as a plain name: `a1` would become a cell and
// `true` a constant. Beside a colon it stays as well, because SUM is also a valid column, and
// `A:SUM` would read back as a range of columns.
TEST(ParserTest, FunctionValueNamesKeepTheirPrefixWhenTheRestWouldReadOtherwise) {
    check_shapes({
        {"_xleta.max", "name(MAX)"},
        {"_xleta.", "name(_xleta.)"},
        {"_xleta.a1", "name(_xleta.a1)"},
        {"_xleta.true", "name(_xleta.true)"},
        {"_xleta.1x", "name(_xleta.1x)"},
        {"_xleta._xleta.sum", "name(_xleta._xleta.sum)"},
        {"_xleta.sum:A", "(: name(_xleta.sum) name(A))"},
        {"A:_xleta.sum", "(: name(A) name(_xleta.sum))"},
    });
}

}  // namespace
}  // namespace calvix::formula
