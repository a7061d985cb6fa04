// formats/xlsx/write/tests/array_formula_check_test.cpp — which plain formulas the
// worksheet writer stores as one-cell array formulas: the analysis flags of
// a table of formulas, names, tables and INDIRECT texts, the limits, and the
// written sheet XML.
#include "formats/xlsx/write/array_formula_check.h"

#include <gtest/gtest.h>

#include "formats/xlsx/array_use/array_use.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/sheet_data_xml.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

// Sheet1 with a one-column table Table1 over C1:C5 and a two-column table
// Wide over E1:F5; names myname (=A1:A3), one (=Sheet1!$A$1), broken (does
// not parse) and local (sheet-scoped, =B1:B2).
model::Workbook fixture() {
    model::Workbook book;
    model::Table one;
    one.id = 1;
    one.name = "Table1";
    // Corners are zero-based row, then column: {0, 2} to {4, 2} is C1:C5.
    one.range = RangeRef{{0, 2}, {4, 2}};
    one.header_row = true;
    one.columns = {model::TableColumn{"Col", {}, {}, {}, {}, {}}};
    // Copied from the first table, so it keeps header_row; the id, name, range and columns are
    // replaced.
    model::Table wide = one;
    wide.id = 2;
    wide.name = "Wide";
    wide.range = RangeRef{{0, 4}, {4, 5}};
    wide.columns = {model::TableColumn{"P", {}, {}, {}, {}, {}},
                    model::TableColumn{"Q", {}, {}, {}, {}, {}}};
    book.sheet_mut(0).tables.write() = {one, wide};
    const auto add = [&](std::string name, std::string text, std::optional<std::uint64_t> scope) {
        model::DefinedName n;
        n.name = std::move(name);
        n.formula = std::move(text);
        n.scope = scope;
        // Has to follow the assignment of the formula text it works from. It is also called for
        // "broken", whose text does not parse.
        n.keep_parsed();
        book.names.write().push_back(std::move(n));
    };
    add("myname", "A1:A3", std::nullopt);
    add("one", "Sheet1!$A$1", std::nullopt);
    add("broken", "SUM(", std::nullopt);
    // Scope 0 is the index of the first sheet, while nullopt makes a name visible in the whole
    // workbook.
    add("local", "B1:B2", 0);
    return book;
}

// The two expected flags are independent. A1:B2 yields several values with nothing lifted;
// SUM(A1:A10+1) yields one value, but the addition inside runs over a range where it takes single
// values, so it is lifted.
struct Case {
    const char* formula;
    bool multi;
    bool lifted;
};

// The default position, 9 and 9 zero-based, is J10, outside both fixture tables. Each call builds
// a new context and so starts with the full visit budget.
ArrayUse analyse(const model::Workbook& book, const char* text, std::uint32_t row = 9,
                 std::uint32_t col = 9) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree) << text;
    // The failed expectation above does not stop the function, so it returns here before the
    // missing tree is used.
    if (!tree) return {};
    ArrayUseContext context{book, row, col, {}, kArrayUseVisitBudget};
    return analyze_array_use(context, tree->root(), 0, false, 0);
}

