// engine/command_families/data/tools/remove_duplicates.cpp — removing duplicate rows.
#include "engine/command_families/data/tools/remove_duplicates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_families/data/sort/sort_range.h"
#include "engine/command_families/solver/solver_services.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/comment.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

constexpr auto& kId = command_ids::kDataRemoveDuplicates;

// The block clipped to the used range; its top-left cell alone when the two
// do not meet.
RangeRef clip_to_used(const model::Sheet& sheet, const RangeRef& block) {
    const auto used = sheet.used_range();
    if (!used || !used->intersects(block)) return RangeRef{block.start, block.start};
    return overlap_of(block, *used);
}

// The keys of rows: each key cell's shown text, lower-cased, joined.
class RowKeys {
  public:
    RowKeys(const model::Workbook& book, const model::Sheet& sheet)
        : book_(book), sheet_(sheet), date1904_(book.date_system == model::DateSystem::D1904) {}

    // Appends the key of `row` to `out`; `cells` holds the row's stored
    // cells of the key span, by column from `span_col`.
    void append_key(std::uint32_t row, const std::vector<std::uint32_t>& cols,
                    const model::CellPtr* cells, std::uint32_t span_col, std::string& out) {
        for (const std::uint32_t col : cols) {
            model::CellPtr cell = cells[col - span_col];
            // What the sheet shows there: the stored value (Empty for a
            // formula whose result is Empty), else what spilled there.
            if (cell && (!cell->value.is_empty() || cell->has_formula())) {
                append_shown(cell->style, cell->value, out);
            } else if (sheet_.has_spilled_values()) {
                if (const Value* v = sheet_.value_ref_at(row, col))
                    append_shown(sheet_.style_at(row, col), *v, out);
            }
            out.push_back('\x1f');
        }
    }

  private:
    void append_shown(std::uint32_t style, const Value& v, std::string& out) {
        if (style != last_style_ || !last_format_) {
            auto it = formats_.find(style);
            if (it == formats_.end())
                it = formats_
                         .emplace(style, numfmt::compile_number_format_cached(
                                             book_.styles->get(style).num_fmt.view()))
                         .first;
            last_style_ = style;
            last_format_ = it->second.get();
        }
        if (last_format_->is_general && v.kind() == ValueKind::Text) {
            append_lower(out, v.as_text());
        } else if (last_format_->is_general && v.kind() == ValueKind::Number &&
                   whole_below_1e9(v.as_number())) {
            // A whole number of up to nine digits shows under General as its
            // digits, which to_chars writes without the renderer's work.
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits,
                                           static_cast<std::int64_t>(v.as_number()))
                                 .ptr;
            out.append(digits, end);
        } else {
            append_lower(out, last_format_->render(v, date1904_).text);
        }
    }
    static bool whole_below_1e9(double x) {
        return x != 0 && x > -1e9 && x < 1e9 && x == std::trunc(x);
    }
    static void append_lower(std::string& out, std::string_view text) {
        if (is_ascii(text)) {
            const std::size_t at = out.size();
            out.append(text);
            for (std::size_t i = at; i < out.size(); ++i)
                if (out[i] >= 'A' && out[i] <= 'Z') out[i] = char(out[i] + 32);
        } else {
            out += lowercase_full(text);
        }
    }

    const model::Workbook& book_;
    const model::Sheet& sheet_;
    bool date1904_;
    std::unordered_map<std::uint32_t, numfmt::NumberFormatPtr> formats_;
    std::uint32_t last_style_ = 0;
    const numfmt::NumberFormat* last_format_ = nullptr;
};

