// engine/helpers/formula_edits.cpp — the workbook pass of a cell edit.
#include "engine/helpers/formula_edits.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/function_ref.h"
#include "core/name_compare.h"
#include "core/side_by_side.h"
#include "core/usable_processors.h"
#include "engine/limits.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"
#include "model/cells/band.h"
#include "model/cells/cell_store.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Below this many formulas a slice is not worth a thread of its own.
constexpr std::size_t kFormulasPerThread = 16384;

// Calls work(begin, end) over slices that together cover [0, count), on up
// to kMaxFormulaEditThreads threads (the calling one among them), one thread per
// kFormulasPerThread of `weight` (the formulas or cells the whole job
// looks at), and no more threads than the processors the process may run
// on: threads past those only take turns on them, and the calling one then
// waits for their slices as well as doing its own. Every slice reads only
// and writes only its own results. A failure is thrown again once the
// running slices have ended; the slices not yet started are left out.
void run_in_slices(std::size_t count, std::size_t weight,
                   FunctionRef<void(std::size_t, std::size_t)> work) {
    const unsigned hardware = usable_processors();
    const std::size_t threads = std::min<std::size_t>(
        {std::size_t(std::min(hardware, kMaxFormulaEditThreads)), weight / kFormulasPerThread,
         count, std::size_t(kMaxFormulaEditThreads)});
    if (threads <= 1) {
        work(0, count);
        return;
    }
    // A few slices per thread, so that a slow one does not hold up the end.
    const std::size_t slices = std::min(count, threads * 4);
    const std::size_t size = (count + slices - 1) / slices;
    run_side_by_side<NoJobState>(slices, static_cast<unsigned>(threads),
                                 [&](NoJobState&, std::size_t i) {
                                     const std::size_t begin = std::min(count, i * size);
                                     work(begin, std::min(count, begin + size));
                                 });
}

// A carried formula for a cell of one band (its row within the band).
struct BandWrite {
    std::uint32_t row;
    std::uint32_t col;
    model::FormulaPtr formula;
};

}  // namespace

std::optional<RangeRef> shift_range_ref(const RangeRef& range, const formula::SheetEdit& edit) {
    const formula::CellAddr start{std::min(range.start.row, range.end.row),
                                  std::min(range.start.col, range.end.col), false, false};
    const formula::CellAddr end{std::max(range.start.row, range.end.row),
                                std::max(range.start.col, range.end.col), false, false};
    const auto carried = formula::adjust_ref_area(formula::SheetTarget::current(),
                                                  formula::RefArea::area(start, end), edit);
    if (!carried) return std::nullopt;
    return formula::ref_bounds(carried->area);
}

void rewrite_formulas_for_edit(model::Workbook& workbook, std::string_view edited_sheet,
                               const formula::SheetEdit& edit) {
    // Block moves leave array blocks as stored; line and cell edits carry them.
    const bool carries_arrays = !std::holds_alternative<formula::SheetEdit::MoveBlock>(edit.kind) &&
                                !std::holds_alternative<formula::SheetEdit::MoveToSheet>(edit.kind);
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const std::string host = workbook.sheet(s).name;
        const bool edited = carries_arrays && eq_ignore_ascii_case(host, edited_sheet);
        // The carried formula, or none when it stays as it is.
        const auto carry = [&](const model::FormulaPtr& formula) -> model::FormulaPtr {
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) return {};
            std::optional<RangeRef> block;
            if (formula->array()) block = *formula->array();
            bool block_changed = false;
            if (edited && formula->array()) {
                const std::optional<RangeRef> moved = shift_range_ref(*formula->array(), edit);
                block_changed = moved != std::optional<RangeRef>(*formula->array());
                block = moved;
            }
            formula::Expr moved = formula::adjust_refs_for_edit(*tree, host, edited_sheet, edit);
            if (moved.same_tree(*tree) && !block_changed) return {};
            if (formula->prints_as(moved) && !block_changed) return {};
            model::Formula next = model::Formula::from_tree(std::move(moved));
            next.set_array(std::move(block));
            next.set_dynamic(formula->dynamic());
            return model::FormulaPtr::make(std::move(next));
        };
        // Band by band, on several threads: each reads its bands in place and
        // keeps its carried formulas per band, so that the writes go straight
        // into the band instead of down the store's index once per cell.
        const model::CellStore& store = workbook.sheet(s).cells();
        const std::vector<std::uint32_t> numbers = store.band_numbers();
        std::vector<std::vector<BandWrite>> writes(numbers.size());
        // A leaf known to hold no formula is passed unread; threads are
        // sized by the cells of the other leaves.
        const auto unread = [](const model::Band::Leaf& leaf) { return leaf.counts.formulas == 0; };
        std::size_t read = 0;
        store.for_each_leaf([&](std::uint32_t, const model::Band::Leaf& leaf) {
            if (!unread(leaf)) read += leaf.size();
        });
        if (read == 0) continue;
        run_in_slices(numbers.size(), read, [&](std::size_t begin, std::size_t end) {
            for (std::size_t b = begin; b < end; ++b) {
                const model::Band& band = *store.band(numbers[b]);
                for (std::uint32_t l = 0; l < band.leaf_count(); ++l) {
                    const model::Band::Leaf& leaf = band.leaf(l);
                    if (unread(leaf)) continue;
                    for (std::uint32_t i = 0; i < leaf.size(); ++i) {
                        if (!leaf.has_formula(i)) continue;
                        if (model::FormulaPtr next = carry(leaf.formula(i)))
                            writes[b].push_back(
                                {leaf.row(i), leaf.slots[i].col(), std::move(next)});
                    }
                }
            }
        });
        std::vector<std::size_t> changed;
        std::size_t count = 0;
        for (std::size_t b = 0; b < writes.size(); ++b) {
            if (writes[b].empty()) continue;
            changed.push_back(b);
            count += writes[b].size();
        }
        if (changed.empty()) continue;
        // The bands are made private one after the other (that changes the
        // store's index), then written on several threads, one band each.
        model::Sheet& sheet = workbook.sheet_mut(s);
        std::vector<model::Band*> bands(changed.size());
        for (std::size_t i = 0; i < changed.size(); ++i)
            bands[i] = sheet.band_for_writing(numbers[changed[i]]);
        run_in_slices(changed.size(), count, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                for (BandWrite& w : writes[changed[i]]) {
                    bands[i]->update(w.row, w.col, [&](model::Cell& cell) {
                        cell.formula = std::move(w.formula);
                    });
                }
            }
        });
    }
    if (workbook.names->empty()) return;
    std::vector<std::pair<std::size_t, std::string>> renamed;
    for (std::size_t i = 0; i < workbook.names->size(); ++i) {
        const model::DefinedName& name = (*workbook.names)[i];
        auto tree = formula::parse_formula(name.formula, false, true);
        if (!tree) continue;
        // No host sheet: only references naming the edited sheet move.
        formula::Expr moved = formula::adjust_refs_for_edit(*tree, {}, edited_sheet, edit);
        if (moved.same_tree(*tree)) continue;
        std::string text = formula::formula_text(moved);
        if (text != name.formula) renamed.emplace_back(i, std::move(text));
    }
    if (renamed.empty()) return;
    auto& names = workbook.names.write();
    for (auto& [i, text] : renamed) names[i].set_formula(std::move(text));
}

}  // namespace calvix::engine