TEST(ArrayUse, FlagsOfFormulas) {
    const model::Workbook book = fixture();
    // Where the size of a result is not known, the wider answer is expected. INDEX with row 0
    // returns a whole column, so a row read from cell A1 counts as several values, while one from
    // MATCH does not. INDIRECT is one cell only for a literal text such as "A1"; INDIRECT(B1)
    // could be anything. XLOOKUP follows its return range: across B1:J1, returning B2:J2 gives one
    // cell, and B2:J3 gives two.
    const Case cases[] = {
        {"=A1", false, false},
        {"=A1:B2", true, false},
        {"=1:1", true, false},
        {"=A:A", true, false},
        {"=A1:A1", false, false},
        {"=Sheet1:Sheet3!A1", true, false},
        {"={1,2}", true, false},
        {"={1}", false, false},
        {"=SUM(A1:A10)", false, false},
        {"=SUM(A1:A10+1)", false, true},
        {"=A1:A10+1", true, true},
        {"=-A1:A3", true, true},
        {"=(A1:A3)", true, false},
        {"=SUMPRODUCT((A1:A10>0)+0)", false, false},
        {"=ABS(A1:A3)", true, true},
        {"=VLOOKUP(A1,B1:C9,2,FALSE)", false, false},
        {"=VLOOKUP(A1:A3,B1:C9,2,FALSE)", true, true},
        {"=INDEX(A1:A10,3)", false, false},
        {"=INDEX(A1:B10,3)", true, false},
        {"=INDEX(A1:B10,3,2)", false, false},
        {"=INDEX(A1:B10,MATCH(5,A1:A10,0),2)", false, false},
        {"=INDEX(A1:B9,0,1)", true, false},
        {"=INDEX(A1:B9,A1,1)", true, false},
        {"=OFFSET(A1,1,1)", false, false},
        {"=OFFSET(A1,1,1,2)", true, false},
        {"=OFFSET(A1:B5,0,0,1,1)", false, false},
        {"=LET(x,A1:A3,SUM(x))", false, false},
        {"=LET(x,A1:A3,x)", true, false},
        {"=SUM(LET(x,A1:A3,1),x)", false, false},
        {"=myname", true, false},
        {"=one", false, false},
        {"=broken", true, false},
        {"=local", true, false},
        {"=Table1", true, false},
        {"=Table1[Col]", true, false},
        {"=Table1[#Headers]", false, false},
        {"=Wide[#Headers]", true, false},
        {"=Wide[[#Headers],[P]]", false, false},
        {"=Wide[[#Totals],[P]:[p]]", false, false},
        {"=INDIRECT(\"A1\")", false, false},
        {"=INDIRECT(\"A1:B2\")", true, false},
        {"=INDIRECT(B1)", true, false},
        {"=INDIRECT(\"R1C1\",FALSE)", true, false},
        {"=SEQUENCE(3)", true, false},
        {"=IF(A1,B1:B3,1)", true, true},
        {"=ROW(A1:A3)", true, true},
        {"=ROW()", false, false},
        {"=XLOOKUP(A1,B1:B9,C1:C9)", false, false},
        {"=XLOOKUP(A1,B1:B9,C1:D9)", true, false},
        {"=XLOOKUP(A1,B1:J1,B2:J2)", false, false},
        {"=XLOOKUP(A1,B1:J1,B2:J3)", true, false},
        {"=@A1:A3", false, false},
        {"=A1#", true, false},
        {"=COUNTIFS(A1:A3,1,B1:B3,2)", false, false},
        {"=COUNTIFS(A1:A3,B1:B3)", true, true},
        {"=SUMIF(A1:A3,1,B1:B3)", false, false},
        {"=1+2+A1:A2+3", true, true},
    };
    // Expectations rather than assertions, with the formula as message, so one run reports all the
    // rows that fail.
    for (const Case& c : cases) {
        const ArrayUse use = analyse(book, c.formula);
        EXPECT_EQ(use.multi_valued, c.multi) << c.formula;
        EXPECT_EQ(use.lifted, c.lifted) << c.formula;
    }
    // [@Col] inside the table is one value; outside any table it is wider.
    EXPECT_FALSE(analyse(book, "=[@Col]", 2, 2).multi_valued);
    // Position 20, 20 is U21, outside both tables; 2, 2 above is C3, inside Table1.
    EXPECT_TRUE(analyse(book, "=[@Col]", 20, 20).multi_valued);
}

// Past a limit the analysis sets both flags. The formulas here are all single-valued with nothing
// lifted, so a true flag can only come from the limit.
TEST(ArrayUse, LimitsGiveTheConservativeAnswer) {
    const model::Workbook book = fixture();
    std::string deep = "=";
    // 64 nested calls go past the depth limit, and the 62 below stay within it, so the two cases
    // hold the limit between them.
    for (int i = 0; i < 64; ++i) deep += "ABS(";
    deep += "1";
    for (int i = 0; i < 64; ++i) deep += ")";
    const ArrayUse d = analyse(book, deep.c_str());
    EXPECT_TRUE(d.multi_valued && d.lifted);
    std::string shallow = "=";
    for (int i = 0; i < 62; ++i) shallow += "ABS(";
    shallow += "1";
    for (int i = 0; i < 62; ++i) shallow += ")";
    EXPECT_FALSE(analyse(book, shallow.c_str()).multi_valued);
    // A long chain is walked without depth, but within the visit budget.
    std::string chain = "=1";
    // 3000 additions make 6001 nodes, 3001 numbers and 3000 operators, which fits the budget of
    // 16,384.
    for (int i = 0; i < 3000; ++i) chain += "+1";
    EXPECT_FALSE(analyse(book, chain.c_str()).multi_valued);
    formula::ExprBuilder builder;
    formula::NodeId root = builder.number(1);
    // 20,000 additions make 40,001 nodes, well past the budget. The tree is built directly,
    // without going through the parser.
    for (int i = 0; i < 20000; ++i)
        root = builder.binary(formula::BinaryOp::Add, root, builder.number(1));
    const formula::Expr long_chain = builder.finish(root);
    ArrayUseContext context{book, 0, 0, {}, kArrayUseVisitBudget};
    const ArrayUse l = analyze_array_use(context, long_chain.root(), 0, false, 0);
    EXPECT_TRUE(l.multi_valued && l.lifted);
    // Names reaching more than 16,384 nodes in all run out of budget.
    model::Workbook names = fixture();
    std::string big = "1";
    // Each name holds 6001 nodes. Two would fit with 12,002, but three reach 18,003, so the case
    // passes only if the budget is shared across names and not restarted for each.
    for (int i = 0; i < 3000; ++i) big += "+1";
    for (const char* n : {"alpha", "beta", "gamma"}) {
        model::DefinedName d1;
        d1.name = n;
        d1.formula = big;
        d1.keep_parsed();
        names.names.write().push_back(std::move(d1));
    }
    const ArrayUse b = analyse(names, "=alpha+beta+gamma");
    EXPECT_TRUE(b.multi_valued && b.lifted);
}

