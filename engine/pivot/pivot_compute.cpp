// engine/pivot/pivot_compute.cpp — the pivot computation: fields resolved
// against the cache, one pass over the records into the aggregation map,
// item trees, and the grid laid out in the pivot's layout.
#include "engine/pivot/pivot_compute.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/pivot/pivot_aggregate.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_calc_fields.h"
#include "engine/pivot/pivot_flat_map.h"
#include "engine/pivot/pivot_items.h"

namespace calvix::engine {

namespace {

using model::PivotLayout;
using Key = std::vector<std::uint32_t>;
using KeyView = std::span<const std::uint32_t>;

// Turns a pivot table's definition and its cached records into a finished report grid. Names are
// first resolved to cache columns; then one pass numbers every record's row and column items and
// feeds its values into a block of accumulators for each combination of row prefix and column
// prefix, totals included. The distinct keys are sorted into item trees, and the layout walks
// those trees, looking up blocks by key to fill the cells. The stages share the members of one
// object and must run in that order. Size limits are tested while things grow, so an oversized
// report fails early with a message.
constexpr std::string_view kTooLarge = "The PivotTable report is too large.";
// Used where the number of data columns passes its limit; the other message covers rows, grid
// cells and aggregation cells.
constexpr std::string_view kWontFit = "The PivotTable report will not fit on the sheet.";

// The unexpected string converts to whichever Expected the caller returns, so the stages with
// different result types share it.
std::unexpected<std::string> fail(std::string_view text) {
    return std::unexpected(std::string(text));
}

// Hashes whole item numbers by xor and multiply, then mixes in the length. Being transparent, it
// lets a map of owned keys be searched with a view, without building a vector for each lookup.
// That works because the overload for an owned key goes through the view, so both forms of one key
// hash alike.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(KeyView key) const noexcept {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t x : key) h = (h ^ x) * 1099511628211ull;
        return static_cast<std::size_t>(h ^ key.size());
    }
    std::size_t operator()(const Key& key) const noexcept { return (*this)(KeyView(key)); }
};
// Owned keys convert to views here, so stored and probed keys compare element by element; keys of
// different lengths are unequal.
struct KeyEq {
    using is_transparent = void;
    bool operator()(KeyView a, KeyView b) const noexcept { return std::ranges::equal(a, b); }
};

// Pairs of numbers, such as the aggregation cells' (row prefix id, column
// prefix id), numbered in creation order: a row-major table while it stays
// small beside the pairs it holds, a hash map after.
class PairIndex {
  public:
    static constexpr std::uint32_t kNone = FlatMap::kNone;

    // Inline for a pair inside the table, as nearly every pair is once the
    // table has grown to its items.
    std::uint32_t get(std::uint32_t row, std::uint32_t col, bool& fresh) {
        // The column test must come before the slot is used: with a stride of 4, row 1 column 5
        // would land on slot 9, which belongs to row 2 column 1.
        if (dense_ && col < stride_) {
            const std::size_t at = std::size_t{row} * stride_ + col;
            if (at < table_.size()) {
                std::uint32_t& slot = table_[at];
                // A new pair takes the next number in creation order. Callers keep arrays indexed
                // by that number and must extend them when `fresh` is set.
                fresh = slot == kNone;
                if (fresh) slot = count_++;
                return slot;
            }
        }
        return get_slowly(row, col, fresh);
    }
    std::uint32_t find(std::uint32_t row, std::uint32_t col) const {
        if (dense_) {
            // A lookup adds nothing: a pair outside the table gives kNone, as an unnumbered slot
            // does.
            const std::size_t at = std::size_t{row} * stride_ + col;
            return col < stride_ && at < table_.size() ? table_[at] : kNone;
        }
        return map_.find(pair(row, col));
    }
    std::size_t size() const noexcept { return count_; }

  private:
    // Kept out of line so the common path of get() stays small enough to inline. It handles a
    // column past the stride, a row past the end of the table, and the hash map.
    [[gnu::noinline]] std::uint32_t get_slowly(std::uint32_t row, std::uint32_t col, bool& fresh) {
        if (dense_) {
            if (col >= stride_) widen(col);
            // Asked again because widening may have switched to the hash map, in which case the
            // table is gone.
            if (dense_) {
                const std::size_t at = std::size_t{row} * stride_ + col;
                if (at >= table_.size()) {
                    // A far row in a sparse set would need a huge, mostly empty table. A first
                    // pair at row 300000 with a stride of 4 asks for 1,200,004 slots against an
                    // allowance of 1,048,576, so it goes to the map. The call then repeats once,
                    // now with `dense_` false.
                    if ((std::size_t{row} + 1) * stride_ > budget()) {
                        to_sparse();
                        return get_slowly(row, col, fresh);
                    }
                    table_.resize(std::max(at + 1, table_.size() * 2), kNone);
                }
                fresh = table_[at] == kNone;
                if (fresh) table_[at] = count_++;
                return table_[at];
            }
        }
        // The counter moves on inside the callback, so numbering continues from where the table
        // left it.
        return map_.get_or_add(
            pair(row, col), [&] { return count_++; }, fresh);
    }
    // The row takes the high 32 bits and the column the low 32, so two different pairs cannot
    // share a key.
    static std::uint64_t pair(std::uint32_t a, std::uint32_t b) {
        return (std::uint64_t{a} << 32) | b;
    }
    // Table slots allowed: a few per cell, plus a fixed allowance.
    std::size_t budget() const noexcept { return 4 * std::size_t{count_} + (1u << 20); }
    void widen(std::uint32_t col) {
        // The stride grows by doubling until the column fits: from 4, column 9 leads to 16.
        // Doubling keeps the number of times the table is rebuilt low as new items arrive.
        std::uint32_t stride = stride_;
        while (stride <= col) stride *= 2;
        const std::size_t rows = table_.size() / stride_;
        // A wider stride multiplies the slots of every row at once, so the allowance is checked
        // before the new table is made.
        if (rows * stride > budget()) {
            to_sparse();
            return;
        }
        std::vector<std::uint32_t> wider(rows * stride, kNone);
        for (std::size_t r = 0; r < rows; ++r)
            std::copy_n(table_.begin() + static_cast<std::ptrdiff_t>(r * stride_), stride_,
                        wider.begin() + static_cast<std::ptrdiff_t>(r * stride));
        table_ = std::move(wider);
        stride_ = stride;
    }
    // A one-way step: nothing sets `dense_` back. The pairs keep the numbers they already have,
    // since other arrays are indexed by them.
    void to_sparse() {
        for (std::size_t at = 0; at < table_.size(); ++at)
            if (table_[at] != kNone) {
                bool fresh = false;
                const std::uint32_t value = table_[at];
                // The row and column are recovered from the slot's position. The callback hands
                // back the old number and leaves `count_` alone; taking a new number here would
                // detach the pair from its data.
                map_.get_or_add(
                    pair(static_cast<std::uint32_t>(at / stride_),
                         static_cast<std::uint32_t>(at % stride_)),
                    [&] { return value; }, fresh);
            }
        table_ = {};
        dense_ = false;
    }
    bool dense_ = true;
    std::uint32_t stride_ = 1;
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> table_;
    FlatMap map_;
};

// Key prefixes of one axis as ids: 0 is the empty prefix, and every other
// id is (parent, item) seen first in source order. Each level also numbers
// its own prefixes from 0 and finds a child by (its parent's number on the
// level above, item) in a pair index of its own: a level of few items under
// its parents stays a small table, not a hash map spread over the whole
// axis.
class PrefixTrie {
  public:
    PrefixTrie() = default;
    // A trie is made for a fixed number of fields. One made without levels still resolves the
    // empty key to id 0, which an area without fields relies on.
    explicit PrefixTrie(std::size_t depth) : levels_(depth), ids_(depth) {}

    struct Step {
        std::uint32_t local = 0;  // the prefix's number on its level
        std::uint32_t id = 0;
        bool fresh = false;  // met for the first time
    };

    // The prefix one item longer than the prefix numbered `parent` on the
    // level above `level` (0 for the first level).
    // `level` is below the depth the trie was made with.
    Step intern(std::size_t level, std::uint32_t parent, std::uint32_t item) {
        bool fresh = false;
        // Local numbers on a level run from 0 in order of first sight, and each fresh one appends
        // exactly one id, so `ids_[level]` can be indexed by the local number. For the keys (0,0),
        // (0,1), (1,0), the first level gives ids 1 and 4 and the second level ids 2, 3 and 5.
        const std::uint32_t local = levels_[level].get(parent, item, fresh);
        if (fresh) ids_[level].push_back(static_cast<std::uint32_t>(size_++));
        return {local, ids_[level][local], fresh};
    }
    std::optional<std::uint32_t> find(KeyView key) const {
        std::uint32_t local = 0, id = 0;
        for (std::size_t i = 0; i < key.size(); ++i) {
            // A key longer than the trie is deep matches nothing. An empty key skips the loop and
            // returns 0, the id of the totals.
            if (i >= levels_.size()) return std::nullopt;
            local = levels_[i].find(local, key[i]);
            // The first missing item ends the search, as no longer prefix can exist below it.
            if (local == PairIndex::kNone) return std::nullopt;
            id = ids_[i][local];
        }
        return id;
    }

  private:
    std::vector<PairIndex> levels_;
    std::vector<std::vector<std::uint32_t>> ids_;  // per level, number → id
    // Starts at 1 because id 0 is taken by the empty prefix, which is stored on no level.
    std::size_t size_ = 1;
};

// An axis field whose source column exists in the cache. `field` points into the pivot definition,
// which has to outlive the computation.
struct ResolvedField {
    std::size_t col = 0;
    const model::PivotField* field = nullptr;
    std::unordered_set<std::string> collapsed;  // ASCII-folded labels
};

