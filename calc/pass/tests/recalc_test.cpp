// calc/pass/tests/recalc_test.cpp — the recalculation driver: full and incremental
// recalculation, evaluating only the closure of an edit, Manual mode,
// circular references, formulas that do not parse, spills placed, blocked
// and unblocked through edits, the pass limit, and the profile lines.
#include "calc/pass/recalc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "calc/pass/eval_formula.h"
#include "calc/tests/recalc_fixture.h"
#include "core/limits.h"
#include "core/profile_switch.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::at;
using testing::Document;

// Sets CALVIX_PROFILE for one scope and captures standard error.
class ProfileCapture {
  public:
    ProfileCapture() {
        ::setenv("CALVIX_PROFILE", "1", 1);
        reread_profile_switch();
        ::testing::internal::CaptureStderr();
    }
    std::string take() {
        ::unsetenv("CALVIX_PROFILE");
        reread_profile_switch();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST(RecalcTest, FullRecalculationEvaluatesEveryFormula) {
    Document doc;
    doc.put("A1", "1");
    doc.put("A2", "=A1+1");
    doc.put("A3", "=A2*A1+A2");
    doc.put("B1", "=A3&\"x\"");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A2"), "2");
    EXPECT_EQ(doc.shown("A3"), "4");
    EXPECT_EQ(doc.shown("B1"), "\"4x\"");
    EXPECT_EQ(doc.state.evaluated, 3u);
    EXPECT_EQ(doc.state.deps.formula_count(), 3u);
}

TEST(RecalcTest, EditEvaluatesOnlyTheClosureOfTheChangedCells) {
    // A1 -> B1 -> C1 (a chain), D1 reads nothing of it, E1 reads A2,
    // F1 uses a defined name (so it joins every recalculation).
    Document doc;
    doc.book.name("Rate", "Sheet1!$G$1");
    doc.put("A1", "1");
    doc.put("A2", "2");
    doc.put("G1", "3");
    doc.put("B1", "=A1*2");
    doc.put("C1", "=B1+1");
    doc.put("D1", "=7+1");
    doc.put("E1", "=A2*10");
    doc.put("F1", "=Rate*2");
    doc.recalc_all();
    ASSERT_EQ(doc.state.evaluated, 5u);

    struct Case {
        const char* cell;
        const char* text;
        std::uint64_t evaluated;  // the closure plus the one volatile formula
        const char* check_cell;
        const char* expected;
    };
    const Case cases[] = {
        {"A1", "5", 3, "C1", "11"},      // B1, C1, F1
        {"A2", "4", 2, "E1", "40"},      // E1, F1
        {"Z9", "1", 1, "F1", "6"},       // nobody reads Z9: only F1
        {"B1", "=A1*3", 3, "C1", "16"},  // B1 itself, C1, F1
        {"G1", "10", 1, "F1", "20"},     // F1 (G1 is read only through the name)
    };
    for (const Case& c : cases) {
        doc.edit(c.cell, c.text);
        EXPECT_EQ(doc.state.evaluated, c.evaluated) << c.cell;
        EXPECT_EQ(doc.shown(c.check_cell), c.expected) << c.cell;
    }
    EXPECT_EQ(doc.shown("D1"), "8");
}

TEST(RecalcTest, AnEditBeforeAnyFullRecalculationRecalculatesEverything) {
    // B1 reads A1; C1 reads nothing that changes. With no index of the
    // workbook yet, the edit of Z9 must still leave every formula evaluated.
    Document doc;
    doc.put("A1", "2");
    doc.put("B1", "=A1*3");
    doc.put("C1", "=B1+1");
    doc.put("D1", "=7+1");
    doc.edit("Z9", "1");
    EXPECT_EQ(doc.state.evaluated, 3u);
    EXPECT_EQ(doc.shown("B1"), "6");
    EXPECT_EQ(doc.shown("C1"), "7");
    EXPECT_EQ(doc.shown("D1"), "8");
    EXPECT_TRUE(doc.state.deps.covers_workbook());
    // From then on an edit evaluates only its closure.
    doc.edit("A1", "5");
    EXPECT_EQ(doc.state.evaluated, 2u);
    EXPECT_EQ(doc.shown("C1"), "16");
}

TEST(RecalcTest, AnIndexRebuiltWithoutEvaluationServesTheNextEdit) {
    // A workbook put back by undo: its values are current and the index is
    // rebuilt, not recalculated; the next edit evaluates only its closure.
    Document doc;
    doc.put("A1", "2");
    doc.put("B1", "=A1*3");
    doc.put("D1", "=7+1");
    doc.recalc_all();
    CalcState fresh;
    rebuild_dependencies(fresh.deps, fresh.circular, doc.wb());
    doc.state = std::move(fresh);
    doc.edit("A1", "4");
    EXPECT_EQ(doc.state.evaluated, 1u);
    EXPECT_EQ(doc.shown("B1"), "12");
}

TEST(RecalcTest, EditOfALongColumnTouchesOnlyItsReaders) {
    Document doc;
    for (int r = 1; r <= 500; ++r) {
        doc.put("A" + std::to_string(r), std::to_string(r));
        doc.put("B" + std::to_string(r), "=A" + std::to_string(r) + "*2");
    }
    doc.recalc_all();
    EXPECT_EQ(doc.state.evaluated, 500u);
    doc.edit("A250", "1000");
    EXPECT_EQ(doc.state.evaluated, 1u);
    EXPECT_EQ(doc.shown("B250"), "2000");
    EXPECT_EQ(doc.shown("B251"), "502");
}

TEST(RecalcTest, ProfileLinesOfAnEdit) {
    Document doc;
    doc.put("A1", "1");
    doc.put("B1", "=A1*2");
    doc.recalc_all();
    ProfileCapture capture;
    doc.edit("A1", "5");
    const std::string err = capture.take();
    EXPECT_EQ(doc.shown("B1"), "10");
    // "  eval N formulas T ms", "  write-back T ms", then the edit's line.
    const std::size_t eval = err.find("  eval 1 formulas ");
    const std::size_t write = err.find("\n  write-back ");
    const std::size_t recalc = err.find("\nrecalc: 1 seeds, closure 1 cells ");
    ASSERT_NE(eval, std::string::npos) << err;
    ASSERT_NE(write, std::string::npos) << err;
    ASSERT_NE(recalc, std::string::npos) << err;
    EXPECT_EQ(eval, 0u);
    EXPECT_LT(write, recalc);
    EXPECT_NE(err.find(" ms, run "), std::string::npos);
    EXPECT_EQ(err.back(), '\n');
    // Times carry one decimal.
    const std::size_t ms = err.find(" ms\n");
    ASSERT_NE(ms, std::string::npos);
    EXPECT_EQ(err[ms - 2], '.') << err;
}

TEST(RecalcTest, NoProfileLinesWithoutTheVariable) {
    ::unsetenv("CALVIX_PROFILE");
    reread_profile_switch();
    Document doc;
    doc.put("B1", "=A1*2");
    ::testing::internal::CaptureStderr();
    doc.recalc_all();
    doc.edit("A1", "2");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(RecalcTest, ManualModeEvaluatesOnlyChangedFormulas) {
    Document doc;
    doc.put("A1", "1");
    doc.put("B1", "=A1*2");
    doc.put("C1", "=B1+1");
    doc.recalc_all();
    doc.wb().calc.mode = model::CalcMode::Manual;
    ProfileCapture capture;
    doc.edit("A1", "5");
    EXPECT_EQ(doc.state.evaluated, 0u);
    EXPECT_EQ(doc.shown("B1"), "2");
    doc.edit("B1", "=A1*3");
    const std::string err = capture.take();
    EXPECT_EQ(doc.state.evaluated, 1u);
    EXPECT_EQ(doc.shown("B1"), "15");
    EXPECT_EQ(doc.shown("C1"), "3");  // not a changed cell
    EXPECT_EQ(err.find("recalc: "), std::string::npos) << "Manual mode prints no edit line";
    doc.recalc_all();
    EXPECT_EQ(doc.shown("C1"), "16");
}

TEST(RecalcTest, UnchangedValuesLeaveSheetsShared) {
    Document doc;
    doc.put("A1", "1");
    doc.put("B1", "=A1*2");
    doc.recalc_all();
    model::Workbook before = doc.wb();
    doc.recalc_all();
    EXPECT_TRUE(doc.wb().shares_sheet(0, before));
    EXPECT_EQ(doc.state.evaluated, 1u);
}

TEST(RecalcTest, LongColumnsAreWrittenBackBandByBand) {
    // Enough formulas for many bands and more than one batch of writes.
    Document doc;
    for (int r = 1; r <= 10000; ++r) {
        doc.put("A" + std::to_string(r), std::to_string(r));
        doc.put("B" + std::to_string(r), "=A" + std::to_string(r) + "*2");
    }
    doc.recalc_all();
    EXPECT_EQ(doc.state.evaluated, 10000u);
    for (int r : {1, 64, 65, 4096, 4097, 8192, 10000})
        EXPECT_EQ(doc.shown("B" + std::to_string(r)), std::to_string(2 * r)) << r;

    // An edit rewrites one value: only the band holding it is copied.
    const model::Workbook before = doc.wb();
    doc.edit("A9000", "1");
    EXPECT_EQ(doc.shown("B9000"), "2");
    const model::CellStore& now = doc.wb().sheet(0).cells();
    const model::CellStore& then = before.sheet(0).cells();
    for (std::uint32_t n : then.band_numbers())
        EXPECT_EQ(now.band(n) == then.band(n), n != 8999 / 64) << n;

    // A full recalculation that changes nothing leaves the sheet shared.
    const model::Workbook settled = doc.wb();
    doc.recalc_all();
    EXPECT_TRUE(doc.wb().shares_sheet(0, settled));
}

TEST(RecalcTest, CircularReferences) {
    for (const bool iterative : {false, true}) {
        SCOPED_TRACE(iterative ? "iterative" : "not iterative");
        Document doc;
        doc.wb().calc.iterative = iterative;
        doc.wb().calc.max_iterations = 5;
        doc.put("A1", "=B1+1");
        doc.put("B1", "=A1+1");
        doc.put("C1", "=A1*0+7");
        doc.recalc_all();
        if (!iterative) {
            EXPECT_EQ(doc.shown("A1"), "#CIRC!");
            EXPECT_EQ(doc.shown("B1"), "#CIRC!");
            EXPECT_EQ(doc.shown("C1"), "#CIRC!");
            ASSERT_EQ(doc.state.circular.size(), 1u);
            EXPECT_EQ(doc.state.circular[0], at("A1"));
            // Breaking the cycle empties the list.
            doc.edit("B1", "1");
            EXPECT_EQ(doc.shown("A1"), "2");
            EXPECT_TRUE(doc.state.circular.empty());
        } else {
            EXPECT_TRUE(doc.state.circular.empty());
            // Five passes, each adding 2 to the cycle: B1 then A1.
            EXPECT_EQ(doc.shown("A1"), "10");
            EXPECT_EQ(doc.shown("B1"), "9");
            EXPECT_EQ(doc.shown("C1"), "7");
        }
    }
}

TEST(RecalcTest, FormulaTextThatDoesNotParse) {
    Document doc;
    model::Cell bad;
    bad.value = Value::number(42);  // as read from a file
    bad.formula = model::FormulaPtr::make(model::Formula::from_text("=1+"));
    ASSERT_FALSE(bad.formula->parsed_tree() != nullptr);
    EXPECT_TRUE(doc.wb().sheet_mut(0).set_cell(0, 0, bad));
    doc.put("B1", "=A1+1");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A1"), "42");  // a full recalculation leaves it
    EXPECT_EQ(doc.shown("B1"), "43");
    EXPECT_FALSE(doc.state.deps.is_formula(at("A1")));
    calc::recalc_changed(doc.state, doc.wb(), std::vector<CellKey>{at("A1")});
    EXPECT_EQ(doc.shown("A1"), "#NAME?");
    EXPECT_EQ(doc.shown("B1"), "#NAME?");
}

TEST(RecalcTest, ArraysSpillAndTheirReadersFollow) {
    Document doc;
    doc.put("A1", "={1;2;3}");
    doc.put("C1", "=A2+A3");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A1"), "1");
    EXPECT_EQ(doc.shown("A2"), "2");
    EXPECT_EQ(doc.shown("A3"), "3");
    EXPECT_EQ(doc.spill_of("A1"), "A1:A3");
    EXPECT_EQ(doc.shown("C1"), "5");

    // A value typed into the spill range blocks it; clearing it again lets
    // the array spill in the same recalculation.
    doc.edit("A3", "7");
    EXPECT_EQ(doc.shown("A1"), "#SPILL!");
    EXPECT_EQ(doc.shown("A2"), "<empty>");
    EXPECT_EQ(doc.spill_of("A1"), "");
    EXPECT_EQ(doc.shown("C1"), "7");
    doc.edit("A3", "");
    EXPECT_EQ(doc.shown("A1"), "1");
    EXPECT_EQ(doc.shown("A3"), "3");
    EXPECT_EQ(doc.shown("C1"), "5");

    // A smaller array frees a cell; its readers see it empty.
    doc.edit("A1", "={1;2}");
    EXPECT_EQ(doc.spill_of("A1"), "A1:A2");
    EXPECT_EQ(doc.shown("A3"), "<empty>");
    EXPECT_EQ(doc.shown("C1"), "2");

    // A formula that stops returning an array withdraws its spill.
    doc.edit("A1", "=5");
    EXPECT_EQ(doc.spill_of("A1"), "");
    EXPECT_EQ(doc.shown("C1"), "0");

    // A cell that loses its formula loses its spill.
    doc.edit("A1", "={4;5;6}");
    EXPECT_EQ(doc.shown("C1"), "11");
    doc.edit("A1", "9");
    EXPECT_EQ(doc.spill_of("A1"), "");
    EXPECT_EQ(doc.shown("A2"), "<empty>");
    EXPECT_EQ(doc.shown("C1"), "0");
}

TEST(RecalcTest, ClearingABlockerFarBelowUnblocksTheAnchor) {
    // An anchor 99 rows above the cleared cell: beyond the 64-row search
    // around the cell, found through the scan of emptied cells.
    std::string tall = "={1";
    for (int i = 2; i <= 100; ++i) tall += ";" + std::to_string(i);
    tall += "}";
    Document doc;
    doc.put("A1", tall);
    doc.put("A100", "x");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("A1"), "#SPILL!");
    doc.edit("A100", "");
    EXPECT_EQ(doc.shown("A1"), "1");
    EXPECT_EQ(doc.shown("A100"), "100");
    EXPECT_EQ(doc.spill_of("A1"), "A1:A100");
}

TEST(RecalcTest, ChangingSpillsStopAfterTheLastPass) {
    // A1 spills B1:B2 into A1:A2, and B2 reads A2: every pass changes the
    // array, which seeds B2 again.
    Document doc;
    doc.put("A1", "=B1:B2");
    doc.put("B2", "=A2+1");
    ProfileCapture capture;
    doc.recalc_all();
    const std::string err = capture.take();
    EXPECT_EQ(doc.shown("B2"), "8");
    EXPECT_EQ(doc.shown("A2"), "8");
    EXPECT_EQ(doc.state.evaluated, 16u);
    std::size_t evals = 0, writes = 0;
    for (std::size_t p = err.find("  eval "); p != std::string::npos;
         p = err.find("  eval ", p + 1))
        ++evals;
    for (std::size_t p = err.find("  write-back "); p != std::string::npos;
         p = err.find("  write-back ", p + 1))
        ++writes;
    EXPECT_EQ(evals, 8u);
    EXPECT_EQ(writes, 8u);
    EXPECT_NE(err.find("  not settled after 8 passes, 1 seeds left\n"), std::string::npos) << err;
}

TEST(RecalcTest, SpillsCrossingInOnePassGoByCellOrder) {
    Document doc;
    doc.put("B1", "={1;2;3}");
    doc.put("A2", "={1,2,3}");
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("B1"), "B1:B3");
    EXPECT_EQ(doc.shown("A2"), "#SPILL!");
    EXPECT_EQ(doc.shown("B2"), "2");
}

// The crossing anchor below the first spills once that spill goes with its
// formula: the blocked anchor lies below the removed one, not above or left
// of it.
TEST(RecalcTest, ASpillRemovedWithItsFormulaUnblocksTheAnchorItCrossed) {
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy arrays" : "dynamic arrays");
        Document doc;
        if (legacy) {
            doc.put_array(*parse_range_ref("B1:B3"), "=5");
            doc.put_array(*parse_range_ref("A2:C2"), "=6");
        } else {
            doc.put("B1", "={1;2;3}");
            doc.put("A2", "={6,6,6}");
        }
        doc.recalc_all();
        ASSERT_EQ(doc.shown("A2"), "#SPILL!");
        doc.edit("B1", "");
        EXPECT_EQ(doc.spill_of("A2"), "A2:C2");
        EXPECT_EQ(doc.shown("B2"), "6");
    }
}

