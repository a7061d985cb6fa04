// engine/tests/whatif_context_test.cpp — the private evaluation copy: each
// question starts from the document's state, recalculates even under manual
// calculation, and never writes the document.
#include "engine/command_families/whatif/whatif_context.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace whatif_context_tests {

using namespace test;

// A1 = 2, B1 = A1*10, C1 = 7 (a constant), D1 empty.
model::Workbook book(model::CalcMode mode = model::CalcMode::Automatic) {
    model::Workbook b;
    model::Sheet& s = b.sheet_mut(0);
    EXPECT_TRUE(s.set_value(0, 0, Value::number(2)));
    EXPECT_TRUE(s.set_cell(0, 1, formula_cell("A1*10")));
    EXPECT_TRUE(s.set_value(0, 2, Value::number(7)));
    b.calc.mode = mode;
    return b;
}

double num(const Value& v) {
    return v.kind() == ValueKind::Number ? v.as_number() : -1;
}

TEST(WhatIfContextTest, AnswersFromTheSameStartEveryTime) {
    Engine engine;
    open(engine, book(model::CalcMode::Manual));
    const WorkbookPtr before = active(engine).workbook_ptr();
    WhatIfContext ctx(active(engine));
    const WhatIfCell a1{0, 0, 0}, b1{0, 0, 1}, c1{0, 0, 2}, d1{0, 0, 3}, far{9, 0, 0};
    const std::vector<WhatIfCell> reads = {b1, a1, c1, d1, far};
    const WhatIfInput five[] = {{a1, Value::number(5)}};
    auto got = ctx.evaluate(five, reads);
    EXPECT_EQ(num(got[0]), 50);  // recalculated although the workbook is manual
    EXPECT_EQ(num(got[1]), 5);
    EXPECT_EQ(num(got[2]), 7);
    EXPECT_TRUE(got[3].is_empty());
    EXPECT_TRUE(got[4].is_empty());
    // An input past the last sheet is skipped; nothing of the last call stays.
    const WhatIfInput nowhere[] = {{far, Value::number(1)}};
    got = ctx.evaluate(nowhere, reads);
    EXPECT_EQ(num(got[0]), 20);
    // Two inputs to one cell: the later wins, also when it repeats the start.
    const WhatIfInput twice[] = {{a1, Value::number(3)}, {a1, Value::number(2)}};
    got = ctx.evaluate(twice, reads);
    EXPECT_EQ(num(got[0]), 20);
    const WhatIfInput again[] = {{a1, Value::number(2)}, {a1, Value::number(3)}};
    EXPECT_EQ(num(ctx.evaluate(again, reads)[0]), 30);
    EXPECT_TRUE(active(engine).workbook_ptr().same(before));
    EXPECT_EQ(number_at(engine, 0, 1), 20);
}

// A1 = 1 and a chain A2 = A1+1 … A101 = A100+1, beside 5,000 formulas
// C1 = D1*2 … that no input reaches.
model::Workbook chain_book() {
    model::Workbook b;
    model::Sheet& s = b.sheet_mut(0);
    EXPECT_TRUE(s.set_value(0, 0, Value::number(1)));
    for (std::uint32_t r = 1; r <= 100; ++r)
        EXPECT_TRUE(s.set_cell(r, 0, formula_cell("A" + std::to_string(r) + "+1")));
    for (std::uint32_t r = 0; r < 5000; ++r)
        EXPECT_TRUE(s.set_cell(r, 2, formula_cell("D" + std::to_string(r + 1) + "*2")));
    return b;
}