// `calc` decides what `index` counts: cache columns when false, calculated fields when true. Using
// it without checking the flag would read an unrelated column.
struct ResolvedValue {
    bool calc = false;
    std::size_t index = 0;  // cache field or calculated field
    const model::PivotValue* value = nullptr;
    std::optional<std::string> number_format;
};

// A filter's chosen labels, with the answers already worked out. The group matters because the
// same date has a different label when its field is grouped, and labels are what the selection is
// compared with.
struct ResolvedFilter {
    std::size_t col = 0;
    const model::PivotFilter* filter = nullptr;
    model::DateGroup group = model::DateGroup::None;
    std::unordered_set<std::string> selected;  // ASCII-folded labels
    // The verdict per exact spelling (texts) or identity (other values).
    std::unordered_map<std::string, bool> verdicts;
};

// Labels that differ just in ASCII case fall together, so a lookup has to fold its label the same
// way.
std::unordered_set<std::string> folded_set(const std::vector<std::string>& labels) {
    std::unordered_set<std::string> out;
    for (const std::string& label : labels) out.insert(ascii_lowercase(label));
    return out;
}

using Node = PivotNode;

// `number_format` points into the cache's list of formats, so a label cell may not outlive the
// cache.
struct LabelCell {
    Value value;
    std::uint32_t column = 0;
    std::uint8_t indent = 0;
    // The cache's format of the field, for an item shown as a number: a
    // report of many rows keeps one pointer per label, not a copy.
    const std::string* number_format = nullptr;
};

// One report row before its values are worked out. Keys and cells are stored as offsets, not
// pointers, because the shared arrays may move while later rows are added. `value_index` is set
// when the row itself belongs to one value field.
struct RowEntry {
    std::optional<std::size_t> value_index;
    // Where the entry's key and label cells sit in its RowEntries.
    std::uint32_t key_at = 0;
    std::uint32_t key_size = 0;
    std::uint32_t cells_at = 0;
    std::uint32_t cells_size = 0;
    bool is_leaf = false;
    bool has_data = false;
    std::uint8_t entry_kind = 0;  // 0 inner item, 1 outer item, 2 subtotal, 3 grand total
};

// The row entries of a layout, their keys and label cells kept end to end,
// so a report of many rows allocates nothing per row.
struct RowEntries {
    std::vector<RowEntry> rows;
    std::vector<std::uint32_t> keys;
    std::vector<LabelCell> cells;

    // Room for `count` entries of keys `width` wide, with a label cell each.
    void reserve(std::size_t count, std::size_t width) {
        rows.reserve(count);
        keys.reserve(count * width);
        cells.reserve(count);
    }
    // Appends an entry of `key` without label cells; `cell` gives it its cells.
    void add(std::optional<std::size_t> value_index, KeyView key, bool is_leaf, bool has_data,
             std::uint8_t entry_kind) {
        // The entry's label range begins at the current end of `cells` with a length of zero.
        // `key` must not be a view into `keys`, since the insert at the end may move that array.
        RowEntry& e = rows.emplace_back();
        e.value_index = value_index;
        e.key_at = static_cast<std::uint32_t>(keys.size());
        e.key_size = static_cast<std::uint32_t>(key.size());
        e.cells_at = static_cast<std::uint32_t>(cells.size());
        e.is_leaf = is_leaf;
        e.has_data = has_data;
        e.entry_kind = entry_kind;
        keys.insert(keys.end(), key.begin(), key.end());
    }
    // Appends a label cell to the last entry.
    void cell(LabelCell label) {
        // Must directly follow the add() of its own entry: cells of one entry have to be
        // contiguous, and the count goes to the last row. There must be an entry already.
        cells.push_back(std::move(label));
        ++rows.back().cells_size;
    }
    // The view holds until the next add(), which may move the keys.
    KeyView key(const RowEntry& e) const noexcept { return {keys.data() + e.key_at, e.key_size}; }
    std::span<LabelCell> cells_of(const RowEntry& e) noexcept {
        return {cells.data() + e.cells_at, e.cells_size};
    }
};

// One column of items or totals. The key is shorter than the column fields for a collapsed item or
// a subtotal, and empty for the grand total, so it names the matching prefix directly.
struct ColumnEntry {
    Key key;
    std::uint8_t entry_kind = 0;  // 0 item, 1 subtotal, 2 grand total
};

// One data column of the grid. `entry` indexes the column entries; an unset value index means that
// the row chooses the value field, or that there is none.
struct DataSlot {
    std::size_t entry = 0;
    std::optional<std::size_t> value_index;
};

void collect_child_orders(
    const std::vector<Node>& nodes, Key& path,
    std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash, KeyEq>& out) {
    // The list is filled before the recursion adds further keys. A leaf gets an empty list under
    // its own path, and the list under the empty path orders the outermost items.
    std::vector<std::uint32_t>& order = out[path];
    for (const Node& node : nodes) order.push_back(node.item);
    for (const Node& node : nodes) {
        path.push_back(node.item);
        collect_child_orders(node.children, path, out);
        // The path is shared by the whole walk, so it has to be as it was before the next sibling.
        path.pop_back();
    }
}

// Turns a value into its share of a total: 25 of 200 gives 0.125. An error in the value wins over
// one in the total, and a value or a total that is not a number leaves the value as it was.
Value divide_by_total(const Value& value, const std::optional<Value>& total) {
    if (value.kind() == ValueKind::Error) return value;
    if (!total) return value;
    if (total->kind() == ValueKind::Number) {
        if (value.kind() != ValueKind::Number) return value;
        // Tested before dividing, so a zero total shows as a division error and not as the
        // overflow error below.
        if (total->as_number() == 0) return Value::error(ErrorKind::Div0);
        const double q = value.as_number() / total->as_number();
        if (!std::isfinite(q)) return Value::error(ErrorKind::Num);
        // Comparing with zero also catches negative zero, which is replaced by plain zero.
        return Value::number(q == 0 ? 0.0 : q);
    }
    if (total->kind() == ValueKind::Error) return *total;
    return value;
}

// Carries one report from definition to grid. It holds references to its inputs and appends to its
// members in each stage, so an object is good for a single run().
class Computation {
  public:
    Computation(const model::Workbook& workbook, const model::PivotTable& pivot,
                const PivotCache& cache, PivotProbe* probe, const PivotComputeLimits& limits)
        : workbook_(workbook), pivot_(pivot), cache_(cache), probe_(probe), limits_(limits) {}

    // Each stage reads what the one before it filled in: the pass needs resolved columns, ordering
    // needs the distinct keys, and the layout needs the trees as well as the accumulators. The
    // first error ends the run.
    calvix::Expected<PivotReport, std::string> run() {
        if (auto r = resolve(); !r) return std::unexpected(r.error());
        if (auto r = pass(); !r) return std::unexpected(r.error());
        order();
        return layout();
    }

  private:
    const model::Workbook& workbook_;
    const model::PivotTable& pivot_;
    const PivotCache& cache_;
    PivotProbe* probe_ = nullptr;
    PivotComputeLimits limits_;

    // Only fields found in the cache stand here, so positions may differ from those in the pivot
    // definition. Levels, keys and item indexes all count by these lists.
    std::vector<ResolvedField> rows_, cols_;
    std::vector<ResolvedValue> values_;
    std::vector<ResolvedFilter> filters_;
    CalcFieldSet calc_;
    std::vector<std::size_t> extras_;  // cache columns the calculated values read
    bool values_on_rows_ = false;
    std::size_t values_position_ = 0;
    // The one session and LAMBDA budget of all calculated-field evaluations
    // of this computation, made at the first.
    std::unique_ptr<calc::EvalOnlySession> calc_session_;
    // Handed to every calculated evaluation, so its working storage is shared between cells.
    CalcFieldScratch calc_scratch_;
    // The accumulator each field reference of a calculated field stands
    // for, by field and reference: every cell's block has the same shape,
    // so these are found once per computation.
    struct CalcSource {
        std::optional<std::size_t> slot;
        bool summed = false;  // the slot is one of the SumAccumulators
    };
    std::vector<std::vector<CalcSource>> calc_sources_;

    // One index for each axis field, turning a record's value into an item number; the keys are
    // made of these numbers.
    std::vector<ItemIndex> row_items_, col_items_;
    // The distinct full keys in first appearance, end to end (each as wide
    // as its area's fields).
    std::vector<std::uint32_t> row_keys_, col_keys_;
    PrefixTrie row_trie_, col_trie_;
    // The number of a cell here is also its block number in `accs_` and `sums_`, so the three must
    // grow together.
    PairIndex cells_;
    // Cell b owns the `accs_per_cell_` entries from b * accs_per_cell_ on: with 3 in a block, cell
    // 5 starts at 15.
    std::vector<Accumulator> accs_;
    std::size_t accs_per_cell_ = 0;
    // The source columns fed into each cell, each once: value fields and
    // extra fields over one column share its accumulator, whose state does
    // not depend on the summary function.
    std::vector<std::size_t> fed_columns_;
    std::vector<std::uint8_t> fed_steps_;  // per fed column, kKeepExtremes | kKeepMoments
    // A calculated value has a 0 here to keep the positions in step with `values_`; raw_value()
    // checks `calc` before it reads the slot.
    std::vector<std::size_t> value_slot_;  // per value field (source columns only)
    // The extra fields over a fed column and their accumulators' slots.
    std::vector<std::size_t> shared_extras_, shared_slots_;
    // The other extra fields, summed alone, with their slots in each cell's
    // block of sums.
    std::vector<std::size_t> sum_columns_, sum_slots_;
    std::vector<SumAccumulator> sums_;
    std::size_t sums_per_cell_ = 0;
    std::vector<Node> row_tree_, col_tree_;
    // Filled only when some value field is shown as a rank; empty otherwise.
    std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash, KeyEq> child_orders_;

