// calc/deps/dependency_rebuild.cpp — rebuild_dependencies: the dependency index
// filed anew from a workbook, and its search for cycles (strong components)
// among the cells that show #CIRC!.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <utility>

#include "calc/base/eval_thread.h"
#include "calc/base/store_walk.h"
#include "calc/deps/dependency_base.h"
#include "calc/deps/dependency_index.h"
#include "calc/deps/ref_recipes.h"
#include "calc/deps/reference_collection.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {

using namespace packing;

// -- Rebuilding from a workbook ----------------------------------------------------

namespace {

// Strongly connected components of a graph given as sorted edge lists, by
// Tarjan's algorithm with an explicit stack; component[v] numbers them.
std::vector<std::uint32_t> strong_components(const std::vector<std::vector<std::uint32_t>>& edges) {
    constexpr std::uint32_t kUnseen = ~0u;
    const auto n = static_cast<std::uint32_t>(edges.size());
    std::vector<std::uint32_t> order(n, kUnseen), low(n, 0), component(n, kUnseen);
    std::vector<std::uint32_t> stack;
    struct Frame {
        std::uint32_t v;
        std::uint32_t next_edge;
    };
    std::vector<Frame> calls;
    std::uint32_t counter = 0, components = 0;
    for (std::uint32_t root = 0; root < n; ++root) {
        if (order[root] != kUnseen) continue;
        calls.push_back({root, 0});
        order[root] = low[root] = counter++;
        stack.push_back(root);
        while (!calls.empty()) {
            Frame& f = calls.back();
            const std::uint32_t v = f.v;
            if (f.next_edge < edges[v].size()) {
                const std::uint32_t w = edges[v][f.next_edge++];
                if (order[w] == kUnseen) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    calls.push_back({w, 0});
                } else if (component[w] == kUnseen) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            if (low[v] == order[v]) {
                std::uint32_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().v] = std::min(low[calls.back().v], low[v]);
        }
    }
    return component;
}

bool shows_circ(const Value& v) noexcept {
    return v.is_error() && v.as_error() == ErrorKind::Circ;
}

// Starts loading a tree's block (its header and first nodes). A tree handle
// is one pointer to its block.
void prefetch_tree(const formula::Expr& tree) noexcept {
    static_assert(sizeof(formula::Expr) == sizeof(void*));
    const char* block = *reinterpret_cast<const char* const*>(&tree);
    __builtin_prefetch(block);
    __builtin_prefetch(block + 64);
}

}  // namespace

// Files formulas met in CellKey order into one index. Formulas go through a
// pipeline: the walk names a formula's record to the memory system,
// kTreeAhead formulas later its tree, kWorkAhead formulas later it is
// collected and filed; so the memory behind one formula loads while others
// are worked on (a million formulas, each behind two pointers, would
// otherwise wait on memory one by one).
class BaseFiler {
  public:
    BaseFiler(DependencyIndex& index, SheetList sheets, std::vector<CellKey>& candidates)
        : index_(index), sheets_(sheets), candidates_(candidates) {}

    void push(const CellKey& key, model::CellView cell) {
        __builtin_prefetch(&*cell.formula);
        ring_[pushed_ % kRing] = {key, model::CellPtr(cell)};
        if (pushed_ >= kTreeAhead) name_tree(pushed_ - kTreeAhead);
        ++pushed_;
        if (pushed_ - done_ > kWorkAhead) file(ring_[done_++ % kRing]);
    }
    // Files what is still in the pipeline.
    void finish() {
        for (std::size_t i = pushed_ > kTreeAhead ? pushed_ - kTreeAhead : 0; i < pushed_; ++i)
            name_tree(i);
        while (done_ < pushed_) file(ring_[done_++ % kRing]);
    }
    // Pushes the formula cells of one stretch of the walk.
    void push_stretch(const model::Workbook& workbook, const WalkStretch& stretch) {
        walk_stretch_cells(workbook, stretch, CellRef{~0u, ~0u},
                           [&](std::size_t s, const model::StoredCell& c) {
                               if (c.cell.has_formula()) push({s, c.row, c.col}, c.cell);
                           });
    }

