// Tests of formula text in file form.
#include "formats/xlsx/write/file_formula.h"

#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/tests/temp_folder.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/defined_name.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

TEST(FileFormula, ProgramTextToFileText) {
    // Pairs a formula as the program holds it, with its equals sign, with the text expected in the
    // file, which has none.
    struct Case {
        std::string_view model;
        std::string_view file;
    };
    // Some rows hold rules that are easy to break. A prefix already there is not doubled. In
    // LET(x,x,x) the middle x is the value, where the new name does not exist yet, so it stays
    // bare while the last one is marked. A parameter that is called comes out in capitals, as
    // F(2). Text that can't be parsed, such as SUM(, passes through without its equals sign.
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

model::DefinedName defined(std::string name, std::optional<std::uint64_t> scope) {
    model::DefinedName dn;
    dn.name = std::move(name);
    dn.scope = scope;
    dn.set_formula("Sheet1!$A$1");
    return dn;
}

// A defined name of a function's spelling, where the formula sees it, is the
// name, not the function: "_xleta." marks only the function.
TEST(FileFormula, ADefinedNameIsNoFunctionValue) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("One"));
    ASSERT_TRUE(wb.add_sheet("Two"));
    // Abs belongs to the whole workbook, SUM only to the second sheet. The mixed case of Abs is on
    // purpose: formulas that write ABS or abs must still find it.
    wb.names.write() = {defined("Abs", std::nullopt), defined("SUM", 1)};
    struct Case {
        std::string_view model;
        std::uint64_t sheet;
        std::string_view file;
    };
    // Stands in place of a sheet index for formulas that belong to no sheet, which see workbook
    // names but not those of a single sheet.
    constexpr std::uint64_t kBook = FormulaNames::kWorkbookLevel;
    // SUM shows how scope decides: on sheet 1 it is the name and stays bare, while on sheet 0 and
    // at workbook level that name is out of sight and the function gets its mark. In the last row
    // ABS is called, not passed as a value, so it stays the function although a name of that
    // spelling exists.
    const Case cases[] = {
        {"=MAP(C1:C2,ABS)", 0, "_xlfn.MAP(C1:C2,ABS)"},
        {"=MAP(C1:C2,abs)", kBook, "_xlfn.MAP(C1:C2,abs)"},
        {"=BYROW(A1:B3,SUM)", 0, "_xlfn.BYROW(A1:B3,_xleta.SUM)"},
        {"=BYROW(A1:B3,SUM)", 1, "_xlfn.BYROW(A1:B3,SUM)"},
        {"=BYROW(A1:B3,SUM)", kBook, "_xlfn.BYROW(A1:B3,_xleta.SUM)"},
        // A parameter of that spelling comes before the name.
        {"=LAMBDA(abs,MAP(C1:C2,abs))(1)", 0,
         "_xlfn.LAMBDA(_xlpm.abs,_xlfn.MAP(C1:C2,_xlpm.abs))(1)"},
        {"=ABS(-1)", 0, "ABS(-1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formula_for_file(c.model, FormulaNames{&wb, c.sheet}), c.file)
            << c.model << " on " << c.sheet;
}

// Saved, a cell's formula and a name's formula leave a defined name of a
// function's spelling bare; read back, the cell takes the name again.
TEST(FileFormula, ASavedNameOfAFunctionsSpellingStaysTheName) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Sheet1"));
    model::DefinedName abs = defined("ABS", std::nullopt);
    // Ten times the value is something the built-in function never gives for a positive number, so
    // the two meanings really differ.
    abs.set_formula("LAMBDA(x,x*10)");
    model::DefinedName twice = defined("Twice", std::nullopt);
    twice.set_formula("MAP(Sheet1!$C$1:$C$2,ABS)");
    wb.names.write() = {abs, twice};
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t row = 0; row < 2; ++row) {
        // The second row passes SIGN, for which no name exists. It must be marked in the very file
        // where ABS stays bare, so a writer that never marks anything would fail.
        const model::Formula f =
            model::Formula::from_text(row == 0 ? "MAP(C1:C2,ABS)" : "MAP(C1:C2,SIGN)");
        ASSERT_TRUE(sheet.set_cell(row, 0, model::Cell{Value(), model::FormulaPtr::make(f), 0}));
    }
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "n.xlsx");
    ASSERT_TRUE(written.has_value());
    auto parts = testing::read_all_parts(written->bytes);
    ASSERT_TRUE(parts.has_value()) << parts.error();
    const std::string& cells = parts->at("xl/worksheets/sheet1.xml");
    // The leading bracket ties the match to the start of the element's text, so an equals sign or
    // another prefix before the function would not pass.
    EXPECT_NE(cells.find(">_xlfn.MAP(C1:C2,ABS)</f>"), std::string::npos) << cells;
    EXPECT_NE(cells.find(">_xlfn.MAP(C1:C2,_xleta.SIGN)</f>"), std::string::npos) << cells;
    const std::string& book = parts->at("xl/workbook.xml");
    EXPECT_NE(book.find(">_xlfn.MAP(Sheet1!$C$1:$C$2,ABS)</definedName>"), std::string::npos)
        << book;
    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    // Reading takes the _xlfn. prefix off again and leaves ABS as the bare word, which the
    // workbook's name then answers to.
    EXPECT_EQ(read->workbook.sheet(0).cells().get(0, 0)->formula->text(), "MAP(C1:C2,ABS)");
}