    std::optional<std::size_t> cache_field(std::string_view name) const {
        return cache_.field_index(name);
    }
    // Null when the cache has no numbered texts for the column, a case the callers pass on or test
    // for.
    const PivotTextNumbers* texts_of(std::size_t column) const {
        return column < cache_.texts.size() ? &cache_.texts[column] : nullptr;
    }

    calvix::Expected<void, std::string> resolve() {
        auto axis = [&](const std::vector<model::PivotField>& fields,
                        std::vector<ResolvedField>& out) {
            for (const model::PivotField& f : fields)
                if (auto col = cache_field(f.source_col))
                    out.push_back({*col, &f, folded_set(f.collapsed_items)});
        };
        axis(pivot_.rows, rows_);
        axis(pivot_.columns, cols_);
        calc_ = CalcFieldSet::build(pivot_, cache_.names);
        for (const model::PivotValue& v : pivot_.values) {
            // Cache columns are searched before calculated fields, so a column wins over a
            // calculated field of the same name. A name found in neither place is dropped.
            if (auto col = cache_field(v.source_col)) {
                values_.push_back({false, *col, &v, {}});
            } else if (auto c = calc_.find(v.source_col)) {
                values_.push_back({true, *c, &v, {}});
            }
        }
        for (const ResolvedValue& v : values_) {
            if (!v.calc) continue;
            // The columns a formula reads are collected once each, however many calculated values
            // use them. They need accumulating even when no value field shows them.
            for (const std::string& name : calc_.sources(v.index))
                if (auto col = cache_field(name);
                    col && std::ranges::find(extras_, *col) == extras_.end())
                    extras_.push_back(*col);
        }
        // The limits count the fields that were resolved, not those listed in the definition.
        if (rows_.size() + cols_.size() > kMaxPivotAxisFields)
            return fail("A PivotTable can have at most 32 row and column fields.");
        if (values_.size() > kMaxPivotValueFields)
            return fail("A PivotTable can have at most 256 value fields.");
        for (const model::PivotFilter& f : pivot_.filters) {
            auto col = cache_field(f.source_col);
            if (!col) continue;
            ResolvedFilter rf{*col, &f, model::DateGroup::None, {}, {}};
            bool grouped = false;
            for (const auto* axis_fields : {&pivot_.rows, &pivot_.columns}) {
                for (const model::PivotField& a : *axis_fields)
                    if (!grouped && eq_ignore_ascii_case(a.source_col, f.source_col)) {
                        rf.group = a.date_group;
                        grouped = true;
                    }
            }
            // Without a selection the set stays empty, and admitted() passes over the filter. A
            // selection that is present but empty admits no record.
            if (f.selected) rf.selected = folded_set(*f.selected);
            filters_.push_back(std::move(rf));
        }
        // With fewer than two value fields there is nothing to spread over rows, so the setting is
        // ignored.
        values_on_rows_ = values_.size() >= 2 && pivot_.values_on_rows;
        // A position that is missing or past the last row field means after all of them. The
        // position counts the fields as the definition lists them, so the loop below recounts just
        // those that resolved: with rows A, B, C, position 2 and B missing from the cache, the
        // result is 1.
        const std::size_t p = pivot_.values_position && *pivot_.values_position < pivot_.rows.size()
                                  ? static_cast<std::size_t>(*pivot_.values_position)
                                  : pivot_.rows.size();
        for (std::size_t i = 0; i < p; ++i)
            if (cache_field(pivot_.rows[i].source_col)) ++values_position_;
        for (const ResolvedValue& v : values_) (void)v;
        for (ResolvedValue& v : values_) v.number_format = value_number_format(v);
        return {};
    }

    std::optional<std::string> value_number_format(const ResolvedValue& v) const {
        const model::PivotValue& pv = *v.value;
        // An explicit format wins. The percentage test comes before the one for counts, so a count
        // shown as a share of a total still gets a percentage format.
        if (pv.number_format) return pv.number_format;
        using S = model::ShowAs;
        if (pv.show_as == S::PercentOfGrandTotal || pv.show_as == S::PercentOfColumnTotal ||
            pv.show_as == S::PercentOfRowTotal)
            return "0.00%";
        if (pv.show_as == S::Rank) return std::nullopt;
        // A calculated value has to leave here, since its index is not a cache column and would
        // pick a wrong format below. Counts leave too: the number of dates is not a date.
        if (pv.func == model::PivotFunc::Count || pv.func == model::PivotFunc::CountNumbers ||
            v.calc)
            return std::nullopt;
        const std::string& code = cache_.number_formats[v.index];
        if (code == "General") return std::nullopt;
        return code;
    }

    // Tells whether a record passes the filters; every filter with a selection must accept it.
    // Columns repeat few values, so the label, which is costly to make, is built once for each
    // distinct value and the answer kept.
    bool admitted(std::span<const Value> record) {
        for (ResolvedFilter& f : filters_) {
            if (!f.filter->selected) continue;
            const Value& value = record[f.col];
            std::string identity;
            switch (value.kind()) {
                case ValueKind::Text:
                    // The leading letter keeps the kinds apart: the text "1" becomes "t1" and TRUE
                    // becomes "l1". Spellings that differ in case have separate entries but reach
                    // the same answer, as the label is folded.
                    identity = "t";
                    identity += value.as_text();
                    break;
                case ValueKind::Number:
                    identity =
                        "n" + std::to_string(std::bit_cast<std::uint64_t>(value.as_number()));
                    break;
                case ValueKind::Bool:
                    identity = value.as_bool() ? "l1" : "l0";
                    break;
                case ValueKind::Error:
                    identity = "e" + std::to_string(static_cast<int>(value.as_error()));
                    break;
                default:
                    identity = "b";
                    break;
            }
            // Inserted as rejected, then corrected below when the entry is new, so one lookup
            // serves both cases.
            auto [at, fresh] = f.verdicts.try_emplace(std::move(identity), false);
            if (fresh)
                at->second = f.selected.contains(ascii_lowercase(
                    item_label(workbook_, value, f.group, cache_.number_formats[f.col])));
            if (!at->second) return false;
        }
        return true;
    }

