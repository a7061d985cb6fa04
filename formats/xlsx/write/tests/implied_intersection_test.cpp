// formats/xlsx/write/tests/implied_intersection_test.cpp — plain formulas of a file
// keep the single-cell meaning their program gave them: read with @ where
// that program intersects implicitly, computed to the file's cached values,
// and written back as they came, without the dynamic-array mark.
#include "formats/xlsx/array_use/implied_intersection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/cells/formula.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::implied_intersection_tests {
namespace {

using nlohmann::json;

std::string sheet_xml(std::string_view rows) {
    return "<worksheet xmlns=\"" + testing::kMainNs + "\"><sheetData>" + std::string(rows) +
           "</sheetData></worksheet>";
}

std::string package_of(std::string_view rows) {
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", sheet_xml(rows));
    parts.workbook_inner =
        "<definedNames><definedName name=\"Data\">Sheet1!$A$1:$A$5</definedName>"
        "<definedName name=\"One\">Sheet1!$A$1</definedName>"
        "<definedName name=\"Rates\">{1,2,3}</definedName></definedNames>";
    return testing::build_package(parts);
}

// The formula the reader made of the cell, in the form the user sees.
std::string read_formula_text(const model::Workbook& book, std::uint32_t row, std::uint32_t col) {
    model::CellPtr cell = book.sheet(0).cells().get(row, col);
    if (!cell || !cell->formula) return "(no formula)";
    const auto tree = cell->formula->tree();
    return tree ? formula::formula_text(*tree) : std::string(cell->formula->text());
}

TEST(ImpliedIntersection, PlainFormulasReadWithTheirImplicitIntersectionsAndWriteBackAsTheyCame) {
    struct Case {
        std::string_view file;  // the f element's XML text, written at E20
        std::string_view shown;
    };
    const Case cases[] = {
        // A result of several values in one cell: its first.
        {"ROW(D13:E17)", "@ROW(D13:E17)"},
        {"A1:A5", "@A1:A5"},
        {"Data", "@Data"},
        {"INDEX(A1:C3,0,1)", "@INDEX(A1:C3,0,1)"},
        // A range where one value is taken: the one in the formula's row.
        {"COMBIN(23,D19:D21)", "COMBIN(23,@D19:D21)"},
        {"A1:A30*2", "@A1:A30*2"},
        {"-A1:A30", "-@A1:A30"},
        {"IF(A1:A30&gt;0,1,0)", "IF(@A1:A30>0,1,0)"},
        {"VLOOKUP(A1:A30,B1:C9,2,FALSE)", "VLOOKUP(@A1:A30,B1:C9,2,FALSE)"},
        {"COUNTIF(A1:A9,B1:B30)", "COUNTIF(A1:A9,@B1:B30)"},
        {"TEXT(A1:A30,\"0\")", "TEXT(@A1:A30,\"0\")"},
        // What takes arrays as they are keeps them.
        {"SUM(A1:A5)", "SUM(A1:A5)"},
        {"SUMPRODUCT(A1:A5*B1:B5)", "SUMPRODUCT(A1:A5*B1:B5)"},
        {"INDEX(A1:C3,2,2)", "INDEX(A1:C3,2,2)"},
        {"MATCH(1,A1:A9,0)", "MATCH(1,A1:A9,0)"},
        {"One+1", "One+1"},
        {"A1+B2", "A1+B2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file));
        const std::string bytes =
            package_of("<row r=\"20\"><c r=\"E20\"><f>" + std::string(c.file) + "</f></c></row>");
        auto read = read_xlsx_package(bytes);
        ASSERT_TRUE(read) << read.error().display();
        EXPECT_EQ(read_formula_text(read->workbook, 19, 4), c.shown);

        PackageParts package(1);
        const std::string written = write_worksheet_part(read->workbook, 0, true, package).bytes;
        EXPECT_NE(written.find("<c r=\"E20\"><f>" + std::string(c.file) + "</f>"),
                  std::string::npos)
            << written;
        EXPECT_EQ(written.find("cm="), std::string::npos);
    }
}

TEST(ImpliedIntersection, DynamicAndArrayFormulasAreLeftAsTheyAre) {
    const std::string bytes = package_of(
        "<row r=\"1\"><c r=\"A1\" cm=\"1\"><f>ROW(D13:E17)</f></c>"
        "<c r=\"B1\"><f t=\"array\" ref=\"B1:B5\">ROW(D13:E17)</f></c></row>");
    auto read = read_xlsx_package(bytes);
    ASSERT_TRUE(read) << read.error().display();
    EXPECT_EQ(read_formula_text(read->workbook, 0, 0), "ROW(D13:E17)");
    EXPECT_EQ(read_formula_text(read->workbook, 0, 1), "ROW(D13:E17)");
}

// An @ the user typed that a plain formula would not imply is not dropped on
// writing: the formula keeps the array form that carries it.
TEST(ImpliedIntersection, AnAtThatIsNotImpliedStays) {
    model::Workbook book;
    const auto tree = formula::parse_formula("SUM(@A1:A3)", false, true);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(without_implied_intersections(book, 0, 0, 0, *tree));
    const auto implied = formula::parse_formula("COMBIN(23,@A1:A3)", false, true);
    ASSERT_TRUE(implied);
    const auto bare = without_implied_intersections(book, 0, 1, 4, *implied);
    ASSERT_TRUE(bare);
    EXPECT_EQ(formula::formula_text(*bare), "COMBIN(23,A1:A3)");
}

json run(engine::Engine& engine, std::string_view id, json params);

// What a function takes whole, a range or an array constant, is not
// intersected: opened, the formulas compute the values the file caches, and
// they come back the same from the file this program writes.
TEST(ImpliedIntersection, WhatAFunctionTakesWholeIsNotIntersected) {
    testing::XlsxFilesRegistered registered;
    // Quantities in A1:A5 with tags in B1:B5; a small database in A10:B13
    // with its criteria in D10:D11.
    std::string rows;
    const char* const tags[] = {"Y", "N", "Y", "Y", "N"};
    for (int r = 1; r <= 5; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string(r) + "</v></c><c r=\"B" + std::to_string(r) + "\" t=\"str\"><v>" +
                tags[r - 1] + "</v></c></row>";
    rows +=
        "<row r=\"10\"><c r=\"A10\" t=\"str\"><v>Qty</v></c><c r=\"B10\" t=\"str\"><v>Tag</v></c>"
        "<c r=\"D10\" t=\"str\"><v>Tag</v></c></row>"
        "<row r=\"11\"><c r=\"A11\"><v>5</v></c><c r=\"B11\" t=\"str\"><v>Y</v></c>"
        "<c r=\"D11\" t=\"str\"><v>Y</v></c></row>"
        "<row r=\"12\"><c r=\"A12\"><v>2</v></c><c r=\"B12\" t=\"str\"><v>N</v></c></row>"
        "<row r=\"13\"><c r=\"A13\"><v>7</v></c><c r=\"B13\" t=\"str\"><v>Y</v></c></row>";
    struct Case {
        std::string_view file;    // the f element's XML text
        std::string_view cached;  // the v element's text, a number unless `text`
        bool text = false;
    };
    // (An operation inside such an argument is still intersected, as a
    // program without dynamic arrays does: =SUM(A1:A5*B1:B5) typed plainly
    // takes its own row's operands; the Calc round trip checks it.)
    const Case cases[] = {
        {"DMIN(A10:B13,\"Qty\",D10:D11)", "5"},
        {"IMSUM(A1:A3)", "6", true},
        {"FVSCHEDULE(1,{0.1,0.2})", "1.32"},
        {"VARA(A1:A5)", "2.5"},
        {"STDEVA(A1:A4,A5)", "1.5811388300841898"},
        {"TTEST(A1:A5,A11:A13,2,2)", "0.284816135935034"},
        {"SUMPRODUCT((A1:A5&gt;2)*1)", "3"},
        {"CELL(\"row\",A3:A5)", "3"},
    };
    std::uint32_t row = 30;
    for (const Case& c : cases) {
        rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"F" + std::to_string(row) + "\"" +
                (c.text ? " t=\"str\"" : "") + "><f>" + std::string(c.file) + "</f><v>" +
                std::string(c.cached) + "</v></c></row>";
        ++row;
    }
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(package_of(rows))}});
    const auto check = [&](std::string_view when) {
        std::uint32_t at = 30;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + ": " + std::string(c.file));
            const json cell = run(engine, "cell.get", {{"cell", "F" + std::to_string(at++)}});
            std::string typed(c.file);
            for (std::size_t gt = typed.find("&gt;"); gt != std::string::npos;
                 gt = typed.find("&gt;"))
                typed.replace(gt, 4, ">");
            EXPECT_EQ(cell["formula"], "=" + typed);
            if (c.text)
                EXPECT_EQ(cell["value"], std::string(c.cached));
            else if (!cell["value"].is_number())
                ADD_FAILURE() << "value " << cell["value"].dump();
            else
                EXPECT_NEAR(cell["value"].get<double>(), std::stod(std::string(c.cached)), 1e-14);
        }
    };
    check("opened");
    const json saved = run(engine, "file.saveBytes", {{"format", "xlsx"}});
    run(engine, "file.open", {{"name", "again.xlsx"}, {"base64", saved["base64"]}});
    check("written and opened again");
}