// The keys of a run of rows, kept one after the other in one arena, and
// which of them come first: open addressing over 64-bit slots (the upper
// half of the hash beside the key's number), so a million keys cost no node
// allocation each and a probe rarely reads a key to tell two apart. The
// slots of keys a little ahead are fetched while earlier keys are placed.
class KeySet {
  public:
    explicit KeySet(std::size_t expected) {
        offsets_.reserve(expected + 1);
        hashes_.reserve(expected);
        offsets_.push_back(0);
    }
    // The arena, to append the next key's text to.
    std::string& arena() { return arena_; }
    // Ends the key appended since the last call.
    void end_key() {
        const std::size_t from = offsets_.back();
        hashes_.push_back(std::hash<std::string_view>{}(std::string_view(arena_).substr(from)));
        offsets_.push_back(arena_.size());
    }
    // For each key in order, true when no earlier key equals it.
    std::vector<bool> first_of_each() const {
        const std::size_t n = hashes_.size();
        std::size_t size = 16;
        while (size < n * 2) size <<= 1;
        const std::size_t mask = size - 1;
        std::vector<std::uint64_t> slots(size, 0);
        std::vector<bool> first(n, false);
        constexpr std::size_t kAhead = 16;
        for (std::size_t k = 0; k < n; ++k) {
            if (k + kAhead < n) __builtin_prefetch(&slots[hashes_[k + kAhead] & mask], 1);
            const std::uint64_t h = hashes_[k];
            const std::uint64_t tag = h & ~std::uint64_t{0xffffffff};
            for (std::size_t i = h & mask;; i = (i + 1) & mask) {
                const std::uint64_t slot = slots[i];
                if (slot == 0) {
                    slots[i] = tag | (k + 1);
                    first[k] = true;
                    break;
                }
                if ((slot & ~std::uint64_t{0xffffffff}) == tag &&
                    key((slot & 0xffffffff) - 1) == key(k))
                    break;
            }
        }
        return first;
    }

  private:
    std::string_view key(std::size_t n) const {
        return std::string_view(arena_).substr(offsets_[n], offsets_[n + 1] - offsets_[n]);
    }

    std::string arena_;
    std::vector<std::size_t> offsets_;
    std::vector<std::uint64_t> hashes_;
};

struct Block {
    std::size_t sheet = 0;
    std::uint32_t first = 0;  // the first data row
    std::uint32_t last = 0;
    std::uint32_t c0 = 0;
    std::uint32_t c1 = 0;
};

template <class Map>
std::vector<typename Map::value_type> in_block(const Map& map, const RangeRef& r) {
    std::vector<typename Map::value_type> out;
    for (auto it = map.lower_bound(r.start); it != map.end() && it->first <= r.end; ++it)
        if (r.contains(it->first)) out.push_back(*it);
    return out;
}

template <class Map>
void erase_block(Map& map, const RangeRef& r) {
    for (auto it = map.lower_bound(r.start); it != map.end() && it->first <= r.end;)
        it = r.contains(it->first) ? map.erase(it) : std::next(it);
}

