// calc/deps/tests/reference_collection_test.cpp — the areas and volatile flag
// collected from formula trees, checked against tables of formulas and
// against a plain recursive walk that follows the visiting rules node by node.
#include "calc/deps/reference_collection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/limits.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/walk.h"

namespace calvix::calc {
namespace {

using formula::ExprKind;
using formula::Node;

struct ThreeSheets {
    std::vector<model::SheetPtr> sheets;
    ThreeSheets() {
        for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
            sheets.push_back(model::SheetPtr::make(name));
    }
    SheetList list() const { return sheets; }
};

formula::Expr parse(const std::string& text) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree.has_value()) << text;
    return tree ? *tree : formula::Expr();
}

Area reference_collection_at(std::uint64_t sheet, std::uint32_t r1, std::uint32_t c1,
                             std::uint32_t r2, std::uint32_t c2) {
    return {r1, c1, r2, c2, sheet};
}

struct AreaCase {
    std::string text;
    std::vector<Area> areas;
};

TEST(ReferenceCollection, AreasInVisitingOrder) {
    const ThreeSheets book;
    const std::uint32_t R = kLastRow, C = kLastCol;
    const std::vector<AreaCase> cases = {
        {"A1+Sheet2!B2:C3",
         {reference_collection_at(0, 0, 0, 0, 0), reference_collection_at(1, 1, 1, 2, 2)}},
        {"sheet2!B2", {reference_collection_at(1, 1, 1, 1, 1)}},
        {"Missing!A1+B1", {reference_collection_at(0, 0, 1, 0, 1)}},
        {"SUM(Sheet1:Sheet3!A1)",
         {reference_collection_at(0, 0, 0, 0, 0), reference_collection_at(1, 0, 0, 0, 0),
          reference_collection_at(2, 0, 0, 0, 0)}},
        {"SUM(Sheet3:Sheet1!A1)",
         {reference_collection_at(0, 0, 0, 0, 0), reference_collection_at(1, 0, 0, 0, 0),
          reference_collection_at(2, 0, 0, 0, 0)}},
        {"SUM(Sheet1:Nope!A1)", {}},
        {"SUM(B:B)", {reference_collection_at(0, 0, 1, R, 1)}},
        {"SUM(2:3)", {reference_collection_at(0, 1, 0, 2, C)}},
        {"SUM(D9:B3)", {reference_collection_at(0, 2, 1, 8, 3)}},
        // The range operator adds the bounding box of its sides first.
        {"SUM(A1:INDEX(B1:B10,3))",
         {reference_collection_at(0, 0, 0, 9, 1), reference_collection_at(0, 0, 0, 0, 0),
          reference_collection_at(0, 0, 1, 9, 1)}},
        // Two references to one sheet that the parser leaves apart read the
        // rectangle between them, one area as A1:B2 written as one
        // reference is.
        {"SUM(Sheet2!A1:Sheet2!A6)", {reference_collection_at(1, 0, 0, 5, 0)}},
        {"SUM('Sheet2'!B6:sheet2!A1)", {reference_collection_at(1, 0, 0, 5, 1)}},
        {"SUM(A1:'Sheet1'!C3)", {reference_collection_at(0, 0, 0, 2, 2)}},
        {"SUM(A1:B2:C3)", {reference_collection_at(0, 0, 0, 2, 2)}},
        // The outer operator's left side is an operator: its rectangle
        // bounds both sides, then the sides' own.
        {"SUM(Sheet3!B2:Sheet3!C3:Sheet3!A1)",
         {reference_collection_at(2, 0, 0, 2, 2), reference_collection_at(2, 1, 1, 2, 2),
          reference_collection_at(2, 0, 0, 0, 0)}},
        // Two sheets, or a missing one: the operator reads nothing, and the
        // sides' own areas stay.
        {"SUM(Sheet2!A1:'Sheet3'!B2)",
         {reference_collection_at(1, 0, 0, 0, 0), reference_collection_at(2, 1, 1, 1, 1),
          reference_collection_at(1, 0, 0, 0, 0), reference_collection_at(2, 1, 1, 1, 1)}},
        {"SUM(Sheet2!A1:'Nope'!B2)",
         {reference_collection_at(1, 0, 0, 0, 0), reference_collection_at(1, 0, 0, 0, 0)}},
        // Per sheet, in the order the sheets first appear.
        {"Sheet2!C3:INDEX(A1:A2,1)",
         {reference_collection_at(1, 2, 2, 2, 2), reference_collection_at(0, 0, 0, 1, 0),
          reference_collection_at(1, 2, 2, 2, 2), reference_collection_at(0, 0, 0, 1, 0)}},
        // The sum range takes the criteria range's shape; the sum range
        // reference itself is collected too.
        {"SUMIF(A1:A10,1,B1)",
         {reference_collection_at(0, 0, 1, 9, 1), reference_collection_at(0, 0, 0, 9, 0),
          reference_collection_at(0, 0, 1, 0, 1)}},
        {"SUMIF(A1:A10,1,B5:B6)",
         {reference_collection_at(0, 4, 1, 13, 1), reference_collection_at(0, 0, 0, 9, 0),
          reference_collection_at(0, 4, 1, 5, 1)}},
        {"AVERAGEIF(A1:C2,1,Sheet3!XFC1048575)",
         {reference_collection_at(2, R - 1, C - 1, R, C), reference_collection_at(0, 0, 0, 1, 2),
          reference_collection_at(2, R - 1, C - 1, R - 1, C - 1)}},
        {"SUMIF(A1:A10,1)", {reference_collection_at(0, 0, 0, 9, 0)}},
    };
    for (const AreaCase& c : cases) {
        const CollectedRefs got = collect_formula_refs(parse(c.text), 0, book.list());
        EXPECT_EQ(got.areas, c.areas) << c.text;
    }
}

