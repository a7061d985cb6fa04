// engine/command_families/whatif/consolidate/consolidate.cpp — consolidation: every source
// cell is read once into per-category statistics before the one write, so a
// destination that overlaps a source reads the old values.
#include "engine/command_families/whatif/consolidate/consolidate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "core/flat_table.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_batch.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Folds each source into a grid of running statistics addressed by row key and column key, then
// reduces each grid entry with the chosen function and writes the block in one transaction. Two
// Axis objects turn labels or offsets into dense indexes in order of first appearance. Those
// indexes are shared by all sources, address the grid and also set the order of the output. The
// keys grow as sources are read, so a grid line can be shorter than the final column count.
// Parameters and the fit on the sheet are checked before the commit begins.
constexpr std::string_view kSubject = command_ids::kDataConsolidate;

enum class ConsolidateFunction { Sum, Count, CountNums, Average, Max, Min, Product };

std::optional<ConsolidateFunction> function_named(std::string_view name) {
    if (name == "sum") return ConsolidateFunction::Sum;
    if (name == "count") return ConsolidateFunction::Count;
    if (name == "countNums" || name == "countnums") return ConsolidateFunction::CountNums;
    if (name == "average") return ConsolidateFunction::Average;
    if (name == "max") return ConsolidateFunction::Max;
    if (name == "min") return ConsolidateFunction::Min;
    if (name == "product") return ConsolidateFunction::Product;
    return std::nullopt;
}

// Gathers what every function needs in one pass, so the function matters only when summary() reads
// the result.
struct ConsolidateStats {
    // Counts non-empty cells of any kind, while `numbers` counts only the numeric ones: 2, "x" and
    // a blank give count 2 and numbers 1.
    std::uint64_t count = 0;
    std::uint64_t numbers = 0;
    double sum = 0, product = 0, min = 0, max = 0;

    void add(const Value& v) {
        if (v.kind() == ValueKind::Empty) return;
        ++count;
        if (v.kind() != ValueKind::Number) return;
        const double x = v.as_number();
        // The first number seeds product, min and max. Starting from their zero defaults would
        // turn the maximum of -3 and -5 into 0 and every product into 0.
        if (numbers++ == 0) {
            product = min = max = x;
        } else {
            product *= x;
            // A NaN that comes after the first number leaves min and max alone, though it still
            // carries into the product and the sum.
            if (!std::isnan(x)) min = std::min(min, x), max = std::max(max, x);
        }
        sum += x;
    }
};

