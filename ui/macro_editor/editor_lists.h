// ui/macro_editor/editor_lists.h — the short lists the macro editor builds
// from its state: recent macro names without one name, the picker's entries
// of a catalogue with or without the control steps, a new command step's
// parameter keys, a step's parameter lines, the debugger's changed cells,
// the references of a reference text and sheet-qualified range texts.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::ui {

// The names without every one equal to `name` (ASCII letters compared
// without case, other characters exactly), the rest in their order.
std::vector<std::string> forget_recent_macro(std::span<const std::string> recent,
                                             std::string_view name);

// A catalogue entry (borrowed) and a picker entry (owned): the id ("@repeat",
// "@if" and "@stop" for the control steps), the title and a third text.
struct CatalogueEntry {
    std::string_view id, title, detail;
};
struct PickerEntry {
    std::string id, title, detail;
    friend bool operator==(const PickerEntry&, const PickerEntry&) = default;
};
// The entries `matches_search` keeps for the lowered search, in catalogue
// order.
std::vector<PickerEntry> picker_entries(std::span<const CatalogueEntry> catalogue,
                                        std::string_view search);
// The entries without the control steps (ids beginning with "@").
std::vector<PickerEntry> drop_control_entries(std::vector<PickerEntry> entries);

inline constexpr std::size_t kNewStepKeyLimit = 8;
// The keys `param_key_of_entry` gives for the entries, the first 8.
std::vector<std::string> parameter_keys(std::span<const std::string> entries);

// One "key: value" text per member in key order, the value as value_text.
std::vector<std::string> parameter_summary_lines(const nlohmann::json& params);

inline constexpr std::size_t kChangedPreviewLimit = 6;
// The first 6 string elements of the debugger's "changed" array; empty
// for a missing member or one that is no array.
std::vector<std::string> changed_preview(const nlohmann::json* changed);

// One example reference: an A1 cell or range with its dollars removed,
// optionally after a sheet name (outer single quotes removed, doubled ones
// made single) and "!".
struct SheetRangeRef {
    std::optional<std::string> sheet;
    RangeRef range;
    friend bool operator==(const SheetRangeRef&, const SheetRangeRef&) = default;
};
std::optional<SheetRangeRef> parse_sheet_range_text(std::string_view text);

inline constexpr std::size_t kReferenceListLimit = 500;
// The references of the comma-separated pieces that read, the first 500.
std::vector<SheetRangeRef> parse_reference_list(std::string_view text);

// "sheet!range" for each range text, `sheet` already quoted as needed.
std::vector<std::string> qualify_range_texts(std::string_view sheet,
                                             std::span<const std::string> ranges);

}  // namespace calvix::ui