TEST(ReferenceCollection, CurrentSheetIsTheFormulasSheet) {
    const ThreeSheets book;
    const CollectedRefs got = collect_formula_refs(parse("A1+Sheet1!B1"), 2, book.list());
    EXPECT_EQ(got.areas, (std::vector<Area>{reference_collection_at(2, 0, 0, 0, 0),
                                            reference_collection_at(0, 0, 1, 0, 1)}));
    // Without a sheet list a named sheet matches nothing.
    EXPECT_EQ(collect_formula_refs(parse("Sheet1!B1+C1"), 0, {}).areas,
              (std::vector<Area>{reference_collection_at(0, 0, 2, 0, 2)}));
}

TEST(ReferenceCollection, SheetNamesFoldOnlyAsciiCase) {
    std::vector<model::SheetPtr> sheets;
    sheets.push_back(model::SheetPtr::make("Übersicht"));
    sheets.push_back(model::SheetPtr::make("Data"));
    sheets.push_back(model::SheetPtr::make("data"));
    EXPECT_EQ(find_sheet_position(sheets, "DATA"), 1u);
    EXPECT_EQ(find_sheet_position(sheets, "Übersicht"), 0u);
    EXPECT_EQ(find_sheet_position(sheets, "üBERSICHT"), std::nullopt);
    EXPECT_EQ(find_sheet_position(sheets, "ÜBERSICHT"), 0u);
}

struct FlagCase {
    std::string text;
    bool is_volatile;
};

TEST(ReferenceCollection, VolatileFlag) {
    const ThreeSheets book;
    const std::vector<FlagCase> cases = {
        {"NOW()", true},
        {"TODAY()", true},
        {"RAND()+1", true},
        {"RANDBETWEEN(1,2)", true},
        {"RANDARRAY(2)", true},
        {"OFFSET(A1,1,1)", true},
        {"INDIRECT(\"A1\")", true},
        {"CELL(\"type\",A1)", true},
        {"INFO(\"osversion\")", true},
        {"MyName*2", true},
        {"Table1[Col]", true},
        {"LET(x,1,x+1)", true},
        {"LAMBDA(x,x+1)(2)", true},
        {"FOO(1)", true},
        {"SUMIF(OFFSET(A1,0,0,10),1,B1)", true},
        {"SUMIF(A1:A10,1,C1+0)", true},
        {"SUMIF(A1:A10,1,\"x\")", false},
        {"AVERAGEIF(A1:A10,1,{1,2})", false},
        {"SUMIF(A1:A10,1,)", false},
        {"IF(A1,1,2)", false},
        {"ISNUMBER(A1)", false},
        {"IFERROR(INDEX(A1:A3,2),0)", false},
        // ROW and COLUMN of whole lines give every line's number, whatever
        // the used extent.
        {"ROW(A:A)", false},
        {"COLUMN(Sheet2!3:3)", false},
        {"ROW(INDEX(A1:B9,0,1))", false},
        {"ROW(B2:B4)+COLUMN(C1)+ROW()", false},
        {"ROWS(A:A)", false},
        {"A1*2", false},
        {"1+2", false},
    };
    for (const FlagCase& c : cases)
        EXPECT_EQ(collect_formula_refs(parse(c.text), 0, book.list()).is_volatile, c.is_volatile)
            << c.text;
}