// Overflow and NaN become a Num error, so a product of 1e200 and 1e200 gives an error and not
// infinity. Negative zero compares equal to 0 and is stored as plain 0.
Value finite_number(double x) {
    if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

// A null pointer means the grid has no entry for this pair of keys, and it gives a blank just as a
// zero count does. Two text cells and no number give Count 2, CountNums 0, Sum 0, Max 0 and a Div0
// error for Average.
Value summary(ConsolidateFunction f, const ConsolidateStats* s) {
    if (!s || s->count == 0) return Value::empty();
    switch (f) {
        case ConsolidateFunction::Count:
            return Value::number(double(s->count));
        case ConsolidateFunction::CountNums:
            return Value::number(double(s->numbers));
        case ConsolidateFunction::Sum:
            return finite_number(s->sum);
        case ConsolidateFunction::Average:
            if (s->numbers == 0) return Value::error(ErrorKind::Div0);
            return finite_number(s->sum / double(s->numbers));
        case ConsolidateFunction::Max:
            return finite_number(s->numbers ? s->max : 0);
        case ConsolidateFunction::Min:
            return finite_number(s->numbers ? s->min : 0);
        case ConsolidateFunction::Product:
            return finite_number(s->numbers ? s->product : 0);
    }
    return Value::empty();
}

// The lowercase labels of an axis, found by hash in one flat table of small
// slots that point into the axis's keys: a probe reads twelve bytes, and a
// tall source of labels costs one probe a row.
struct LabelIndex {
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t key = 0;  // index into the keys plus one; 0: free
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    // Slots hold no text, so a lookup brings the key list along to compare against. `text` is only
    // a view, and the caller's string must outlive the lookup.
    struct Query {
        std::string_view text;
        std::uint64_t hash;
        const std::vector<ConsolidateKey>* keys;
    };
    struct Slots {
        static constexpr std::size_t kMinCapacity = 16;
        static Slot free_key() noexcept { return Slot{}; }
        // Being free rests on the key alone, so a label whose hash happens to be 0 is still found.
        static bool is_free(const Slot& slot) noexcept { return slot.key == 0; }
        // Both overloads must map the same hash to the same place, or a lookup would start away
        // from where the label was inserted.
        static std::size_t home(const Slot& slot, std::size_t capacity) noexcept {
            return scale_hash(slot.hash, capacity);
        }
        static std::size_t home(const Query& query, std::size_t capacity) noexcept {
            return scale_hash(query.hash, capacity);
        }
        // The hash comparison spares most string comparisons, and the text then settles
        // collisions. The key must hold a string, because std::get would throw inside a noexcept
        // function; label() is the one place that inserts slots, and it appends a string first.
        static bool equal(const Slot& slot, const Query& query) noexcept {
            return slot.hash == query.hash &&
                   std::get<std::string>((*query.keys)[slot.key - 1]) == query.text;
        }
    };
    FlatTable<Slot, NoValue, Slots> table;
};

// A label's category key and shown text on one axis.
struct Axis {
    // A key's index here is also its grid index and its place in the output. Keys are only ever
    // appended, so an index handed out stays valid.
    std::vector<ConsolidateKey> keys;
    LabelIndex label_index;          // lowercase label → key index
    std::vector<std::string> shown;  // per key: the label first met

    // A key the maps have not seen: new in the list too, so no search.
    std::size_t append(ConsolidateKey key) {
        keys.push_back(std::move(key));
        return keys.size() - 1;
    }

    // The key index of a label, or none for a blank label.
    std::optional<std::size_t> label(const std::string& text) {
        // Trimming and lowercasing make " North " and "NORTH" one category.
        const std::string_view trimmed = trim_white_space(text);
        if (trimmed.empty()) return std::nullopt;
        std::string lower = lowercase_full(trimmed);
        const std::uint64_t hash = std::hash<std::string_view>{}(lower);
        const std::size_t at = label_index.table.slot_of(LabelIndex::Query{lower, hash, &keys});
        if (at != decltype(label_index.table)::npos) return label_index.table.key_at(at).key - 1;
        // The text joins the keys before its slot is inserted, as the slot merely points at it.
        // The hash was taken earlier because this call moves the string away. The first label gets
        // index 0 and a slot key of 1.
        const std::size_t i = append(std::move(lower));
        label_index.table.insert(LabelIndex::Slot{hash, static_cast<std::uint32_t>(i + 1)});
        if (shown.size() <= i) shown.resize(i + 1);
        // Keeps the case of the first label met: "North" followed by "NORTH" is shown as "North".
        shown[i] = trimmed;
        return i;
    }
    // Keys are found through hash maps, never by searching the list, so
    // tall sources and many labels stay linear.
    std::size_t position(std::uint32_t offset) {
        if (const auto it = offset_index.find(offset); it != offset_index.end()) return it->second;
        const std::size_t i = append(offset);
        offset_index.emplace(offset, i);
        // An offset has no label, so it gets an empty string that keeps this list as long as the
        // keys.
        if (shown.size() <= i) shown.resize(i + 1);
        return i;
    }
    // Maps an offset to its key index. Offsets restart at 0 in each source, which is how the first
    // data cells of two sources meet in one category.
    std::unordered_map<std::uint32_t, std::size_t> offset_index;
};

}  // namespace

std::size_t intern_consolidate_key(std::vector<ConsolidateKey>& keys, ConsolidateKey key) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return i;
    keys.push_back(std::move(key));
    return keys.size() - 1;
}