TEST(RecalcTest, PlainFormulasGiveWhatTheFullEvaluationGives) {
    // Column A holds inputs; each formula of column C is evaluated by the
    // pass (arithmetic over numbers already known takes a short way there)
    // and again, reading the values the pass wrote, by the full evaluation.
    Document doc;
    const std::vector<std::string_view> inputs = {"3",    "x",      "0", "TRUE",
                                                  "-2.5", "1E+308", "",  "0.1"};
    for (std::size_t r = 0; r < inputs.size(); ++r)
        if (!inputs[r].empty()) doc.put("A" + std::to_string(r + 1), inputs[r]);
    doc.book.add_sheet("Two");
    doc.put("A1", "4", 1);
    const std::vector<std::string_view> formulas = {
        "=A1+1",  "=A1-A1", "=A1*A5",     "=A1/A3",    "=A2+1",       "=A4+1",
        "=A6*10", "=A6+A6", "=A7+1",      "=(A1+2)*3", "=A8+0.2-0.3", "=0.1+0.2-0.3",
        "=C20+1", "=C1*C2", "=A1+Two!A1", "=A1^2+1",   "=A1&1",       "=A1=3",
        "=-A1+1", "=A1%*2", "=1/0+A1",    "=C13/C2",   "=A3-A5*2",    "=C22+C23",
    };
    for (std::size_t r = 0; r < formulas.size(); ++r)
        doc.put("C" + std::to_string(r + 1), formulas[r]);
    doc.recalc_all();
    for (std::size_t r = 0; r < formulas.size(); ++r) {
        SCOPED_TRACE(formulas[r]);
        const CellKey k = at("C" + std::to_string(r + 1));
        const Value full = eval_formula_text(doc.wb(), 0, k.row, k.col, formulas[r]);
        EXPECT_EQ(doc.shown("C" + std::to_string(r + 1)), testing::show(full));
    }
}

