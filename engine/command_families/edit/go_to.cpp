// engine/command_families/edit/go_to.cpp — "edit.goTo" (references, names, tables and the
// recent list) and "edit.goToSpecial" (the cells of the current area with one
// property). Both move the selection only: no version, no undo step.
#include "engine/command_families/edit/go_to.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/selection_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/goto_reference.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "model/objects/comment.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::engine::edit {

namespace {

// Turns references or a cell property into a new selection on the active document. go_to resolves
// each part of a typed list, hands the joined ranges to selection_set and may record them in the
// recent list. go_to_special first settles the area to search, then tests its cells one by one and
// writes the joined hits straight into the document's selection. The kinds for the current region
// and the last cell leave early through other selection commands.
bool ascii_ieq(std::string_view a, std::string_view b) {
    return eq_ignore_ascii_case(a, b);
}

// Found cells as ranges: sorted by column, then row, runs down a column
// joined; at most kGotoMaxAreas ranges.
std::vector<RangeRef> cells_to_ranges(std::vector<CellRef> cells) {
    // Column order puts vertical neighbours next to each other, which the single pass below needs.
    // Hits in A1, B1, A2 and A4 sort to A1, A2, A4, B1 and become A1:A2, A4 and B1.
    std::stable_sort(cells.begin(), cells.end(), [](const CellRef& a, const CellRef& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    std::vector<RangeRef> ranges;
    for (const CellRef& c : cells) {
        if (!ranges.empty()) {
            RangeRef& last = ranges.back();
            if (last.start.col == c.col && last.end.col == c.col && last.end.row + 1 == c.row) {
                last.end.row = c.row;
                continue;
            }
        }
        ranges.push_back(RangeRef{c, c});
    }
    // The cap is applied after joining, so a long run counts as one range. Ranges past the cap are
    // dropped without an error.
    if (ranges.size() > kGotoMaxAreas) ranges.resize(kGotoMaxAreas);
    return ranges;
}

// The scanning kinds of Go To Special.
enum class Test {
    Blanks,
    Constants,
    Formulas,
    Numbers,
    Text,
    Errors,
    Comments,
    Visible,
    Validation,
    CondFormats
};
// Maps a `kind` parameter to its test. Names are compared exactly, including case, and two names
// may share a test, as "comments" and "notes" do.
struct KindName {
    std::string_view name;
    Test test;
};
constexpr KindName kKinds[] = {
    {"blanks", Test::Blanks},
    {"constants", Test::Constants},
    {"formulas", Test::Formulas},
    {"numbers", Test::Numbers},
    {"text", Test::Text},
    {"errors", Test::Errors},
    {"comments", Test::Comments},
    {"notes", Test::Comments},
    {"visible", Test::Visible},
    {"dataValidation", Test::Validation},
    {"conditionalFormats", Test::CondFormats},
};

// Checks the ranges one after another, so its cost for each scanned cell grows with the number of
// rule ranges.
bool in_any(const std::vector<RangeRef>& ranges, std::uint32_t row, std::uint32_t col) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const RangeRef& r) { return r.contains(row, col); });
}

// A row or column without an entry in the map counts as visible.
bool line_hidden(const model::LineMap& lines, std::uint32_t at) {
    const auto it = lines.find(at);
    return it != lines.end() && it->second.hidden;
}

}  // namespace

