// calc/pass/parallel_eval.cpp — the worker threads of a large pass: which trees
// they take, their stretches of slots, and handing their values over.
#include "calc/pass/parallel_eval.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/base/eval_thread.h"
#include "calc/base/limits.h"
#include "calc/base/value_operators.h"
#include "calc/pass/calc_host.h"
#include "core/usable_processors.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

// Whether a worker may call the function: its catalogue row says so (a name
// the catalogue does not know never is).
bool worker_function(std::string_view name) noexcept {
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(name);
    return fn != nullptr && fn->worker_safe;
}

// Whether the tree calls one of the ...IFS functions.
bool calls_range_search(formula::Node root) noexcept {
    for (formula::NodeId id = 0; id <= root.id(); ++id) {
        const formula::Node n(root.store(), id);
        // Their names all end so (a cheap look at every other call).
        if (n.kind() != formula::ExprKind::Func || !n.name().ends_with("IFS")) continue;
        const functions::FunctionEntry* fn = functions::function_catalogue_init().find(n.name());
        if (fn != nullptr && fn->ifs_walk != functions::IfsWalk::None) return true;
    }
    return false;
}

// A worker gives up on its stretch once this many of its formulas could not
// be finished and they outnumber those it finished: a stretch whose formulas
// read along a chain from earlier stretches finishes nothing, and the pass's
// host is better off without the wasted walk.
constexpr std::size_t kGiveUpAfter = 4096;

// What one worker did with its stretch of slots.
struct Stretch {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t finished = 0;
    bool may_spill = false;
    bool met_array = false;
    bool out_of_memory = false;
    std::uint64_t random_state = 0;  // never drawn from: workers draw nothing
    std::optional<CalcHost> host;
};

void walk_stretch(CalcHost& pass, Stretch& out) {
    // Workers evaluate nothing volatile, so they never ask for NOW; they
    // share the pass's clock all the same. A worker's values go straight
    // where the pass's memo keeps them (the pass reads none of them until
    // they are handed over).
    out.host.emplace(pass.workbook(), *pass.formulas, out.random_state, *pass.clock_,
                     SlotStorage::sharing_values(pass.memo));
    out.host->now_ = pass.now_;
    out.host->file_path_ = pass.file_path_;
    out.host->lambda_budget = pass.lambda_budget;
    // The large ranges the workers read are kept once, for the whole pass.
    out.host->borrowed_cache = &pass.cache();
    CalcHost& host = *out.host;
    host.worker = true;
    const FormulaMap& formulas = *pass.formulas;
    std::size_t failed = 0;
    // The records and trees are loaded ahead, as the pass's own walk does.
    constexpr std::size_t kRecordAhead = 16;
    constexpr std::size_t kTreeAhead = 8;
    for (std::size_t slot = out.first; slot < out.end; ++slot) {
        if (slot + kRecordAhead < out.end)
            __builtin_prefetch(formulas.value_at(slot + kRecordAhead).tree);
        if (slot + kTreeAhead < out.end)
            if (const formula::Expr* tree = formulas.value_at(slot + kTreeAhead).tree)
                tree->prefetch();
        const FormulaEntry& entry = formulas.value_at(slot);
        if (entry.tree == nullptr) continue;  // #NAME?: the pass's host writes it
        if (entry.array != nullptr || !worker_safe_tree(entry.tree->root())) {
            out.may_spill = true;
            continue;
        }
        if (host.finish_on_worker(slot)) {
            ++out.finished;
            continue;
        }
        if (host.saw_array) {
            out.met_array = true;
            return;
        }
        if (++failed > kGiveUpAfter && failed > out.finished) {
            // The formulas left unlooked-at may be of any kind.
            out.may_spill = true;
            return;
        }
    }
}

// Gives the pass's host the values a worker finished in its stretch, which
// it wrote into the pass's memo storage and the pass has none of yet
// (counted apart); answers how many.
std::size_t hand_over(const CalcHost& worker, CalcHost& pass, const Stretch& out) {
    std::size_t handed = 0;
    const bool marks = !worker.worker_circular.empty();
    for (std::size_t slot = out.first; slot < out.end; ++slot) {
        if (worker.memo.find_slot(slot) != nullptr) {
            pass.memo.adopt_slot_uncounted(slot);
            pass.pending.remove_slot_uncounted(slot);
            if (marks) pass.worker_circular[slot] = worker.worker_circular[slot];
            ++handed;
        }
    }
    return handed;
}

}  // namespace