    // Files the formulas of one stretch of the walk, every formula cell of
    // it (those a file placed outside the grid included).
    static void file_stretch(DependencyIndex& index, std::vector<CellKey>& candidates,
                             const model::Workbook& workbook, const WalkStretch& stretch) {
        BaseFiler filer(index, workbook.sheets, candidates);
        filer.push_stretch(workbook, stretch);
        filer.finish();
    }
    // Files the formulas of every stretch of `walk` in order, with room for
    // as many as its stretches may hold.
    static void file_walk(DependencyIndex& index, std::vector<CellKey>& candidates,
                          const model::Workbook& workbook, std::span<const WalkStretch> walk) {
        std::uint64_t room = 0;
        for (const WalkStretch& stretch : walk) room += stretch.cells;
        index.reserve_base(room);
        BaseFiler filer(index, workbook.sheets, candidates);
        for (const WalkStretch& stretch : walk) filer.push_stretch(workbook, stretch);
        filer.finish();
    }

    // Files the workbook's formulas in up to `parts` stretches of the walk of
    // its cells on as many threads, the first into `index` itself and each
    // other into an index of its own appended after it. False, with `index`
    // to be cleared, when a stretch filed a formula one by one (a cell that
    // does not pack): the arrays alone then do not hold it, and the rebuild
    // is done on one thread.
    static bool file_in_parts(DependencyIndex& index, std::vector<CellKey>& candidates,
                              const model::Workbook& workbook, unsigned parts) {
        const std::vector<WalkStretch> stretches = cut_walk(workbook, parts);
        std::vector<DependencyIndex> others(stretches.size() - 1);
        std::vector<std::vector<CellKey>> found(stretches.size());
        std::uint64_t walked = 0;
        for (const WalkStretch& stretch : stretches) walked += stretch.cells;
        run_on_eval_stacks(stretches.size(), [&](std::size_t p) {
            DependencyIndex& into = p == 0 ? index : others[p - 1];
            // The first part's arrays take the others' after it.
            into.reserve_base(p == 0 ? walked : stretches[p].cells);
            file_stretch(into, found[p], workbook, stretches[p]);
        });
        if (!index.formulas_.empty()) return false;
        for (const DependencyIndex& part : others)
            if (!part.formulas_.empty()) return false;
        index.append_bases(others);
        for (std::vector<CellKey>& run : found)
            candidates.insert(candidates.end(), run.begin(), run.end());
        return true;
    }

    // Ends a rebuild once every formula is filed (`parts` as the filing
    // used): the index laid down, and the list of circular references
    // worked out anew from `candidates`, the filed cells that show #CIRC!.
    static void finish_rebuild(DependencyIndex& index, std::vector<CellKey>& candidates,
                               std::vector<CellKey>& circular, const model::Workbook& workbook,
                               unsigned parts);

  private:
    struct Pending {
        CellKey key;
        model::CellPtr cell;
    };
    static constexpr std::size_t kRing = 64;
    static constexpr std::size_t kTreeAhead = 12;
    static constexpr std::size_t kWorkAhead = 24;
    static_assert(kTreeAhead < kWorkAhead && kWorkAhead < kRing);

    void name_tree(std::size_t i) const {
        const model::Formula& f = *ring_[i % kRing].cell->formula;
        if (f.parsed_tree()) prefetch_tree(*f.parsed_tree());
    }
    void file(const Pending& p) {
        const model::Formula& f = *p.cell->formula;
        if (const formula::Expr* tree = f.parsed_tree()) {
            // Only moved trees share their blocks (RefRecipes).
            if (tree->moved() ? file_moved(p, *tree) : file_plain(p, *tree)) return;
        }
        const CollectedRefs* refs = nullptr;
        if (f.parsed_tree()) {
            // Not plain: the filing above tried that.
            refs = &collector_.collect_not_plain(*f.parsed_tree(), p.key.sheet, sheets_);
            if (f.parsed_tree()->moved())
                recipes_.learn(*f.parsed_tree(), p.key.sheet, refs->areas, refs->is_volatile);
        } else if (auto tree = formula::parse_formula(f.text())) {
            refs = &collector_.collect(*tree, p.key.sheet, sheets_);
        }
        if (refs == nullptr) return;  // a text that does not parse is not filed
        index_.add_base(p.key, refs->areas, refs->is_volatile);
        if (shows_circ(p.cell->value)) candidates_.push_back(p.key);
    }

