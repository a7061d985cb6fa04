// calc/tests/device_compare.h — the workbooks of calc/tests/device_workbooks.h
// recalculated twice, round by round: with the speed devices on and with
// them off (core/plain_evaluation.h), every cell compared bit for bit; and
// after every round that recalculated only what changed, the same workbook
// recalculated whole, as a file opened afresh is, which must agree too.
// While the comparison runs, the devices' doors are tallied
// (core/speed_devices.h), so that a caller can check that its workbooks
// entered every device with the switch off and none with it on.
//
// A speed device may change the cost, never the result, and a device tested
// alone is tested on the shapes its author had in mind: here the shapes come
// from a seeded generator (the calc tests) or from a fuzz input (the fuzz
// target), and the plain evaluation is the answer. No GoogleTest here: the
// fuzz target builds it too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
#include "core/speed_devices.h"
#include "core/value.h"
#include "model/cells/formula.h"
#include "model/sheet_values.h"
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
    Replay(unsigned threads, std::uint32_t sheets) {
        for (std::uint32_t i = 1; i < sheets; ++i)
            (void)wb_.add_sheet("Sheet" + std::to_string(i + 1));
        state_.eval_threads = threads;
        if (threads > 1) {
            state_.parallel_from = 1;
            state_.beside_from = 1;
        } else {
            state_.parallel_from = std::numeric_limits<std::size_t>::max();
        }
    }

    const model::Workbook& workbook() const { return wb_; }

    // The workbook `of` (its values as left) recalculated whole with a state
    // of its own, on this replay's threads.
    void recalculate_afresh(const model::Workbook& of) {
        wb_ = of;
        recalc_all(state_, wb_, fixed_clock());
    }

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
                    changed.push_back(CellKey{w.sheet, r, w.at.col});
            } else {
                changed.push_back(CellKey{w.sheet, w.at.row, w.at.col});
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
        model::Sheet& sheet = wb_.sheet_mut(w.sheet);
        if (w.block)
            for (std::uint32_t r = w.block->start.row; r <= w.block->end.row; ++r)
                for (std::uint32_t c = w.block->start.col; c <= w.block->end.col; ++c)
                    sheet.remove_cell(r, c);
        if (w.clear) {
            sheet.remove_cell(w.at.row, w.at.col);
            return;
        }
        model::Cell cell;
        if (w.bold) {
            model::Style style;
            style.font.bold = true;
            cell.style = wb_.styles.write().intern(std::move(style));
        }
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
// line; empty when every cell and every spill agrees. `mine` and `theirs`
// name the two.
inline std::string first_difference(const model::Workbook& devices, const model::Workbook& other,
                                    const char* mine = "with the devices,",
                                    const char* theirs = "plain") {
    if (devices.sheets.size() != other.sheets.size()) return "the sheets differ";
    for (std::size_t s = 0; s < devices.sheets.size(); ++s) {
        const model::Sheet& a = devices.sheet(s);
        const model::Sheet& b = other.sheet(s);
        const std::string on = s == 0 ? std::string() : a.name + "!";
        const std::optional<RangeRef> ua = a.used_range();
        const std::optional<RangeRef> ub = b.used_range();
        if (ua.has_value() != ub.has_value()) return on + "the used ranges differ";
        if (!ua) continue;
        const std::uint32_t last_row = std::max(ua->end.row, ub->end.row);
        const std::uint32_t last_col = std::max(ua->end.col, ub->end.col);
        // The stored cells of either (a used range may reach the last cell
        // of the sheet), then the cells of the spills of either.
        std::string found;
        const auto differs = [&](std::uint32_t row, std::uint32_t col) {
            const Value x = a.value_at(row, col);
            const Value y = b.value_at(row, col);
            if (same_bits(x, y) || (x.is_empty() && y.is_empty())) return false;
            found = on + a1_of(CellRef{row, col});
            if (const model::CellPtr cell = a.cells().get(row, col); cell && cell->has_formula())
                found += " " + std::string(cell->formula->text());
            found +=
                std::string(": ") + mine + " " + value_text(x) + " " + theirs + " " + value_text(y);
            return true;
        };
        const RangeRef used{CellRef{0, 0}, CellRef{last_row, last_col}};
        for (const model::Sheet* sheet : {&a, &b})
            for (const model::StoredCell sc : sheet->cells().range_iter(used))
                if (differs(sc.row, sc.col)) return found;
        // The spills' cells, each range once (one both sheets hold is the
        // same cells), a band of rows at a time as each sheet shows them
        // (model/sheet_values.h), a difference then confirmed by value_at: a
        // look-up of the spilled array for each cell of a spill a column
        // tall was most of a comparison's time.
        std::vector<Value> mine_shown, theirs_shown;
        const auto band_differs = [&](const RangeRef& band) {
            const std::uint64_t cols = std::uint64_t{band.end.col} - band.start.col + 1;
            const std::uint64_t n = (std::uint64_t{band.end.row} - band.start.row + 1) * cols;
            const auto shown = [&](const model::Sheet& sheet, std::vector<Value>& out) {
                out.assign(static_cast<std::size_t>(n), Value());
                model::for_each_shown_value(sheet, band, [&](CellRef at, const Value& v) {
                    out[(at.row - band.start.row) * cols + (at.col - band.start.col)] = v;
                });
            };
            shown(a, mine_shown);
            shown(b, theirs_shown);
            for (std::uint64_t i = 0; i < n; ++i) {
                const Value& x = mine_shown[i];
                const Value& y = theirs_shown[i];
                if (same_bits(x, y) || (x.is_empty() && y.is_empty())) continue;
                if (differs(static_cast<std::uint32_t>(band.start.row + i / cols),
                            static_cast<std::uint32_t>(band.start.col + i % cols)))
                    return true;
            }
            return false;
        };
        constexpr std::uint64_t kBandCells = 1 << 16;
        for (const model::Sheet* sheet : {&a, &b})
            for (const auto& [spill, anchor] : *sheet->spill_ranges) {
                if (sheet == &b && a.spill_ranges->contains(spill)) continue;
                const std::uint64_t cols = std::uint64_t{spill.end.col} - spill.start.col + 1;
                const std::uint64_t rows = std::max<std::uint64_t>(1, kBandCells / cols);
                for (std::uint64_t r = spill.start.row; r <= spill.end.row; r += rows) {
                    const auto last = static_cast<std::uint32_t>(
                        std::min<std::uint64_t>(spill.end.row, r + rows - 1));
                    if (band_differs(
                            RangeRef{CellRef{static_cast<std::uint32_t>(r), spill.start.col},
                                     CellRef{last, spill.end.col}}))
                        return found;
                }
            }
        if (!(*a.spill_ranges == *b.spill_ranges)) return on + "the spill ranges differ";
    }
    return {};
}

// How often the doors were entered and declined with the plain-evaluation
// switch off (the devices on) and on, over the comparisons given one.
struct DeviceUse {
    DeviceCounts switch_off;
    DeviceCounts switch_on;
};

// The script played with the devices on and off, compared after every round,
// and after every round but the first that did not recalculate the whole
// workbook, with the devices' workbook recalculated whole: the first round
// that differs, its first difference of each kind, or empty. The doors met count into
// `use` when given.
inline std::string compare(const Script& script, DeviceUse* use = nullptr) {
    const DeviceTally tally;
    DeviceCounts seen = tally.counts();
    // What the doors counted since the last look, into the switch's side.
    const auto count = [&](bool plain_on) {
        const DeviceCounts now = tally.counts();
        if (use != nullptr) (plain_on ? use->switch_on : use->switch_off) += now.since(seen);
        seen = now;
    };
    Replay devices(script.threads, script.sheets);
    Replay plain(script.threads, script.sheets);
    for (std::size_t i = 0; i < script.rounds.size(); ++i) {
        const Round& round = script.rounds[i];
        devices.play(round, i == 0);
        count(false);
        {
            const PlainEvaluation off;
            plain.play(round, i == 0);
            count(true);
        }
        std::string d = first_difference(devices.workbook(), plain.workbook());
        if (!d.empty()) d = "round " + std::to_string(i) + ", " + d;
        if (i != 0 && round.kind != Round::Kind::RecalcAll) {
            Replay whole(script.threads, 1);
            whole.recalculate_afresh(devices.workbook());
            count(false);
            const std::string w = first_difference(devices.workbook(), whole.workbook(),
                                                   "after the round", "recalculated whole");
            if (!w.empty())
                d += (d.empty() ? "" : "; ") + ("round " + std::to_string(i) + ", " + w);
        }
        if (!d.empty()) return d;
    }
    return {};
}

}  // namespace calvix::calc::device_testing
