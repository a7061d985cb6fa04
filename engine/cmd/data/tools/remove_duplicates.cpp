// engine/cmd/data/tools/remove_duplicates.cpp — removing duplicate rows.
#include "engine/cmd/data/tools/remove_duplicates.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/unicode.h"
#include "engine/cmd/data/data_args.h"
#include "engine/cmd/data/sort/sort_range.h"
#include "engine/cmd/solver/solver_services.h"
#include "engine/commands/param_readers.h"
#include "engine/commands/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/display/number_format_cache.h"
#include "engine/engine.h"
#include "model/objects/comment.h"
#include "model/workbook.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

// Drops repeated rows from a block of a sheet and moves the kept rows up to close the gaps.
// remove_duplicates resolves the target, clips it, settles header and key columns, then runs
// dedupe_edit inside one commit. dedupe_edit reads first: RowKeys turns a row into a string,
// KeySet tells whether that string was seen, and the answers become a map from old row to new row.
// Only then are cells, pictures, comments and links rewritten through that map. The first of
// several equal rows stays, and cells beside the block do not move.
constexpr char kId[] = "data.removeDuplicates";

// The block clipped to the used range; its top-left cell alone when the two
// do not meet.
RangeRef clip_to_used(const model::Sheet& sheet, const RangeRef& block) {
    // Clipping bounds the later work: the row map, the key set and the scan are all sized by the
    // block's row count, so a target of whole columns costs only its used rows.
    const auto used = sheet.used_range();
    if (!used || !used->intersects(block)) return RangeRef{block.start, block.start};
    return overlap_of(block, *used);
}

// The keys of rows: each key cell's shown text, lower-cased, joined.
class RowKeys {
  public:
    RowKeys(const model::Workbook& book, const model::Sheet& sheet)
        : book_(book), sheet_(sheet), date1904_(book.date_system == model::DateSystem::D1904) {}

    // Rows are compared by what they show, not by stored value: 1.231 and 1.234 are equal under a
    // two-decimal format. The caller passes the same buffer for each row, so it is cleared here
    // and its capacity is reused.
    void key(std::uint32_t row, const std::vector<std::uint32_t>& cols, std::string& out) {
        out.clear();
        for (const std::uint32_t col : cols) {
            const Value* v = sheet_.value_ref_at(row, col);
            if (v) append_lower(out, shown(row, col, *v));
            // The separator follows each column, even one that added no text. Without it "ab", "c"
            // and "a", "bc" would give the same key.
            out.push_back('\x1f');
        }
    }

  private:
    std::string shown(std::uint32_t row, std::uint32_t col, const Value& v) {
        // The format is looked up once per style id and then kept, as many cells usually share few
        // styles.
        const std::uint32_t style = sheet_.style_at(row, col);
        auto it = formats_.find(style);
        if (it == formats_.end())
            it = formats_
                     .emplace(style, cached_number_format(book_.styles->get(style).num_fmt.view()))
                     .first;
        // Text under a General format is shown as it is, so rendering is skipped.
        if (it->second->is_general && v.kind() == ValueKind::Text) return std::string(v.as_text());
        return it->second->render(v, date1904_).text;
    }
    static void append_lower(std::string& out, std::string_view text) {
        if (is_ascii(text)) {
            // ASCII capitals lie 32 below their small letters ('A' 65, 'a' 97), so this path needs
            // no temporary string; other text takes the full Unicode mapping.
            for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
        } else {
            out += lowercase_full(text);
        }
    }

    // Both references are borrowed. dedupe_edit ends the RowKeys scope before it asks for the
    // writable sheet.
    const model::Workbook& book_;
    const model::Sheet& sheet_;
    bool date1904_;
    std::unordered_map<std::uint32_t, numfmt::NumberFormatPtr> formats_;
};