TEST(WhatIfContextTest, EvaluatesWhatTheInputsReachOverTheDocumentsOwnIndex) {
    Engine engine;
    open(engine, chain_book());
    const Document& doc = active(engine);
    const std::size_t filed = doc.calc.deps.formula_count();
    WhatIfContext ctx(doc);
    const WhatIfCell a1{0, 0, 0}, a50{0, 49, 0}, a101{0, 100, 0};
    const std::vector<WhatIfCell> reads = {a101, a50};
    const WhatIfInput ten[] = {{a1, Value::number(10)}};
    auto got = ctx.evaluate(ten, reads);
    EXPECT_EQ(num(got[0]), 110);
    EXPECT_EQ(ctx.last_evaluated(), 100u);  // the chain, none of the 5,000
    // An input over a formula cell: the cells after it follow the value, and
    // the next question has the formula back.
    const WhatIfInput over[] = {{a50, Value::number(0)}};
    got = ctx.evaluate(over, reads);
    EXPECT_EQ(num(got[0]), 51);
    EXPECT_EQ(num(got[1]), 0);
    EXPECT_LE(ctx.last_evaluated(), 52u);
    got = ctx.evaluate(ten, reads);
    EXPECT_EQ(num(got[0]), 110);
    EXPECT_EQ(num(got[1]), 59);
    // The document's index was read, never written.
    EXPECT_EQ(doc.calc.deps.formula_count(), filed);
    EXPECT_TRUE(doc.calc.deps.is_formula(calc::CellKey{0, 49, 0}));
    EXPECT_EQ(number_at(engine, 100, 0), 101);
}

TEST(WhatIfContextTest, ATrialsSpillsReachTheFormulasThatReadThem) {
    // B1 = 3, C1 = SEQUENCE(B1) spilling down, E1 = SUM(C1:C10), F1 = ROWS(C1#).
    Engine engine;
    open(engine, model::Workbook());
    for (const auto& [cell, input] :
         {std::pair{"B1", "3"}, std::pair{"C1", "=SEQUENCE(B1)"}, std::pair{"E1", "=SUM(C1:C10)"},
          std::pair{"F1", "=ROWS(C1#)"}})
        ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
    WhatIfContext ctx(active(engine));
    const WhatIfCell b1{0, 0, 1}, e1{0, 0, 4}, f1{0, 0, 5}, c5{0, 4, 2};
    const std::vector<WhatIfCell> reads = {e1, f1, c5};
    for (const double n : {5.0, 2.0, 7.0, 3.0}) {
        const WhatIfInput in[] = {{b1, Value::number(n)}};
        const auto got = ctx.evaluate(in, reads);
        EXPECT_EQ(num(got[0]), n * (n + 1) / 2) << n;
        EXPECT_EQ(num(got[1]), n) << n;
        if (n >= 5)
            EXPECT_EQ(num(got[2]), 5) << n;
        else
            EXPECT_TRUE(got[2].is_empty()) << n;
    }
    EXPECT_EQ(number_at(engine, 0, 4), 6);
}

// Two answers are the same: same kind, the same bits for a number.
::testing::AssertionResult same_value(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return ::testing::AssertionFailure() << "kinds differ";
    switch (a.kind()) {
        case ValueKind::Number:
            if (std::bit_cast<std::uint64_t>(a.as_number()) ==
                std::bit_cast<std::uint64_t>(b.as_number()))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << a.as_number() << " vs " << b.as_number();
        case ValueKind::Text:
            if (a.as_text() == b.as_text()) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << a.as_text() << " vs " << b.as_text();
        case ValueKind::Error:
            if (a.as_error() == b.as_error()) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "errors differ";
        default:
            return ::testing::AssertionSuccess();
    }
}

struct TrialCase {
    const char* name;
    // Cells set in order on the first sheet ("Sheet2!" cells on a second).
    std::vector<std::pair<std::string, std::string>> cells;
};

