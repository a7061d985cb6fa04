// engine/helpers/goto_reference.cpp — Go To references, names and tables.
#include "engine/helpers/goto_reference.h"

#include <algorithm>
#include <set>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The data rows of a table; the whole table when it has none.
RangeRef table_body(const model::Table& table) {
    // For A1:C5 with a header and a totals row, rows 0 to 4 shrink to 1 to 3, which is A2:C4.
    const RangeRef r = table.range;
    const std::uint32_t head = table.header_row ? 1 : 0;
    const std::uint32_t tail = table.totals_row ? 1 : 0;
    // Rows are unsigned: taking a totals row off row 0 would wrap around to a huge number.
    if (r.end.row < tail) return r;
    const std::uint64_t first = std::uint64_t{r.start.row} + head;
    const std::uint64_t last = r.end.row - tail;
    // Nothing is left between header and totals, as in a table of a header row alone.
    if (last < first) return r;
    return RangeRef{{static_cast<std::uint32_t>(first), std::min(r.start.col, r.end.col)},
                    {static_cast<std::uint32_t>(last), std::max(r.start.col, r.end.col)}};
}

// Calls resolve_name_ranges, which calls resolve_goto_reference for each part, which may come back
// here for a nested name. The depth is passed through unchanged; resolve_name_ranges raises it.
std::optional<GotoTarget> from_name(const model::Workbook& workbook, const model::DefinedName& name,
                                    std::size_t sheet, std::uint32_t depth) {
    auto resolved = resolve_name_ranges(workbook, name, sheet, depth);
    if (!resolved) return std::nullopt;
    return GotoTarget{std::move(resolved->first), resolved->second, true};
}

// The case-folded form of a name, for sorting and hiding.
std::string folded(std::string_view text) {
    return lowercase_full(text);
}

}  // namespace

// Splits at commas outside quotes and parentheses, so 'a,b'!A1,C3 gives two parts. The parts are
// views into text and must not outlive it. There is always at least one part: an empty text or a
// trailing comma yields an empty one, which resolve_goto_reference then refuses.
std::vector<std::string_view> split_reference_list(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '\'') quoted = false;  // a doubled quote re-opens at once
            continue;
        }
        if (ch == '\'') {
            quoted = true;
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            // A closing parenthesis without a partner is ignored; the unsigned depth would
            // otherwise wrap and no later comma would split.
            if (depth > 0) --depth;
        } else if (ch == ',' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Tries a cell range first, then a defined name, then a table, so a name that reads as a range
// cannot hide that range.
std::optional<GotoTarget> resolve_goto_reference(const model::Workbook& workbook, std::size_t sheet,
                                                 std::string_view text, std::uint32_t depth) {
    // The depth limit ends names that refer to themselves or to each other in a circle.
    if (text.empty() || depth >= kGotoMaxDepth) return std::nullopt;
    const SheetPrefix prefix = split_sheet_prefix(text);
    std::size_t target = sheet;
    if (prefix.sheet) {
        const auto found = workbook.sheet_index(*prefix.sheet);
        if (!found) return std::nullopt;
        target = *found;
    }
    if (const auto range = parse_range_ref(prefix.rest)) return GotoTarget{{*range}, target, false};
    // After a sheet prefix only names scoped to that very sheet count; workbook-wide names and
    // tables are not looked up.
    if (prefix.sheet) {
        for (const model::DefinedName& name : *workbook.names)
            if (name.scope && *name.scope == target && eq_ignore_case(name.name, prefix.rest))
                return from_name(workbook, name, target, depth);
        return std::nullopt;
    }
    if (const model::DefinedName* name = workbook.find_name(text, sheet))
        return from_name(workbook, *name, sheet, depth);
    if (const auto at = workbook.find_table(text))
        return GotoTarget{
            {table_body((*workbook.sheet(at->sheet).tables)[at->table])}, at->sheet, true};
    return std::nullopt;
}

// One part that does not resolve makes the whole name fail, so a caller never gets some of its
// areas only.
std::optional<std::pair<std::vector<RangeRef>, std::size_t>> resolve_name_ranges(
    const model::Workbook& workbook, const model::DefinedName& name, std::size_t sheet,
    std::uint32_t depth) {
    // References without a sheet in a scoped name are read on the sheet of its scope, whatever
    // sheet the caller is on.
    if (name.scope) sheet = static_cast<std::size_t>(*name.scope);
    std::string_view text = trim_white_space(name.formula);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // Raised before the parts are resolved, so that each name followed brings the recursion closer
    // to its limit.
    ++depth;
    std::vector<RangeRef> ranges;
    std::optional<std::size_t> on;
    for (const std::string_view part : split_reference_list(text)) {
        auto resolved = resolve_goto_reference(workbook, sheet, part, depth);
        if (!resolved) return std::nullopt;
        // A target has a single sheet, so areas spread over two sheets are refused.
        if (on && *on != resolved->sheet) return std::nullopt;
        on = resolved->sheet;
        ranges.insert(ranges.end(), resolved->ranges.begin(), resolved->ranges.end());
        // Checked after every part, because nested lists multiply: a name listing another one ten
        // times takes in its areas ten times.
        if (ranges.size() > kGotoMaxAreas) return std::nullopt;
    }
    if (!on) return std::nullopt;
    return std::make_pair(std::move(ranges), *on);
}

// A name scoped to another sheet is labelled with that sheet's quoted name, and has no label if
// its scope is past the last sheet. A workbook-wide name has none when local, which must hold
// folded names, contains it: the sheet's own name hides it.
std::optional<std::string> goto_name_label(const model::Workbook& workbook, std::size_t sheet,
                                           const std::set<std::string>& local,
                                           const model::DefinedName& name) {
    if (name.scope && *name.scope != sheet) {
        if (*name.scope >= workbook.sheets.size()) return std::nullopt;
        return quote_sheet_name(workbook.sheet(*name.scope).name) + "!" + name.name;
    }
    if (!name.scope && local.contains(folded(name.name))) return std::nullopt;
    return name.name;
}

std::vector<std::string> goto_named_ranges(const model::Workbook& workbook, std::size_t sheet) {
    // Collected in a pass of its own, since a workbook-wide name may stand in the list before the
    // local name that hides it.
    std::set<std::string> local;
    for (const model::DefinedName& name : *workbook.names)
        if (name.scope && *name.scope == sheet) local.insert(folded(name.name));
    std::vector<std::pair<std::string, std::string>> labels;  // (folded, label)
    for (const model::DefinedName& name : *workbook.names) {
        if (name.hidden) continue;
        // Leaves out names that do not stand for cells, such as constants.
        if (!resolve_name_ranges(workbook, name, sheet, 0)) continue;
        std::optional<std::string> label = goto_name_label(workbook, sheet, local, name);
        if (!label) continue;
        // The folded key is built before the label is moved from, as std::move itself moves
        // nothing until the pair is constructed.
        labels.emplace_back(folded(*label), std::move(*label));
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [key, label] : labels) {
        // Sorting by the folded key brings labels that differ only in case together, so comparing
        // with the last one kept is enough to drop repeats.
        if (!out.empty() && eq_ignore_case(out.back(), label)) continue;
        out.push_back(std::move(label));
    }
    return out;
}

}  // namespace calvix::engine
