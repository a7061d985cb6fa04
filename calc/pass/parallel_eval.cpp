// calc/pass/parallel_eval.cpp — the worker threads of a large pass: which trees
// they take, their stretches of slots, and handing their values over.
#include "calc/pass/parallel_eval.h"

#include <algorithm>
#include <atomic>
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
        const formula::Node n = root.at(id);
        // Their names all end so (a cheap look at every other call).
        if (n.kind() != formula::ExprKind::Func || !n.name().ends_with("IFS")) continue;
        const functions::FunctionEntry* fn = functions::function_catalogue_init().find(n.name());
        if (fn != nullptr && fn->ifs_walk != functions::IfsWalk::None) return true;
    }
    return false;
}

// Whether the tree reads whole columns or rows: each call over them reads
// all of the sheet's used rows (columns), as a search reads its ranges,
// unless the pass summarises them once for every call.
bool reads_whole_lines(formula::Node root) noexcept {
    for (formula::NodeId id = 0; id <= root.id(); ++id) {
        const formula::Node n = root.at(id);
        if (n.kind() == formula::ExprKind::Ref &&
            (n.area_kind() == formula::RefArea::Cols || n.area_kind() == formula::RefArea::Rows))
            return true;
    }
    return false;
}

// A worker gives up on its stretch once this many of its formulas could not
// be finished and they outnumber those it finished: a stretch whose formulas
// read along a chain from earlier stretches finishes nothing, and the pass's
// host is better off without the wasted walk.
constexpr std::size_t kGiveUpAfter = 4096;

// A stretch is cut in pieces of at least this many slots, so that a worker
// done with its own stretch can take over the end of another's: the pass
// waits for its last thread, and one the system set aside for other work
// held it back while the rest stood idle (of three stretches of 10,000
// alike SUMIFS, one took twice as long as another).
constexpr std::size_t kMinPieceSlots = 64;
constexpr std::size_t kPiecesPerStretch = 16;

// The pieces of one stretch not taken yet, as [front, back) in one word:
// its own worker takes them from the front, in slot order as it always
// walked them, and a worker done with its own takes them from the back.
class Pieces {
  public:
    void reset(std::uint32_t front, std::uint32_t back) noexcept { span_.store(pack(front, back)); }
    std::optional<std::uint32_t> take_front() noexcept { return take(true); }
    std::optional<std::uint32_t> take_back() noexcept { return take(false); }

  private:
    static std::uint64_t pack(std::uint32_t front, std::uint32_t back) noexcept {
        return (std::uint64_t{front} << 32) | back;
    }
    std::optional<std::uint32_t> take(bool from_front) noexcept {
        std::uint64_t span = span_.load();
        for (;;) {
            const auto front = static_cast<std::uint32_t>(span >> 32);
            const auto back = static_cast<std::uint32_t>(span);
            if (front >= back) return std::nullopt;
            const std::uint64_t left = from_front ? pack(front + 1, back) : pack(front, back - 1);
            if (span_.compare_exchange_weak(span, left)) return from_front ? front : back - 1;
        }
    }
    std::atomic<std::uint64_t> span_{0};
};

// What one worker did: its own stretch of pieces, and whatever pieces of
// other stretches it took over.
struct Stretch {
    std::uint32_t first_piece = 0;
    std::uint32_t end_piece = 0;
    Pieces untaken;
    std::size_t finished = 0;
    bool may_spill = false;
    bool met_array = false;
    bool out_of_memory = false;
    std::uint64_t random_state = 0;  // never drawn from: workers draw nothing
    std::optional<CalcHost> host;
};

// The pass's slots cut in pieces, and which worker took each piece (kNone
// for one nobody took: every worker stopped first).
struct PieceTable {
    static constexpr std::uint8_t kNone = 0xFF;
    std::size_t slots = 0;
    std::size_t per_piece = 1;
    std::vector<std::uint8_t> taker;

    std::size_t first_slot(std::uint32_t piece) const noexcept { return piece * per_piece; }
    std::size_t end_slot(std::uint32_t piece) const noexcept {
        return std::min(slots, (std::size_t{piece} + 1) * per_piece);
    }
};
static_assert(kMaxEvalThreads < PieceTable::kNone);