TEST(RecalcTest, NonFiniteNumbersReachNoFormula) {
    // However a NaN or an infinity is stored into B1, the cell holds #NUM!,
    // and every formula reading it agrees (before, `=B1` stored the NaN,
    // `=B1&""` gave "0", `=B1=B1` TRUE and `=IF(B1,1,2)` 1).
    using Store = void (*)(model::Sheet&, double);
    const std::pair<const char*, Store> paths[] = {
        {"set_value",
         [](model::Sheet& s, double x) { EXPECT_TRUE(s.set_value(0, 1, Value::number(x))); }},
        {"set_cell",
         [](model::Sheet& s, double x) {
             EXPECT_TRUE(s.set_cell(0, 1, model::Cell{Value::number(x), {}, 2}));
         }},
        {"the cell store, as a file reader fills it",
         [](model::Sheet& s, double x) {
             model::CellStore store = s.cells();
             store.set(0, 1, model::Cell{Value::number(x), {}, 0});
             s.replace_cells(std::move(store));
         }},
    };
    const char* readers[] = {"=B1", "=B1&\"\"", "=B1=B1", "=IF(B1,1,2)", "=SUM(B1:B2)", "=B1:B2"};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const auto& [path, store] : paths) {
        for (const double x : {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf}) {
            for (const bool iterative : {false, true}) {
                SCOPED_TRACE(std::string(path) + " " + std::to_string(x) +
                             (iterative ? " iterative" : ""));
                Document doc;
                doc.wb().calc.iterative = iterative;
                doc.put("B2", "1");
                for (std::size_t i = 0; i < std::size(readers); ++i)
                    doc.put("D" + std::to_string(2 * i + 1), readers[i]);
                doc.recalc_all();
                store(doc.wb().sheet_mut(0), x);
                calc::recalc_changed(doc.state, doc.wb(), std::vector<CellKey>{at("B1")});
                EXPECT_EQ(doc.shown("B1"), "#NUM!");
                for (std::size_t i = 0; i < std::size(readers); ++i)
                    EXPECT_EQ(doc.shown("D" + std::to_string(2 * i + 1)), "#NUM!") << readers[i];
                // The spill of B1:B2 carries the error and the finite value.
                EXPECT_EQ(doc.shown("D12"), "1");
                EXPECT_EQ(doc.spill_of("D11"), "D11:D12");
            }
        }
    }
}