    // Reads the records once, in source order, and builds everything the later stages use: items,
    // distinct keys, cells and their accumulators. Slots are assigned before the first record,
    // since the width of a block cannot change once blocks exist.
    calvix::Expected<void, std::string> pass() {
        for (const ResolvedField& f : rows_)
            row_items_.emplace_back(workbook_, f.field->date_group, cache_.number_formats[f.col],
                                    texts_of(f.col));
        for (const ResolvedField& f : cols_)
            col_items_.emplace_back(workbook_, f.field->date_group, cache_.number_formats[f.col],
                                    texts_of(f.col));
        // Gives the column's place in a block, adding the column at its first use, so a sum and an
        // average over the same column read one accumulator.
        auto slot_of = [&](std::size_t column) {
            auto at = std::ranges::find(fed_columns_, column);
            if (at != fed_columns_.end())
                return static_cast<std::size_t>(at - fed_columns_.begin());
            fed_columns_.push_back(column);
            return fed_columns_.size() - 1;
        };
        for (const ResolvedValue& v : values_) value_slot_.push_back(v.calc ? 0 : slot_of(v.index));
        // This comes after the value fields have claimed their slots, as those decide what is
        // shared. With a sum of Sales and a calculated Sales - Cost, Sales shares slot 0 of the
        // accumulators, while Cost becomes slot 0 of the plain sums.
        for (std::size_t column : extras_) {
            if (auto at = std::ranges::find(fed_columns_, column); at != fed_columns_.end()) {
                shared_extras_.push_back(column);
                shared_slots_.push_back(static_cast<std::size_t>(at - fed_columns_.begin()));
            } else {
                sum_slots_.push_back(sum_columns_.size());
                sum_columns_.push_back(column);
            }
        }
        accs_per_cell_ = fed_columns_.size();
        sums_per_cell_ = sum_columns_.size();
        // Needs both block widths and the lists of shared and summed columns, hence its place
        // here.
        find_calc_sources();
        // What each fed column's accumulators must keep: no summary function
        // reads the extremes and product, or the running mean and m2, of a
        // column none of its value fields asks them of.
        fed_steps_.assign(fed_columns_.size(), 0);
        for (std::size_t v = 0; v < values_.size(); ++v) {
            using F = model::PivotFunc;
            const F f = values_[v].value->func;
            // A calculated value has no fed column of its own; without this line its 0 would set
            // flags on an unrelated column.
            if (values_[v].calc) continue;
            if (f == F::Max || f == F::Min || f == F::Product)
                fed_steps_[value_slot_[v]] |= kKeepExtremes;
            if (f == F::StdDev || f == F::StdDevP || f == F::Var || f == F::VarP)
                fed_steps_[value_slot_[v]] |= kKeepMoments;
        }
        // The distinct column keys as the report will show them, each cut after its first
        // collapsed item; filled only when a column field has collapsed items.
        std::unordered_set<Key, KeyHash, KeyEq> cut_cols;
        bool first = true;  // no record admitted yet
        const std::size_t nr = rows_.size(), nc = cols_.size();
        Key rk(nr), ck(nc);
        // Per level, the record's prefix ids and their numbers on the level.
        std::vector<std::uint32_t> rp(nr + 1, 0), cp(nc + 1, 0);
        std::vector<std::uint32_t> rl(nr + 1, 0), cl(nc + 1, 0);
        std::vector<std::uint32_t> row_cols(nr), col_cols(nc);
        for (std::size_t i = 0; i < nr; ++i) row_cols[i] = static_cast<std::uint32_t>(rows_[i].col);
        for (std::size_t j = 0; j < nc; ++j) col_cols[j] = static_cast<std::uint32_t>(cols_[j].col);
        // A filter without a selection admits every record, so it does not count as filtering.
        const bool filtering = std::ranges::any_of(
            filters_, [](const ResolvedFilter& f) { return f.filter->selected.has_value(); });
        // Unfiltered, each text of an axis field's column is one item at
        // most, and nearly always one: room for them at once, not by
        // doublings that copy every item.
        const auto reserve_texts = [&](const std::vector<ResolvedField>& fields,
                                       std::vector<ItemIndex>& items) {
            for (std::size_t i = 0; i < fields.size() && !filtering; ++i)
                if (const PivotTextNumbers* texts = texts_of(fields[i].col))
                    items[i].reserve(texts->count());
        };
        reserve_texts(rows_, row_items_);
        reserve_texts(cols_, col_items_);
        row_trie_ = PrefixTrie(nr);
        col_trie_ = PrefixTrie(nc);
        // Only column fields are asked, because collapsing is followed here just to count data
        // columns.
        const bool collapsing =
            std::ranges::any_of(cols_, [](const ResolvedField& f) { return !f.collapsed.empty(); });
        const std::size_t records = cache_.record_count();
        PivotProbeRecords* noted = probe_ && probe_->records ? &*probe_->records : nullptr;
        if (noted) {
            noted->row_width = nr;
            noted->col_width = nc;
        }
        // At least one, so a report that has columns but no value field is still measured against
        // the column limit.
        const std::size_t value_slots = std::max<std::size_t>(values_.size(), 1);
        // Bounded by the accumulators the value and extra fields stand for,
        // shared or not.
        const std::size_t per_cell = std::max<std::size_t>(values_.size() + extras_.size(), 1);
        const std::size_t per_block = accs_per_cell_, sums_per_block = sums_per_cell_;
        std::size_t cut_count = 0;
        // A record belongs to every pairing of a row prefix with a column prefix. With two row
        // fields and one column field that is 3 * 2 = 6 cells, among them the subtotals and the
        // grand total.
        const std::size_t combos = (nr + 1) * (nc + 1);
        // The blocks of the records waiting to be fed, `combos` a record.
        std::vector<std::uint32_t> waiting(kFeedBatch * combos);
        // Pointers into the cache's records, held until their batch is fed.
        std::array<const Value*, kFeedBatch> waiting_records{};
        std::size_t waits = 0;
        for (std::size_t r = 0; r < records; ++r) {
            const std::span<const Value> record = cache_.record(r);
            if (filtering && !admitted(record)) continue;
            bool row_fresh = false, col_fresh = false;
            // Each level's number comes from the parent's number on the level above, so the levels
            // go from outermost to innermost. `row_fresh` is overwritten each time and ends as the
            // answer for the innermost level, which is the one for the full key.
            for (std::size_t i = 0; i < nr; ++i) {
                rk[i] = row_items_[i].intern(record[row_cols[i]], r);
                const PrefixTrie::Step step = row_trie_.intern(i, rl[i], rk[i]);
                rl[i + 1] = step.local;
                rp[i + 1] = step.id;
                row_fresh = step.fresh;
            }
            for (std::size_t j = 0; j < nc; ++j) {
                ck[j] = col_items_[j].intern(record[col_cols[j]], r);
                const PrefixTrie::Step step = col_trie_.intern(j, cl[j], ck[j]);
                cl[j + 1] = step.local;
                cp[j + 1] = step.id;
                col_fresh = step.fresh;
            }
            // Written after the filters, so the probe sees admitted records only: one combined key
            // and one record index for each.
            if (noted) {
                noted->keys.insert(noted->keys.end(), rk.begin(), rk.end());
                noted->keys.insert(noted->keys.end(), ck.begin(), ck.end());
                noted->indices.push_back(r);
            }
            // Whether a limit may have been passed: the counts they bound
            // only grow, and only with a new column key or a new cell.
            bool grew = false;
            // A full key is new exactly when its last level's prefix is
            // (the empty key of an area without fields, at the first record).
            if (nr > 0 ? row_fresh : first) row_keys_.insert(row_keys_.end(), rk.begin(), rk.end());
            if (nc > 0 ? col_fresh : first) {
                col_keys_.insert(col_keys_.end(), ck.begin(), ck.end());
                ++cut_count;  // without collapsed items every full key is its own cut key
                grew = true;
            }
            first = false;
            // For the keys (2023, Q1), (2023, Q2), (2024, Q1), (2024, Q2) with 2023 collapsed, the
            // cut keys are (2023), (2024, Q1) and (2024, Q2), so three columns are counted, not
            // four.
            if (collapsing) {
                std::size_t cut = nc;
                for (std::size_t j = 0; j < nc; ++j)
                    if (!cols_[j].collapsed.empty() && cols_[j].collapsed.contains(ascii_lowercase(
                                                           col_items_[j].items()[ck[j]].label()))) {
                        cut = j + 1;
                        break;
                    }
                // Searching with a view avoids building a key for the many records whose cut key
                // is already known.
                if (!cut_cols.contains(KeyView(ck.data(), cut)))
                    cut_cols.emplace(ck.begin(), ck.begin() + cut);
                cut_count = cut_cols.size();
                grew = true;
            }
            // The record's cells are found and their accumulators fetched
            // now, but fed with the batch the record closes or a later one,
            // so the fetches overlap the work of several records. Every
            // accumulator still gets its records in source order.
            std::uint32_t* out = waiting.data() + waits * combos;
            // The outer step at `nr` and the inner one at `nc` are the full keys; index 0 on
            // either side is the total over that axis.
            for (std::size_t i = 0; i <= nr; ++i) {
                for (std::size_t j = 0; j <= nc; ++j) {
                    bool fresh = false;
                    const std::uint32_t at = cells_.get(rp[i], cp[j], fresh);
                    // A new cell's number equals the number of blocks so far, so appending one
                    // block to both arrays puts it at the right place. The arrays may move here,
                    // which is why the waiting list holds block numbers and not pointers.
                    if (fresh) {
                        accs_.resize(accs_.size() + per_block);
                        sums_.resize(sums_.size() + sums_per_block);
                        grew = true;
                    }
                    *out++ = at;
                    if (per_block > 0)
                        __builtin_prefetch(accs_.data() + std::size_t{at} * per_block, 1);
                    if (sums_per_block > 0)
                        __builtin_prefetch(sums_.data() + std::size_t{at} * sums_per_block, 1);
                }
            }
            waiting_records[waits++] = record.data();
            // The batch is fed as soon as it is full, before its space is used again for the next
            // record.
            if (waits == kFeedBatch) {
                feed(waiting, {waiting_records.data(), waits}, combos);
                waits = 0;
            }
            // Most records add neither a column key nor a cell, and those skip the limit tests.
            if (!grew) continue;
            // Without column fields the number of data columns does not depend on the records.
            // Otherwise each column key, and the grand total if shown, takes a column for each
            // value field: 3 keys, a total and 2 values make 8.
            if (nc > 0 && (cut_count + (pivot_.grand_totals_rows ? 1 : 0)) * value_slots >
                              kMaxPivotDataColumns)
                return fail(kWontFit);
            // Testing during the pass stops the memory from growing far beyond the limit before
            // the report is refused.
            if (cells_.size() > limits_.aggregation_cells ||
                cells_.size() * per_cell > kMaxPivotAccumulators)
                return fail(kTooLarge);
        }
        // The records left over when their number is not a multiple of the batch size. With none
        // left, this does nothing.
        feed(waiting, {waiting_records.data(), waits}, combos);
        return {};
    }

    // The steps an Accumulator keeps beyond counts and sum (fed_steps_).
    static constexpr std::uint8_t kKeepExtremes = 1;
    // The two are separate bits: a column asked for both a maximum and a variance holds 3, which
    // feed() handles in its default case.
    static constexpr std::uint8_t kKeepMoments = 2;

    // Records fed together: enough that their blocks' fetches overlap,
    // few enough that they are still in the cache when fed.
    static constexpr std::size_t kFeedBatch = 8;

    // Column `k` of the waiting records into their cells' accumulators, a
    // record at a time in source order.
    template <bool Extremes, bool Moments>
    void feed_column(std::size_t k, std::span<const std::uint32_t> blocks,
                     std::span<const Value* const> records, std::size_t combos) noexcept {
        // The accumulator for column `k` in cell `at` lies at at * stride + k. Adding `k` to the
        // base once leaves one multiplication for each cell.
        const std::size_t stride = accs_per_cell_;
        Accumulator* accs = accs_.data() + k;
        const std::size_t column = fed_columns_[k];
        for (std::size_t w = 0; w < records.size(); ++w) {
            const Value& value = records[w][column];
            const std::span<const std::uint32_t> cells = blocks.subspan(w * combos, combos);
            // The kind is tested once for a value and not once for each cell, as one value goes
            // into `combos` cells.
            switch (value.kind()) {
                // An empty value touches no accumulator, so it enters no count.
                case ValueKind::Empty:
                    break;
                case ValueKind::Number: {
                    const double x = value.as_number();
                    for (const std::uint32_t at : cells)
                        accs[std::size_t{at} * stride].add_number<Extremes, Moments>(x);
                    break;
                }
                case ValueKind::Error: {
                    const ErrorKind error = value.as_error();
                    for (const std::uint32_t at : cells)
                        accs[std::size_t{at} * stride].add_error(error);
                    break;
                }
                // Texts, booleans and whatever else is not a number, an error or empty.
                default:
                    for (const std::uint32_t at : cells) accs[std::size_t{at} * stride].add_other();
                    break;
            }
        }
    }

