// formats/xlsx/tests/implied_intersection_test.cpp — the pass that gives a workbook
// just read its implied @: a sheet large enough to be scanned in parts on
// several threads gets, cell by cell, what the one-formula analysis gives;
// and a range is marked only where its function takes a single value.
#include "formats/xlsx/array_use/implied_intersection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plain_evaluation.h"
#include "core/speed_devices.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "functions/catalogue.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

model::FormulaPtr formula_of(const std::string& text) {
    auto tree = formula::parse_formula(text);
    if (!tree) return model::FormulaPtr::make(model::Formula::from_text(text));
    return model::FormulaPtr::make(model::Formula::from_tree(std::move(*tree)));
}

TEST(ImpliedIntersections, ALargeSheetGetsWhatEachFormulaNeeds) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("S").has_value());
    ASSERT_TRUE(book.add_sheet("Small").has_value());
    // Rows of formulas that need an @ (a range where one value is taken)
    // and that do not, among constants, past the size that splits the scan.
    constexpr std::uint32_t kRows = 40'000;
    const char* const kinds[] = {"B{}:B{}+1", "SUM(B{}:C{})", "B{}*2", "IF(B{}:B{}>1,1,0)",
                                 "B{}&\"x\""};
    for (model::Sheet* sheet : {&book.sheet_mut(0), &book.sheet_mut(1)}) {
        const std::uint32_t rows = sheet == &book.sheet_mut(0) ? kRows : 30;
        for (std::uint32_t r = 0; r < rows; ++r) {
            // Each {} a row: this one, then the one two below.
            std::string text = kinds[r % 5];
            for (std::uint32_t row = r + 1; text.find("{}") != std::string::npos; row += 2)
                text.replace(text.find("{}"), 2, std::to_string(row));
            (void)sheet->set_cell(r, 0, model::Cell{Value::empty(), formula_of(text), 0});
            (void)sheet->set_cell(r, 1, model::Cell{Value::number(r), {}, 0});
            // And one that needs an @ on every row, wherever the parts end.
            const std::string every =
                "B" + std::to_string(r + 1) + ":B" + std::to_string(r + 3) + "*3";
            (void)sheet->set_cell(r, 2, model::Cell{Value::empty(), formula_of(every), 0});
        }
    }
    const model::Workbook before = book;
    apply_implied_intersections(book);
    std::size_t implied = 0;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        for (const auto& c : before.sheet(s).cells().range_iter({{0, 0}, {kRows, 2}})) {
            model::CellPtr now = book.sheet(s).cells().get(c.row, c.col);
            ASSERT_NE(now, nullptr);
            if (!c.cell.formula) {
                EXPECT_TRUE(c.cell.eq(*now));
                continue;
            }
            const auto expected =
                with_implied_intersections(before, s, c.row, c.col, *c.cell.formula->parsed_tree());
            if (expected) ++implied;
            const model::Formula wanted =
                expected ? model::Formula::from_tree(*expected) : *c.cell.formula;
            ASSERT_TRUE(now->formula);
            EXPECT_TRUE(now->formula->eq(wanted))
                << "sheet " << s << " row " << c.row << ": " << now->formula->text() << " for "
                << wanted.text();
        }
    }
    // Two of the five kinds take an @, and the formula of every row.
    EXPECT_EQ(implied, (kRows + 30) / 5 * 2 + kRows + 30);
}

// Columns filled with one formula, each cell the first one's tree moved
// there (as a file's copied-down formulas are read): every cell gets what
// the one-formula analysis gives it, also where a reference with one end
// fixed grows from one cell to several as the formula moves down.
TEST(ImpliedIntersections, AFilledColumnGetsWhatEachOfItsCellsNeeds) {
    const char* const models[] = {"$B$1:B1*2", "IF($B$1:B1>1,1,0)", "SUM(B1:C1)+B1", "B1:B2+1",
                                  "SUM($B$1:B1)&\"x\""};
    constexpr std::uint32_t kRows = 50;
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("S").has_value());
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t c = 0; c < std::size(models); ++c) {
        const auto model = formula::parse_formula(models[c]);
        ASSERT_TRUE(model) << models[c];
        for (std::uint32_t r = 0; r < kRows; ++r) {
            auto moved = model->offset_copy(r, 0);
            ASSERT_TRUE(moved);
            (void)sheet.set_cell(
                r, 4 + c,
                model::Cell{Value::empty(),
                            model::FormulaPtr::make(model::Formula::from_tree(std::move(*moved))),
                            0});
        }
    }
    const model::Workbook before = book;
    apply_implied_intersections(book);
    std::size_t implied = 0;
    for (const auto& c : before.sheet(0).cells().range_iter({{0, 0}, {kRows, 10}})) {
        const auto expected =
            with_implied_intersections(before, 0, c.row, c.col, *c.cell.formula->parsed_tree());
        if (expected) ++implied;
        model::CellPtr now = book.sheet(0).cells().get(c.row, c.col);
        ASSERT_TRUE(now && now->formula);
        const model::Formula wanted =
            expected ? model::Formula::from_tree(*expected) : *c.cell.formula;
        EXPECT_TRUE(now->formula->eq(wanted)) << "row " << c.row << " col " << c.col << ": "
                                              << now->formula->text() << " for " << wanted.text();
    }
    // The two growing references from the second row on, and every B1:B2+1.
    EXPECT_EQ(implied, 2 * (kRows - 1) + kRows);
}