// A set of row keys in one arena: open addressing over 32-bit slots, so a
// million keys cost no node allocation each.
class KeySet {
  public:
    explicit KeySet(std::size_t expected) {
        // The size stays a power of two so that `& (size - 1)` can stand in for a modulo. For 100
        // expected keys it doubles from 16 to 256, the first power that is at least 200.
        std::size_t size = 16;
        while (size < expected * 2) size <<= 1;
        slots_.assign(size, 0);
        // The leading 0 keeps offsets_ one longer than the number of keys, so entry n runs from
        // offsets_[n] to offsets_[n + 1] without a special case for the first.
        offsets_.push_back(0);
    }
    // True when `key` was not in the set (it is now).
    bool insert(std::string_view key) {
        // offsets_.size() equals the key count after this insert, so the table is never more than
        // half full and the probe below is sure to meet a free slot. With 16 slots the eighth key
        // still fits (16 > 16 is false) and the ninth doubles the table.
        if ((offsets_.size()) * 2 > slots_.size()) grow();
        const std::size_t h = std::hash<std::string_view>{}(key);
        for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const std::uint32_t slot = slots_[i];
            // Slot 0 means free; any other value is an entry's index plus one.
            if (slot == 0) {
                arena_.append(key);
                offsets_.push_back(arena_.size());
                hashes_.push_back(h);
                slots_[i] = static_cast<std::uint32_t>(offsets_.size() - 1);
                return true;
            }
            // The hash is compared first to spare most text comparisons, but equal hashes alone
            // prove nothing, so the text decides.
            if (hashes_[slot - 1] == h && entry(slot - 1) == key) return false;
        }
    }

  private:
    // The view points into the arena and holds only until the next insert, which may reallocate
    // it.
    std::string_view entry(std::size_t n) const {
        return std::string_view(arena_).substr(offsets_[n], offsets_[n + 1] - offsets_[n]);
    }
    // Entries are placed again from their stored hashes, without reading the key text. They are
    // known to differ, so the first free slot will do.
    void grow() {
        std::vector<std::uint32_t> bigger(slots_.size() * 2, 0);
        for (std::size_t n = 0; n < hashes_.size(); ++n)
            for (std::size_t i = hashes_[n] & (bigger.size() - 1);;
                 i = (i + 1) & (bigger.size() - 1))
                if (bigger[i] == 0) {
                    bigger[i] = static_cast<std::uint32_t>(n + 1);
                    break;
                }
        slots_ = std::move(bigger);
    }

    std::string arena_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

// Bounds of the data rows and columns, both ends included and the header left out. first <= last
// and c0 <= c1 must hold, because the loops of dedupe_edit stop on equality with the end.
struct Block {
    std::size_t sheet = 0;
    std::uint32_t first = 0;  // the first data row
    std::uint32_t last = 0;
    std::uint32_t c0 = 0;
    std::uint32_t c1 = 0;
};

// Copies the entries of a cell-ordered map that lie in the range. In row-major order the stretch
// from start to end also passes cells beside the block, such as D2 for B2:C4, hence the contains
// test.
template <class Map>
std::vector<typename Map::value_type> in_block(const Map& map, const RangeRef& r) {
    std::vector<typename Map::value_type> out;
    for (auto it = map.lower_bound(r.start); it != map.end() && it->first <= r.end; ++it)
        if (r.contains(it->first)) out.push_back(*it);
    return out;
}

// Walks the same stretch as in_block. erase returns the next iterator, so the loop has no
// increment of its own.
template <class Map>
void erase_block(Map& map, const RangeRef& r) {
    for (auto it = map.lower_bound(r.start); it != map.end() && it->first <= r.end;)
        it = r.contains(it->first) ? map.erase(it) : std::next(it);
}