TEST(ReferenceCollection, OwnFunctionNames) {
    for (const char* name :
         {"IF", "IFS", "LET", "LAMBDA", "MAKEARRAY", "TRIMRANGE", "ISOMITTED", "AGGREGATE"})
        EXPECT_TRUE(is_own_function_name(name)) << name;
    for (const char* name : {"SUM", "if", "NOW", "FOO"})
        EXPECT_FALSE(is_own_function_name(name)) << name;
}

// The visiting rules applied literally: every node in pre-order; a range
// operator over two references to one sheet reading the rectangle between
// them instead of its sides; each other range operator walking each side
// again with a visitor of its own (recursively).
void literal_visit(Node n, std::uint64_t sheet, SheetList sheets, std::vector<Area>& out,
                   bool& flag) {
    const auto own_areas = [&](Node ref) {
        std::vector<Area> areas;
        bool ignored = false;
        RefVisitor state{sheet, sheets, &areas, &ignored};
        collect_refs_step(state, ref);
        return areas;
    };
    if (n.is(ExprKind::Binary) && n.binary_op() == formula::BinaryOp::Range) {
        if (n.left().is(ExprKind::Ref) && n.right().is(ExprKind::Ref)) {
            const std::vector<Area> l = own_areas(n.left()), r = own_areas(n.right());
            const bool one_sheet = n.left().sheet_kind() != formula::SheetTarget::Span &&
                                   n.right().sheet_kind() != formula::SheetTarget::Span &&
                                   l.size() == 1 && r.size() == 1 && l[0].sheet == r[0].sheet;
            if (one_sheet) {
                out.push_back({std::min(l[0].start_row, r[0].start_row),
                               std::min(l[0].start_col, r[0].start_col),
                               std::max(l[0].end_row, r[0].end_row),
                               std::max(l[0].end_col, r[0].end_col), l[0].sheet});
                return;
            }
        }
        std::vector<Area> sides;
        bool ignored = false;
        literal_visit(n.left(), sheet, sheets, sides, ignored);
        literal_visit(n.right(), sheet, sheets, sides, ignored);
        std::vector<Area> merged;
        for (const Area& a : sides) {
            auto it = std::find_if(merged.begin(), merged.end(),
                                   [&](const Area& m) { return m.sheet == a.sheet; });
            if (it == merged.end()) {
                merged.push_back(a);
            } else {
                it->start_row = std::min(it->start_row, a.start_row);
                it->start_col = std::min(it->start_col, a.start_col);
                it->end_row = std::max(it->end_row, a.end_row);
                it->end_col = std::max(it->end_col, a.end_col);
            }
        }
        out.insert(out.end(), merged.begin(), merged.end());
    } else {
        RefVisitor state{sheet, sheets, &out, &flag};
        collect_refs_step(state, n);
    }
    for (std::uint32_t i = 0; i < n.child_count(); ++i)
        literal_visit(n.child(i), sheet, sheets, out, flag);
}