json run(engine::Engine& engine, std::string_view id, json params) {
    auto r = engine::run_command(engine, id, params);
    EXPECT_TRUE(r) << id << ": " << (r ? "" : r.error().text());
    return r ? *r : json();
}

// An array constant is computed whole by a program without dynamic arrays,
// and so is an operation or a lifted call over one: no @ goes on them, and
// the function that takes the result as an array gets all of it. A range
// beside such a constant is still intersected.
TEST(ImpliedIntersection, ArrayConstantsAreNeverIntersected) {
    testing::XlsxFilesRegistered registered;
    struct Case {
        std::string_view file;   // the f element's text (XML-escaped where needed)
        std::string_view shown;  // the formula as read, as the user sees it
        double value;            // what the file's program computed (the file caches 0)
    };
    const Case cases[] = {
        {"MAX(A1*{0.03;0.1;0.2}-{0;2520;16920},0)", "MAX(A1*{0.03;0.1;0.2}-{0;2520;16920},0)",
         2480},
        {"SUM({1,2,3}*2)", "SUM({1,2,3}*2)", 12},
        {"SUM(COUNTIF(E1:E3,{\"a\",\"b\"}))", "SUM(COUNTIF(E1:E3,{\"a\",\"b\"}))", 2},
        {"SUM(-{1,2}*2)", "SUM(-{1,2}*2)", -6},
        {"SUM(({1,2})+1)", "SUM(({1,2})+1)", 5},
        {"SUM(LEN({\"a\",\"bb\"})*1)", "SUM(LEN({\"a\",\"bb\"})*1)", 3},
        {"SUM(IF(A1&gt;0,{1,2},{3,4}))", "SUM(IF(A1>0,{1,2},{3,4}))", 3},
        {"SUM(Rates*2)", "SUM(Rates*2)", 12},
        // The range takes the value of the formula's own row (B20 = 20).
        {"SUM(B1:B30*{1,2})", "SUM(@B1:B30*{1,2})", 60},
        // A cell of a plain formula shows the first value of an array.
        {"{5,6}*2", "SINGLE({5,6}*2)", 10},
    };
    // A1 a taxable amount, B1:B30 their row numbers, E1:E3 the texts a, b,
    // c; the formulas in G12 down.
    std::string rows;
    const char* const texts[] = {"a", "b", "c"};
    for (std::uint32_t r = 1; r <= 30; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\">";
        if (r == 1) rows += "<c r=\"A1\"><v>50000</v></c>";
        rows += "<c r=\"B" + n + "\"><v>" + n + "</v></c>";
        if (r <= 3) rows += "<c r=\"E" + n + "\" t=\"str\"><v>" + texts[r - 1] + "</v></c>";
        if (r >= 12 && r - 12 < std::size(cases))
            rows +=
                "<c r=\"G" + n + "\"><f>" + std::string(cases[r - 12].file) + "</f><v>0</v></c>";
        rows += "</row>";
    }
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(package_of(rows))}});
    const auto check = [&](std::string_view when) {
        std::uint32_t at = 12;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + ": " + std::string(c.file));
            const json cell = run(engine, "cell.get", {{"cell", "G" + std::to_string(at++)}});
            EXPECT_EQ(cell["formula"], "=" + std::string(c.shown));
            EXPECT_EQ(cell["value"], c.value) << cell.dump();
        }
    };
    check("opened");
    const json saved = run(engine, "file.saveBytes", {{"format", "xlsx"}});
    run(engine, "file.open", {{"name", "again.xlsx"}, {"base64", saved["base64"]}});
    check("written and opened again");
}

