// ui/editor/autocomplete.cpp — the scan of a column for a value proposal.
#include "ui/editor/autocomplete.h"

#include <algorithm>

#include "core/unicode.h"
#include "model/sheet.h"
#include "ui/editor/cell_editor.h"

namespace calvix::ui {

namespace {

// Numbers, dates typed with dashes and the like get no proposal.
bool number_like(std::string_view text) noexcept {
    return std::ranges::all_of(
        text, [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

}  // namespace

bool autocomplete_row_step(AutocompleteScan& scan, std::uint32_t row) {
    const Value value = scan.sheet->value_at(row, scan.col);
    if (value.is_empty()) return false;
    if (!value.is_text()) return true;
    const std::string_view text = value.as_text();
    const std::string lower = lowercase_full(text);
    if (lower.size() > scan.prefix.size() && lower.starts_with(scan.prefix)) {
        if (!scan.candidate)
            scan.candidate = std::string(text);
        else if (lowercase_full(*scan.candidate) != lower)
            scan.ambiguous = true;
    }
    return true;
}

std::optional<std::string> autocomplete_value(const model::Sheet& sheet, std::uint32_t row,
                                              std::uint32_t col, std::string_view text) {
    if (text.empty() || text.starts_with('=') || number_like(text)) return std::nullopt;
    AutocompleteScan scan{&sheet, col, lowercase_full(text), std::nullopt, false};
    for (std::uint32_t n = 1; n <= kAutocompleteRowsMax && n <= row; ++n)
        if (!autocomplete_row_step(scan, row - n)) break;
    for (std::uint32_t n = 1; n <= kAutocompleteRowsMax && row + n <= kLastRow; ++n)
        if (!autocomplete_row_step(scan, row + n)) break;
    if (scan.ambiguous) return std::nullopt;
    return scan.candidate;
}

std::optional<std::string> completion_suffix(std::string_view proposal, std::string_view typed) {
    const std::size_t at = byte_offset_of(proposal, char_count(typed));
    if (at >= proposal.size()) return std::nullopt;
    return std::string(proposal.substr(at));
}

}  // namespace calvix::ui
