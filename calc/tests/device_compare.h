// calc/tests/device_compare.h — the workbooks of calc/tests/device_workbooks.h
// recalculated twice, round by round: with the speed devices on and with
// them off (core/plain_evaluation.h), every cell compared bit for bit.
//
// A speed device may change the cost, never the result, and a device tested
// alone is tested on the shapes its author had in mind: here the shapes come
// from a seeded generator (the calc tests) or from a fuzz input (the fuzz
// target), and the plain evaluation is the answer. No GoogleTest here: the
// fuzz target builds it too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/deps/calc_state.h"
#include "calc/deps/dependency_index.h"
#include "calc/pass/recalc.h"
#include "calc/tests/device_workbooks.h"
#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/plain_evaluation.h"
#include "core/value.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::calc::device_testing {

// ---------------------------------------------------------------------------
// Replaying a script and comparing.

inline const Clock& fixed_clock() {
    static const FixedClock clock(1717200000000.0);
    return clock;
}

class Replay {
  public:
    explicit Replay(unsigned threads) {
        state_.eval_threads = threads;
        if (threads > 1) {
            state_.parallel_from = 1;
            state_.beside_from = 1;
        } else {
            state_.parallel_from = std::numeric_limits<std::size_t>::max();
        }
    }

    const model::Workbook& workbook() const { return wb_; }

    void play(const Round& round, bool first) {
        switch (round.kind) {
            case Round::Kind::RecalcAll:
                recalc_all(state_, wb_, fixed_clock());
                return;
            case Round::Kind::Undo:
            case Round::Kind::Redo: {
                std::vector<model::Workbook>& from =
                    round.kind == Round::Kind::Undo ? undo_ : redo_;
                std::vector<model::Workbook>& to = round.kind == Round::Kind::Undo ? redo_ : undo_;
                if (from.empty()) return;
                to.push_back(wb_);
                wb_ = std::move(from.back());
                from.pop_back();
                rebuild_dependencies(state_.deps, state_.circular, wb_);
                return;
            }
            case Round::Kind::Edit:
                break;
        }
        if (!first) undo_.push_back(wb_);
        redo_.clear();
        std::vector<CellKey> changed;
        for (const CellWrite& w : round.writes) {
            apply(w);
            if (w.block) {
                for (std::uint32_t r = w.block->start.row; r <= w.block->end.row; ++r)
                    changed.push_back(CellKey{0, r, w.at.col});
            } else {
                changed.push_back(CellKey{0, w.at.row, w.at.col});
            }
        }
        if (first) {
            recalc_all(state_, wb_, fixed_clock());
        } else {
            recalc_changed(state_, wb_, changed, fixed_clock());
        }
    }

  private:
    void apply(const CellWrite& w) {
        model::Sheet& sheet = wb_.sheet_mut(0);
        if (w.block)
            for (std::uint32_t r = w.block->start.row; r <= w.block->end.row; ++r)
                for (std::uint32_t c = w.block->start.col; c <= w.block->end.col; ++c)
                    sheet.remove_cell(r, c);
        if (w.clear) {
            sheet.remove_cell(w.at.row, w.at.col);
            return;
        }
        model::Cell cell;
        if (!w.formula.empty()) {
            model::Formula f = model::Formula::from_text(w.formula);
            if (w.block) f.set_array(*w.block);
            cell.formula = model::FormulaPtr::make(std::move(f));
        } else {
            cell.value = w.value;
        }
        (void)sheet.set_cell(w.at.row, w.at.col, std::move(cell));
    }

    model::Workbook wb_ = model::Workbook::new_workbook();
    CalcState state_;
    std::vector<model::Workbook> undo_;
    std::vector<model::Workbook> redo_;
};

// The first cell where the two workbooks differ (value, kind or bits), as a
// line; empty when every cell and every spill agrees.
inline std::string first_difference(const model::Workbook& devices, const model::Workbook& plain) {
    const model::Sheet& a = devices.sheet(0);
    const model::Sheet& b = plain.sheet(0);
    const std::optional<RangeRef> ua = a.used_range();
    const std::optional<RangeRef> ub = b.used_range();
    if (ua.has_value() != ub.has_value()) return "the used ranges differ";
    if (!ua) return {};
    const std::uint32_t last_row = std::max(ua->end.row, ub->end.row);
    const std::uint32_t last_col = std::max(ua->end.col, ub->end.col);
    for (std::uint32_t r = 0; r <= last_row; ++r)
        for (std::uint32_t c = 0; c <= last_col; ++c) {
            const Value x = a.value_at(r, c);
            const Value y = b.value_at(r, c);
            if (same_bits(x, y) || (x.is_empty() && y.is_empty())) continue;
            std::string where = a1_of(CellRef{r, c});
            if (const model::CellPtr cell = a.cells().get(r, c); cell && cell->has_formula())
                where += " " + std::string(cell->formula->text());
            return where + ": " + value_text(x) + " with the devices, " + value_text(y) + " plain";
        }
    if (!(*a.spill_ranges == *b.spill_ranges)) return "the spill ranges differ";
    return {};
}

// The script played with the devices on and off, compared after every round:
// the first difference with the round it showed in, or empty.
inline std::string compare(const Script& script) {
    Replay devices(script.threads);
    Replay plain(script.threads);
    for (std::size_t i = 0; i < script.rounds.size(); ++i) {
        devices.play(script.rounds[i], i == 0);
        {
            const PlainEvaluation off;
            plain.play(script.rounds[i], i == 0);
        }
        std::string d = first_difference(devices.workbook(), plain.workbook());
        if (!d.empty()) return "round " + std::to_string(i) + ", " + d;
    }
    return {};
}

}  // namespace calvix::calc::device_testing