// A program without dynamic arrays evaluates an operation at a position that
// takes an array element by element in a plain formula too: the "last value
// of a column" idiom and its kin compute what the same formula typed here
// gives, and keep that meaning when written back (as an array formula where
// not every such program is known to evaluate arrays there). Where such a
// program takes the operands of the formula's own row (SUM's numbers), they
// still are: in row 15, past the data, that is #VALUE!.
TEST(ImpliedIntersection, PositionsThatTakeArraysAreEvaluatedAsArrays) {
    testing::XlsxFilesRegistered registered;
    struct Case {
        std::string_view file;  // the f element's XML text, written at G15 down
        std::string_view shown;
        json value;
        // Written as a one-cell array formula: what lifts where not every
        // program without dynamic arrays is known to evaluate arrays.
        bool written_as_array;
    };
    const Case cases[] = {
        {"LOOKUP(2,1/(A1:A100&lt;&gt;\"\"),A1:A100)", "LOOKUP(2,1/(A1:A100<>\"\"),A1:A100)", 10,
         true},
        {"LOOKUP(2,1/(A:A&lt;&gt;\"\"),B:B)", "LOOKUP(2,1/(A:A<>\"\"),B:B)", 100, true},
        {"LOOKUP(2,1/(A:A&lt;&gt;\"\"),ROW(A:A))", "LOOKUP(2,1/(A:A<>\"\"),ROW(A:A))", 10, true},
        {"MATCH(1,(A1:A10=3)*1,0)", "MATCH(1,(A1:A10=3)*1,0)", 3, true},
        {"VLOOKUP(3,A1:B10*1,2,FALSE)", "VLOOKUP(3,A1:B10*1,2,FALSE)", 9, true},
        {"INDEX(A1:A10*2,3)", "@INDEX(A1:A10*2,3)", 6, false},
        {"SUMPRODUCT((A1:A10&gt;5)*1)", "SUMPRODUCT((A1:A10>5)*1)", 5, false},
        {"CORREL(A1:A10*1,B1:B10)", "CORREL(A1:A10*1,B1:B10)", 0.97455862891520928, true},
        {"SUM(A1:A10*B1:B10)", "SUM(@A1:A10*@B1:B10)", {{"error", "#VALUE!"}}, false},
        {"MAX(A1:A10+1)", "MAX(@A1:A10+1)", {{"error", "#VALUE!"}}, false},
    };
    // A1:A10 the numbers 1 to 10, B1:B10 their squares.
    std::string rows;
    for (std::uint32_t r = 1; r <= 10; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string(r) + "</v></c><c r=\"B" + std::to_string(r) + "\"><v>" +
                std::to_string(r * r) + "</v></c></row>";
    for (std::size_t k = 0; k < std::size(cases); ++k)
        rows += "<row r=\"" + std::to_string(k + 15) + "\"><c r=\"G" + std::to_string(k + 15) +
                "\"><f>" + std::string(cases[k].file) + "</f></c></row>";
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(package_of(rows))}});
    const auto check = [&](std::string_view when) {
        std::uint32_t at = 15;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + ": " + std::string(c.file));
            const json cell = run(engine, "cell.get", {{"cell", "G" + std::to_string(at++)}});
            EXPECT_EQ(cell["formula"], "=" + std::string(c.shown));
            if (c.value.is_number() && cell["value"].is_number())
                EXPECT_NEAR(cell["value"].get<double>(), c.value.get<double>(), 1e-15);
            else
                EXPECT_EQ(cell["value"], c.value) << cell.dump();
        }
    };
    check("opened");
    PackageParts package(1);
    const std::string written =
        write_worksheet_part((*engine.active_document())->workbook(), 0, true, package).bytes;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string at = "G" + std::to_string(k + 15);
        EXPECT_EQ(written.find("<c r=\"" + at + "\"><f t=\"array\" ref=\"" + at + "\">") !=
                      std::string::npos,
                  cases[k].written_as_array)
            << cases[k].file;
    }
    const json saved = run(engine, "file.saveBytes", {{"format", "xlsx"}});
    run(engine, "file.open", {{"name", "again.xlsx"}, {"base64", saved["base64"]}});
    check("written and opened again");
}