void walk_stretch(CalcHost& pass, std::vector<Stretch>& stretches, std::size_t self,
                  PieceTable& pieces) {
    Stretch& out = stretches[self];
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
    out.host->borrowed_spilled_columns = &pass.spilled_columns;
    CalcHost& host = *out.host;
    host.worker = true;
    const FormulaMap& formulas = *pass.formulas;
    std::size_t failed = 0;
    // Walks one piece; false when the worker stops altogether.
    const auto walk_piece = [&](std::uint32_t piece) {
        pieces.taker[piece] = static_cast<std::uint8_t>(self);
        const std::size_t end = pieces.end_slot(piece);
        // The records and trees are loaded ahead, as the pass's own walk does.
        constexpr std::size_t kRecordAhead = 16;
        constexpr std::size_t kTreeAhead = 8;
        for (std::size_t slot = pieces.first_slot(piece); slot < end; ++slot) {
            if (slot + kRecordAhead < end)
                __builtin_prefetch(formulas.entry_address(slot + kRecordAhead));
            if (slot + kTreeAhead < end)
                if (const formula::Expr* tree = formulas.tree_at(slot + kTreeAhead))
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
                return false;
            }
            if (++failed > kGiveUpAfter && failed > out.finished) {
                // The formulas left unlooked-at may be of any kind.
                out.may_spill = true;
                return false;
            }
        }
        return true;
    };
    while (const std::optional<std::uint32_t> piece = out.untaken.take_front())
        if (!walk_piece(*piece)) return;
    // A formula of a piece taken over finishes here only when what it reads
    // is stored or finished by this worker too; the rest stays pending. A
    // piece of which none finished reads what the other's earlier pieces are
    // still to give (a chain down the column): the pieces before it would
    // fail the same way, one by one, while the pass waits for this worker,
    // so the rest of that stretch is left to its own worker and the pass.
    for (std::size_t k = 1; k < stretches.size(); ++k) {
        Stretch& other = stretches[(self + k) % stretches.size()];
        while (const std::optional<std::uint32_t> piece = other.untaken.take_back()) {
            const std::size_t finished = out.finished;
            const std::size_t failed_before = failed;
            if (!walk_piece(*piece)) return;
            if (out.finished == finished && failed > failed_before) break;
        }
    }
}

// Gives the pass's host the values the workers finished in the pieces of
// one stretch, which they wrote into the pass's memo storage and the pass
// has none of yet (counted apart); answers how many.
std::size_t hand_over(const std::vector<Stretch>& stretches, const PieceTable& pieces,
                      const Stretch& own, CalcHost& pass) {
    std::size_t handed = 0;
    for (std::uint32_t piece = own.first_piece; piece < own.end_piece; ++piece) {
        if (pieces.taker[piece] == PieceTable::kNone) continue;
        const Stretch& by = stretches[pieces.taker[piece]];
        if (by.finished == 0) continue;
        const CalcHost& worker = *by.host;
        const bool marks = !worker.worker_circular.empty();
        for (std::size_t slot = pieces.first_slot(piece); slot < pieces.end_slot(piece); ++slot) {
            if (worker.memo.find_slot(slot) != nullptr) {
                pass.memo.adopt_slot_uncounted(slot);
                pass.pending.remove_slot_uncounted(slot);
                if (marks) pass.worker_circular[slot] = worker.worker_circular[slot];
                ++handed;
            }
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
        const formula::Node n = root.at(id);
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
            searches = (calls_range_search(tree->root()) || reads_whole_lines(tree->root())) &&
                       worker_safe_tree(tree->root());
        }
        if (searches) work += kRangeSearchWork - 1;
    }
    return std::min(work, enough);
}

bool may_evaluate_in_parallel(const CalcHost& host) noexcept {
    return !host.iterative && host.spills.empty() && !host.memo.has_others() &&
           !host.pending.has_others() && host.memo.empty();
}

ParallelOutcome evaluate_in_parallel(CalcHost& host, unsigned threads,
                                     const std::function<void()>& before_last) {
    const std::size_t n = host.formulas->capacity();
    const std::size_t count = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n, 1));
    PieceTable pieces;
    pieces.slots = n;
    pieces.per_piece = std::max(kMinPieceSlots, n / (count * kPiecesPerStretch) + 1);
    const auto piece_count =
        static_cast<std::uint32_t>((n + pieces.per_piece - 1) / pieces.per_piece);
    pieces.taker.assign(piece_count, PieceTable::kNone);
    std::vector<Stretch> stretches(count);
    host.find_spilled_columns();
    for (std::size_t i = 0; i < count; ++i) {
        stretches[i].first_piece = static_cast<std::uint32_t>(piece_count * i / count);
        stretches[i].end_piece = static_cast<std::uint32_t>(piece_count * (i + 1) / count);
        stretches[i].untaken.reset(stretches[i].first_piece, stretches[i].end_piece);
    }
    run_on_eval_stacks(count, [&](std::size_t i) {
        if (i + 1 == count && count > 1 && before_last) before_last();
        try {
            walk_stretch(host, stretches, i, pieces);
        } catch (const std::bad_alloc&) {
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
    // Each stretch's pieces are handed over on a thread of their own: the
    // stretches' slots are disjoint, so each thread touches only its own
    // slots' flags, values and marks, reading the workers' hosts alone; the
    // counts are made right after.
    const bool marks = std::any_of(stretches.begin(), stretches.end(), [](const Stretch& s) {
        return s.finished > 0 && !s.host->worker_circular.empty();
    });
    if (marks && host.worker_circular.empty()) host.worker_circular.assign(n, 0);
    std::vector<std::size_t> handed(count, 0);
    run_on_eval_stacks(count, [&](std::size_t i) {
        handed[i] = hand_over(stretches, pieces, stretches[i], host);
    });
    run_on_eval_stacks(count, [&](std::size_t i) { stretches[i].host.reset(); });
    outcome.finished = 0;
    for (const std::size_t k : handed) outcome.finished += k;
    host.memo.count_added(outcome.finished);
    host.pending.count_removed(outcome.finished);
    return outcome;
}

}  // namespace calvix::calc