bool is_implied(formula::Node n) {
    return n.kind() == formula::ExprKind::Unary &&
           n.unary_op() == formula::UnaryOp::ImplicitIntersection;
}

// Every catalogue function read from a plain formula with a range in each of
// its first positions: the range stays whole where the function takes it
// whole and is intersected where it takes one value. (The evaluator's own
// forms list every position as whole; their cases are in the writer's tests.)
TEST(ImpliedIntersections, ARangeIsMarkedOnlyWhereItsFunctionTakesOneValue) {
    struct Call {
        const functions::FunctionEntry* entry;
        std::uint32_t args;
    };
    std::vector<Call> calls;
    std::string rows;
    for (const functions::FunctionEntry& entry : functions::function_catalogue_init().entries()) {
        if (!entry.listed || functions::is_own_form(entry.lazy_form)) continue;
        const std::uint32_t args = std::max(entry.min_args, std::min(entry.max_args, 4u));
        if (args == 0) continue;
        std::string text = std::string(entry.name) + "(";
        for (std::uint32_t i = 0; i < args; ++i) text += i ? ",A1:A3" : "A1:A3";
        text += ")";
        const std::string at = "E" + std::to_string(calls.size() + 10);
        rows += "<row r=\"" + std::to_string(calls.size() + 10) + "\"><c r=\"" + at + "\"><f>" +
                text + "</f><v>0</v></c></row>";
        calls.push_back({&entry, args});
    }
    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", testing::worksheet_xml(rows));
    auto read = read_xlsx_package(testing::build_package(parts));
    ASSERT_TRUE(read) << read.error().display();
    ASSERT_FALSE(calls.empty());
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const functions::FunctionEntry& entry = *calls[k].entry;
        model::CellPtr cell = read->workbook.sheet(0).cells().get(k + 9, 4);
        ASSERT_TRUE(cell && cell->formula) << entry.name;
        const auto tree = cell->formula->tree();
        ASSERT_TRUE(tree) << entry.name;
        SCOPED_TRACE(formula::formula_text(*tree));
        // An array result is intersected as a whole: the call under the @.
        formula::Node call = tree->root();
        if (is_implied(call)) call = call.operand();
        ASSERT_EQ(call.kind(), formula::ExprKind::Func);
        ASSERT_EQ(call.arg_count(), calls[k].args);
        // T reads the first cell of its range: the call takes the @ instead.
        const bool first_cell = entry.name == "T";
        if (first_cell) EXPECT_TRUE(is_implied(tree->root()));
        for (std::uint32_t i = 0; i < calls[k].args; ++i) {
            const bool takes_whole = entry.kind_at(i) == functions::ArgKind::Whole;
            EXPECT_EQ(is_implied(call.arg(i)), !takes_whole && !first_cell) << "argument " << i;
        }
    }
}

// The @ of every formula of a workbook read, as "sheet!cell text" lines.
std::vector<std::string> formula_lines(const model::Workbook& book) {
    std::vector<std::string> lines;
    for (std::size_t s = 0; s < book.sheets.size(); ++s)
        for (const auto& c : book.sheet(s).cells().range_iter({{0, 0}, {kLastRow, kLastCol}}))
            if (c.cell.formula)
                lines.push_back(book.sheet(s).name + "!" + CellRef{c.row, c.col}.to_a1() + " " +
                                c.cell.formula->text());
    return lines;
}

std::size_t implied_count(const std::vector<std::string>& lines) {
    std::size_t n = 0;
    for (const std::string& line : lines) n += line.find('@') != std::string::npos;
    return n;
}