// A program without dynamic arrays hands T a range as a reference and T
// reads its first cell, wherever the formula stands; the call takes the @.
TEST(ImpliedIntersection, TOfARangeReadsItsFirstCell) {
    testing::XlsxFilesRegistered registered;
    struct Case {
        std::string_view file;
        std::string_view shown;
        json value;
    };
    const Case cases[] = {
        {"T(E1:E3)", "@T(E1:E3)", "a"},
        {"T(E2:E3)&amp;\"!\"", "@T(E2:E3)&\"!\"", "b!"},
        {"LEN(T(E1:F3))", "LEN(@T(E1:F3))", 1},
        {"T(F1:F3)", "@T(F1:F3)", ""},
        {"T(E3)", "T(E3)", "c"},
    };
    std::string rows;
    const char* const texts[] = {"a", "b", "c"};
    for (std::uint32_t r = 1; r <= 3; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"E" + std::to_string(r) +
                "\" t=\"str\"><v>" + texts[r - 1] + "</v></c><c r=\"F" + std::to_string(r) +
                "\"><v>" + std::to_string(r) + "</v></c></row>";
    for (std::size_t k = 0; k < std::size(cases); ++k)
        rows += "<row r=\"" + std::to_string(k + 20) + "\"><c r=\"G" + std::to_string(k + 20) +
                "\"><f>" + std::string(cases[k].file) + "</f></c></row>";
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(package_of(rows))}});
    std::uint32_t at = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file));
        const json cell = run(engine, "cell.get", {{"cell", "G" + std::to_string(at++)}});
        EXPECT_EQ(cell["formula"], "=" + std::string(c.shown));
        EXPECT_EQ(cell["value"], c.value) << cell.dump();
    }
}

