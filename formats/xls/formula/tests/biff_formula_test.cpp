// formats/xls/formula/tests/biff_formula_test.cpp — token streams decoded and
// printed, and every refusal with its exact text.
#include "formats/xls/formula/biff_formula.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "formats/xls/tests/xls_builder.h"
#include "formula/printer.h"

namespace calvix::xlsx {
namespace {

using B = xls_builder::Data;

// Sheets One, Two, Three; link 0 is sheet 2, link 1 spans 1 to 3, link 2
// names a deleted sheet, link 3 points into another workbook, link 4 at a
// missing SUPBOOK, link 5 at the add-in SUPBOOK.
XlsLinkTables links() {
    XlsLinkTables t;
    t.sheet_names = {"One", "Two", "Three"};
    // Tokens count names from one, so 1 is "Rate", 2 the empty text that is refused as missing,
    // and 3 "Dropped". Inserting a name in front would shift what the 0x23 cases below refer to.
    t.defined_names = {"Rate", "", "Dropped", "Tax"};
    // One entry shorter than the name list on purpose: "Tax" has no flag, which the tables allow.
    // The 1 belongs to "Dropped", which is refused in a cell formula but still printed inside a
    // defined name.
    t.name_failed = {0, 0, 1};
    XlsSupBook self;
    self.internal = true;
    self.external_names = {"Local"};
    // Neither flag is set, and that alone makes this entry another workbook; references and names
    // reached through it get the two external-link refusals.
    XlsSupBook other;
    other.external_names = {"Far"};
    XlsSupBook addin;
    addin.add_in = true;
    // One name carries a prefix and the other is lower case, so the call cases show both the
    // stripping and the upper-casing: IFERROR and MYFUNC.
    addin.external_names = {"_xlfn.IFERROR", "myfunc"};
    // The order matters, because the first number of a sheet link is a position in this list.
    t.supbooks = {self, other, addin};
    // Each entry is SUPBOOK, first sheet, last sheet, counted from zero: {0, 1, 1} prints as Two
    // and {0, 0, 2} as One:Three. The -1 pair gives #REF! rather than a refusal. SUPBOOK 7 lies
    // past the three entries above, and the cases use link 9 as one past this list.
    t.sheet_links = {{0, 1, 1}, {0, 0, 2}, {0, -1, -1}, {1, 0, 0}, {7, 0, 0}, {2, 0, 0}};
    return t;
}

// Runs one token stream through the decoder and the printer and folds both outcomes into a single
// string, so a case needs just one comparison. The row and column are the base cell that relative
// offsets are added to; they matter for shared instances and for 3-D references in defined names.
std::string decode(const std::string& tokens, const std::string& extra = {},
                   BiffFormulaMode mode = BiffFormulaMode::Cell, std::int32_t row = 0,
                   std::uint32_t col = 0) {
    const XlsLinkTables t = links();
    auto tree = decode_biff_formula(tokens, extra, row, col, mode, t);
    // The prefix keeps a refusal apart from printed formula text, and a decoding case that is
    // refused by mistake shows the reason in its failure message.
    if (!tree) return "refused: " + std::string(tree.error());
    return formula::formula_text(*tree);
}

// A cell reference token with the relative bits given.
B ref(unsigned token, unsigned row, unsigned col, bool row_rel = false, bool col_rel = false) {
    // The two top bits of the column word carry the flags, 0x4000 for the column and 0x8000 for
    // the row. Row 2, column 1 with both set is written as 2 and 0xC001 and prints as B3; without
    // them it would print as $B$3.
    return B().u8(token).u16(row).u16(col | (col_rel ? 0x4000 : 0) | (row_rel ? 0x8000 : 0));
}
// Both rows come before both columns in the token, and `rel` marks both corners in both
// directions. Offsets 1 to 2 in column 0 from base row 4, column 2 give rows 5 and 6 of column 2,
// printed C6:C7.
B area(unsigned token, unsigned r1, unsigned r2, unsigned c1, unsigned c2, bool rel = false) {
    const unsigned bits = rel ? 0xC000 : 0;
    return B().u8(token).u16(r1).u16(r2).u16(c1 | bits).u16(c2 | bits);
}

// Shared by the two table tests below, which fill the same fields but read the last one
// differently.
struct Case {
    const char* what;
    std::string tokens;
    std::string extra;
    BiffFormulaMode mode;
    std::int32_t row;
    std::uint32_t col;
    // The formula text in the decoding test, the refusal without its "refused: " prefix in the
    // other.
    const char* printed;
};

TEST(BiffFormula, DecodesTokenStreams) {
    using M = BiffFormulaMode;
    // Some expectations need arithmetic. Offsets 0xFFFF and 0xFF from row 10, column 3 wrap at
    // 65536 rows and 256 columns to row 9, column 2, hence C10. A 3-D reference with relative bits
    // keeps row 1, column 1 in a cell (B2) but adds the base 5, 5 in a defined name (G7). A choose
    // table of count 2 takes three words, the six zero bytes. In a call to function 255 the count
    // includes the name operand, so 3 leaves two arguments. Array sizes are stored less one,
    // columns first, and values run row by row.
    const Case cases[] = {
        {"integer", B().bytes({0x1E, 5, 0}).s, {}, M::Cell, 0, 0, "5"},
        {"double", B().u8(0x1F).f64(2.5).s, {}, M::Cell, 0, 0, "2.5"},
        {"text", B().bytes({0x17, 2, 0, 'h', 'i'}).s, {}, M::Cell, 0, 0, "\"hi\""},
        {"utf16 text", B().bytes({0x17, 1, 1}).u16(0x00E9).s, {}, M::Cell, 0, 0, "\"\xC3\xA9\""},
        {"boolean", B().bytes({0x1D, 1}).s, {}, M::Cell, 0, 0, "TRUE"},
        {"error", B().bytes({0x1C, 0x07}).s, {}, M::Cell, 0, 0, "#DIV/0!"},
        {"absolute cell", ref(0x24, 0, 0).s, {}, M::Cell, 0, 0, "$A$1"},
        {"relative cell", ref(0x24, 2, 1, true, true).s, {}, M::Cell, 0, 0, "B3"},
        {"value class", ref(0x44, 0, 0).s, {}, M::Cell, 0, 0, "$A$1"},
        {"array class", ref(0x64, 0, 0).s, {}, M::Cell, 0, 0, "$A$1"},
        {"bit 7 ignored", ref(0xA4, 0, 0).s, {}, M::Cell, 0, 0, "$A$1"},
        {"area", area(0x25, 0, 2, 0, 1).s, {}, M::Cell, 0, 0, "$A$1:$B$3"},
        {"whole columns", area(0x25, 0, 65535, 1, 2).s, {}, M::Cell, 0, 0, "$B:$C"},
        {"whole sheet is columns", area(0x25, 0, 65535, 0, 255).s, {}, M::Cell, 0, 0, "$A:$IV"},
        {"whole rows", area(0x25, 3, 7, 0, 255).s, {}, M::Cell, 0, 0, "$4:$8"},
        {"relative offset wraps",
         ref(0x2C, 0xFFFF, 0xFF, true, true).s,
         {},
         M::SharedInstance,
         10,
         3,
         "C10"},
        {"relative area", area(0x2D, 1, 2, 0, 0, true).s, {}, M::SharedInstance, 4, 2, "C6:C7"},
        {"add",
         (ref(0x24, 0, 0, true, true).u8(0x1E).u16(1).u8(0x03)).s,
         {},
         M::Cell,
         0,
         0,
         "A1+1"},
        {"operators",
         B().bytes({0x1E, 1, 0, 0x1E, 2, 0, 0x07, 0x1E, 3, 0, 0x0E}).s,
         {},
         M::Cell,
         0,
         0,
         "1^2<>3"},
        {"unary and percent", B().bytes({0x1E, 4, 0, 0x13, 0x14}).s, {}, M::Cell, 0, 0, "-4%"},
        {"parentheses",
         B().bytes({0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x15, 0x1E, 3, 0, 0x05}).s,
         {},
         M::Cell,
         0,
         0,
         "(1+2)*3"},
        {"range operator",
         (ref(0x24, 0, 0).raw(ref(0x24, 1, 1).s).u8(0x11)).s,
         {},
         M::Cell,
         0,
         0,
         "$A$1:$B$2"},
        {"sum attribute",
         area(0x25, 0, 2, 0, 0).bytes({0x19, 0x10, 0, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "SUM($A$1:$A$3)"},
        {"choose table skipped",
         B().bytes({0x1E, 1, 0, 0x19, 0x04, 2, 0}).zeros(6).s,
         {},
         M::Cell,
         0,
         0,
         "1"},
        {"volatile skipped", B().bytes({0x19, 0x01, 0, 0, 0x1E, 1, 0}).s, {}, M::Cell, 0, 0, "1"},
        {"fixed function", B().bytes({0x1E, 9, 0, 0x21, 20, 0}).s, {}, M::Cell, 0, 0, "SQRT(9)"},
        {"variable IF",
         B().bytes({0x1D, 1, 0x1E, 1, 0, 0x1E, 2, 0, 0x22, 3, 1, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "IF(TRUE,1,2)"},
        {"no-argument call", B().bytes({0x21, 19, 0}).s, {}, M::Cell, 0, 0, "PI()"},
        {"missing argument",
         B().bytes({0x1E, 1, 0, 0x16, 0x22, 2, 27, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "ROUND(1,)"},
        {"defined name", B().u8(0x23).u32(1).zeros(0).s, {}, M::Cell, 0, 0, "Rate"},
        {"dropped name in a name", B().u8(0x23).u32(3).s, {}, M::DefinedName, 0, 0, "Dropped"},
        {"add-in call",
         B().u8(0x39).u16(5).u32(1).bytes({0x1E, 1, 0, 0x1E, 2, 0, 0x22, 3, 255, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "IFERROR(1,2)"},
        {"user call",
         B().u8(0x39).u16(5).u32(2).bytes({0x22, 1, 255, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "MYFUNC()"},
        {"own external name", B().u8(0x39).u16(0).u32(1).s, {}, M::Cell, 0, 0, "Local"},
        {"3-D cell", B().u8(0x3A).u16(0).u16(0).u16(0).s, {}, M::Cell, 0, 0, "Two!$A$1"},
        {"3-D span",
         B().u8(0x3B).u16(1).u16(0).u16(1).u16(0).u16(0).s,
         {},
         M::Cell,
         0,
         0,
         "One:Three!$A$1:$A$2"},
        {"3-D deleted sheet", B().u8(0x3A).u16(2).u16(0).u16(0).s, {}, M::Cell, 0, 0, "#REF!"},
        {"3-D relative in mode 0",
         B().u8(0x3A).u16(0).u16(1).u16(0xC001).s,
         {},
         M::Cell,
         5,
         5,
         "Two!B2"},
        {"3-D relative in mode 2",
         B().u8(0x3A).u16(0).u16(1).u16(0xC001).s,
         {},
         M::DefinedName,
         5,
         5,
         "Two!G7"},
        {"deleted refs",
         B().u8(0x2A).zeros(4).u8(0x2B).zeros(8).u8(0x10).s,
         {},
         M::Cell,
         0,
         0,
         "#REF!,#REF!"},
        {"deleted 3-D", B().u8(0x3C).zeros(6).s, {}, M::Cell, 0, 0, "#REF!"},
        {"memory area", B().u8(0x26).zeros(6).raw(area(0x25, 0, 1, 0, 0).s).s,
         B().u16(1).zeros(8).s, M::Cell, 0, 0, "$A$1:$A$2"},
        {"array constant", B().u8(0x20).zeros(7).s,
         B().u8(1)
             .u16(1)
             .u8(0x01)
             .f64(1.5)
             .u8(0x02)
             .u16(1)
             .u8(0)
             .u8('x')
             .u8(0x04)
             .bytes({1})
             .zeros(7)
             .u8(0x10)
             .bytes({0x2A})
             .zeros(7)
             .s,
         M::Cell, 0, 0, "{1.5,\"x\";TRUE,#N/A}"},
    };
    // The expectation does not stop the loop, so one run reports all failing cases, each with its
    // label.
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.tokens, c.extra, c.mode, c.row, c.col), c.printed) << c.what;
}

// Checks which refusal wins as well as its wording, since several streams here are wrong in more
// than one way.
TEST(BiffFormula, RefusesWithItsTexts) {
    using M = BiffFormulaMode;
    std::string long_tokens;
    // 5462 integer tokens of three bytes make 16386 bytes, just over 16384. The stream would also
    // leave thousands of unused operands, so the expected text shows that length is judged first.
    for (int i = 0; i < 16384 / 3 + 1; ++i) long_tokens += B().bytes({0x1E, 1, 0}).s;
    // The sizes are stored less one, so 255 and 255 announce 256 columns and 256 rows.
    std::string array_256x256 = B().u8(255).u16(255).s;
    // One nine-byte value, a zero type byte and eight zero bytes, for each of the 65536 places the
    // header announces; fewer would end in "truncated formula".
    for (int i = 0; i < 65536; ++i) array_256x256 += B().u8(0).zeros(8).s;
    // The 256x257 array has no values after its header, yet it is refused as too large and not as
    // truncated: the size is checked before values are read. Token 0x84 is unknown although 0xA4
    // reads as 0x24, so ignoring bit 7 does not turn it into operator 0x04. SUM through the
    // fixed-count token 0x21 is refused because its argument count varies. The macro command is
    // function number 0x8001, low byte first.
    const Case cases[] = {
        {"empty", "", {}, M::Cell, 0, 0, "malformed formula (operand missing)"},
        {"too long", long_tokens, {}, M::Cell, 0, 0, "formula too long"},
        {"unused",
         B().bytes({0x1E, 1, 0, 0x1E, 2, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "malformed formula (unused operands)"},
        {"operand missing",
         B().bytes({0x1E, 1, 0, 0x03}).s,
         {},
         M::Cell,
         0,
         0,
         "malformed formula (operand missing)"},
        {"sum without operand",
         B().bytes({0x19, 0x10, 0, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "malformed formula (operand missing)"},
        {"argument missing",
         B().bytes({0x1E, 1, 0, 0x21, 27, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "malformed formula (argument missing)"},
        {"truncated payload", B().bytes({0x24, 0, 0}).s, {}, M::Cell, 0, 0, "truncated formula"},
        {"truncated string",
         B().bytes({0x17, 3, 0, 'a'}).s,
         {},
         M::Cell,
         0,
         0,
         "truncated formula"},
        {"truncated array", B().u8(0x20).zeros(7).s, B().u8(0).s, M::Cell, 0, 0,
         "truncated formula"},
        {"truncated memory list", B().u8(0x26).zeros(6).s, B().u16(2).zeros(8).s, M::Cell, 0, 0,
         "truncated formula"},
        {"unknown token 0x84",
         B().bytes({0x84, 0, 0, 0, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "unknown formula token"},
        {"unknown token 0x00", B().bytes({0x00}).s, {}, M::Cell, 0, 0, "unknown formula token"},
        {"unknown function", B().bytes({0x21, 202, 0}).s, {}, M::Cell, 0, 0, "unknown function"},
        {"fixed SUM",
         B().bytes({0x1E, 1, 0, 0x21, 4, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "unknown function argument count"},
        {"macro command",
         B().bytes({0x22, 0, 0x01, 0x80}).s,
         {},
         M::Cell,
         0,
         0,
         "macro sheet commands"},
        {"call without name",
         B().bytes({0x22, 0, 255, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "malformed function call"},
        {"call through expression",
         B().bytes({0x1E, 1, 0, 0x22, 1, 255, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "function call through an expression"},
        {"error code", B().bytes({0x1C, 0x99}).s, {}, M::Cell, 0, 0, "unknown error constant"},
        {"array value", B().u8(0x20).zeros(7).s, B().u8(0).u16(0).u8(0x03).zeros(8).s, M::Cell, 0,
         0, "unknown array constant value"},
        {"infinite number",
         B().u8(0x1F).f64(std::numeric_limits<double>::infinity()).s,
         {},
         M::Cell,
         0,
         0,
         "invalid number constant"},
        {"NaN in array", B().u8(0x20).zeros(7).s,
         B().u8(0).u16(0).u8(0x01).f64(std::numeric_limits<double>::quiet_NaN()).s, M::Cell, 0, 0,
         "invalid number constant"},
        {"array 256x257", B().u8(0x20).zeros(7).s, B().u8(255).u16(256).s, M::Cell, 0, 0,
         "array constant too large"},
        {"name index 0",
         B().u8(0x23).u32(0).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing defined name"},
        {"name past the list",
         B().u8(0x23).u32(9).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing defined name"},
        {"empty name text",
         B().u8(0x23).u32(2).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing defined name"},
        {"dropped name in a cell",
         B().u8(0x23).u32(3).s,
         {},
         M::Cell,
         0,
         0,
         "defined names Tessary skipped"},
        {"missing sheet link",
         B().u8(0x3A).u16(9).u16(0).u16(0).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing sheet link"},
        {"missing name link",
         B().u8(0x39).u16(9).u32(1).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing name link"},
        {"missing workbook link",
         B().u8(0x3A).u16(4).u16(0).u16(0).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing workbook link"},
        {"external reference",
         B().u8(0x3B).u16(3).zeros(8).s,
         {},
         M::Cell,
         0,
         0,
         "references to other workbooks (external links)"},
        {"external name",
         B().u8(0x39).u16(3).u32(1).s,
         {},
         M::Cell,
         0,
         0,
         "names in other workbooks (external links)"},
        {"extern name index 0",
         B().u8(0x39).u16(0).u32(0).s,
         {},
         M::Cell,
         0,
         0,
         "invalid name index"},
        {"extern name past list",
         B().u8(0x39).u16(0).u32(2).s,
         {},
         M::Cell,
         0,
         0,
         "reference to a missing name"},
        {"shared reference",
         B().bytes({0x01, 0, 0, 0, 0}).s,
         {},
         M::Cell,
         0,
         0,
         "nested shared or array formula reference"},
        {"data table", B().bytes({0x02, 0, 0, 0, 0}).s, {}, M::Cell, 0, 0, "what-if data tables"},
        {"natural language", B().bytes({0x18}).s, {}, M::Cell, 0, 0, "natural-language formulas"},
    };
    // The table holds bare refusal texts, so the prefix that `decode` adds is put back before
    // comparing.
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.tokens, c.extra, c.mode, c.row, c.col),
                  std::string("refused: ") + c.printed)
            << c.what;
    // 256 columns by 256 rows is the largest constant.
    const std::string big = decode(B().u8(0x20).zeros(7).s, array_256x256);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // result begins with "refused". The long printed array itself is not compared.
    EXPECT_EQ(big.rfind("refused", 0), std::string::npos);
}

TEST(BiffFormula, DepthLimitIsTwoHundredFiftySix) {
    // The integer is the first level and each 0x15 wraps the tree in one more pair of parentheses,
    // so 255 of them reach exactly 256 levels.
    std::string tokens = B().bytes({0x1E, 1, 0}).s;
    for (int i = 0; i < 255; ++i) tokens += '\x15';
    // The full text is 255 opening and 255 closing parentheses around a 1; three characters are
    // enough to tell it from a refusal.
    EXPECT_EQ(decode(tokens).substr(0, 3), "(((");
    // Extends the same stream, so the accepted and the refused input differ by a single token, the
    // 257th level.
    tokens += '\x15';
    EXPECT_EQ(decode(tokens), "refused: formula nested too deeply");
}

TEST(BiffFormula, AddinNamesLoseOnePrefix) {
    EXPECT_EQ(addin_function_name("_xlfn.iferror"), "IFERROR");
    EXPECT_EQ(addin_function_name("_xlws.sort"), "SORT");
    // Just the first prefix goes; the second stays as part of the name and is upper-cased with it.
    EXPECT_EQ(addin_function_name("_xlfn._xlws.sort"), "_XLWS.SORT");
    // Without the dot this is no prefix, so the whole text is kept as the name.
    EXPECT_EQ(addin_function_name("_xlfn"), "_XLFN");
}

TEST(BiffFormula, FunctionTableHasItsGaps) {
    EXPECT_EQ(builtin_function(4)->name, "SUM");
    // 379 is found while 380 in the list below is not, which pins the upper end of the table.
    EXPECT_EQ(builtin_function(379)->name, "RTD");
    // These numbers must yield no entry. 202 is the one the refusal test uses for "unknown
    // function", and 255 marks a call by name in the token stream, so it has no row of its own.
    for (std::uint16_t gap : {202, 203, 217, 218, 249, 250, 255, 333, 380})
        EXPECT_FALSE(builtin_function(gap)) << gap;
}

}  // namespace
}  // namespace calvix::xlsx
