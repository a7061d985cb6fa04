// engine/command_families/edit/html_reader.h — reading the HTML flavour that comes with
// pasted outside text: the first table's cells, each with the number a
// spreadsheet recorded for it (x:num, else sdval) and the text it showed,
// laid out as a grid aligned with the pasted text (spanned cells widened
// into empty placeholders).
//
// A small forgiving tag scanner, not an HTML parser: it never fails, ignores
// every tag it does not know, and malformed input ends the table early. It
// reads the text once, without recursion, and is bounded whatever the HTML
// claims: texts above kHtmlBytesMax give an empty grid, and the grid never
// exceeds the pasted text's rows and columns nor kHtmlCellsMax cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/limits.h"

namespace calvix::engine {

struct HtmlCell {
    // The cell carried a finite number in x:num or sdval.
    bool has_number = false;
    double number = 0;
    // The text shown, character references decoded, white space collapsed.
    std::string cell_text;
};

using HtmlGrid = std::vector<std::vector<HtmlCell>>;

// The grid of the first table with a row, at most `rows` rows of `cols`
// cells.
HtmlGrid parse_clipboard_html(std::string_view html, std::uint64_t rows, std::uint64_t cols);

// Runs of Unicode white space as one space, none at either end; a no-break
// space counts as white space only when `no_break_is_space`.
std::string collapse_white_space(std::string_view text, bool no_break_is_space);

// The value of the first attribute named `name` (ASCII case ignored) in a
// tag's attribute text; none when absent or written without "=".
std::optional<std::string_view> html_attribute(std::string_view attributes, std::string_view name);

// A colspan or rowspan: 1 when absent, zero or unreadable, else at most
// `limit`.
std::uint64_t html_count_attribute(std::string_view attributes, std::string_view name,
                                   std::uint64_t limit);

}  // namespace calvix::engine