// A conditional format's and a validation's formula are written as a cell's
// is: with a defined name ABS the word stays bare, without one it is the
// built-in function; either way the formula reads back as it was.
TEST(FileFormula, RuleFormulasSeeTheNamesACellSees) {
    // Held without the equals sign. The rules below are given it with one, and both come back
    // without, so this is also the text to expect after reading.
    constexpr std::string_view kFormula = "SUM(MAP(A1:A2,ABS))>0";
    // Both turns use the same formula, so the presence of the name is all that can change the file
    // text.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "with a name ABS" : "without");
        model::Workbook wb = model::Workbook::without_sheets();
        ASSERT_TRUE(wb.add_sheet("Sheet1"));
        if (named) {
            model::DefinedName abs = defined("ABS", std::nullopt);
            abs.set_formula("LAMBDA(x,x*10)");
            wb.names.write() = {abs};
        }
        model::Sheet& sheet = wb.sheet_mut(0);
        // The conditional format covers B1:B2 and the validation C1:C2, next to the cells A1:A2
        // their formula reads.
        sheet.cond_formats.write().push_back(model::CondFormat{
            {RangeRef{{0, 1}, {1, 1}}},
            model::CfRule{model::CfRule::Expression{"=" + std::string(kFormula), {}}},
            0,
            false});
        model::Validation rule;
        rule.kind = model::ValidationKind::Custom;
        rule.ranges = {RangeRef{{0, 2}, {1, 2}}};
        rule.f1 = "=" + std::string(kFormula);
        sheet.validations.write().push_back(rule);

        auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "r.xlsx");
        ASSERT_TRUE(written.has_value());
        auto parts = testing::read_all_parts(written->bytes);
        ASSERT_TRUE(parts.has_value()) << parts.error();
        const std::string& xml = parts->at("xl/worksheets/sheet1.xml");
        // The greater-than sign is escaped in XML text, so the search has to use its escaped form.
        const std::string file =
            named ? "SUM(_xlfn.MAP(A1:A2,ABS))&gt;0" : "SUM(_xlfn.MAP(A1:A2,_xleta.ABS))&gt;0";
        EXPECT_NE(xml.find("<formula>" + file + "</formula>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<formula1>" + file + "</formula1>"), std::string::npos) << xml;

        auto read = read_xlsx_package(written->bytes);
        ASSERT_TRUE(read.has_value()) << read.error().display();
        const model::Sheet& back = read->workbook.sheet(0);
        ASSERT_EQ(back.cond_formats->size(), 1u);
        // get_if gives null when the rule came back as another kind, so the check below must pass
        // before the formula is read.
        const auto* expression =
            std::get_if<model::CfRule::Expression>(&back.cond_formats->front().rule.data);
        ASSERT_TRUE(expression);
        // The _xleta. mark must be gone after reading: the text is the same whether ABS was the
        // name or the function.
        EXPECT_EQ(expression->formula, kFormula);
        ASSERT_EQ(back.validations->size(), 1u);
        EXPECT_EQ(back.validations->front().f1, kFormula);
    }
}

