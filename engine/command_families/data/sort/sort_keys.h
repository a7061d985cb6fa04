// engine/command_families/data/sort/sort_keys.h — sort keys and the order of lines: the
// request the sort commands build, the key values read once per line before
// anything moves, and the comparator of two lines' prepared keys.
//
// The comparator is a consistent order (the stable merge sort needs one):
// blank key cells go after every other cell for every kind of key and in
// both directions, so a descending key reverses only comparisons of two
// non-blank cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/compare_values.h"
#include "core/value.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct SortKey {
    // "values", "cellColor" or "fontColor"; any other text is neutral.
    std::string by = "values";
    // For "values": an explicit order of texts (ASCII case ignored).
    std::optional<std::vector<std::string>> custom_list;
    // The sheet column of the key cells (the sheet row when sorting columns).
    std::uint32_t key_index = 0;
    bool descending = false;
};

struct SortRequest {
    std::size_t sheet = 0;
    RangeRef range;
    bool header = false;
    std::vector<SortKey> keys;
    bool by_columns = false;
    bool match_case = false;
};

// One line's value under one key: the shown value and a rank (the colour as
// 0xRRGGBB, automatic last; or the custom-list position, unlisted last).
struct SortKeyValue {
    Value value;
    std::uint32_t rank = 0;
    // An ASCII text key, its letters lower-cased: compared byte by byte,
    // which orders it as the case-insensitive text order does.
    bool ascii = false;
    std::string folded;
};

// The key values of every line of a span, `keys` per line, line after line.
struct SortKeyTable {
    std::size_t keys = 0;
    std::vector<SortKeyValue> values;

    std::span<const SortKeyValue> line(std::size_t i) const {
        return std::span(values).subspan(i * keys, keys);
    }
};

// Reads the key values of every line of `span` from `sheet`.
SortKeyTable sort_key_values(const model::Workbook& workbook, const model::Sheet& sheet,
                             const RangeRef& span, const SortRequest& request);

// The order of two lines by their key values; Less comes first.
Ordering cell_sort_comparator(std::span<const SortKeyValue> a, std::span<const SortKeyValue> b,
                              std::span<const SortKey> keys, bool match_case);

// Of two texts equal but for case, the one whose first differing character
// is lowercase comes first.
Ordering case_tie_break(std::string_view a, std::string_view b);

// The stable order of the lines: for each new position the old one.
std::vector<std::uint32_t> sorted_line_order(const SortKeyTable& table,
                                             std::span<const SortKey> keys, bool match_case);

// The same order for the lines of `span`, the keys read straight from the
// sheet: no table of every line's values, each key's distinct texts read
// once.
std::vector<std::uint32_t> span_line_order(const model::Workbook& workbook,
                                           const model::Sheet& sheet, const RangeRef& span,
                                           const SortRequest& request);

}  // namespace calvix::engine