CommandResult consolidate(Engine& engine, const nlohmann::json& given) {
    // Anything but an object counts as no parameters, so it ends in the missing-sources error once
    // a workbook is open.
    const nlohmann::json params = given.is_object() ? given : nlohmann::json::object();
    ConsolidateFunction function = ConsolidateFunction::Sum;
    if (const auto it = params.find("function"); it != params.end() && it->is_string()) {
        const auto f = function_named(it->get_ref<const std::string&>());
        if (!f)
            return std::unexpected(CommandError::invalid_fmt(
                kSubject, "unknown function `" + it->get<std::string>() + "`"));
        function = *f;
    }
    const bool top_row = *param_bool(params, "topRow", false),
               left_column = *param_bool(params, "leftColumn", false);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();

    std::vector<std::string> texts;
    if (const auto it = params.find("sources"); it != params.end()) {
        if (it->is_array()) {
            // Items that are not strings are passed over, so an array of numbers alone ends in the
            // error for no sources.
            for (const auto& item : *it)
                if (item.is_string()) texts.push_back(item.get<std::string>());
        } else if (it->is_string()) {
            const std::string& all = it->get_ref<const std::string&>();
            std::size_t from = 0;
            for (;;) {
                const std::size_t semi = all.find(';', from);
                // For the last piece `semi` is npos, and the huge length that results is cut by
                // substr to the rest of the string.
                texts.push_back(all.substr(from, semi - from));
                if (semi == std::string::npos) break;
                from = semi + 1;
            }
        }
    }
    if (texts.empty())
        return std::unexpected(
            CommandError::invalid(kSubject, "give at least one source range in `sources`"));
    if (texts.size() > kMaxConsolidateSources)
        return std::unexpected(CommandError::invalid(kSubject, "too many sources (255 max)"));

    std::size_t dest_sheet = (*doc)->active_sheet();
    CellRef dest = (*doc)->selection.active;
    if (const auto it = params.find("destination"); it != params.end() && it->is_string()) {
        auto parsed = parse_range_param(book, it->get_ref<const std::string&>(), kSubject);
        if (!parsed) return std::unexpected(parsed.error());
        dest_sheet = parsed->first;
        // Only the top left cell of a destination range counts: D5:F9 means D5.
        dest = parsed->second.start;
    }

    Axis rows, cols;
    // By row key, then column key: every source cell lands by two indexes.
    std::vector<std::vector<ConsolidateStats>> stats;
    std::uint64_t total = 0;
    // Pairs each usable column of the current source with its key index; refilled for every
    // source.
    std::vector<std::pair<std::uint32_t, std::size_t>> columns;
    for (const std::string& text : texts) {
        auto parsed = parse_range_param(book, text, kSubject);
        if (!parsed) return std::unexpected(parsed.error());
        const auto [sheet_index, r] = *parsed;
        // One factor is widened before multiplying, since the product of two 32-bit counts could
        // wrap and slip under the limit. Label cells count too, as do cells shared by overlapping
        // sources.
        const std::uint64_t cells =
            std::uint64_t(r.end.row - r.start.row + 1) * (r.end.col - r.start.col + 1);
        total = std::min<std::uint64_t>(total + cells, kMaxConsolidateSourceCells + 1);
        if (total > kMaxConsolidateSourceCells)
            return std::unexpected(CommandError::invalid(kSubject, "the sources are too large"));
        const std::uint64_t first_row = r.start.row + (top_row ? 1 : 0);
        const std::uint64_t first_col = r.start.col + (left_column ? 1 : 0);
        // A source with nothing beyond its labels is passed over before its labels are read, so it
        // adds no categories.
        if (first_row > r.end.row || first_col > r.end.col) continue;
        const model::Sheet& sheet = book.sheet(sheet_index);
        columns.clear();
        for (std::uint32_t c = std::uint32_t(first_col); c <= r.end.col; ++c) {
            if (top_row) {
                // Matches on the text as displayed. A column with a blank heading is left out, and
                // two columns of one source with the same heading add into one category.
                if (auto i = cols.label(cell_view_text(book, sheet, r.start.row, c)))
                    columns.emplace_back(c, *i);
            } else {
                columns.emplace_back(c, cols.position(c - std::uint32_t(first_col)));
            }
        }
        // The statistics a row's cells go to; none for a row without a label.
        const auto line_of = [&](std::uint32_t row) -> std::vector<ConsolidateStats>* {
            std::size_t ri;
            if (left_column) {
                auto i = rows.label(cell_view_text(book, sheet, row, r.start.col));
                if (!i) return nullptr;
                ri = *i;
            } else {
                ri = rows.position(row - std::uint32_t(first_row));
            }
            // Growing the grid can move its lines, so a pointer from line_of holds only until the
            // next call.
            if (stats.size() <= ri) stats.resize(ri + 1);
            std::vector<ConsolidateStats>& line = stats[ri];
            // The column keys of this source are all made by now, so after this every index in
            // `columns` fits the line.
            if (line.size() < cols.keys.size()) line.resize(cols.keys.size());
            return &line;
        };
        if (sheet.has_spilled_values()) {
            // Spilled values lie outside the stored cells: each cell is read
            // by position.
            for (std::uint32_t row = std::uint32_t(first_row); row <= r.end.row; ++row)
                if (std::vector<ConsolidateStats>* line = line_of(row))
                    for (const auto& [c, ci] : columns) (*line)[ci].add(sheet.value_at(row, c));
            continue;
        }
        // Otherwise one walk of the stored cells, row by row; every row still
        // has its key made in order, stored cells or not.
        constexpr std::size_t kSkipped = std::numeric_limits<std::size_t>::max();
        // Gives the key index by distance from the first data column, so each stored cell finds
        // its category without a search.
        std::vector<std::size_t> column_key(r.end.col - first_col + 1, kSkipped);
        for (const auto& [c, ci] : columns) column_key[c - first_col] = ci;
        std::uint64_t next_row = first_row;
        std::vector<ConsolidateStats>* line = nullptr;
        // Makes the keys of all rows up to and including `row` and leaves `line` at the last one.
        // With next_row 5, reaching row 8 makes keys for 5, 6, 7 and 8, and `line` belongs to row
        // 8.
        const auto reach = [&](std::uint64_t row) {
            for (; next_row <= row; ++next_row) line = line_of(std::uint32_t(next_row));
        };
        const RangeRef body{{std::uint32_t(first_row), std::uint32_t(first_col)}, r.end};
        sheet.cells().for_each_run(body, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                // Further cells of a row already reached keep using the same line, which relies on
                // the walk never going back to an earlier row.
                if (run.row(i) >= next_row) reach(run.row(i));
                if (line == nullptr) continue;
                const std::size_t ci = column_key[run.col(i) - first_col];
                if (ci != kSkipped) (*line)[ci].add(run.cell(i).value);
            }
        });
        // Rows after the last stored cell still need their keys, or trailing empty rows would be
        // missing from the output.
        reach(r.end.row);
    }

    const std::uint64_t n = rows.keys.size(), m = cols.keys.size();
    const std::uint64_t out_row = dest.row + (top_row ? 1 : 0);
    const std::uint64_t out_col = dest.col + (left_column ? 1 : 0);
    // The sums are one past the last index written, so a block that ends exactly at the edge of
    // the grid is accepted.
    if (out_row + n > kMaxRows || out_col + m > kMaxCols)
        return std::unexpected(CommandError::message(
            "The consolidated data doesn't fit below and right of the destination."));

    struct Write {
        std::uint32_t row, col;
        Value value;
    };
    std::vector<Write> writes;
    writes.reserve(n * m + n + m);
    // With both label options on, headings start one column to the right and row labels one row
    // down, so the corner cell at the destination is not written.
    if (top_row)
        for (std::uint64_t j = 0; j < m; ++j)
            writes.push_back(
                {dest.row, std::uint32_t(out_col + j), Value::text_from_str(cols.shown[j])});
    // Row by row, so the batch below writes each band as it is complete.
    for (std::uint64_t i = 0; i < n; ++i) {
        if (left_column)
            writes.push_back(
                {std::uint32_t(out_row + i), dest.col, Value::text_from_str(rows.shown[i])});
        for (std::uint64_t j = 0; j < m; ++j) {
            // A line keeps the width it had when last reached. If a later source adds a third
            // column, a row seen only before has two entries, and j = 2 yields null and then a
            // blank.
            const ConsolidateStats* cell =
                i < stats.size() && j < stats[i].size() ? &stats[i][j] : nullptr;
            writes.push_back(
                {std::uint32_t(out_row + i), std::uint32_t(out_col + j), summary(function, cell)});
        }
    }

    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(dest_sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        // Each cell as set_value stores it (its effective style kept), and a
        // cell left with neither value nor style removed; every position
        // once.
        CellBatch batch(**sheet);
        tx.changed.reserve(tx.changed.size() + writes.size());
        for (Write& w : writes) {
            const std::uint32_t style = (*sheet)->style_at(w.row, w.col);
            if (auto done = batch.add({w.row, w.col}, model::Cell{std::move(w.value), {}, style});
                !done)
                return std::unexpected(CommandError::message(done.error()));
            tx.record(dest_sheet, w.row, w.col);
        }
        batch.finish();
        return nlohmann::json();
    });
    if (!committed) return std::unexpected(committed.error());

    // The block ends at the last written cell, or is the destination alone.
    const auto last = [](std::int64_t from, std::int64_t first, std::int64_t count) {
        return std::uint32_t(std::max(from, first + count - 1));
    };
    const RangeRef block{dest,
                         {last(dest.row, std::int64_t(out_row), std::int64_t(n)),
                          last(dest.col, std::int64_t(out_col), std::int64_t(m))}};
    nlohmann::json out = nlohmann::json::object();
    // Rows and columns count the categories only, while the range also covers the labels.
    out["columns"] = m;
    out["range"] = block.to_a1();
    out["rows"] = n;
    return out;
}

}  // namespace calvix::engine
