// calc/pass/tests/device_doors_test.cpp — the speed devices the generated
// workbooks of device_compare_test.cpp do not reach, each against its plain
// path, with its door tallied (core/speed_devices.h): the what-if trial plan
// against the general trial, and the shared ranges of a session that
// evaluates a formula alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "calc/deps/calc_state.h"
#include "calc/deps/dependency_index.h"
#include "calc/pass/eval_formula.h"
#include "calc/pass/recalc.h"
#include "calc/pass/recalc_trial.h"
#include "calc/tests/device_compare.h"
#include "core/plain_evaluation.h"
#include "core/speed_devices.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using device_testing::DeviceUse;
using device_testing::fixed_clock;
using device_testing::value_text;

void put(model::Workbook& wb, std::uint32_t row, std::uint32_t col, const std::string& text) {
    model::Cell cell;
    if (!text.empty() && text[0] == '=') {
        cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    } else {
        cell.value = Value::number(std::stod(text));
    }
    (void)wb.sheet_mut(0).set_cell(row, col, std::move(cell));
}

// Inputs in A1:A4 whose sums are exact in no order, formulas over them that
// the plan compiles (a product of sums, a SUMPRODUCT) and one it evaluates
// the general way.
model::Workbook trial_book() {
    model::Workbook wb = model::Workbook::new_workbook();
    const char* const inputs[] = {"0.1", "1E16", "-1E16", "3"};
    for (std::uint32_t r = 0; r < 4; ++r) put(wb, r, 0, inputs[r]);
    put(wb, 0, 1, "=A1*2+A2");
    put(wb, 1, 1, "=B1+A3-A4/3");
    put(wb, 2, 1, "=SUMPRODUCT(A1:A4,A1:A4)");
    put(wb, 3, 1, "=SUM(A1:A4)+B2");
    put(wb, 4, 1, "=MAX(B1:B4)-MIN(A1:A4)");
    return wb;
}

// The values of B1:B5 after a trial writing `x` into A1 and `y` into A3:
// through a plan when one is made, else the general way.
std::vector<Value> trial(const model::Workbook& book, const DependencyIndex& shared, double x,
                         double y) {
    const std::vector<CellKey> cells = {CellKey{0, 0, 0}, CellKey{0, 2, 0}};
    std::vector<CellKey> results;
    for (std::uint32_t r = 0; r < 5; ++r) results.push_back(CellKey{0, r, 1});
    model::Workbook wb = book;
    (void)wb.sheet_mut(0).set_cell(0, 0, model::Cell(Value::number(x)));
    (void)wb.sheet_mut(0).set_cell(2, 0, model::Cell(Value::number(y)));
    CalcState state;
    std::vector<Value> out;
    if (const std::optional<TrialPlan> plan = TrialPlan::make(shared, book, cells))
        if (plan->run(state, wb, results, out, fixed_clock())) return out;
    recalc_trial(shared, state, wb, cells, fixed_clock());
    out.clear();
    for (const CellKey& k : results) out.push_back(wb.sheet(0).value_at(k.row, k.col));
    return out;
}

TEST(DeviceDoors, TrialPlanAgainstTheGeneralTrial) {
    model::Workbook book = trial_book();
    CalcState state;
    recalc_all(state, book, fixed_clock());
    const struct {
        double x, y;
    } trials[] = {{0.1, -1e16}, {0.7, 2.5}, {-1e16, 1e16}, {1e308, 1e308}, {-0.0, 0}};
    DeviceUse use;
    for (const auto& t : trials) {
        const DeviceTally tally;
        const std::vector<Value> devices = trial(book, state.deps, t.x, t.y);
        use.switch_off = tally.counts();
        std::vector<Value> plain;
        {
            const DeviceTally plain_tally;
            const PlainEvaluation off;
            plain = trial(book, state.deps, t.x, t.y);
            use.switch_on = plain_tally.counts();
        }
        for (std::size_t i = 0; i < devices.size(); ++i)
            EXPECT_TRUE(same_bits(devices[i], plain[i]))
                << "B" << i + 1 << " with x " << t.x << ", y " << t.y << ": "
                << value_text(devices[i]) << " through the plan, " << value_text(plain[i])
                << " the general way";
        EXPECT_EQ(unchecked_devices(DeviceComparison::Trials, use.switch_off, use.switch_on), "");
    }
}

// A session that shares its ranges reads a range of constants once for all
// its reads; the plain one reads it at each.
TEST(DeviceDoors, SharedRangesOfASession) {
    model::Workbook wb = model::Workbook::new_workbook();
    for (std::uint32_t r = 0; r < 40; ++r)
        put(wb, r, 0, r % 3 == 0 ? "0.1" : std::to_string(r * 7 % 11));
    const char* const formulas[] = {
        "=SUM(A1:A40)+SUM(A1:A40)*0.1",
        "=SUMPRODUCT(A1:A40,A1:A40)-COUNT(A1:A40)",
        "=AVERAGE(A1:A40)&\"|\"&MAX(A1:A40)",
        "=SUMIF(A1:A40,\">0.1\")+SUMIF(A1:A40,\"<5\",A1:A40)",
    };
    DeviceUse use;
    for (const char* text : formulas) {
        const model::Formula f = model::Formula::from_text(text);
        ASSERT_NE(f.parsed_tree(), nullptr) << text;
        const auto evaluate = [&](bool plain, DeviceCounts& counts) {
            const DeviceTally tally;
            const PlainEvaluation off(plain);
            EvalOnlySession session(wb, 1'000'000, fixed_clock());
            session.share_ranges();
            const Value first = session.eval(*f.parsed_tree(), {}, 0, 0, 3);
            const Value again = session.eval(*f.parsed_tree(), {}, 0, 0, 3);
            EXPECT_TRUE(same_bits(first, again)) << text;
            counts += tally.counts();
            return first;
        };
        const Value devices = evaluate(false, use.switch_off);
        const Value plain = evaluate(true, use.switch_on);
        EXPECT_TRUE(same_bits(devices, plain))
            << text << ": " << value_text(devices) << " shared, " << value_text(plain) << " plain";
    }
    EXPECT_EQ(unchecked_devices(DeviceComparison::Session, use.switch_off, use.switch_on), "");
}

}  // namespace
}  // namespace calvix::calc