bool worker_safe_tree(formula::Node root) noexcept {
    // The nodes of a tree lie in one array with the root last: one pass over
    // it sees every node (a node there outside the tree can only make the
    // answer "no").
    for (formula::NodeId id = 0; id <= root.id(); ++id) {
        const formula::Node n(root.store(), id);
        switch (n.kind()) {
            case formula::ExprKind::Number:
            case formula::ExprKind::Text:
            case formula::ExprKind::Bool:
            case formula::ExprKind::Error:
            case formula::ExprKind::Missing:
            case formula::ExprKind::Paren:
                break;
            case formula::ExprKind::Ref:
                if (n.sheet_kind() == formula::SheetTarget::Span) return false;
                break;
            case formula::ExprKind::Unary:
                if (!is_value_unary(n.unary_op())) return false;
                break;
            case formula::ExprKind::Binary:
                if (!is_value_binary(n.binary_op())) return false;
                break;
            case formula::ExprKind::Func:
                if (!worker_function(n.name())) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

unsigned eval_thread_count(unsigned wanted) noexcept {
    const unsigned n = wanted != 0 ? wanted : usable_processors();
    return std::clamp(n, 1u, kMaxEvalThreads);
}

std::size_t pass_work(const FormulaMap& formulas, std::size_t enough) noexcept {
    const std::size_t n = formulas.capacity();
    if (n >= enough || n < enough / kRangeSearchWork) return n;
    // Formulas filled along a line share one tree: the last one's answer
    // stands for the next formula that has it.
    const formula::Expr* last = nullptr;
    bool searches = false;
    std::size_t work = n;
    for (std::size_t slot = 0; slot < n && work < enough; ++slot) {
        const formula::Expr* tree = formulas.value_at(slot).tree;
        if (tree == nullptr || formulas.value_at(slot).array != nullptr) continue;
        if (tree != last) {
            last = tree;
            searches = calls_range_search(tree->root()) && worker_safe_tree(tree->root());
        }
        if (searches) work += kRangeSearchWork - 1;
    }
    return std::min(work, enough);
}

bool may_evaluate_in_parallel(const CalcHost& host) noexcept {
    return !host.iterative && host.spills.empty() && !host.memo.has_others() &&
           !host.pending.has_others() && host.memo.empty();
}

ParallelOutcome evaluate_in_parallel(CalcHost& host, unsigned threads) {
    const std::size_t n = host.formulas->capacity();
    const std::size_t count = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n, 1));
    std::vector<Stretch> stretches(count);
    for (std::size_t i = 0; i < count; ++i) {
        stretches[i].first = n * i / count;
        stretches[i].end = n * (i + 1) / count;
    }
    run_on_eval_stacks(count, [&](std::size_t i) {
        try {
            walk_stretch(host, stretches[i]);
        } catch (const std::bad_alloc&) {
            stretches[i].host.reset();
            stretches[i].out_of_memory = true;
        }
    });
    ParallelOutcome outcome;
    outcome.walked = std::chrono::steady_clock::now();
    for (const Stretch& stretch : stretches) {
        outcome.may_spill = outcome.may_spill || stretch.may_spill;
        // The pass will meet an array: only its own host may evaluate it.
        if (stretch.met_array) return ParallelOutcome{0, true, outcome.walked};
    }
    for (const Stretch& stretch : stretches)
        if (stretch.out_of_memory) return ParallelOutcome{0, outcome.may_spill, outcome.walked};
    // Each stretch's values are handed over on a thread of its own: the
    // stretches' slots are disjoint, so each thread touches only its own
    // slots' flags, values and marks; the counts are made right after.
    const bool marks = std::any_of(stretches.begin(), stretches.end(), [](const Stretch& s) {
        return s.finished > 0 && !s.host->worker_circular.empty();
    });
    if (marks && host.worker_circular.empty()) host.worker_circular.assign(n, 0);
    std::vector<std::size_t> handed(count, 0);
    run_on_eval_stacks(count, [&](std::size_t i) {
        Stretch& stretch = stretches[i];
        if (stretch.finished > 0) handed[i] = hand_over(*stretch.host, host, stretch);
        stretch.host.reset();
    });
    outcome.finished = 0;
    for (const std::size_t k : handed) outcome.finished += k;
    host.memo.count_added(outcome.finished);
    host.pending.count_removed(outcome.finished);
    return outcome;
}

}  // namespace calvix::calc
