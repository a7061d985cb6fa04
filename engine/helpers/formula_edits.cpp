// engine/helpers/formula_edits.cpp — the workbook pass of a cell edit.
#include "engine/helpers/formula_edits.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "core/function_ref.h"
#include "core/name_compare.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Below this many formulas a slice is not worth a thread of its own.
constexpr std::size_t kFormulasPerThread = 16384;
constexpr unsigned kMaxThreads = 8;

// Calls work(begin, end) over slices that together cover [0, count), on up
// to kMaxThreads threads (the calling one among them); every slice reads
// only and writes only its own results. The first exception is thrown again
// once all slices have ended.
void run_in_slices(std::size_t count, FunctionRef<void(std::size_t, std::size_t)> work) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min<std::size_t>({std::size_t(std::min(hardware, kMaxThreads)),
                               count / kFormulasPerThread, std::size_t(kMaxThreads)});
    if (threads <= 1) {
        work(0, count);
        return;
    }
    // A few slices per thread, so that a slow one does not hold up the end.
    const std::size_t slices = threads * 4;
    const std::size_t size = (count + slices - 1) / slices;
    std::vector<std::exception_ptr> failures(slices);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < slices;) {
            const std::size_t begin = std::min(count, i * size);
            try {
                work(begin, std::min(count, begin + size));
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
        run();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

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
            model::ArrayBlock block = formula->array;
            bool block_changed = false;
            if (edited && formula->array) {
                const std::optional<RangeRef> moved = shift_range_ref(*formula->array, edit);
                block_changed = moved != std::optional<RangeRef>(*formula->array);
                block = moved ? model::ArrayBlock(*moved) : model::ArrayBlock();
            }
            formula::Expr moved = formula::adjust_refs_for_edit(*tree, host, edited_sheet, edit);
            if (moved.same_tree(*tree) && !block_changed) return {};
            model::Formula next = model::Formula::from_tree(std::move(moved));
            if (next.text.view() == formula->text.view() && !block_changed) return {};
            next.array = std::move(block);
            next.dynamic = formula->dynamic;
            return model::FormulaPtr::make(std::move(next));
        };
        std::vector<std::pair<CellRef, model::FormulaPtr>> cells = formula_cells(workbook.sheet(s));
        std::vector<model::FormulaPtr> carried(cells.size());
        run_in_slices(cells.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) carried[i] = carry(cells[i].second);
        });
        if (std::none_of(carried.begin(), carried.end(), [](const auto& f) { return bool(f); }))
            continue;
        model::Sheet& sheet = workbook.sheet_mut(s);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (carried[i])
                sheet.set_formula(cells[i].first.row, cells[i].first.col, std::move(carried[i]));
        }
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