    // The waiting records into the accumulators of their cells, column by
    // column: each column's steps are chosen once for the batch. A cell's
    // accumulators are apart from the others', so feeding one column ahead
    // of another changes no result.
    void feed(std::span<const std::uint32_t> blocks, std::span<const Value* const> records,
              std::size_t combos) {
        for (std::size_t k = 0; k < accs_per_cell_; ++k) {
            // Turns the column's flags into template arguments here, outside the loops, so the
            // inner loops carry no test of what to keep.
            switch (fed_steps_[k]) {
                case 0:
                    feed_column<false, false>(k, blocks, records, combos);
                    break;
                case kKeepExtremes:
                    feed_column<true, false>(k, blocks, records, combos);
                    break;
                case kKeepMoments:
                    feed_column<false, true>(k, blocks, records, combos);
                    break;
                default:
                    feed_column<true, true>(k, blocks, records, combos);
                    break;
            }
        }
        // Columns read by formulas alone follow a record at a time; they live in an array of their
        // own, so their order against the accumulators does not matter.
        if (sums_per_cell_ > 0)
            for (std::size_t w = 0; w < records.size(); ++w)
                feed_sums(blocks.subspan(w * combos, combos), {records[w], cache_.width()});
    }

    void find_calc_sources() {
        const CalcFieldContext shared{cache_, shared_extras_, shared_slots_};
        const CalcFieldContext summed{cache_, sum_columns_, sum_slots_};
        calc_sources_.resize(calc_.compiled.size());
        for (std::size_t f = 0; f < calc_.compiled.size(); ++f) {
            // A calculated field without a compiled formula keeps an empty list of sources.
            if (!calc_.compiled[f]) continue;
            for (const std::string& name : calc_.compiled[f]->refs) {
                // The shared accumulators are tried first, then the plain sums. For Sales - Cost
                // with Sales also a value field, Sales is found in the first and Cost in the
                // second. A name found in neither keeps an empty slot, which raw_value() reads as
                // 0.
                CalcSource found{calculated_field_slot(shared, accs_per_cell_, name)};
                if (!found.slot) {
                    found.slot = calculated_field_slot(summed, sums_per_cell_, name);
                    found.summed = found.slot.has_value();
                }
                // One entry for each reference, found or not, so the list can be indexed by the
                // reference's position in the formula.
                calc_sources_[f].push_back(found);
            }
        }
    }

    // Adds one record's summed columns to each of its cells. Callers make sure that there is at
    // least one such column.
    void feed_sums(std::span<const std::uint32_t> blocks, std::span<const Value> rec) {
        for (const std::uint32_t at : blocks) {
            SumAccumulator* sums = sums_.data() + std::size_t{at} * sums_per_cell_;
            for (std::size_t k = 0; k < sum_columns_.size(); ++k) sums[k].add(rec[sum_columns_[k]]);
        }
    }

    // The sort setting of each level, outermost first, in the form the tree builder takes.
    static std::vector<model::PivotSort> sorts(const std::vector<ResolvedField>& fields) {
        std::vector<model::PivotSort> out;
        for (const ResolvedField& f : fields) out.push_back(f.field->sort);
        return out;
    }

    // Per field, the places of its items in the field's hand-arranged order;
    // empty for a field without one, so a sorted field costs nothing here.
    static std::vector<std::vector<std::uint32_t>> manual_places(
        const std::vector<ResolvedField>& fields, std::span<const ItemIndex> indexes) {
        std::vector<std::vector<std::uint32_t>> out(fields.size());
        for (std::size_t i = 0; i < fields.size() && i < indexes.size(); ++i) {
            const model::PivotField& f = *fields[i].field;
            // Both conditions are needed: a field with a sort setting ignores its hand-made order,
            // and an unsorted field without such an order gets an empty list.
            if (f.sort == model::PivotSort::None && !f.item_order.empty())
                out[i] = manual_item_places(indexes[i], f.item_order);
        }
        return out;
    }

    // Turns the distinct keys of both axes into sorted trees. It runs after the pass because
    // sorting needs every item to be known, and an item may first appear in the last record.
    void order() {
        auto tree = [](const std::vector<std::uint32_t>& flat, std::size_t width,
                       const std::vector<ResolvedField>& fields,
                       std::span<const ItemIndex> indexes) {
            std::vector<KeyView> keys;
            // An area without fields has no tree. The return also guards the division and the loop
            // step below against a width of 0.
            if (width == 0) return std::vector<Node>{};
            keys.reserve(flat.size() / width);
            // The flat array is cut into views, so the keys are not copied: 6 numbers at width 2
            // make 3 keys. The array must not grow while the views are in use.
            for (std::size_t at = 0; at < flat.size(); at += width)
                keys.emplace_back(flat.data() + at, width);
            return build_item_tree(keys, 0, sorts(fields), indexes, manual_places(fields, indexes));
        };
        row_tree_ = tree(row_keys_, rows_.size(), rows_, row_items_);
        col_tree_ = tree(col_keys_, cols_.size(), cols_, col_items_);
        // Only a rank reads the sibling orders; a deep row tree would spend
        // most of its ordering on them.
        if (std::ranges::any_of(values_, [](const ResolvedValue& v) {
                return v.value->show_as == model::ShowAs::Rank;
            })) {
            Key path;
            // The walk starts from an empty path, so the outermost items are recorded under the
            // empty key. Only row items are covered, as ranks compare rows within a column.
            collect_child_orders(row_tree_, path, child_orders_);
        }
    }

    // -- values of data cells -------------------------------------------------

    // The block number of a cell, or kNone.
    std::uint32_t block(KeyView row, KeyView col) const {
        const std::optional<std::uint32_t> r = row_trie_.find(row), c = col_trie_.find(col);
        if (!r || !c) return PairIndex::kNone;
        return cells_.find(*r, *c);
    }

    // Rows in item order reach the blocks in any order. The blocks of the
    // next rows' first data cells are found together, a short loop of
    // independent lookups whose misses overlap, and their accumulators
    // prefetched; the rows then take their blocks from `fetched_`.
    static constexpr std::size_t kFetchAhead = 32;
    // Holds the blocks of one group of 32 rows, for the first data column alone. The row loop
    // reads it by the row's place in the group, so it has to be refilled at each multiple of 32.
    std::array<std::uint32_t, kFetchAhead> fetched_{};

    void fetch_blocks(const RowEntries& entries, std::size_t from, KeyView col) {
        const std::size_t to = std::min(entries.rows.size(), from + kFetchAhead);
        for (std::size_t at = from; at < to; ++at) {
            const RowEntry& e = entries.rows[at];
            // A row that shows no data is marked kNone without a lookup.
            const std::uint32_t b = e.has_data ? block(entries.key(e), col) : PairIndex::kNone;
            fetched_[at - from] = b;
            // There is no block to fetch, and kNone used as an index would give an address far
            // outside the arrays.
            if (b == PairIndex::kNone) continue;
            __builtin_prefetch(accs_.data() + std::size_t{b} * accs_per_cell_);
            __builtin_prefetch(sums_.data() + std::size_t{b} * sums_per_cell_);
        }
    }

    // `known`: the cell's block when the caller has it already.
    std::optional<Value> raw_value(KeyView row, KeyView col, std::size_t vi,
                                   std::optional<std::uint32_t> known = std::nullopt) {
        // A `known` holding kNone is an answer too: the caller has looked and found no cell. Just
        // an absent `known` causes a lookup.
        const std::uint32_t at = known ? *known : block(row, col);
        if (at == PairIndex::kNone) return std::nullopt;
        const Accumulator* accs = accs_.data() + std::size_t{at} * accs_per_cell_;
        const ResolvedValue& v = values_[vi];
        // The accumulator keeps the same state whichever function asks, and the summary function
        // is applied here, at reading time.
        if (!v.calc) return finish_aggregate(accs[value_slot_[vi]], v.value->func);
        const SumAccumulator* sums = sums_.data() + std::size_t{at} * sums_per_cell_;
        // Answers a formula's request for one of its fields with that field's sum in this cell. So
        // a calculated field works on sums and is not summed over the results of single records.
        auto source = [&](std::size_t field, std::size_t ref) {
            const CalcSource& known = calc_sources_[field][ref];
            if (!known.slot) return Value::number(0);
            if (known.summed) return finish_sum(sums[*known.slot]);
            return finish_aggregate(accs[*known.slot], model::PivotFunc::Sum);
        };
        // Made at the first calculated cell, so a report without one pays nothing. All later cells
        // draw on the same LAMBDA budget, which bounds the whole report and not each cell.
        if (!calc_session_)
            calc_session_ =
                std::make_unique<calc::EvalOnlySession>(workbook_, limits_.lambda_budget);
        return calc_.evaluate(v.index, *calc_session_, source, calc_scratch_);
    }