TEST(ReferenceCollection, OneWalkMatchesTheLiteralVisit) {
    const ThreeSheets book;
    const std::vector<std::string> formulas = {
        "A1:INDEX(B1:B10,3)",
        "(A1:INDEX(B1:B10,3)):INDEX(Sheet2!C1:C5,1)",
        "SUM(A1:INDEX(Sheet3!B2:B9,2):INDEX(Sheet2!D4:E5,1):C7)",
        "INDEX(A1:A3,1):INDEX(Sheet2!B1:B3,1)+INDEX(C1:C3,1):D9",
        "SUM(Sheet1:Sheet3!A1:INDEX(B1:B2,1))",
        "SUMIF(A1:A10,1,B1):INDEX(Sheet2!Q1:Q4,2)",
        "IF(X,A1:INDEX(B:B,5),Sheet2!1:1)",
        "((A1:INDEX(B1:C2,1)):(INDEX(D1:D2,1):E5)):INDEX(Sheet3!F1:F9,1)",
        "OFFSET(A1,1,1):INDEX(Name1,1)",
        "SUM(Sheet2!A1:Sheet2!B6)+Sheet3!C1:Sheet3!C2:Sheet3!D4",
        "SUMIFS(Sheet2!B1:Sheet2!B6,Sheet2!A1:Sheet2!A6,\">0\")",
        "Sheet2!A1:'Sheet3'!B2",
        "Sheet2!A1:'Nope'!A1:'Sheet2'!B3",
        "SUM(A1:B2:C3,Sheet2!A1:Sheet2!A2:INDEX(Sheet2!B1:B9,2))",
        "A1+B2*C3-Sheet2!D4",
        // One operator over plain leaves, read without the walk.
        "B2+A1",
        "A1:C3*2",
        "\"x\"&D4",
        "#N/A=$E$5",
        "TRUE<>2:3",
        "Sheet2!A1+B1",
        "A1:INDEX(B1:B2,1)+C1",
        // Operators over constants and own-sheet references, read in one
        // pass over the node array.
        "A1*B1+C1",
        "-(A1%)^2&(B2:C3 D4)",
        "(A1,B2:B3)+1=TRUE",
        "A1+B1+C1+D1+E1+F1+G1+H1+I1",
        "A1+1+Sheet2!B1",
    };
    RefCollector collector;
    for (const std::string& text : formulas) {
        const formula::Expr tree = parse(text);
        std::vector<Area> literal;
        bool literal_flag = false;
        literal_visit(tree.root(), 1, book.list(), literal, literal_flag);

        std::vector<Area> stepped;
        bool stepped_flag = false;
        RefVisitor state{1, book.list(), &stepped, &stepped_flag};
        formula::visit(tree, [&](Node n) { collect_refs_step(state, n); });

        const CollectedRefs& one = collector.collect(tree, 1, book.list());
        EXPECT_EQ(one.areas, literal) << text;
        EXPECT_EQ(one.is_volatile, literal_flag) << text;
        EXPECT_EQ(stepped, literal) << text;
        EXPECT_EQ(stepped_flag, literal_flag) << text;
    }
}

// The one-pass reading of plain trees gives what the full walk gives, and
// declines every tree it cannot read that way: other nodes, other sheets,
// too many references, and a tree whose nodes are not laid out left side
// first (its references would come out of order).
TEST(ReferenceCollection, PlainTreesReadInOnePass) {
    const ThreeSheets book;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"A1", true},
        {"A1*B1+C2", true},
        {"((A1))-B1:C3%", true},
        {"\"x\"&TRUE&#N/A&1", true},
        {"(A1 B1:B9,C1)", true},
        {"A1+B1+C1+D1+E1+F1+G1+H1", true},
        {"A1+B1+C1+D1+E1+F1+G1+H1+I1", false},
        {"SUM(A1)", false},
        {"Sheet2!A1+B1", false},
        {"A1:INDEX(B1:B2,1)", false},
        {"{1,2}+A1", false},
        {"Rate*A1", false},
    };
    RefCollector plain, full;
    for (const auto& [text, expected] : cases) {
        const formula::Expr tree = parse(text);
        const auto got = plain.collect_plain(tree, 2);
        EXPECT_EQ(got.has_value(), expected) << text;
        const CollectedRefs& want = full.collect(tree, 2, book.list());
        if (got) {
            EXPECT_EQ(std::vector<Area>(got->begin(), got->end()), want.areas) << text;
            EXPECT_FALSE(want.is_volatile) << text;
        }
    }
    // B1 made before A1: the array holds B1, A1, + while a walk meets A1
    // first.
    formula::ExprBuilder b;
    const auto right = b.ref(formula::SheetTarget::current(), formula::RefArea::cell({0, 1}));
    const auto left = b.ref(formula::SheetTarget::current(), formula::RefArea::cell({0, 0}));
    const formula::Expr swapped = b.finish(b.binary(formula::BinaryOp::Add, left, right));
    EXPECT_FALSE(plain.collect_plain(swapped, 0).has_value());
    EXPECT_EQ(full.collect(swapped, 0, book.list()).areas,
              (std::vector<Area>{reference_collection_at(0, 0, 0, 0, 0),
                                 reference_collection_at(0, 0, 1, 0, 1)}));
    EXPECT_FALSE(plain.collect_plain(formula::Expr(), 0).has_value());
}

