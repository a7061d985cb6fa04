// Tests of reading formula text from files.
#include "formats/xlsx/formula_file_text.h"

#include <gtest/gtest.h>

#include "model/cells/formula.h"

namespace calvix::xlsx {
namespace {

TEST(FormulaFromFile, ProgramForm) {
    // Text that parses comes back in the program's own spelling, so sum(a1:a3) is put in capitals.
    // Text that does not parse, such as =SUM(, only loses its equals sign. Parameter names keep
    // the case of each use: f is declared and F(2) calls it.
    struct Case {
        const char* file;
        const char* model;
    } cases[] = {
        {"SUM(A1:A3)", "SUM(A1:A3)"},
        {"=sum(a1:a3)", "SUM(A1:A3)"},
        {"_xlfn._xlws.SORT(A1:A9)", "SORT(A1:A9)"},
        {"_xlfn.CONCAT(A1,B1)", "CONCAT(A1,B1)"},
        {"_xlfn.ANCHORARRAY(A1)", "A1#"},
        {"_xlfn.SINGLE(A1:A5)", "@A1:A5"},
        {"_xlfn.LET(_xlpm.x,1,_xlpm.x+1)", "LET(x,1,x+1)"},
        {"_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.v,_xlpm.v+1),_xlpm.F(2))",
         "LET(f,LAMBDA(v,v+1),F(2))"},
        {"_XLPM.y*2", "y*2"},
        {"_xlpm.", "_xlpm."},
        {"=SUM(", "SUM("},
        {"", ""},
        {"=", ""},
        {"Table1[[#This Row],[Qty]]", "Table1[@Qty]"},
    };
    for (const Case& c : cases) EXPECT_EQ(formula_from_file(c.file), c.model) << c.file;
}

TEST(FormulaFromFile, StripXlpmPrefix) {
    // The prefix matches in any case, the dot is part of it, and the rest keeps its own case. A
    // bare prefix gives an empty name here, though formula_from_file leaves such text whole.
    EXPECT_EQ(strip_xlpm_prefix("_xlpm.x"), "x");
    EXPECT_EQ(strip_xlpm_prefix("_XLPM.X"), "X");
    EXPECT_EQ(strip_xlpm_prefix("_xlpm."), "");
    EXPECT_EQ(strip_xlpm_prefix("_xlpmx"), "_xlpmx");
    EXPECT_EQ(strip_xlpm_prefix("_xlpm.\x80"), "_xlpm.\x80");
    EXPECT_EQ(strip_xlpm_prefix("x"), "x");
}

TEST(FormulaFromFile, TreeBecomesTheFormulaUnchanged) {
    // The tree read from the file makes the same formula as its text would.
    for (const char* text :
         {"_xlfn.LET(_xlpm.x,1,_xlpm.x+1)", "A1*2+1", "_xlfn.XLOOKUP(1,A:A,B:B)"}) {
        auto tree = formula_tree_from_file(text);
        ASSERT_TRUE(tree.has_value()) << text;
        const model::Formula from_tree = model::Formula::from_tree(*tree);
        // The second route goes through the printed text and parses again, so both must agree on
        // prefixes.
        const model::Formula from_text = model::Formula::from_text(formula_from_file(text));
        EXPECT_TRUE(from_tree.eq(from_text)) << text;
    }
    EXPECT_FALSE(formula_tree_from_file("=SUM(").has_value());
}

TEST(FormulaFromFile, ControlsXmlCannotCarryAreReadAsAWriterStoresThem) {
    // A saved copy drops them, so the formula read is the one that copy holds.
    using namespace std::string_literals;
    // The s suffix keeps the text beyond the embedded null. The space stops the 2 from joining the
    // octal escape and is lost in printing.
    EXPECT_EQ(formula_from_file("1+\0 2"s), "1+2");
    // The control before the equals sign must go first, or the sign would not be leading.
    EXPECT_EQ(formula_from_file("\x01=SUM(A1,\x1F\tB2)"s), formula_from_file("=SUM(A1,\tB2)"));
    EXPECT_EQ(formula_from_file("SUM(\x02"s), "SUM(");
    std::string scratch;
    // Tab, carriage return and line feed are the controls XML 1.0 allows, so they stay.
    EXPECT_EQ(without_xml_controls("a\tb\r\nc", scratch), "a\tb\r\nc");
}

}  // namespace
}  // namespace calvix::xlsx