    // Applies the value field's display mode to the cell's own value. The totals it compares with
    // come from raw_value(), so a percentage is taken of plain totals and not of other
    // percentages.
    std::optional<Value> cell_value(KeyView row, KeyView col, std::size_t vi,
                                    std::optional<std::uint32_t> known = std::nullopt) {
        std::optional<Value> raw = raw_value(row, col, vi, known);
        // No record fell into this cell, which leaves it blank; that differs from a sum of 0.
        if (!raw) return std::nullopt;
        using S = model::ShowAs;
        switch (values_[vi].value->show_as) {
            case S::Normal:
                return raw;
            case S::PercentOfGrandTotal:
                // An empty key on both axes names the cell that every admitted record was fed
                // into.
                return divide_by_total(*raw, raw_value({}, {}, vi));
            case S::PercentOfColumnTotal:
                // The same column with an empty row key gives the column's total; the case below
                // does the reverse.
                return divide_by_total(*raw, raw_value({}, col, vi));
            case S::PercentOfRowTotal:
                return divide_by_total(*raw, raw_value(row, {}, vi));
            case S::RunningTotal: {
                // The grand total row has no item to accumulate up to, so it keeps its plain
                // value, as do errors and other values that are not numbers.
                if (row.empty() || raw->kind() != ValueKind::Number) return raw;
                double sum = 0;
                Key probe(row.begin(), row.end());
                for (const Node& top : row_tree_) {
                    // Only the outermost item is swapped; the inner ones stay. With 10, 5 and 7
                    // for January to March, March shows 22, and a product within March adds up
                    // that same product over the three months.
                    probe[0] = top.item;
                    if (auto v = raw_value(probe, col, vi); v && v->kind() == ValueKind::Number)
                        sum += v->as_number();
                    // The items are taken in the report's order, so this stops after the row's own
                    // item has been added.
                    if (top.item == row[0]) break;
                }
                if (!std::isfinite(sum)) return Value::error(ErrorKind::Num);
                return Value::number(sum == 0 ? 0.0 : sum);
            }
            case S::Rank: {
                // A grand total has no siblings to be ranked among; the Empty value leaves its
                // cell blank.
                if (row.empty()) return Value();
                if (raw->kind() != ValueKind::Number) return raw;
                // Removing the last item gives the parent, whose recorded children are the row's
                // siblings.
                Key parent(row.begin(), row.end() - 1);
                auto siblings = child_orders_.find(KeyView(parent));
                if (siblings == child_orders_.end()) return Value::number(1);
                double rank = 1;
                Key probe = parent;
                probe.push_back(0);
                for (std::uint32_t s : siblings->second) {
                    probe.back() = s;
                    // The rank is one more than the number of siblings with a larger value, so
                    // equal values share a rank: 30, 20, 20, 10 give 1, 2, 2, 4. Siblings without
                    // a number in this column are passed over.
                    if (auto v = raw_value(probe, col, vi);
                        v && v->kind() == ValueKind::Number && v->as_number() > raw->as_number())
                        ++rank;
                }
                return Value::number(rank);
            }
        }
        return raw;
    }

    // -- layout ---------------------------------------------------------------