// Adds to `removed` without resetting it, so the caller starts it at 0.
CommandResult dedupe_edit(Transaction& tx, const Block& b, const std::vector<std::uint32_t>& keys,
                          std::uint64_t& removed) {
    const model::Sheet* old = tx.workbook.find_sheet(b.sheet);
    if (!old) return std::unexpected(CommandError::no_workbook());
    // Each row's new row, for the kept ones.
    std::vector<std::int64_t> new_row(std::size_t{b.last} - b.first + 1, -1);
    {
        RowKeys row_keys(tx.workbook, *old);
        KeySet seen(std::size_t{b.last} - b.first + 1);
        std::string key;
        std::uint32_t kept = 0;
        // Kept rows are numbered without gaps from b.first: rows 5 to 8 with keys a, b, a, c map
        // to 5, 6, -1, 7. The end test sits at the bottom so that r is never stepped past b.last.
        for (std::uint32_t r = b.first;; ++r) {
            row_keys.key(r, keys, key);
            if (seen.insert(key))
                new_row[r - b.first] = b.first + kept++;
            else
                ++removed;
            if (r == b.last) break;
        }
    }
    const RangeRef data{{b.first, b.c0}, {b.last, b.c1}};
    // Gives the new place of a cell, or nothing when its row is dropped. The cell's row must lie
    // in the block, as it indexes new_row directly.
    auto dest = [&](CellRef c) -> std::optional<CellRef> {
        const std::int64_t r = new_row[c.row - b.first];
        if (r < 0) return std::nullopt;
        return CellRef{static_cast<std::uint32_t>(r), c.col};
    };
    // These are copies taken before the sheet is opened for writing; `old` is not read after that
    // point.
    auto pictures = in_block(*old->cell_pictures, data);
    auto comments = in_block(*old->comments, data);
    auto links = in_block(*old->hyperlinks, data);
    // The whole map is copied, not just the block's part, since hyperlink_for_move is given the
    // links as they stood before the block was erased.
    const model::HyperlinkMap all_links = *old->hyperlinks;

    auto s = tx.sheet_mut(b.sheet);
    if (!s) return std::unexpected(s.error());
    model::Sheet& sheet = **s;
    // The cells wait in a vector while they are written back, so a row moving up cannot overwrite
    // one that has yet to move.
    std::vector<std::pair<CellRef, model::Cell>> cells = sheet.take_range(data);
    for (auto& [pos, cell] : cells) {
        const auto to = dest(pos);
        if (!to) continue;
        // The row shift is zero or negative, as rows only move up: a cell going from row 8 to row
        // 7 passes -1.
        move_cell_formula(cell, std::int64_t{to->row} - pos.row, 0);
        if (auto w = sheet.set_cell(to->row, to->col, std::move(cell)); !w)
            return std::unexpected(CommandError::message(w.error()));
    }
    if (!pictures.empty()) {
        auto& map = sheet.cell_pictures.write();
        // The whole block is erased before the kept pictures go back; otherwise dropped rows and
        // the vacated rows at the bottom would keep theirs. Comments and links follow the same
        // order.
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
            // The new row is passed as an offset from the block's first row: 2 for new row 7 when
            // the block starts at 5.
            if (auto m = hyperlink_for_move(all_links, pos.row, pos.col, b.first,
                                            static_cast<std::uint32_t>(r - b.first)))
                map[m->first] = std::move(m->second);
        }
    }
    tx.changed.reserve(tx.changed.size() + (std::size_t{b.last} - b.first + 1) * (b.c1 - b.c0 + 1));
    for (std::uint32_t r = b.first;; ++r) {
        for (std::uint32_t c = b.c0;; ++c) {
            // The full block is recorded, including rows that kept their place and rows left empty
            // at the bottom.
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
    // A `columns` value that is not an array counts as absent, and all columns of the block are
    // then compared.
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
    // A column outside the block is refused, since its cells would not move with the rows they
    // helped to judge.
    if (keys.empty() || std::ranges::any_of(keys, [&](std::uint32_t c) {
            return c < block.start.col || c > block.end.col;
        }))
        return std::unexpected(
            CommandError::invalid(kId, "`columns` must name at least one column of the range"));
    const std::uint32_t first = block.start.row + (header ? 1 : 0);
    // A block that is only a header has no data rows. Returning here avoids a commit and
    // guarantees dedupe_edit first <= last.
    if (first > block.end.row) return nlohmann::json{{"removed", 0}, {"remaining", 0}};
    const Block b{target->first, first, block.end.row, block.start.col, block.end.col};
    std::uint64_t removed = 0;
    // `removed` is captured by reference and is filled in by the time commit returns.
    auto done = commit(engine, [&](Transaction& tx) { return dedupe_edit(tx, b, keys, removed); });
    if (!done) return std::unexpected(done.error());
    return nlohmann::json{{"removed", removed},
                          {"remaining", std::uint64_t{b.last} - b.first + 1 - removed}};
}

// Goes through run_command under the data.removeDuplicates id instead of calling remove_duplicates
// directly, with the parameters passed on unchanged.
CommandResult table_remove_duplicates(Engine& engine, const nlohmann::json& params) {
    return run_command(engine, kId, params);
}

}  // namespace calvix::engine