// Either flag is enough: SEQUENCE(3) has several values with nothing lifted, and SUM(A1:A3*B1:B3)
// is lifted with one value. "@A1:A3" is stored as an array formula although the analysis above
// gives it neither flag, so the decision does not rest on the flags alone. Text that does not
// parse, "SUM(", stays a plain formula.
TEST(ArrayFormulaCheck, DecidesPerFormula) {
    const model::Workbook book = fixture();
    const struct {
        const char* text;
        bool array;
    } cases[] = {
        {"A1+1", false},
        {"A1:A3*2", true},
        {"SEQUENCE(3)", true},
        {"@A1:A3", true},
        {"SUM(", false},
        {"INDEX(A1:B9,2,1)", false},
        {"INDEX(A1:B9,0,1)", true},
        {"INDEX(A1:B9,A1,1)", true},
        {"SUM(A1:A3*B1:B3)", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(needs_array_formula(book, 0, 9, 9, model::Formula::from_text(c.text)), c.array)
            << c.text;
}

TEST(ArrayFormulaCheck, SinglePositions) {
    // The result is dereferenced unchecked, so the texts must parse. The returned tree is a
    // temporary that lives to the end of the full expression, long enough for the call that uses
    // its root.
    const auto node_of = [](const char* text) { return *formula::parse_formula(text); };
    EXPECT_TRUE(is_single_position(node_of("1").root(), 2));
    // Zero is not a single position, because INDEX takes it to mean the whole row or column.
    EXPECT_FALSE(is_single_position(node_of("0").root(), 2));
    EXPECT_TRUE(is_single_position(node_of("MATCH(1,A1:A3,0)").root(), 0));
    // The second argument matters for MATCH, accepted with 0 and refused with 1, while the literal
    // above is accepted with 2.
    EXPECT_FALSE(is_single_position(node_of("MATCH(1,A1:A3,0)").root(), 1));
    EXPECT_FALSE(is_single_position(node_of("XMATCH(1,A1:A3)").root(), 2));
    EXPECT_FALSE(is_single_position(node_of("A1").root(), 0));
}

TEST(ArrayFormulaCheck, WrittenAsOneCellArrayFormulas) {
    model::Workbook book = fixture();
    model::Sheet& sheet = book.sheet_mut(0);
    // A failed ASSERT leaves only this lambda, not the test. Rows are zero-based, so row 10 is A11
    // in the XML, and each cell gets the stored value 1 beside its formula.
    const auto put = [&](std::uint32_t row, const char* text) {
        ASSERT_TRUE(sheet
                        .set_cell(row, 0,
                                  {Value::number(1),
                                   model::FormulaPtr::make(model::Formula::from_text(text)), 0})
                        .has_value());
    };
    put(10, "A1+1");
    put(11, "A1:A3*2");
    // Prepared after both cells are set, since it is computed from the sheet as it stands at this
    // call.
    const SheetDataPrep prep = prepare_sheet_data(book.sheet(0), kMaxSpillCellsSaved);
    PackageParts package;
    std::string out;
    write_sheet_data(out, book, 0, prep, 1, package);
    EXPECT_NE(out.find("<c r=\"A11\"><f>A1+1</f>"), std::string::npos) << out;
    // The ref is the formula's own cell, although A1:A3*2 has three values. The searched text ends
    // at the formula, so the stored value after it is not checked.
    EXPECT_NE(out.find("<c r=\"A12\"><f t=\"array\" ref=\"A12\">A1:A3*2</f>"), std::string::npos)
        << out;
}

}  // namespace
}  // namespace calvix::xlsx