CommandResult dedupe_edit(Transaction& tx, const Block& b, const std::vector<std::uint32_t>& keys,
                          std::uint64_t& removed) {
    const model::Sheet* old = tx.workbook.find_sheet(b.sheet);
    if (!old) return std::unexpected(CommandError::no_workbook());
    // Each row's new row, for the kept ones.
    std::vector<std::int64_t> new_row(std::size_t{b.last} - b.first + 1, -1);
    {
        RowKeys row_keys(tx.workbook, *old);
        KeySet seen(new_row.size());
        // One walk over the key columns' stored cells; a row's key is made
        // once the walk has passed it.
        const auto [lo, hi] = std::ranges::minmax(keys);
        std::vector<model::CellPtr> row_cells(std::size_t{hi} - lo + 1, nullptr);
        std::uint32_t next = b.first;  // the first row whose key is not made
        const auto close_rows = [&](std::uint32_t until) {
            for (; next < until; ++next) {
                row_keys.append_key(next, keys, row_cells.data(), lo, seen.arena());
                seen.end_key();
                std::ranges::fill(row_cells, nullptr);
            }
        };
        old->cells().for_each_run(RangeRef{{b.first, lo}, {b.last, hi}},
                                  [&](const model::CellRun& run) {
                                      for (std::uint32_t i = 0; i < run.size(); ++i) {
                                          close_rows(run.row(i));
                                          row_cells[run.col(i) - lo] = run.ptr(i);
                                      }
                                  });
        close_rows(b.last + 1);
        const std::vector<bool> first = seen.first_of_each();
        std::uint32_t kept = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i])
                new_row[i] = b.first + kept++;
            else
                ++removed;
        }
    }
    const RangeRef data{{b.first, b.c0}, {b.last, b.c1}};
    auto dest = [&](CellRef c) -> std::optional<CellRef> {
        const std::int64_t r = new_row[c.row - b.first];
        if (r < 0) return std::nullopt;
        return CellRef{static_cast<std::uint32_t>(r), c.col};
    };
    auto pictures = in_block(*old->cell_pictures, data);
    auto comments = in_block(*old->comments, data);
    auto links = in_block(*old->hyperlinks, data);
    const model::HyperlinkMap all_links = *old->hyperlinks;

    auto s = tx.sheet_mut(b.sheet);
    if (!s) return std::unexpected(s.error());
    model::Sheet& sheet = **s;
    // The kept rows close up in order: the block's bands are built anew from
    // them, each old row read once.
    std::vector<std::uint32_t> source(new_row.size(), model::CellStore::kNoSourceRow);
    for (std::size_t i = 0; i < new_row.size(); ++i)
        if (new_row[i] >= 0) source[static_cast<std::size_t>(new_row[i] - b.first)] = b.first + i;
    sheet.gather_rows(b.first, b.c0, b.c1, source,
                      [](model::Cell& cell, std::uint32_t from, std::uint32_t to, std::uint32_t) {
                          move_cell_formula(cell, std::int64_t{to} - from, 0);
                      });
    if (!pictures.empty()) {
        auto& map = sheet.cell_pictures.write();
        erase_block(map, data);
        for (auto& [pos, picture] : pictures)
            if (auto to = dest(pos)) map[*to] = std::move(picture);
    }
    if (!comments.empty()) {
        auto& map = sheet.comments.write();
        erase_block(map, data);
        for (auto& [pos, comment] : comments)
            if (auto to = dest(pos)) map[*to] = std::move(comment);
    }
    if (!links.empty()) {
        auto& map = sheet.hyperlinks.write();
        erase_block(map, data);
        for (auto& [pos, link] : links) {
            const std::int64_t r = new_row[pos.row - b.first];
            if (r < 0) continue;
            if (auto m = hyperlink_for_move(all_links, pos.row, pos.col, b.first,
                                            static_cast<std::uint32_t>(r - b.first)))
                map[m->first] = std::move(m->second);
        }
    }
    tx.changed.reserve(tx.changed.size() + (std::size_t{b.last} - b.first + 1) * (b.c1 - b.c0 + 1));
    for (std::uint32_t r = b.first;; ++r) {
        for (std::uint32_t c = b.c0;; ++c) {
            tx.record(b.sheet, r, c);
            if (c == b.c1) break;
        }
        if (r == b.last) break;
    }
    return nlohmann::json();
}

}  // namespace

CommandResult remove_duplicates(Engine& engine, const nlohmann::json& params) {
    auto target = data_target_arg(engine, params, kId);
    if (!target) return std::unexpected(target.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet* sheet = book.find_sheet(target->first);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const RangeRef block = clip_to_used(*sheet, target->second);
    const bool header =
        param_bool(params, "header").value_or(guess_header_row(book, target->first, block));
    std::vector<std::uint32_t> keys;
    const nlohmann::json* columns =
        params.is_object() && params.contains("columns") ? &params["columns"] : nullptr;
    if (columns && columns->is_array()) {
        keys = parse_column_list(*columns, block.start.col);
    } else {
        for (std::uint32_t c = block.start.col;; ++c) {
            keys.push_back(c);
            if (c == block.end.col) break;
        }
    }
    if (keys.empty() || std::ranges::any_of(keys, [&](std::uint32_t c) {
            return c < block.start.col || c > block.end.col;
        }))
        return std::unexpected(
            CommandError::invalid(kId, "`columns` must name at least one column of the range"));
    const std::uint32_t first = block.start.row + (header ? 1 : 0);
    if (first > block.end.row) return nlohmann::json{{"removed", 0}, {"remaining", 0}};
    const Block b{target->first, first, block.end.row, block.start.col, block.end.col};
    std::uint64_t removed = 0;
    auto done = commit(engine, [&](Transaction& tx) { return dedupe_edit(tx, b, keys, removed); });
    if (!done) return std::unexpected(done.error());
    return nlohmann::json{{"removed", removed},
                          {"remaining", std::uint64_t{b.last} - b.first + 1 - removed}};
}

CommandResult table_remove_duplicates(Engine& engine, const nlohmann::json& params) {
    return run_command(engine, kId, params);
}

}  // namespace calvix::engine