// A tree moved by offset_copy shares its source's block and carries the
// move: both the one-pass scan and the walk must collect the areas of the
// same move written into a block of its own.
TEST(ReferenceCollection, MovedTreesCollectTheirMovedAreas) {
    const ThreeSheets book;
    const std::string texts[] = {
        "A1*B1+C2",
        "$A$1+A$1+$A1-B2:C3%",
        "(A1 B1:B9,C1)",
        "SUM(A1:$C$9)+SUM(D:D)+SUM($2:3)",
        "Sheet2!A1+SUM(Sheet1:Sheet3!B2:B4)",
        "A1:INDEX(B1:C9,2,2)+OFFSET(D4,1,1)",
        "VLOOKUP(A1,Sheet3!$A$1:D9,2,FALSE)+Rate",
        "{1,2}+A1",
        "SUM(Sheet2!$A$1:Sheet2!A1)+SUM(B1:B2:$C$3)",
    };
    const std::pair<std::int64_t, std::int64_t> moves[] = {
        {1, 0}, {0, 2}, {25, 3}, {kLastRow - 9, 0}, {0, kLastCol - 4}};
    RefCollector lazy_collector, eager_collector, source_collector;
    for (const std::string& text : texts) {
        const formula::Expr tree = parse(text);
        for (const auto& [dr, dc] : moves) {
            const std::string what = text + " by " + std::to_string(dr) + "," + std::to_string(dc);
            const std::optional<formula::Expr> lazy = tree.offset_copy(dr, dc);
            const std::optional<formula::Expr> eager = tree.offset_block_copy(dr, dc);
            ASSERT_EQ(lazy.has_value(), eager.has_value()) << what;
            if (!lazy) continue;
            const auto plain_lazy = lazy_collector.collect_plain(*lazy, 0);
            const auto plain_eager = eager_collector.collect_plain(*eager, 0);
            ASSERT_EQ(plain_lazy.has_value(), plain_eager.has_value()) << what;
            if (plain_lazy) {
                EXPECT_EQ(std::vector<Area>(plain_lazy->begin(), plain_lazy->end()),
                          std::vector<Area>(plain_eager->begin(), plain_eager->end()))
                    << what;
            }
            const CollectedRefs& got = lazy_collector.collect(*lazy, 0, book.list());
            const CollectedRefs& want = eager_collector.collect(*eager, 0, book.list());
            EXPECT_EQ(got.areas, want.areas) << what;
            EXPECT_EQ(got.is_volatile, want.is_volatile) << what;
            EXPECT_NE(got.areas, source_collector.collect(tree, 0, book.list()).areas) << what;
        }
    }
}

TEST(ReferenceCollection, LongChainsNeedNoRecursion) {
    // 500 range operators in a row, each with a call on its right.
    std::string text = "A1";
    for (int i = 0; i < 500; ++i) text += ":INDEX(B1:B2,1)";
    text = "SUM(" + text + ")";
    auto tree = formula::parse_formula(text);
    ASSERT_TRUE(tree.has_value());
    const CollectedRefs got = collect_formula_refs(*tree, 0, {});
    ASSERT_FALSE(got.areas.empty());
    EXPECT_EQ(got.areas.front(), reference_collection_at(0, 0, 0, 1, 1));
}

}  // namespace
}  // namespace calvix::calc