// The two shapes of formula that spilled into filled cells: opened, they
// compute the values the file caches, where they showed #SPILL! before.
TEST(ImpliedIntersection, OpenedFormulasComputeTheFilesCachedValues) {
    testing::XlsxFilesRegistered registered;
    std::string rows;
    // Filled cells below and beside the formulas, so a spill would collide.
    for (int r = 13; r <= 17; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"D" + std::to_string(r) + "\"><v>" +
                std::to_string(r) + "</v></c>" +
                (r == 13 ? "<c r=\"F13\"><f>ROW(D13:E17)</f><v>13</v></c>"
                         : "<c r=\"F" + std::to_string(r) + "\"><v>0</v></c>") +
                "</row>";
    rows +=
        "<row r=\"259\"><c r=\"D259\"><v>1</v></c></row>"
        "<row r=\"260\"><c r=\"D260\"><v>2</v></c>"
        "<c r=\"E260\"><f>COMBIN(23,D259:D261)</f><v>253</v></c><c r=\"F260\"><v>9</v></c></row>"
        "<row r=\"261\"><c r=\"D261\"><v>3</v></c></row>";
    engine::Engine engine;
    run(engine, "file.open",
        {{"name", "legacy.xlsx"}, {"base64", engine::base64_encode(package_of(rows))}});
    const json f13 = run(engine, "cell.get", {{"cell", "F13"}});
    EXPECT_EQ(f13["value"], 13.0);
    EXPECT_EQ(f13["formula"], "=@ROW(D13:E17)");
    const json e260 = run(engine, "cell.get", {{"cell", "E260"}});
    EXPECT_EQ(e260["value"], 253.0);
    EXPECT_EQ(e260["formula"], "=COMBIN(23,@D259:D261)");

    // A formula typed here keeps spilling.
    run(engine, "cell.set", {{"cell", "H1"}, {"value", "=ROW(D13:E17)"}});
    EXPECT_EQ(run(engine, "cell.get", {{"cell", "H1"}})["spill"], "H1:H5");
}

}  // namespace
}  // namespace calvix::xlsx::implied_intersection_tests
