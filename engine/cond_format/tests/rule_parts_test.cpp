// The parts of a rule formula that are the same at every cell: which become
// parts, that the split formula gives at every cell what the whole formula
// gives there (before and after edits), and that conditional formatting works
// them out once per workbook version rather than once per cell drawn.
#include "engine/cond_format/rule_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/pass/eval_formula.h"
#include "engine/cond_format/cond_format_style.h"
#include "formula/parser.h"
#include "formula/rewrite.h"
#include "model/defined_name.h"
#include "model/rules/conditional_format.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

// A column of numbers and texts in A, numbers in B, and a name that reads
// the cell to the left of where it is used.
model::Workbook book() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    const double a[] = {3, 1, 4, 1, 5, 9, 2, 6};
    for (std::uint32_t r = 0; r < 8; ++r) {
        EXPECT_TRUE(sheet.set_value(r, 0, Value::number(a[r])));
        EXPECT_TRUE(sheet.set_value(r, 1, Value::number(r % 3)));
    }
    EXPECT_TRUE(sheet.set_value(8, 0, Value::text_from_str("x")));
    model::DefinedName left;
    left.name = "LEFTCELL";
    left.formula = "Sheet1!A1";  // relative: the cell in column A of the row
    wb.names.write().push_back(std::move(left));
    return wb;
}

// The whole formula, moved from the base cell B1 to the cell, evaluated
// there: what a rule formula gave before it was split.
Value whole(const model::Workbook& wb, std::string_view text, std::uint32_t row,
            std::uint32_t col) {
    auto tree = formula::parse_formula(text);
    if (!tree) return Value::error(ErrorKind::Name);
    const formula::Expr moved =
        formula::offset_refs(std::move(*tree), std::int64_t(row) - 0, std::int64_t(col) - 1);
    return calc::eval_formula(wb, 0, row, col, moved);
}

bool same(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (!a.is_array()) return a.eq(b);
    const Array& x = a.as_array();
    const Array& y = b.as_array();
    if (x.full_rows() != y.full_rows() || x.full_cols() != y.full_cols()) return false;
    for (std::uint64_t r = 0; r < x.full_rows(); ++r)
        for (std::uint64_t c = 0; c < x.full_cols(); ++c)
            if (!same(x.element(r, c), y.element(r, c))) return false;
    return true;
}

struct SplitCase {
    const char* formula;
    std::size_t parts;
};

const SplitCase kCases[] = {
    {"ROWS(HSTACK($A:$A,$B:$B*1))=A1", 1},
    {"ROWS(GROUPBY($A:$A,$B:$B*1,SUM))=A1", 1},
    {"INDEX(SORT($A:$A),1)=A1", 1},
    {"A1>AVERAGE($A:$A)+SUM($B$1:$B$8)", 1},  // one part: the sum of both
    {"COUNTIF($A:$A,A1)>1", 0},
    {"ROW(INDEX($A:$A,3))=ROW(A1)", 1},     // ROW of a reference gives a value
    {"SUM(IF($A$1>2,$A:$A,$B:$B))>A1", 1},  // IF gives a reference inside
    {"ROWS(IF($A$1>2,$A1:$A3,$B:$B))", 1},  // the condition; A1:A3 moves
    {"ROW()=$A$2", 0},                      // the cell's own row
    {"COLUMN()+$A$1>A1", 0},
    {"@$A:$A=A1", 0},  // the intersection with the cell's row
    {"$A$1+RAND()>A1", 0},
    {"NOW()>A1", 0},
    {"OFFSET($A$1,1,0)=A1", 0},
    {"INDIRECT(\"$A$2\")=A1", 0},
    {"LET(x,SUM($A:$A),x>A1)", 1},  // the sum; what reads x stays
    {"MAP($A$1:$A$3,LAMBDA(v,v*2))", 0},
    {"LEFTCELL>SUM($A$1:$A$2)", 1},  // a defined name may be relative
    {"SUM(LEFTCELL,$A$1)>3", 0},
    {"$A$1>2", 1},  // the whole formula
    {"ISREF(INDEX($A:$A,1))", 1},
    {"A1", 0},
};