// Trials that all write the same cells share one trial workbook from one to
// the next; whatever the workbook holds, every trial must answer what the
// general recalculation of a fresh copy answers, here the copy's own index.
TEST(WhatIfContextTest, RepeatedTrialsAnswerAsTheGeneralRecalculation) {
    std::vector<TrialCase> cases = {
        {"chain",
         {{"B1", "1"},
          {"B2", "2"},
          {"C1", "=B1+B2"},
          {"C2", "=C1*1.0001+B1"},
          {"C3", "=C2/B2"},
          {"D1", "=IF(B1>2,\"big\",C3)"},
          {"D2", "=B1&B2"},
          {"E3", "=B2*10"}}},
        {"an array appears and spills",
         {{"B1", "1"},
          {"B2", "2"},
          {"C1", "=IF(B1>5,SEQUENCE(3),B1+B2)"},
          {"D1", "=SUM(C1:C3)"},
          {"D2", "=C1"}}},
        {"an array appears and is blocked",
         {{"B1", "1"},
          {"B2", "2"},
          {"C3", "x"},
          {"C1", "=IF(B1>5,SEQUENCE(3),B1+B2)"},
          {"D1", "=SUM(C1:C3)"},
          {"D2", "=C1"}}},
        {"a spill already there",
         {{"B1", "2"}, {"B2", "2"}, {"C1", "=SEQUENCE(B1)+B2"}, {"D1", "=SUM(C1#)"}}},
        {"volatile", {{"B1", "1"}, {"B2", "2"}, {"C1", "=B1+B2+RAND()*0"}, {"D1", "=C1*2"}}},
        {"lookups over other sheets",
         {{"A1", "1"},
          {"A2", "2"},
          {"A3", "3"},
          {"B1", "2"},
          {"B2", "1"},
          {"Sheet2!A1", "=VLOOKUP(Sheet1!B1,Sheet1!A1:A3,1,FALSE)"},
          {"C1", "=SUMIF(A1:A3,\">=\"&B2)+Sheet2!A1"},
          {"D1", "=COUNTIF(A1:A3,B1)"}}},
        {"a circular reference beside",
         {{"B1", "1"}, {"B2", "2"}, {"E1", "=E2+1"}, {"E2", "=E1"}, {"C1", "=B1*B2"}}},
        {"reads that follow the inputs",
         {{"B1", "1"},
          {"B2", "2"},
          {"C1", "=IF(B1>4,D3,D2)"},
          {"D2", "=B2*2"},
          {"D3", "=D2+C4"},
          {"C4", "=B1-1"},
          {"A3", "=SUM(C1:D3)"},
          {"E2", "=IFERROR(1/A3,\"none\")"}}},
        {"arithmetic that fails on the way",
         {{"B1", "1"},
          {"B2", "2"},
          {"C1", "=B1/(B2-2)"},
          {"C2", "=(C1+1.5)*B2-B1/4"},
          {"D1", "=C2/0"},
          {"D2", "=D1+1"},
          {"E1", "=1E308*B2*10"},
          {"E3", "=(B1+B2)*(B1-B2)/(B2+0.5)"}}},
        {"sums of products over the inputs",
         {{"B1", "1"},
          {"B2", "2"},
          {"A1", "0.5"},
          {"A2", "-3"},
          {"A3", "x"},
          {"A4", "TRUE"},
          {"C1", "=SUMPRODUCT(A1:A2,B1:B2)"},
          {"C2", "=SUMPRODUCT(B1:B2,A1:A2,A1:A2)"},
          {"C3", "=SUMPRODUCT(A2:A4,B1:B3)"},
          {"C4", "=SUMPRODUCT(B1:B2,C1:C2)"},
          {"D1", "=SUMPRODUCT(A1:A2,B1:B3)"},
          {"D2", "=SUMPRODUCT(B1:B2,B1:B2)*1E308"},
          {"D3", "=C4+SUMPRODUCT(C1:C2,A1:A2)"},
          {"D4", "=SUMPRODUCT(A1:B2,C1:D2)"},
          {"E1", "=SUMPRODUCT(B2:B1,A2:A1)"}}},
        {"sums of products that meet errors",
         {{"B1", "1"},
          {"B2", "2"},
          {"A1", "#N/A"},
          {"A2", "4"},
          {"C1", "=SUMPRODUCT(A1:A2,B1:B2)"},
          {"C2", "=SUMPRODUCT(A2:A3,B1:B2)"},
          {"C3", "=SUMPRODUCT(C1:C2,B1:B2)"},
          {"D1", "=SUMPRODUCT(B1:B2,E1:E2)"},
          {"E1", "=1/(B1-2)"},
          {"E2", "=B2&\"\""}}},
    };
    // A chain longer than one evaluation may nest, read by cells that come
    // before it, beside and above it.
    std::vector<std::pair<std::string, std::string>> long_chain = {
        {"B1", "1"}, {"B2", "2"}, {"C5", "=B1+B2"}};
    for (int r = 6; r <= 150; ++r)
        long_chain.push_back(
            {"C" + std::to_string(r), "=C" + std::to_string(r - 1) + "*1.0001+B1"});
    long_chain.push_back({"E1", "=C150"});
    long_chain.push_back({"A2", "=C100-E1"});
    long_chain.push_back({"D4", "=SUM(C5:C150)"});
    const Value none = Value::empty();
    const std::vector<std::pair<Value, Value>> trials = {
        {Value::number(5), Value::number(3)},
        {Value::number(7), Value::number(0)},
        {Value::number(1), Value::number(9)},
        {Value::number(2), Value::number(2)},
        {Value::text_from_str("x"), Value::number(4)},
        {Value::error(ErrorKind::NA), Value::number(1)},
        {none, Value::number(6)},
        {Value::number(8), none},
        {Value::boolean(true), Value::number(2.5)},
        {Value::number(3), Value::number(3)},
        {Value::number(6), Value::number(-1)},
        {Value::number(1), Value::number(2)},
    };
    const WhatIfCell b1{0, 0, 1}, b2{0, 1, 1};
    std::vector<WhatIfCell> reads;
    for (std::uint64_t sheet : {0, 1})
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t c = 0; c < 5; ++c) reads.push_back({sheet, r, c});
    cases.push_back({"a long chain read from above", long_chain});
    for (const TrialCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine engine;
        model::Workbook start;
        ASSERT_TRUE(start.add_sheet("Sheet2"));
        open(engine, std::move(start));
        for (const auto& [cell, input] : tc.cells)
            ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
        const Document& doc = active(engine);
        WhatIfContext kept(doc);
        calc::CalcState state = doc.calc;
        for (std::size_t t = 0; t < trials.size(); ++t) {
            const WhatIfInput in[] = {{b1, trials[t].first}, {b2, trials[t].second}};
            WhatIfContext fresh(state, doc.workbook());
            const auto want = fresh.evaluate(in, reads);
            const auto got = kept.evaluate(in, reads);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(same_value(got[i], want[i]))
                    << "trial " << t << " cell " << reads[i].sheet << ":" << reads[i].row << ","
                    << reads[i].col;
        }
    }
}

