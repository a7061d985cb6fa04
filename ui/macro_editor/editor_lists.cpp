// ui/macro_editor/editor_lists.cpp — the editor's list builders.
#include "ui/macro_editor/editor_lists.h"

#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "ui/macro_editor/step_texts.h"

namespace calvix::ui {

std::vector<std::string> forget_recent_macro(std::span<const std::string> recent,
                                             std::string_view name) {
    std::vector<std::string> kept;
    for (const std::string& entry : recent)
        if (!eq_ignore_ascii_case(entry, name)) kept.push_back(entry);
    return kept;
}

// Each entry is tested by id, title and detail, and one match is enough. The matches are copied
// into owned strings, so the result does not depend on the catalogue's borrowed views.
std::vector<PickerEntry> picker_entries(std::span<const CatalogueEntry> catalogue,
                                        std::string_view search) {
    std::vector<PickerEntry> out;
    for (const CatalogueEntry& e : catalogue)
        if (matches_search(search, e.id) || matches_search(search, e.title) ||
            matches_search(search, e.detail))
            out.push_back({std::string(e.id), std::string(e.title), std::string(e.detail)});
    return out;
}

std::vector<PickerEntry> drop_control_entries(std::vector<PickerEntry> entries) {
    std::erase_if(entries, [](const PickerEntry& e) { return e.id.starts_with('@'); });
    return entries;
}

std::vector<std::string> parameter_keys(std::span<const std::string> entries) {
    std::vector<std::string> keys;
    for (const std::string& entry : entries) {
        // The limit counts keys, not entries: an entry that gives no key is passed over without
        // using up one of the 8 places.
        if (keys.size() == kNewStepKeyLimit) break;
        if (auto key = param_key_of_entry(entry)) keys.push_back(std::move(*key));
    }
    return keys;
}

std::vector<std::string> parameter_summary_lines(const nlohmann::json& params) {
    std::vector<std::string> lines;
    // The guard matters for arrays too, since items() on one would give its indices as keys.
    if (!params.is_object()) return lines;
    for (const auto& [key, value] : params.items()) lines.push_back(key + ": " + value_text(value));
    return lines;
}

std::vector<std::string> changed_preview(const nlohmann::json* changed) {
    std::vector<std::string> out;
    if (!changed || !changed->is_array()) return out;
    for (const nlohmann::json& element : *changed) {
        // Elements that are not strings take no place, so six strings can still be found behind
        // them.
        if (out.size() == kChangedPreviewLimit) break;
        if (element.is_string()) out.push_back(element.get<std::string>());
    }
    return out;
}

// Splits off the sheet name, cleans it, then reads the rest as a range. For example "
// 'It''s'!$A$1:$B$2" gives the sheet It's and the range A1:B2. Without a "!" the sheet stays
// empty, which callers can tell from a named one.
std::optional<SheetRangeRef> parse_sheet_range_text(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    std::optional<std::string> sheet;
    std::string_view range_text = trimmed;
    // The last "!" is the separator, so a sheet name that itself contains "!" stays whole.
    if (const std::size_t bang = trimmed.rfind('!'); bang != std::string_view::npos) {
        std::string_view name = trim_white_space(trimmed.substr(0, bang));
        while (!name.empty() && name.front() == '\'') name.remove_prefix(1);
        while (!name.empty() && name.back() == '\'') name.remove_suffix(1);
        std::string unquoted;
        // The first quote of a doubled pair is copied and the index then steps over the second, so
        // It''s becomes It's.
        for (std::size_t i = 0; i < name.size(); ++i) {
            unquoted += name[i];
            if (name[i] == '\'' && i + 1 < name.size() && name[i + 1] == '\'') ++i;
        }
        sheet = std::move(unquoted);
        range_text = trimmed.substr(bang + 1);
    }
    // Dollars are dropped from the range part only; a sheet name keeps its own.
    std::string plain;
    for (const char c : range_text)
        if (c != '$') plain += c;
    const std::optional<RangeRef> range = parse_range_ref(plain);
    if (!range) return std::nullopt;
    return SheetRangeRef{std::move(sheet), *range};
}

std::vector<SheetRangeRef> parse_reference_list(std::string_view text) {
    std::vector<SheetRangeRef> out;
    std::size_t start = 0;
    while (out.size() < kReferenceListLimit) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // A piece that does not read is skipped without counting towards the limit.
        if (auto ref = parse_sheet_range_text(piece)) out.push_back(std::move(*ref));
        // The last piece must end the loop here: adding 1 to npos wraps to 0 and would read the
        // text from its start again.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<std::string> qualify_range_texts(std::string_view sheet,
                                             std::span<const std::string> ranges) {
    std::vector<std::string> out;
    out.reserve(ranges.size());
    for (const std::string& range : ranges) out.push_back(std::string(sheet) + "!" + range);
    return out;
}

}  // namespace calvix::ui