TEST(RuleParts, SplitFormulaGivesWhatTheWholeFormulaGivesEverywhere) {
    model::Workbook wb = book();
    for (int version = 0; version < 3; ++version) {
        SCOPED_TRACE(version);
        for (const SplitCase& c : kCases) {
            SCOPED_TRACE(c.formula);
            const RuleFormulaParts parts =
                split_rule_formula(wb, 0, CellRef{0, 1}, c.formula, system_clock());
            EXPECT_EQ(parts.bindings.size(), c.parts);
            for (std::uint32_t row : {0u, 2u, 8u, 9u})
                for (std::uint32_t col = 0; col < 3; ++col) {
                    const Value got =
                        eval_rule_formula_at(parts, wb, 0, CellRef{0, 1}, row, col, system_clock());
                    const Value want = whole(wb, c.formula, row, col);
                    // RAND gives the same numbers in every evaluate-only call.
                    EXPECT_TRUE(same(got, want)) << "at row " << row << ", column " << col;
                }
        }
        // An edit: the next version's parts are worked out afresh.
        model::Sheet& sheet = wb.sheet_mut(0);
        ASSERT_TRUE(sheet.set_value(2, 0, Value::number(version * 10 + 7)));
        ASSERT_TRUE(sheet.set_value(9 + std::uint32_t(version), 1, Value::number(4)));
    }
}

TEST(RuleParts, TextThatDoesNotParseGivesName) {
    const model::Workbook wb = book();
    const RuleFormulaParts parts = split_rule_formula(wb, 0, CellRef{0, 0}, "=1+", system_clock());
    EXPECT_TRUE(parts.tree.empty());
    const Value v = eval_rule_formula_at(parts, wb, 0, CellRef{0, 0}, 3, 0, system_clock());
    ASSERT_TRUE(v.is_error());
    EXPECT_EQ(v.as_error(), ErrorKind::Name);
}

// A frame of a format over whole columns: the rule's part over whole
// columns is worked out once for the version, whatever the cells drawn;
// after an edit (a new version, the cache started over) once again, and
// the cells show the edit.
TEST(RuleParts, AFrameWorksTheSameEverywherePartOutOncePerVersion) {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r) ASSERT_TRUE(sheet.set_value(r, 0, Value::number(r)));
    model::Style bold;
    bold.font.bold = true;
    // Bold where the cell holds the count of numbers in A: none at first.
    sheet.cond_formats.write().push_back(
        {{RangeRef{{0, 0}, {1'048'575, 2}}},
         {model::CfRule::Expression{"COUNT(HSTACK($A:$A,$A:$A))/2=A1", bold}},
         1,
         false});
    const auto bold_cells = [&](CfStatsCache& cache, const model::Workbook& version) {
        std::vector<CellRef> out;
        for (std::uint32_t r = 0; r < 40; ++r)
            for (std::uint32_t c = 0; c < 15; ++c)
                if (const auto look = cond_format_style(cache, version, 0, r, c);
                    look && look->style)
                    out.push_back(CellRef{r, c});
        return out;
    };
    CfStatsCache cache;
    EXPECT_EQ(bold_cells(cache, wb), std::vector<CellRef>{});
    EXPECT_EQ(cache.splits, 1u);
    EXPECT_EQ(bold_cells(cache, wb), std::vector<CellRef>{});  // the next frame
    EXPECT_EQ(cache.splits, 1u);

    model::Workbook edited = wb;  // thirteen numbers: A13 holds their count
    ASSERT_TRUE(edited.sheet_mut(0).set_value(12, 0, Value::number(13)));
    cache.clear();  // as the grid does for the version it shows next
    EXPECT_EQ(bold_cells(cache, edited), (std::vector<CellRef>{CellRef{12, 0}}));
    EXPECT_EQ(cache.splits, 2u);
}

}  // namespace
}  // namespace calvix::engine