// Under manual calculation a document may store values its formulas no
// longer give. A trial that finds some of its inputs' values there already
// recalculates only from the others, so the formulas those others do not
// reach keep showing what the document stores.
TEST(WhatIfContextTest, TrialsOfSomeInputsKeepWhatTheDocumentStores) {
    Engine engine;
    open(engine, model::Workbook());
    for (const auto& [cell, input] :
         {std::pair{"B1", "1"}, std::pair{"B2", "2"}, std::pair{"C1", "=B1*10"},
          std::pair{"C2", "=B2*10"}, std::pair{"C3", "=SUMPRODUCT(B1:B2,B1:B2)"},
          std::pair{"C4", "=C2+1"}})
        ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
    ASSERT_TRUE(run_command(engine, "formulas.calculationOptions", Json{{"mode", "manual"}}));
    ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", "B2"}, {"input", "5"}}));
    ASSERT_EQ(number_at(engine, 1, 2), 20);  // C2 still shows B2 = 2
    const Document& doc = active(engine);
    WhatIfContext kept(doc);
    const WhatIfCell b1{0, 0, 1}, b2{0, 1, 1};
    const std::vector<WhatIfCell> reads = {{0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}};
    // Both written, then B2 found there (once B1 too), then one input alone.
    const std::vector<std::vector<WhatIfInput>> trials = {
        {{b1, Value::number(7)}, {b2, Value::number(8)}},
        {{b1, Value::number(3)}, {b2, Value::number(5)}},
        {{b1, Value::number(1)}, {b2, Value::number(5)}},
        {{b1, Value::number(4)}},
        {{b2, Value::number(5)}, {b1, Value::number(6)}},
    };
    for (std::size_t t = 0; t < trials.size(); ++t) {
        WhatIfContext fresh(doc.calc, doc.workbook());
        const auto want = fresh.evaluate(trials[t], reads);
        const auto got = kept.evaluate(trials[t], reads);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(same_value(got[i], want[i])) << "trial " << t << " row " << i;
    }
    const WhatIfInput both[] = {{b1, Value::number(3)}, {b2, Value::number(5)}};
    EXPECT_EQ(num(kept.evaluate(both, reads)[1]), 20);
}

TEST(WhatIfContextTest, NumbersBecomeInputValues) {
    EXPECT_EQ(whatif_number(1.5).as_number(), 1.5);
    EXPECT_EQ(whatif_number(std::numeric_limits<double>::infinity()).as_error(), ErrorKind::Num);
    EXPECT_EQ(whatif_number(std::nan("")).as_error(), ErrorKind::Num);
}

}  // namespace whatif_context_tests
}  // namespace calvix::engine