    void note_data_cell(std::size_t row, std::size_t col, KeyView row_key, const Key& col_key) {
        const PivotGridCell at{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)};
        if (probe_->cells) probe_->cells->insert(at);
        if (probe_->want && *probe_->want == at)
            probe_->found.emplace(Key(row_key.begin(), row_key.end()), col_key);
    }

    // The report's cells while it is laid out, with one kind for each row. Rows are added only
    // through push(), which keeps the two lists equally long and within the limits.
    struct Grid {
        ReportRows rows;
        std::vector<std::uint8_t> kinds;
        std::uint32_t width = 0;

        explicit Grid(std::uint32_t w) : rows(w), width(w) {}

        // Returns the new row's index, or nothing when one more row would pass the row limit or
        // the cell limit. The width counts as at least 1, so an empty width cannot hide the
        // growth.
        std::optional<std::size_t> push(std::uint8_t kind) {
            if (rows.size() >= kMaxPivotGridRows ||
                (rows.size() + 1) * std::max<std::size_t>(width, 1) > kMaxPivotGridCells)
                return std::nullopt;
            rows.push_row();
            kinds.push_back(kind);
            return rows.size() - 1;
        }
        // Room for `more` rows, as far as the limits let the grid grow.
        void reserve(std::size_t more) {
            // Capped, so a very long list of entries that push() would refuse anyway does not
            // claim memory first.
            const std::size_t cap =
                std::min(kMaxPivotGridRows, kMaxPivotGridCells / std::max<std::size_t>(width, 1));
            rows.reserve(std::min(rows.size() + more, cap));
            kinds.reserve(std::min(rows.size() + more, cap));
        }
        void set(std::size_t row, std::size_t col, Value value, std::uint8_t style,
                 std::uint8_t indent = 0, std::optional<std::string> format = std::nullopt) {
            // Positions outside the grid are ignored, so header code can write a caption without
            // first checking that its column exists.
            if (row >= rows.size() || col >= width) return;
            rows[row][col] = ReportCell{std::move(format), std::move(value), style, indent};
        }
    };

    const IndexedItem& row_item(std::size_t level, std::uint32_t item) const {
        return row_items_[level].items()[item];
    }

    // Sorted nodes visit the items in any order. Every kFetchAhead nodes,
    // the next nodes' items, the cells they were met in and those cells'
    // texts are fetched in three short loops, each of independent loads
    // whose misses overlap.
    void fetch_row_items(std::size_t level, const std::vector<Node>& nodes,
                         std::size_t from) const {
        const std::vector<IndexedItem>& items = row_items_[level].items();
        const std::size_t to = std::min(nodes.size(), from + kFetchAhead);
        // Each loop reads what the one before it asked for: first the items, then the values they
        // point to, then the characters of texts.
        for (std::size_t n = from; n < to; ++n) __builtin_prefetch(&items[nodes[n].item]);
        for (std::size_t n = from; n < to; ++n) __builtin_prefetch(items[nodes[n].item].value);
        for (std::size_t n = from; n < to; ++n) {
            const IndexedItem& item = items[nodes[n].item];
            // Only text items have characters to fetch; as_text() is not called for other kinds.
            if (item.rank_class == kItemText) __builtin_prefetch(item.value->as_text().data());
        }
    }

    // Builds an item's label at depth `display`. The compact layout puts every label in column 0
    // and shows depth by indent, capped at 250 to fit its 8 bits; the other layouts give each
    // depth a column of its own.
    LabelCell item_cell(const IndexedItem& item, const ResolvedField& field, std::size_t display) {
        const bool compact = pivot_.layout == PivotLayout::Compact;
        LabelCell cell;
        cell.value = *item.value;
        cell.column = compact ? 0 : static_cast<std::uint32_t>(display);
        cell.indent = compact ? static_cast<std::uint8_t>(std::min<std::size_t>(display, 250)) : 0;
        // Just a pointer is kept, and the format's text is copied when the cell reaches the grid.
        if (item.plain_number) cell.number_format = &cache_.number_formats[field.col];
        return cell;
    }

    // Places a caption by the same rule as an item's label, so value names line up with the items
    // around them.
    LabelCell text_cell(std::string text, std::size_t display) {
        const bool compact = pivot_.layout == PivotLayout::Compact;
        LabelCell cell;
        cell.value = Value::text_from_string(std::move(text));
        cell.column = compact ? 0 : static_cast<std::uint32_t>(display);
        cell.indent = compact ? static_cast<std::uint8_t>(std::min<std::size_t>(display, 250)) : 0;
        return cell;
    }

    bool collapsed(const ResolvedField& field, const IndexedItem& item) const {
        // The label is folded only when the field has collapsed items, which spares the common
        // case a string for each item.
        return !field.collapsed.empty() && field.collapsed.contains(ascii_lowercase(item.label()));
    }

    // True at the level where the value fields are listed among the rows. `in_group` says that a
    // value field has been chosen further out, so the list is not started again inside itself.
    bool value_group_here(std::size_t level, bool in_group) const {
        return values_on_rows_ && !in_group && level == values_position_;
    }

    // Compact and outline rows.
    void layout_rows(const std::vector<Node>& nodes, std::size_t level, bool in_group,
                     std::optional<std::size_t> vi, Key& path, RowEntries& out) {
        const std::size_t depth = rows_.size();
        // Each value field gets a row of its own. Behind the last row field that row carries the
        // data; otherwise it is a heading, and the same level is laid out again beneath it with
        // `in_group` set, which keeps the recursion from coming back here.
        if (value_group_here(level, in_group)) {
            for (std::size_t v = 0; v < values_.size(); ++v) {
                const bool leaf = level == depth;
                out.add(v, path, leaf, leaf, leaf ? 0 : 1);
                out.cell(text_cell(values_[v].value->name, level));
                if (!leaf) layout_rows(nodes, level, true, v, path, out);
            }
            return;
        }
        // Inside a value group everything sits one step deeper, as the value names take up a
        // level.
        const std::size_t display = level + (in_group ? 1 : 0);
        const bool values_below = values_on_rows_ && !in_group && values_position_ > level;
        // Items of the last row field have no children, yet must still be opened when the value
        // fields come directly beneath them.
        const bool next_is_values = values_on_rows_ && !in_group && values_position_ == level + 1;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Node& node = nodes[n];
            if (n % kFetchAhead == 0) fetch_row_items(level, nodes, n);
            const IndexedItem& item = row_item(level, node.item);
            path.push_back(node.item);
            const bool levels_below = level + 1 < depth || values_below;
            // An item is opened when something lies below it and it is not collapsed. A closed one
            // becomes a leaf row holding its own total, so its data can still be plotted.
            const bool broken = levels_below && (!node.children.empty() || next_is_values) &&
                                !collapsed(rows_[level], item);
            LabelCell label = item_cell(item, rows_[level], display);
            if (!broken) {
                out.add(vi, path, true, true, levels_below ? 1 : 0);
                out.cell(std::move(label));
            } else {
                // An opened item shows its numbers on its own row only when subtotals are on,
                // stand at the top, and no value level lies below. With the value fields below,
                // one row could not show them all.
                out.add(vi, path, false, pivot_.subtotals && pivot_.subtotals_top && !values_below,
                        1);
                // Read before the label is moved away; the subtotal row is placed under the same
                // column and indent.
                const std::uint32_t column = label.column;
                const std::uint8_t indent = label.indent;
                out.cell(std::move(label));
                layout_rows(node.children, level + 1, in_group, vi, path, out);
                // When the value fields lie below, the subtotals go beneath the item even if set
                // to the top, because they take one row for each value field.
                if (pivot_.subtotals && (values_below || !pivot_.subtotals_top))
                    subtotal_rows(item, column, indent, values_below, vi, path, out);
            }
            path.pop_back();
        }
    }

    // The subtotal rows of an item whose label sits at `column` with `indent`.
    void subtotal_rows(const IndexedItem& item, std::uint32_t column, std::uint8_t indent,
                       bool values_below, std::optional<std::size_t> vi, const Key& path,
                       RowEntries& out) {
        // The row uses the key of the item itself, so its numbers come from the prefix cell filled
        // during the pass and nothing is added up again. It is no leaf, which keeps subtotals out
        // of charts.
        auto row = [&](std::string text, std::optional<std::size_t> index) {
            out.add(index, path, false, true, 2);
            out.cell(LabelCell{Value::text_from_string(std::move(text)), column, indent, {}});
        };
        if (values_below) {
            // An item East with the value fields Sales and Cost gets the rows "East Sales" and
            // "East Cost"; with no value level below it gets the single row "East Total".
            for (std::size_t v = 0; v < values_.size(); ++v)
                row(std::string(item.label()) + " " + values_[v].value->name, v);
        } else {
            row(std::string(item.label()) + " Total", vi);
        }
    }

    // Tabular rows: a broken-down item shares the row of its first descendant.
    void layout_tabular(const std::vector<Node>& nodes, std::size_t level, bool in_group,
                        std::optional<std::size_t> vi, Key& path, std::vector<LabelCell>& pending,
                        RowEntries& out) {
        const std::size_t depth = rows_.size();
        // A leaf entry: the labels waiting for it, then its own.
        auto leaf = [&](std::optional<std::size_t> index, LabelCell own) {
            out.add(index, path, true, true, 0);
            for (LabelCell& cell : pending) out.cell(std::move(cell));
            pending.clear();
            out.cell(std::move(own));
        };
        if (value_group_here(level, in_group)) {
            for (std::size_t v = 0; v < values_.size(); ++v) {
                LabelCell caption = text_cell(values_[v].value->name, level);
                if (level == depth) {
                    leaf(v, std::move(caption));
                } else {
                    pending.push_back(std::move(caption));
                    // The same level again, now inside this value field, whose caption waits with
                    // the outer labels for the first leaf.
                    layout_tabular(nodes, level, true, v, path, pending, out);
                    // Emptied even if no leaf took the labels, so that they cannot slip onto a row
                    // of the next value field.
                    pending.clear();
                }
            }
            return;
        }
        const std::size_t display = level + (in_group ? 1 : 0);
        const bool values_below = values_on_rows_ && !in_group && values_position_ > level;
        const bool next_is_values = values_on_rows_ && !in_group && values_position_ == level + 1;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Node& node = nodes[n];
            if (n % kFetchAhead == 0) fetch_row_items(level, nodes, n);
            const IndexedItem& item = row_item(level, node.item);
            path.push_back(node.item);
            const bool levels_below = level + 1 < depth || values_below;
            const bool broken = levels_below && (!node.children.empty() || next_is_values) &&
                                !collapsed(rows_[level], item);
            LabelCell label = item_cell(item, rows_[level], display);
            if (!broken) {
                // A collapsed or innermost item ends the row: it takes the waiting labels and the
                // item's own data.
                leaf(vi, std::move(label));
            } else {
                const std::uint32_t column = label.column;
                const std::uint8_t indent = label.indent;
                pending.push_back(std::move(label));
                layout_tabular(node.children, level + 1, in_group, vi, path, pending, out);
                pending.clear();
                // Here the setting for subtotals at the top is not read: an opened item shares its
                // row with its first descendant, so its totals have no row of their own above.
                if (pivot_.subtotals)
                    subtotal_rows(item, column, indent, values_below, vi, path, out);
            }
            path.pop_back();
        }
    }

    void column_entries(const std::vector<Node>& nodes, std::size_t level, Key& path,
                        std::vector<ColumnEntry>& out) {
        for (const Node& node : nodes) {
            path.push_back(node.item);
            const IndexedItem& item = col_items_[level].items()[node.item];
            // A column ends at the last field, at an item without children, or at a collapsed
            // item. In the last case the short key itself names the total of what is hidden.
            if (level + 1 >= cols_.size() || node.children.empty() ||
                collapsed(cols_[level], item)) {
                out.push_back({path, 0});
            } else {
                column_entries(node.children, level + 1, path, out);
                // The subtotal comes after the item's children and has the item's own path as its
                // key.
                if (pivot_.subtotals) out.push_back({path, 1});
            }
            path.pop_back();
        }
    }

    calvix::Expected<PivotReport, std::string> layout() {
        const bool compact = pivot_.layout == PivotLayout::Compact;
        const bool has_rows = !rows_.empty() || values_on_rows_;
        // Compact needs one label column however many fields there are; other layouts need one for
        // each row field and one more for the value level. Two row fields with values on rows make
        // three. With column fields alone, one label column stays.
        const std::size_t label_width =
            has_rows ? (compact ? 1 : rows_.size() + (values_on_rows_ ? 1 : 0))
                     : (cols_.empty() ? 0 : 1);

        std::vector<ColumnEntry> columns;
        // Without column fields there is a single column over all records, which already is the
        // total, so no grand total column is added.
        if (cols_.empty()) {
            columns.push_back({{}, 0});
        } else {
            Key path;
            column_entries(col_tree_, 0, path, columns);
            // The setting named for rows adds a column: it holds the total of each row.
            if (pivot_.grand_totals_rows) columns.push_back({{}, 2});
        }
        // Expands the column entries into data columns: 3 entries with 2 value fields give 6,
        // entry by entry. With values on rows there is one for each entry, and the row supplies
        // the value field.
        std::vector<DataSlot> slots;
        for (std::size_t e = 0; e < columns.size(); ++e) {
            if (values_on_rows_) {
                slots.push_back({e, std::nullopt});
            } else if (!values_.empty()) {
                for (std::size_t v = 0; v < values_.size(); ++v) slots.push_back({e, v});
            } else if (!cols_.empty()) {
                // No value field but some column fields: the columns still exist, so their
                // headings can be shown above empty cells.
                slots.push_back({e, std::nullopt});
            }
            // Tested after every entry, so the list stops close to the limit.
            if (slots.size() > kMaxPivotDataColumns) return fail(kWontFit);
        }

        // A report with filters needs two columns even when its body is narrower, for the field's
        // name and its selection.
        Grid grid(static_cast<std::uint32_t>(
            std::max<std::size_t>(label_width + slots.size(), filters_.empty() ? 1 : 2)));
        auto push = [&](std::uint8_t kind) -> calvix::Expected<std::size_t, std::string> {
            if (auto row = grid.push(kind)) return *row;
            return fail(kTooLarge);
        };

        for (const ResolvedFilter& f : filters_) {
            auto row = push(kRowFilter);
            if (!row) return std::unexpected(row.error());
            grid.set(*row, 0, Value::text_from_str(cache_.names[f.col]), kRoleFilter);
            // An empty selection also reads "(Multiple Items)", as just a selection of exactly one
            // label shows that label.
            std::string shown = !f.filter->selected               ? "(All)"
                                : f.filter->selected->size() == 1 ? f.filter->selected->front()
                                                                  : "(Multiple Items)";
            grid.set(*row, 1, Value::text_from_string(std::move(shown)), kRoleFilter);
        }
        if (!filters_.empty())
            if (auto row = push(kRowFilterGap); !row) return std::unexpected(row.error());

        PivotReport report;
        // Counts the filter rows and the gap below them: two filters make 3, none makes 0.
        report.page_rows = static_cast<std::uint32_t>(grid.rows.size());
        report.width = grid.width;
        // With nothing on either axis and no values, the report ends after a single row asking for
        // fields.
        if (rows_.empty() && cols_.empty() && values_.empty()) {
            auto row = push(kRowMessage);
            if (!row) return std::unexpected(row.error());
            grid.set(*row, 0, Value::text_from_string(pivot_.name + " — choose fields"),
                     kRoleMessage);
            report.rows = std::move(grid.rows);
            report.row_kinds = std::move(grid.kinds);
            return report;
        }

        // Headers.
        auto row_field_headers = [&](std::size_t row) {
            if (!has_rows || !pivot_.show_headers) return;
            if (compact) {
                grid.set(row, 0, Value::text_from_str("Row Labels"), kRoleHeader);
                return;
            }
            std::size_t col = 0;
            // The loop runs one step past the last field, so the heading for the value level can
            // also stand after all of them.
            for (std::size_t i = 0; i <= rows_.size(); ++i) {
                if (values_on_rows_ && i == values_position_)
                    grid.set(row, col++, Value::text_from_str("Values"), kRoleHeader);
                if (i < rows_.size())
                    grid.set(row, col++, Value::text_from_str(rows_[i].field->source_col),
                             kRoleHeader);
            }
        };
        // Several value fields side by side need a header row of their own for their names.
        const bool caption_row = values_.size() >= 2 && !values_on_rows_;
        if (!cols_.empty()) {
            auto first = push(kRowHeader);
            if (!first) return std::unexpected(first.error());
            if (values_.size() == 1 && label_width > 0)
                grid.set(*first, 0, Value::text_from_str(values_[0].value->name), kRoleHeader);
            if (pivot_.show_headers)
                grid.set(
                    *first, label_width,
                    Value::text_from_str(compact ? "Column Labels" : cols_[0].field->source_col),
                    kRoleHeader);
            // Below the first header row comes one for each column field and perhaps one for
            // captions: 2 fields and 2 value fields make 1 + 2 + 1 = 4 rows in all.
            const std::size_t extra = cols_.size() + (caption_row ? 1 : 0);
            for (std::size_t i = 0; i < extra; ++i)
                if (auto row = push(kRowHeader); !row) return std::unexpected(row.error());
            const std::size_t field_row = *first + 1;
            const Key* previous = nullptr;
            for (std::size_t s = 0; s < slots.size(); ++s) {
                const ColumnEntry& entry = columns[slots[s].entry];
                const std::size_t col = label_width + s;
                const bool several = values_.size() >= 2 && slots[s].value_index;
                const std::string caption =
                    slots[s].value_index ? values_[*slots[s].value_index].value->name : "";
                // The last item of a subtotal's key is left out here, as it is written further
                // down as the subtotal's label.
                const std::size_t item_levels =
                    entry.entry_kind == 1 ? entry.key.size() - 1 : entry.key.size();
                for (std::size_t j = 0; j < item_levels; ++j) {
                    // A label is written only where the key changes from the column to the left.
                    // The whole prefix is compared, so Q2 of 2024 next to Q2 of 2023 is written
                    // again although the quarter is the same. Several value columns under one item
                    // show its label once.
                    const bool differs = !previous || previous->size() <= j ||
                                         !std::equal(entry.key.begin(), entry.key.begin() + j + 1,
                                                     previous->begin());
                    if (!differs) continue;
                    const IndexedItem& item = col_items_[j].items()[entry.key[j]];
                    std::optional<std::string> format;
                    if (item.plain_number) format = cache_.number_formats[cols_[j].col];
                    grid.set(field_row + j, col, *item.value, kRoleColumnLabel, 0, format);
                }
                // The subtotal's label stands on the row of its own level: "2023 Total" with one
                // value field, "2023 Sales" with several.
                if (entry.entry_kind == 1) {
                    const std::size_t j = entry.key.size() - 1;
                    const std::string label(col_items_[j].items()[entry.key[j]].label());
                    grid.set(
                        field_row + j, col,
                        Value::text_from_string(several ? label + " " + caption : label + " Total"),
                        kRoleColumnLabel);
                } else if (entry.entry_kind == 2) {
                    grid.set(field_row, col,
                             Value::text_from_string(several ? "Total " + caption
                                                             : std::string("Grand Total")),
                             kRoleColumnLabel);
                }
                if (caption_row && slots[s].value_index)
                    grid.set(field_row + cols_.size(), col, Value::text_from_str(caption),
                             kRoleColumnLabel);
                previous = &entry.key;
            }
            // The row fields' names go on the last header row, directly above the first row of the
            // body.
            row_field_headers(grid.rows.size() - 1);
        } else {
            auto row = push(kRowHeader);
            if (!row) return std::unexpected(row.error());
            row_field_headers(*row);
            for (std::size_t s = 0; s < slots.size(); ++s) {
                // Without column fields one header row is enough: each data column has its value
                // field's name, or "Total" when the value fields lie on the rows.
                if (slots[s].value_index)
                    grid.set(*row, label_width + s,
                             Value::text_from_str(values_[*slots[s].value_index].value->name),
                             kRoleHeader);
                else if (values_on_rows_)
                    grid.set(*row, label_width + s, Value::text_from_str("Total"), kRoleHeader);
            }
        }

        // Row entries.
        RowEntries entries;
        if (has_rows) {
            // Every full row key has an entry, once per value field when
            // the values lie on the rows: room for those at once, not by
            // doublings over a large report.
            if (!rows_.empty())
                entries.reserve(
                    (row_keys_.size() / rows_.size() + 1) * (values_on_rows_ ? values_.size() : 1),
                    rows_.size());
            // Empty at the start and empty again after the walk, since each step removes the item
            // it added.
            Key path;
            if (pivot_.layout == PivotLayout::Tabular) {
                std::vector<LabelCell> pending;
                layout_tabular(row_tree_, 0, false, std::nullopt, path, pending, entries);
            } else {
                layout_rows(row_tree_, 0, false, std::nullopt, path, entries);
            }
            // The setting named for columns adds the total rows at the bottom. Their empty key
            // leads to the column totals; they are neither leaves nor plotted. Without row fields
            // there is nothing to total.
            if (pivot_.grand_totals_cols && !rows_.empty()) {
                if (values_on_rows_) {
                    for (std::size_t v = 0; v < values_.size(); ++v) {
                        entries.add(v, {}, false, true, 3);
                        entries.cell(LabelCell{
                            Value::text_from_string("Total " + values_[v].value->name), 0, 0, {}});
                    }
                } else {
                    entries.add(std::nullopt, {}, false, true, 3);
                    entries.cell(LabelCell{Value::text_from_str("Grand Total"), 0, 0, {}});
                }
            }
        } else {
            // Without row labels the body is a single unlabelled row over all records, and it
            // counts as a leaf so that it can be plotted.
            entries.add(std::nullopt, {}, true, true, 0);
        }

        grid.reserve(entries.rows.size());
        for (std::size_t at = 0; at < entries.rows.size(); ++at) {
            const RowEntry& e = entries.rows[at];
            // Runs at rows 0, 32, 64 and so on, matching the remainder used when the blocks are
            // read below.
            if (at % kFetchAhead == 0 && !slots.empty())
                fetch_blocks(entries, at, columns[slots[0].entry].key);
            // Inner and outer item rows pass their kind through unchanged; only the two kinds of
            // totals are translated.
            const std::uint8_t kind = e.entry_kind == 3   ? kRowGrandTotal
                                      : e.entry_kind == 2 ? kRowSubtotal
                                                          : e.entry_kind;
            const std::uint8_t label_style = e.entry_kind == 3   ? kRoleGrandTotal
                                             : e.entry_kind == 2 ? kRoleSubtotal
                                                                 : kRoleRowLabel;
            const std::uint8_t data_style = e.entry_kind == 3   ? kRoleGrandTotal
                                            : e.entry_kind == 2 ? kRoleSubtotal
                                                                : kRoleData;
            auto row = push(kind);
            if (!row) return std::unexpected(row.error());
            // The entry's labels are not read again: they move into the grid.
            for (LabelCell& cell : entries.cells_of(e))
                grid.set(*row, cell.column, std::move(cell.value), label_style, cell.indent,
                         cell.number_format ? std::optional(*cell.number_format) : std::nullopt);
            // Row numbers of the whole grid, filter and header rows included, so a chart can add
            // them to the report's first output row.
            if (e.is_leaf && !values_.empty())
                report.leaf_rows.push_back(static_cast<std::uint32_t>(*row));
            // An opened item without numbers still gets its label above, but no data cells.
            if (!e.has_data) continue;
            for (std::size_t s = 0; s < slots.size(); ++s) {
                // The value field comes from the column, or from the row when the value fields lie
                // there. With neither, the cell stays blank.
                const std::optional<std::size_t> vi =
                    slots[s].value_index ? slots[s].value_index : e.value_index;
                if (!vi) continue;
                const KeyView key = entries.key(e);
                std::optional<Value> value =
                    cell_value(key, columns[slots[s].entry].key, *vi,
                               s == 0 ? std::optional(fetched_[at % kFetchAhead]) : std::nullopt);
                if (!value) continue;
                // Noted before the test for Empty, so a cell backed by records is known to the
                // probe even when it shows nothing.
                if (probe_) note_data_cell(*row, label_width + s, key, columns[slots[s].entry].key);
                if (value->is_empty()) continue;
                grid.set(*row, label_width + s, std::move(*value), data_style, 0,
                         values_[*vi].number_format);
            }
        }

        // The column a chart takes its categories from: the innermost label column, or the single
        // one in the compact layout.
        if (has_rows)
            report.label_column = static_cast<std::uint32_t>(compact ? 0 : label_width - 1);
        if (!values_.empty()) {
            for (std::size_t s = 0; s < slots.size(); ++s) {
                const ColumnEntry& entry = columns[slots[s].entry];
                // Subtotal and grand total columns make no series, since they would plot the same
                // records again beside the item columns.
                if (entry.entry_kind != 0) continue;
                std::string name;
                for (std::size_t j = 0; j < entry.key.size(); ++j) {
                    if (!name.empty()) name += " - ";
                    name += col_items_[j].items()[entry.key[j]].label();
                }
                // The value field's name is added when there are several to tell apart or no item
                // gives a name: "2023 - Q1 - Sales" with two value fields, "2023 - Q1" with one.
                if (slots[s].value_index && (values_.size() > 1 || entry.key.empty())) {
                    if (!name.empty()) name += " - ";
                    name += values_[*slots[s].value_index].value->name;
                }
                // Reached when the value fields lie on the rows and there are no column fields.
                if (name.empty()) name = "Total";
                report.series.push_back({static_cast<std::uint32_t>(label_width + s), name});
            }
        }
        report.rows = std::move(grid.rows);
        report.row_kinds = std::move(grid.kinds);
        return report;
    }
};

}  // namespace

// The computation lives just for this call, so the inputs it refers to need to stay in place no
// longer than that. Running out of room comes back as a message and not as a partial report.
calvix::Expected<PivotReport, std::string> pivot_compute(const model::Workbook& workbook,
                                                         const model::PivotTable& pivot,
                                                         const PivotCache& cache, PivotProbe* probe,
                                                         const PivotComputeLimits& limits) {
    return Computation(workbook, pivot, cache, probe, limits).run();
}

}  // namespace calvix::engine
