// formats/xlsx/write/sheet_rules_xml.cpp — protection, filter, merges, rules, links
// and page layout of a worksheet part, in the part's element order.
#include "formats/xlsx/write/sheet_rules_xml.h"

#include <algorithm>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/auto_filter_xml.h"
#include "formats/xlsx/write/conditional_format_xml.h"
#include "formats/xlsx/write/data_validation_xml.h"
#include "formats/xlsx/write/page_layout_xml.h"
#include "formats/xlsx/write/protection_xml.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/xml_pieces.h"
#include "model/objects/hyperlink.h"
#include "model/objects/table.h"

namespace calvix::xlsx {

namespace {

// Writes the worksheet elements around the sheet's rules and page layout by appending to one
// string. `write_sheet_rules` and `write_sheet_page_layout` fix the element order by the order of
// their calls, and the pieces here leave out an element that would be empty. The filter and the
// conditional formats share the package's DxfList, while links that lead outside add to the
// worksheet's relationship list as they are written.
bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           eq_ignore_ascii_case(text.substr(0, prefix.size()), prefix);
}

bool is_multi_cell(const RangeRef& range) {
    return range.start != range.end;
}

void write_hyperlink(std::string& out, CellRef cell, const model::Hyperlink& link,
                     std::string_view target, RelationshipList& rels) {
    out += "<hyperlink ref=\"";
    push_cell_ref(out, cell.row, cell.col);
    out += '"';
    // The link's own flag counts as well as the look of its target: a plain file name such as
    // book.xlsx has no scheme and is external only through the flag.
    if (link.external || hyperlink_is_external(target)) {
        const std::size_t hash = target.find('#');
        std::string_view address = target;
        std::optional<std::string_view> location;
        // The part after the first "#" goes into location, since the relationship holds the
        // address alone: book.xlsx#Data!A1 gives book.xlsx and Data!A1. A "#" in first place does
        // not split, as the address would be empty.
        if (hash != std::string_view::npos && hash != 0) {
            address = target.substr(0, hash);
            location = target.substr(hash + 1);
        }
        push_attr(out, "r:id", add_external_relationship(rels, "hyperlink", address));
        if (location) push_escaped_attr(out, "location", *location);
    } else {
        // A place in the workbook, with or without the "#" of a link
        // address.
        const std::size_t first = target.find_first_not_of('#');
        // A target of nothing but "#" has no first other character, and substr would throw on
        // npos, so it becomes an empty place.
        const std::string place = escape_xml_attr(
            first == std::string_view::npos ? std::string_view{} : target.substr(first));
        out += " location=\"" + place + "\" display=\"" + place + '"';
    }
    if (link.tooltip) push_escaped_attr(out, "tooltip", *link.tooltip);
    out += "/>";
}

}  // namespace

bool hyperlink_is_external(std::string_view target) {
    // The "://" may stand anywhere in the target, not just near its start, while the other forms
    // have to begin it.
    return target.find("://") != std::string_view::npos ||
           starts_with_ascii_ci(target, "mailto:") || starts_with_ascii_ci(target, "file:") ||
           target.starts_with("\\\\");
}

std::optional<RangeRef> written_sheet_filter_range(const model::Sheet& sheet) {
    const auto& filter = *sheet.autofilter;
    if (!filter) return std::nullopt;
    // A filter over a table's cells is the table's to write (when it takes
    // it over) or is not written at all.
    const bool overlaps = std::ranges::any_of(*sheet.tables, [&](const model::Table& table) {
        // One shared cell is enough to keep the sheet's filter from being written.
        return table.range.intersects(filter->range);
    });
    if (overlaps) return std::nullopt;
    return filter->range;
}

// The criteria are read only once a range came back, which implies that the sheet has a filter.
void write_sheet_auto_filter(std::string& out, const model::Sheet& sheet, DxfList& dxfs) {
    if (const auto range = written_sheet_filter_range(sheet))
        write_auto_filter(out, *range, (*sheet.autofilter)->criteria, dxfs);
}

void write_merge_cells(std::string& out, const model::Sheet& sheet) {
    // The count attribute precedes the entries, so the merges are gone through twice. Both passes
    // use `is_multi_cell`, which keeps the number equal to the entries written; a merge of one
    // cell is skipped in both.
    const auto count = std::ranges::count_if(*sheet.merges, is_multi_cell);
    if (count == 0) return;
    out += "<mergeCells count=\"";
    push_decimal(out, static_cast<std::uint64_t>(count));
    out += "\">";
    for (const RangeRef& range : *sheet.merges) {
        if (!is_multi_cell(range)) continue;
        out += "<mergeCell ref=\"";
        append_cell_range_text(out, range);
        out += "\"/>";
    }
    out += "</mergeCells>";
}

void write_hyperlinks(std::string& out, const model::Sheet& sheet, RelationshipList& rels) {
    bool any = false;
    for (const auto& [cell, link] : *sheet.hyperlinks) {
        const std::string_view target = trim_white_space(link.target);
        if (target.empty()) continue;
        // The opening tag waits for the first link with a target, so a sheet whose targets are all
        // blank gets no empty hyperlinks element.
        if (!any) out += "<hyperlinks>";
        any = true;
        write_hyperlink(out, cell, link, target, rels);
    }
    if (any) out += "</hyperlinks>";
}

// The calls stand in the order the worksheet schema demands, and a reader may reject a part whose
// elements are out of order. A new element has to go in at its schema position, not at the end.
void write_sheet_rules(std::string& out, const model::Sheet& sheet, SheetRulesTarget target) {
    write_sheet_protection(out, sheet);
    write_protected_ranges(out, sheet);
    write_sheet_auto_filter(out, sheet, target.package.dxfs);
    write_merge_cells(out, sheet);
    write_conditional_formatting(out, sheet, target.cf_priorities, target.package.dxfs,
                                 target.names);
    write_data_validations(out, sheet, target.names);
    write_hyperlinks(out, sheet, target.rels);
    write_print_options(out, *sheet.print);
}

// These elements come from the same print settings as printOptions, which `write_sheet_rules` has
// already written. Call this after it, on the same string.
void write_sheet_page_layout(std::string& out, const model::Sheet& sheet,
                             std::optional<std::string_view> kept_page_setup_rid) {
    const model::PrintSettings& print = *sheet.print;
    write_page_margins(out, print);
    write_page_setup(out, print, kept_page_setup_rid);
    write_header_footer(out, print);
    write_page_breaks(out, print);
}

}  // namespace calvix::xlsx
