// engine/json_format/formula_trees.cpp — parsing a store's formula trees on
// worker threads.
#include "engine/json_format/formula_trees.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "core/usable_processors.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Below this many formulas, starting threads costs more than it saves.
constexpr std::size_t kFormulasPerThread = 4096;

struct Pending {
    CellRef at;
    const model::Formula* formula;
};

}  // namespace

void build_formula_trees(model::CellStore& cells, unsigned threads) {
    const auto extent = cells.extent();
    if (!extent) return;
    // The store does not change until every parse is done: the formulas are
    // read in place.
    std::vector<Pending> pending;
    for (const auto& stored : cells.range_iter(*extent)) {
        const model::FormulaPtr& formula = stored.cell.formula;
        if (formula && !formula->parsed_tree()) {
            pending.push_back({{stored.row, stored.col}, formula.get()});
        }
    }
    if (pending.empty()) return;

    // Each parse makes the cell's new record, its text compared with the
    // tree's on the same thread.
    std::vector<std::optional<model::Formula>> made(pending.size());
    const auto parse = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            std::optional<formula::Expr> tree = pending[i].formula->tree();
            if (!tree) continue;
            made[i] = *pending[i].formula;
            made[i]->set_tree(std::move(*tree));
        }
    };
    if (threads == 0) threads = std::max(1u, usable_processors());
    threads = static_cast<unsigned>(
        std::min<std::size_t>({threads, kMaxFormulaTreeThreads,
                               (pending.size() + kFormulasPerThread - 1) / kFormulasPerThread}));
    if (threads <= 1) {
        parse(0, pending.size());
    } else {
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        const std::size_t share = (pending.size() + threads - 1) / threads;
        for (unsigned t = 1; t < threads; ++t) {
            const std::size_t begin = std::min(pending.size(), t * share);
            const std::size_t end = std::min(pending.size(), begin + share);
            workers.emplace_back([&parse, begin, end] { parse(begin, end); });
        }
        parse(0, std::min(pending.size(), share));
    }  // the workers join here

    // A formula record is shared and never changed: each cell gets a new
    // record holding the tree.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (!made[i]) continue;
        cells.update(pending[i].at.row, pending[i].at.col, [&](model::Cell& cell) {
            if (cell.formula) cell.formula = model::FormulaPtr::make(std::move(*made[i]));
        });
    }
}

}  // namespace calvix::engine
