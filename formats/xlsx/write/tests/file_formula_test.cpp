// Tests of formula text in file form.
#include "formats/xlsx/write/file_formula.h"

#include <gtest/gtest.h>

#include "formats/xlsx/formula_file_text.h"

namespace calvix::xlsx {
namespace {

TEST(FileFormula, ProgramTextToFileText) {
    struct Case {
        std::string_view model;
        std::string_view file;
    };
    const Case cases[] = {
        {"=SUM(A1:A3)", "SUM(A1:A3)"},
        {"=CONCAT(A1,B1)", "_xlfn.CONCAT(A1,B1)"},
        {"=concat(A1)", "_xlfn.CONCAT(A1)"},
        {"=_xlfn.CONCAT(A1)", "_xlfn.CONCAT(A1)"},
        {"=FILTER(A1:A9,B1:B9>0)", "_xlfn._xlws.FILTER(A1:A9,B1:B9>0)"},
        {"=SORT(A1:A9)", "_xlfn._xlws.SORT(A1:A9)"},
        {"=SORTBY(A1:A9,B1:B9)", "_xlfn.SORTBY(A1:A9,B1:B9)"},
        {"=LET(x,1,x+1)", "_xlfn.LET(_xlpm.x,1,_xlpm.x+1)"},
        {"=LET(x,1,y,x+1,y*2)", "_xlfn.LET(_xlpm.x,1,_xlpm.y,_xlpm.x+1,_xlpm.y*2)"},
        {"=LET(x,x,x)", "_xlfn.LET(_xlpm.x,x,_xlpm.x)"},
        {"=LAMBDA(a,b,a*b)(2,3)", "_xlfn.LAMBDA(_xlpm.a,_xlpm.b,_xlpm.a*_xlpm.b)(2,3)"},
        {"=LET(f,LAMBDA(v,v+1),f(2))",
         "_xlfn.LET(_xlpm.f,_xlfn.LAMBDA(_xlpm.v,_xlpm.v+1),_xlpm.F(2))"},
        {"=A1#", "_xlfn.ANCHORARRAY(A1)"},
        {"=@A1:A5", "_xlfn.SINGLE(A1:A5)"},
        {"=A1.:.B10", "_xlfn.TRIMRANGE(A1:B10,3,3)"},
        {"=SUM(A1.:B10)", "SUM(_xlfn.TRIMRANGE(A1:B10,1,1))"},
        {"=SUM(", "SUM("},
        {"", ""},
        {"=-A1%+1", "-A1%+1"},
        // A function given as a value is marked so; a parameter or a name of
        // the workbook is not.
        {"=GROUPBY(A2:A9,B2:B9,SUM)", "_xlfn.GROUPBY(A2:A9,B2:B9,_xleta.SUM)"},
        {"=BYROW(A1:B3,max)", "_xlfn.BYROW(A1:B3,_xleta.MAX)"},
        {"=PIVOTBY(A2:A9,B2:B9,C2:C9,COUNT,1)", "_xlfn.PIVOTBY(A2:A9,B2:B9,C2:C9,_xleta.COUNT,1)"},
        {"=LAMBDA(sum,BYROW(A1:B3,sum))(2)",
         "_xlfn.LAMBDA(_xlpm.sum,_xlfn.BYROW(A1:B3,_xlpm.sum))(2)"},
        {"=Rate*2+SUM(Rate)", "Rate*2+SUM(Rate)"},
        {"=GROUPBY(A2:A9,B2:B9,MyTotal)", "_xlfn.GROUPBY(A2:A9,B2:B9,MyTotal)"},
    };
    for (const Case& c : cases) EXPECT_EQ(formula_for_file(c.model), c.file) << c.model;
}

TEST(FileFormula, LongChainsNeedNoDeepStack) {
    std::string text = "=LET(x,1,x";
    for (int i = 0; i < 4000; ++i) text += "+x";  // within the 8192-character limit
    text += ")";
    const std::string file = formula_for_file(text);
    EXPECT_TRUE(file.starts_with("_xlfn.LET(_xlpm.x,1,_xlpm.x+_xlpm.x+")) << file.substr(0, 80);
    EXPECT_TRUE(file.ends_with("+_xlpm.x+_xlpm.x)"));
}

TEST(FileFormula, ReadsBackToTheProgramText) {
    for (std::string_view text :
         {"SEQUENCE(3)", "LET(a,2,b,LAMBDA(q,q*a),b(5))", "Table1[@Qty]*2", "A1#+1", "@A1:A3",
          "_xludf.MYFN(1)", "XLOOKUP(1,A1:A3,B1:B3,\"n/a\")", "GROUPBY(A2:A9,B2:B9,SUM)",
          "PIVOTBY(A2:A9,B2:B9,C2:C9,AVERAGE)"}) {
        const model::Formula f = model::Formula::from_text(text);
        EXPECT_EQ(formula_from_file(formula_text_for_cell(f)), f.text()) << text;
    }
    EXPECT_EQ(formula_for_file("=Table1[@Qty]"), "Table1[[#This Row],[Qty]]");
}

}  // namespace
}  // namespace calvix::xlsx
