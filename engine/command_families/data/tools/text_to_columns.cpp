// engine/command_families/data/tools/text_to_columns.cpp — splitting a column's texts
// into the cells of rows.
#include "engine/command_families/data/tools/text_to_columns.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/limits.h"
#include "core/unicode.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The refusal comes while rows are still being split. Writing starts only after the last row fits,
// so no cell has been set by then.
constexpr char kEdgeMessage[] = "Text to Columns would write past the edge of the worksheet.";

// Reads only the first code point, so "; " counts as ";". A non-string or an empty string gives
// nothing, and `read_settings` then skips that entry instead of failing the command.
std::optional<char32_t> first_char(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    std::size_t pos = 0;
    return next_code_point(s, pos);
}

// A float such as 3.0 is not accepted, and neither is a negative integer.
bool whole_number(const Json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

SplitSettings read_settings(const Json& params) {
    SplitSettings s;
    if (!params.is_object()) return s;
    if (auto it = params.find("delimiters"); it != params.end() && it->is_array()) {
        // A given array replaces the default delimiters, even when it is empty; "other" is added
        // to whichever set results.
        s.delimiters.clear();
        for (const Json& item : *it)
            if (auto c = first_char(item)) s.delimiters.push_back(*c);
    }
    if (auto it = params.find("other"); it != params.end())
        if (auto c = first_char(*it)) s.delimiters.push_back(*c);
    if (auto it = params.find("fixedWidths"); it != params.end() && it->is_array()) {
        // Engaged even for an empty array, which is enough to make `split_text` choose fixed
        // widths over delimiters.
        s.breaks.emplace();
        // Clamped before narrowing: 4294967297 would otherwise wrap to 1 and become a real break,
        // whereas the clamped value is dropped as lying past the text.
        for (const Json& item : *it)
            if (whole_number(item))
                s.breaks->push_back(static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(item.get<std::uint64_t>(), 0xFFFF'FFFFu)));
    }
    s.consecutive = param_bool(params, "treatConsecutive").value_or(false);
    if (auto it = params.find("textQualifier"); it != params.end())
        if (auto c = first_char(*it)) s.qualifier = *c;
    return s;
}

// Walks the text by code point. With "," as delimiter and a double quote as qualifier, "a,b",c
// gives a,b and c. A qualifier may open in the middle of a piece, and one left unclosed takes in
// the rest of the text, delimiters included.
std::vector<std::string> split_delimited(std::string_view text, const SplitSettings& s) {
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    bool last_delimiter = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = next_code_point(text, pos);
        if (quoted) {
            if (c == s.qualifier) {
                if (pos >= text.size()) break;
                // Looks ahead on a copy of the position: a doubled qualifier stands for one
                // literal qualifier and both are consumed, while any other character must stay
                // unread for the next turn of the loop.
                std::size_t peek = pos;
                if (next_code_point(text, peek) == s.qualifier) {
                    append_utf8(piece, c);
                    pos = peek;
                } else {
                    quoted = false;
                }
                continue;
            }
            piece.append(text.substr(at, pos - at));
            continue;
        }
        if (c == s.qualifier) {
            quoted = true;
            continue;
        }
        if (s.delimiters.find(c) != std::u32string::npos) {
            if (!(s.consecutive && last_delimiter)) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
            last_delimiter = true;
            continue;
        }
        piece.append(text.substr(at, pos - at));
        last_delimiter = false;
    }
    // Pushed unconditionally, so even an empty text gives one piece; the column check in
    // `text_to_columns` subtracts 1 from the count and relies on this.
    pieces.push_back(std::move(piece));
    return pieces;
}

// Breaks are positions counted in code points, not bytes, and may come unsorted or repeated. For
// "abcdef" with breaks 9, 2, 0, 2 only 2 remains, giving "ab" and "cdef".
std::vector<std::string> split_fixed(std::string_view text, std::vector<std::uint32_t> breaks) {
    std::vector<std::size_t> offsets;  // byte offset of each character, then the end
    for (std::size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        (void)next_code_point(text, pos);
    }
    const std::size_t n = offsets.size();
    // The extra end offset lets the last piece be cut like the others, and keeps `offsets[n]`
    // valid for an empty text.
    offsets.push_back(text.size());
    std::erase_if(breaks, [&](std::uint32_t p) { return p == 0 || p >= n; });
    std::ranges::sort(breaks);
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    std::vector<std::string> pieces;
    std::size_t from = 0;
    auto add = [&](std::size_t to) {
        pieces.emplace_back(
            trim_white_space(text.substr(offsets[from], offsets[to] - offsets[from])));
        from = to;
    };
    for (const std::uint32_t p : breaks) add(p);
    add(n);
    return pieces;
}

std::string source_text(const Value& v) {
    if (v.kind() == ValueKind::Error) return std::string(error_literal(v.as_error()));
    auto t = v.to_text();
    return t ? std::move(*t) : std::string();
}

struct Piece {
    std::uint32_t row;
    std::uint32_t col;
    std::string text;
};

}  // namespace

// Fixed-width pieces are trimmed; delimited ones keep their spaces.
std::vector<std::string> split_text(std::string_view text, const SplitSettings& settings) {
    return settings.breaks ? split_fixed(text, *settings.breaks) : split_delimited(text, settings);
}

CommandResult text_to_columns(Engine& engine, const Json& params) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    RangeRef range = ranges->empty() ? RangeRef{} : ranges->front();
    auto destination = cell_arg(engine, params, "destination", *sheet_index);
    if (!destination) return std::unexpected(destination.error());
    const SplitSettings settings = read_settings(params);
    const std::size_t sheet = *sheet_index;
    // Without a destination the pieces start at the source cell itself and overwrite it.
    const CellRef to = destination->value_or(range.start);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* source = tx.workbook.find_sheet(sheet);
        if (!source) return std::unexpected(CommandError::message("no such sheet"));
        // A whole column is split over its used rows only: the rest holds
        // nothing to split, and splitting it would store a cell in every row
        // under a column style.
        RangeRef rows = range;
        if (rows.start.row == 0 && rows.end.row == kLastRow) {
            const auto used = source->used_range();
            rows.end.row = used ? used->end.row : 0;
        }
        // Holds the pieces of all rows before any write, because the destination may overlap
        // source cells not yet read.
        std::vector<Piece> out;
        for (std::uint32_t r = rows.start.row;; ++r) {
            const Value* v = source->value_ref_at(r, range.start.col);
            const std::vector<std::string> pieces =
                split_text(v ? source_text(*v) : std::string(), settings);
            // Summed in 64 bits so that a large destination cannot wrap past the limit checks.
            // With source rows from 3 and destination row 10, source row 5 lands on row 12.
            const std::uint64_t row = std::uint64_t{to.row} + (r - rows.start.row);
            if (row > kLastRow || std::uint64_t{to.col} + pieces.size() - 1 > kLastCol)
                return std::unexpected(CommandError::message(kEdgeMessage));
            for (std::size_t j = 0; j < pieces.size(); ++j)
                out.push_back({static_cast<std::uint32_t>(row),
                               static_cast<std::uint32_t>(to.col + j), std::move(pieces[j])});
            if (r == rows.end.row) break;
        }
        // Only cells that receive a piece are touched, so a row with fewer pieces leaves the cells
        // further right as they were.
        for (Piece& p : out) {
            auto content = interpret_cell_entry(p.text, sheet, p.row, p.col, tx.workbook);
            // A piece that yields no content clears its cell, so an old value does not remain
            // between the new ones.
            auto w = content && *content ? tx.set_cell(sheet, p.row, p.col, std::move(**content))
                                         : tx.remove_cell(sheet, p.row, p.col);
            if (!w) return std::unexpected(w.error());
        }
        return Json();
    });
}

}  // namespace calvix::engine