// Sheets read from a file pass the @ walk by only when none of their
// formulas may need one: each sheet below reads as it does with the walk
// over every sheet (the plain evaluation), whether its rows are read in turn
// or parsed ahead on other threads.
TEST(ImpliedIntersections, OnlyASheetWhoseFormulasNeedNoneIsPassedBy) {
    struct Case {
        const char* name;
        std::vector<std::string> cells;  // one row's cells, {r} its number
        std::size_t implied;             // formulas given an @
    };
    constexpr int kRows = 400;
    const std::vector<Case> cases = {
        // References to one cell each, filled down: nothing to give.
        {"Cells", {"<c r=\"B{r}\"><f>A{r}+1</f></c>", "<c r=\"C{r}\"><f>$A$1*2+B{r}</f></c>"}, 0},
        // Two shapes taking turns, one of them taking one value of a range.
        {"Turns",
         {"<c r=\"B{r}\"><f>A{r}+1</f></c>", "<c r=\"C{r}\"><f>A{r}:A{n}*2</f></c>"},
         kRows},
        // A call over a range takes it whole; a call still counts as one
        // that may need an @.
        {"Calls", {"<c r=\"B{r}\"><f>SUM(A{r}:A{n})</f></c>"}, 0},
        // A shared formula whose master needs one, and its copies.
        {"Shared", {"<c r=\"B{r}\"><f t=\"shared\" si=\"0\">A{r}:A{n}+1</f></c>"}, kRows},
        // A dynamic formula keeps what it says.
        {"Dynamic", {"<c r=\"B{r}\" cm=\"1\"><f>A{r}:A{n}+1</f></c>"}, 0},
        // A range growing as the formula moves down: one cell in the first
        // row, several below it.
        {"Growing", {"<c r=\"B{r}\"><f>$A$1:A{r}*2</f></c>"}, kRows - 1},
        // More shapes than are kept, each taking its range whole, and then
        // one that takes one value.
        {"Shapes",
         {"<c r=\"B{r}\"><f>SUM(A{r}:A{n})+{r}</f></c>", "<c r=\"C{r}\"><f>{late}</f></c>"},
         kRows / 2},
        // A name of several cells.
        {"Named", {"<c r=\"B{r}\"><f>Many+A{r}</f></c>"}, kRows},
    };
    testing::PackageParts parts;
    std::size_t wanted = 0;
    for (const Case& c : cases) {
        std::string rows;
        for (int r = 1; r <= kRows; ++r) {
            rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                    std::to_string(r) + "</v></c>";
            for (std::string cell : c.cells) {
                // A shared formula's copies give no text.
                if (r > 1 && cell.find("t=\"shared\"") != std::string::npos)
                    cell = "<c r=\"B{r}\"><f t=\"shared\" si=\"0\"/></c>";
                for (std::size_t at; (at = cell.find("{r}")) != std::string::npos;)
                    cell.replace(at, 3, std::to_string(r));
                for (std::size_t at; (at = cell.find("{n}")) != std::string::npos;)
                    cell.replace(at, 3, std::to_string(r + 2));
                // Past half the rows, a range taking one value; before, a
                // constant.
                const std::string late =
                    r > kRows / 2 ? "A" + std::to_string(r) + ":A" + std::to_string(r + 1) + "*3"
                                  : std::to_string(r);
                for (std::size_t at; (at = cell.find("{late}")) != std::string::npos;)
                    cell.replace(at, 6, late);
                rows += cell;
            }
            rows += "</row>";
        }
        parts.sheets.emplace_back(c.name, testing::worksheet_xml(rows));
        wanted += c.implied;
    }
    // The last sheet's formulas, below all the others: a sheet passed by
    // must not hide one read later.
    parts.sheets.back().xml = testing::worksheet_xml(
        "<row r=\"1\"><c r=\"A1\"><f>A2+1</f></c></row><row r=\"2\"><c r=\"A2\"><f>A3:A4*2</f>"
        "</c></row>" +
        parts.sheets.back().xml.substr(parts.sheets.back().xml.find("<row r=\"3\"")));
    wanted = wanted - 2 + 1;  // two rows of the names' formulas replaced by these
    parts.workbook_inner =
        "<definedNames><definedName name=\"Many\">Cells!$A$1:$A$9</definedName>"
        "</definedNames>";
    const std::string bytes = testing::build_package(parts);
    for (const bool ahead : {false, true}) {
        PackageLimits limits;
        limits.parse_ahead_bytes = ahead ? 0 : UINT64_MAX;
        DeviceCounts switch_off, switch_on;
        const DeviceTally tally;
        auto fast = read_xlsx_package(bytes, limits);
        ASSERT_TRUE(fast) << fast.error().display();
        switch_off = tally.counts();
        std::vector<std::string> plain_lines;
        {
            const PlainEvaluation plain;
            auto plain_read = read_xlsx_package(bytes, limits);
            ASSERT_TRUE(plain_read) << plain_read.error().display();
            plain_lines = formula_lines(plain_read->workbook);
        }
        switch_on = tally.counts().since(switch_off);
        EXPECT_EQ(unchecked_devices(DeviceComparison::Opening, switch_off, switch_on), "");
        const std::vector<std::string> lines = formula_lines(fast->workbook);
        EXPECT_EQ(lines, plain_lines) << "ahead " << ahead;
        EXPECT_EQ(implied_count(lines), wanted) << "ahead " << ahead;
    }
}

}  // namespace
}  // namespace calvix::xlsx