    // Files a formula whose areas `plain` are, read without a walk.
    void file_areas(const Pending& p, std::span<const Area> plain) {
        if (!index_.add_base_by_hint(p.key, plain)) index_.add_base(p.key, plain, false);
        if (shows_circ(p.cell->value)) candidates_.push_back(p.key);
    }
    // Files a tree of operators over constants and references to its own
    // sheet; false (nothing filed) for any other.
    bool file_plain(const Pending& p, const formula::Expr& tree) {
        const auto plain = collector_.collect_plain(tree, p.key.sheet);
        if (plain) file_areas(p, *plain);
        return plain.has_value();
    }
    // The same for a moved tree, by its block's recipe when it has one, and
    // learning one from it when it is plain; false (nothing filed) when
    // neither serves.
    bool file_moved(const Pending& p, const formula::Expr& tree) {
        if (const auto known = recipes_.areas(tree, p.key.sheet)) {
            file_areas(p, *known);
            return true;
        }
        const auto plain = collector_.collect_plain(tree, p.key.sheet);
        if (!plain) return false;
        recipes_.learn(tree, p.key.sheet, *plain, false);
        file_areas(p, *plain);
        return true;
    }

    DependencyIndex& index_;
    SheetList sheets_;
    std::vector<CellKey>& candidates_;
    RefCollector collector_;
    RefRecipes recipes_;
    std::array<Pending, kRing> ring_{};
    std::size_t pushed_ = 0, done_ = 0;
};

void rebuild_dependencies(DependencyIndex& index, std::vector<CellKey>& circular,
                          const model::Workbook& workbook, unsigned parts) {
    index.clear();
    std::vector<CellKey> candidates;
    if (parts < 2 || !BaseFiler::file_in_parts(index, candidates, workbook, parts)) {
        index.clear();
        candidates.clear();
        BaseFiler::file_walk(index, candidates, workbook, cut_walk(workbook, 1));
    }
    BaseFiler::finish_rebuild(index, candidates, circular, workbook, parts);
}

void rebuild_dependencies(DependencyIndex& index, std::vector<CellKey>& circular,
                          const model::Workbook& workbook, std::span<const WalkStretch> walk) {
    index.clear();
    std::vector<CellKey> candidates;
    BaseFiler::file_walk(index, candidates, workbook, walk);
    BaseFiler::finish_rebuild(index, candidates, circular, workbook, 1);
}

void BaseFiler::finish_rebuild(DependencyIndex& index, std::vector<CellKey>& candidates,
                               std::vector<CellKey>& circular, const model::Workbook& workbook,
                               unsigned parts) {
    index.finish_base(parts);
    index.rebuild_intervals();
    index.covers_workbook_ = true;

    if (workbook.calc.iterative || candidates.empty()) {
        circular.clear();
        return;
    }
    // The graph among the #CIRC! cells: an edge from each to the candidates
    // that read it.
    CellTable<std::uint32_t> number(candidates.size());
    for (std::uint32_t i = 0; i < candidates.size(); ++i) number.insert(candidates[i], i);
    std::vector<std::vector<std::uint32_t>> edges(candidates.size());
    std::vector<CellKey> found;
    for (std::uint32_t i = 0; i < candidates.size(); ++i) {
        found.clear();
        index.dependents_of_cell(candidates[i].sheet, candidates[i].row, candidates[i].col, found);
        for (const CellKey& k : found)
            if (const std::uint32_t* j = number.find(k)) edges[i].push_back(*j);
        std::sort(edges[i].begin(), edges[i].end());
        edges[i].erase(std::unique(edges[i].begin(), edges[i].end()), edges[i].end());
    }
    const std::vector<std::uint32_t> component = strong_components(edges);
    std::vector<std::uint32_t> members(candidates.size(), 0);
    for (const std::uint32_t c : component) ++members[c];
    const auto cyclic = [&](std::uint32_t i) {
        return members[component[i]] >= 2 ||
               std::binary_search(edges[i].begin(), edges[i].end(), i);
    };
    std::vector<bool> reported(candidates.size(), false);
    std::vector<CellKey> result;
    for (const CellKey& old : circular) {
        const std::uint32_t* i = number.find(old);
        if (i == nullptr || !(cyclic(*i) || index.is_volatile(old))) continue;
        result.push_back(old);
        reported[component[*i]] = true;
    }
    // Candidates were gathered sheet by sheet in row order: CellKey order.
    for (std::uint32_t i = 0; i < candidates.size(); ++i) {
        if (!cyclic(i) || reported[component[i]]) continue;
        result.push_back(candidates[i]);
        reported[component[i]] = true;
    }
    circular = std::move(result);
}

}  // namespace calvix::calc