CommandResult go_to(Engine& engine, const Json& params) {
    // List mode reads the names and the recent entries and returns before a reference is required,
    // leaving the selection alone.
    if (param_bool(params, "list").value_or(false)) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(doc.error());
        return Json{{"names", goto_named_ranges((*doc)->workbook(), (*doc)->active_sheet())},
                    {"recent", (*doc)->goto_recent}};
    }
    // A string in `reference` wins; `range` is read when `reference` is absent or not a string.
    const std::string* text = nullptr;
    if (params.is_object()) {
        if (auto it = params.find("reference"); it != params.end() && it->is_string())
            text = &it->get_ref<const std::string&>();
        else if (auto r = params.find("range"); r != params.end() && r->is_string())
            text = &r->get_ref<const std::string&>();
    }
    if (!text)
        return std::unexpected(
            CommandError::invalid(command_ids::kEditGoTo, "missing `reference`"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    const model::Workbook& wb = d.workbook();

    std::vector<RangeRef> ranges;
    std::optional<std::size_t> sheet;
    bool via_name = false;
    // Go To takes "A1, B2" as typed: each part without its surrounding blanks.
    for (const std::string_view part : split_reference_list(*text)) {
        auto target = resolve_goto_reference(wb, d.active_sheet(), trim_white_space(part), 0);
        // The first part fixes the sheet, and a later part that resolves to another sheet fails
        // the whole command, because one selection lies on one sheet.
        if (!target || (sheet && *sheet != target->sheet))
            return std::unexpected(CommandError::message("Reference isn't valid."));
        sheet = target->sheet;
        ranges.insert(ranges.end(), target->ranges.begin(), target->ranges.end());
        // Too many areas are refused here, not cut off as in cells_to_ranges. The selection has
        // not been touched yet, so the error leaves it as it was.
        if (ranges.size() > kGotoMaxAreas)
            return std::unexpected(CommandError::message(
                "Go To selects at most " + std::to_string(kGotoMaxAreas) + " areas."));
        via_name = via_name || target->via_name;
    }
    const std::string range_text = selection_text(ranges);
    auto selected = selection_set(engine, Json{{"sheet", *sheet}, {"range", range_text}});
    // Returning here keeps a reference that could not be selected out of the recent list.
    if (!selected) return selected;

    const bool record = param_bool(params, "record").value_or(false);
    // If any part was reached through a name, nothing is recorded, even when other parts were
    // plain references.
    if (record && !via_name) {
        const std::string prefix = quote_sheet_name(wb.sheet(*sheet).name) + "!";
        std::string entry;
        // Each area carries the sheet prefix, so the entry still names its sheet when used later
        // from another one.
        for (const RangeRef& r : ranges) {
            if (!entry.empty()) entry += ',';
            entry += prefix + r.to_a1();
        }
        // Removing an equal entry first, ignoring ASCII case, moves a repeated reference to the
        // front instead of listing it twice. The resize then drops the oldest entries.
        std::erase_if(d.goto_recent, [&](const std::string& e) { return ascii_ieq(e, entry); });
        d.goto_recent.insert(d.goto_recent.begin(), std::move(entry));
        if (d.goto_recent.size() > kGoToRecentMax) d.goto_recent.resize(kGoToRecentMax);
    }
    return selected;
}

CommandResult go_to_special(Engine& engine, const Json& params) {
    std::string kind = "blanks";
    if (params.is_object())
        if (const auto it = param_str(params, "kind")) kind = std::string(*it);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    const model::Sheet* sheet = d.workbook().find_sheet(d.active_sheet());
    if (!sheet) return std::unexpected(CommandError::no_workbook());

    if (kind == "currentRegion") return select_current_region(engine, Json::object());
    if (kind == "lastCell") {
        const std::optional<RangeRef> used = sheet->used_range();
        // A sheet without a used range falls back to a default CellRef.
        const CellRef last = used ? used->end : CellRef{};
        return selection_set(engine, Json{{"cell", last.to_a1()}});
    }

    const Selection& s = d.selection;
    // A single selected cell means the used range is searched, or just that cell if the sheet has
    // none. Other selections are searched as their bounding box: A1:B2 with D5 gives A1:D5, so
    // cells between the areas are tested too.
    RangeRef area{s.active, s.active};
    if (s.ranges.size() == 1 && s.ranges[0].start == s.ranges[0].end) {
        if (const auto used = sheet->used_range()) area = *used;
    } else if (!s.ranges.empty()) {
        area = s.ranges.front();
        for (const RangeRef& r : s.ranges)
            area = RangeRef{
                {std::min(area.start.row, r.start.row), std::min(area.start.col, r.start.col)},
                {std::max(area.end.row, r.end.row), std::max(area.end.col, r.end.col)}};
    }
    // Each cell of the area is visited, used or not, so the size is limited before the scan. The
    // 64-bit product keeps a huge area from wrapping to a small count; A1:D5 gives 5 * 4 = 20.
    const std::uint64_t cells = (std::uint64_t{area.end.row} - area.start.row + 1) *
                                (std::uint64_t{area.end.col} - area.start.col + 1);
    if (cells > kSpecialCellsMax)
        return std::unexpected(
            CommandError::invalid(command_ids::kEditGoToSpecial, "range too large"));

    const auto found_kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const KindName& k) { return k.name == kind; });
    if (found_kind == std::end(kKinds))
        return std::unexpected(CommandError::invalid_fmt(command_ids::kEditGoToSpecial,
                                                         "unknown kind `" + kind + "`"));
    const Test test = found_kind->test;

    // The ranges of all rules are gathered once, before the scan, so the cell loop tests flat
    // lists.
    std::vector<RangeRef> validation, formats;
    for (const model::Validation& v : *sheet->validations)
        validation.insert(validation.end(), v.ranges.begin(), v.ranges.end());
    for (const model::CondFormat& f : *sheet->cond_formats)
        formats.insert(formats.end(), f.ranges.begin(), f.ranges.end());

    std::vector<CellRef> found;
    for (std::uint32_t r = area.start.row; r <= area.end.row; ++r) {
        for (std::uint32_t c = area.start.col; c <= area.end.col; ++c) {
            model::CellPtr cell = sheet->cells().get(r, c);
            bool hit = false;
            switch (test) {
                case Test::Blanks:
                    // Judged by value, so a position with no content hits, and so does a formula
                    // whose value is empty.
                    hit = sheet->value_at(r, c).is_empty();
                    break;
                case Test::Constants:
                    // Requires a stored cell with a value, so a cell that carries only formatting
                    // is not a constant.
                    hit = cell && !cell->has_formula() && !cell->value.is_empty();
                    break;
                case Test::Formulas:
                    hit = cell && cell->has_formula();
                    break;
                case Test::Numbers:
                    // This test and those for text and errors look at the value alone, so formula
                    // cells can hit as well as constants.
                    hit = sheet->value_at(r, c).is_number();
                    break;
                case Test::Text:
                    hit = sheet->value_at(r, c).is_text();
                    break;
                case Test::Errors:
                    hit = sheet->value_at(r, c).is_error();
                    break;
                case Test::Comments:
                    hit = sheet->comments->contains(CellRef{r, c});
                    break;
                case Test::Visible:
                    // Both the row and the column must be shown; hiding either one removes the
                    // cell from the hits.
                    hit = !line_hidden(*sheet->rows, r) && !line_hidden(*sheet->cols, c);
                    break;
                case Test::Validation:
                    hit = in_any(validation, r, c);
                    break;
                case Test::CondFormats:
                    hit = in_any(formats, r, c);
                    break;
            }
            if (hit) found.push_back(CellRef{r, c});
        }
    }
    if (found.empty()) return std::unexpected(CommandError::message("No cells were found."));
    // Both values are taken before the move empties the list. The count covers each hit, even
    // those in ranges the cap later drops.
    const std::size_t count = found.size();
    const CellRef first = found.front();
    // The active cell is the first hit row by row, while the ranges are ordered by column. Hits in
    // B1 and A2 make B1 active although A2 is the first range.
    d.selection.ranges = cells_to_ranges(std::move(found));
    d.selection.active = first;
    d.selection.anchor = first;
    return Json{{"selection", selection_text(d.selection.ranges)}, {"count", count}};
}

}  // namespace calvix::engine::edit