TEST(RecalcTest, ACellOffTheGridNeverReachesTheRecalculation) {
    // A formula at column 0xFFFFFFFF once made the next recalculation size
    // a vector of 16 GiB, and the used range reach column 4294967296.
    Document doc;
    doc.put("A1", "1");
    doc.put("B1", "=A1+1");
    doc.recalc_all();
    model::Cell far;
    far.formula = model::FormulaPtr::make(model::Formula::from_text("=A1*2"));
    model::Sheet& sheet = doc.wb().sheet_mut(0);
    for (const CellRef at : {CellRef{0, 0xFFFFFFFF}, CellRef{0xFFFFFFFF, 0}, CellRef{kMaxRows, 0},
                             CellRef{0, kMaxCols}}) {
        EXPECT_FALSE(sheet.set_cell(at.row, at.col, far));
        EXPECT_FALSE(sheet.set_value(at.row, at.col, Value::number(3)));
    }
    doc.put("A1", "5");
    // A careless caller may still report the refused positions as changed.
    calc::recalc_changed(doc.state, doc.wb(),
                         std::vector<CellKey>{at("A1"), {0, 0, 0xFFFFFFFF}, {0, 0xFFFFFFFF, 0}});
    EXPECT_EQ(doc.shown("B1"), "6");
    EXPECT_EQ(doc.state.deps.formula_count(), 1u);
    EXPECT_EQ(doc.wb().sheet(0).used_range()->to_a1(), "A1:B1");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("B1"), "6");
}

}  // namespace
}  // namespace calvix::calc