// A name made from the label ABS, where MAP takes a function, is the name:
// so it is evaluated, and so it is saved and opened again, not as the
// built-in ABS (which would give 1).
TEST(FileFormula, ANameFromALabelStaysTheNameInASavedFile) {
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    engine::Engine engine;
    engine::new_blank_workbook(engine);
    const auto run = [&](std::string_view id, nlohmann::json params) {
        auto r = engine::run_command(engine, id, std::move(params));
        EXPECT_TRUE(r) << id << ": " << r.error().text();
    };
    // Asks for the active document anew at each call, because opening the saved file further down
    // changes which document that is.
    const auto shown_a1 = [&] {
        return engine.active_document().value()->workbook().sheet(0).value_at(0, 0).display_text();
    };
    // E1 holds the label and E2 the value, so the command below makes a name ABS for E2. C1 is -1
    // because the built-in ABS would turn it into 1, which can't be mistaken for the error
    // expected here.
    for (const auto& [cell, input] : std::initializer_list<std::pair<const char*, nlohmann::json>>{
             {"E1", "ABS"}, {"E2", 10}, {"C1", -1}, {"C2", 2}})
        run("cell.set", {{"cell", cell}, {"input", input}});
    // Has to run before A1 is set, so that the name exists when the formula is entered and worked
    // out.
    run("formulas.createFromSelection", {{"range", "E1:E2"}});
    run("cell.set", {{"cell", "A1"}, {"input", "=MAP(C1:C2,ABS)"}});
    const std::string by_name = shown_a1();
    // The name stands for a cell, which MAP can't call, so an error is the right result. The test
    // stops if it is anything else, since comparing with it after reopening would then prove
    // nothing.
    ASSERT_EQ(by_name, "#VALUE!") << "a range is no function";
    run("file.saveAs", {{"path", dir.file("names.xlsx")}});
    auto parts = testing::read_all_parts(engine::read_whole(dir.file("names.xlsx")));
    ASSERT_TRUE(parts.has_value()) << parts.error();
    EXPECT_NE(parts->at("xl/worksheets/sheet1.xml").find(">_xlfn.MAP(C1:C2,ABS)</f>"),
              std::string::npos);
    run("file.open", {{"path", dir.file("names.xlsx")}});
    EXPECT_EQ(
        engine.active_document().value()->workbook().sheet(0).cells().get(0, 0)->formula->text(),
        "MAP(C1:C2,ABS)");
    // The text alone could read the same with either meaning; the same error after reopening shows
    // that the word is still taken as the name.
    EXPECT_EQ(shown_a1(), by_name);
}

// A chain of additions nests to the left, so 4000 of them make a tree about 4000 levels deep, and
// a walk that called itself once per level could run out of stack. The input has 8011 characters:
// 10 to begin, 8000 for the chain and 1 to close.
TEST(FileFormula, LongChainsNeedNoDeepStack) {
    std::string text = "=LET(x,1,x";
    for (int i = 0; i < 4000; ++i) text += "+x";  // within the 8192-character limit
    text += ")";
    const std::string file = formula_for_file(text);
    EXPECT_TRUE(file.starts_with("_xlfn.LET(_xlpm.x,1,_xlpm.x+_xlpm.x+")) << file.substr(0, 80);
    // The far end of the chain must be marked as well, which shows that the walk did not stop part
    // of the way.
    EXPECT_TRUE(file.ends_with("+_xlpm.x+_xlpm.x)"));
}

// Takes each formula to file form and back. The result is compared with the parsed formula's own
// text rather than with the literal, so any tidying done by from_text does not count as a
// difference.
TEST(FileFormula, ReadsBackToTheProgramText) {
    for (std::string_view text :
         {"SEQUENCE(3)", "LET(a,2,b,LAMBDA(q,q*a),b(5))", "Table1[@Qty]*2", "A1#+1", "@A1:A3",
          "_xludf.MYFN(1)", "XLOOKUP(1,A1:A3,B1:B3,\"n/a\")", "GROUPBY(A2:A9,B2:B9,SUM)",
          "PIVOTBY(A2:A9,B2:B9,C2:C9,AVERAGE)"}) {
        const model::Formula f = model::Formula::from_text(text);
        EXPECT_EQ(formula_from_file(formula_text_for_cell(f)), f.text()) << text;
    }
    // The short [@Qty] is a form for display; the file spells it out with [#This Row], and the
    // table row in the loop above shows that reading shortens it again.
    EXPECT_EQ(formula_for_file("=Table1[@Qty]"), "Table1[[#This Row],[Qty]]");
}

}  // namespace
}  // namespace calvix::xlsx
