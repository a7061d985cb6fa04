// formats/xlsx/sheet_layout.cpp — sheet views, default sizes, columns and merges.
#include "formats/xlsx/sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "formats/xlsx/read_color.h"

namespace calvix::xlsx {

namespace {

// The whole trimmed value as one A1 cell reference.
std::optional<CellRef> whole_cell_ref(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const auto prefix = parse_cell_ref_prefix(trim_white_space(*text));
    // Leftover text after the reference means it was not one cell: "B2:C3" leaves ":C3" and gives
    // nothing.
    if (!prefix || !prefix->rest.empty()) return std::nullopt;
    return CellRef{prefix->row, prefix->col};
}

// Picks the selection whose pane is the active one, or, when no active pane is named, the first
// without a pane attribute. If none matches, the last one serves; null comes back only when the
// view has no selections.
const XmlElement* choose_selection(const XmlElement& view, const XmlElement* pane) {
    const auto selections = view.children_named("selection");
    if (selections.empty()) return nullptr;
    const auto active = pane ? pane->attr("activePane") : std::nullopt;
    for (const XmlElement* s : selections) {
        const auto p = s->attr("pane");
        if (active ? (p && *p == *active) : !p) return s;
    }
    return selections.back();
}

}  // namespace

float column_width_pixels(double characters) {
    // Written as a negation so that NaN gives 0 as well as zero and negative widths.
    if (!(characters > 0)) return 0.0f;
    // A width of 10 gives (2560 + 18) / 256 * 7 = 70.49, so 70 pixels. The cap of 255 gives 1785,
    // and a tiny width such as 0.05 truncates to 0.
    return static_cast<float>(std::trunc((std::min(characters, 255.0) * 256 + 18) / 256 * 7));
}

void read_sheet_pr(const XlsxReadContext& ctx, const XmlElement& element, model::Sheet& sheet) {
    if (const XmlElement* tab = element.child("tabColor")) {
        sheet.tab_color = read_color(*tab, ctx.palette);
    }
    if (const XmlElement* outline = element.child("outlinePr")) {
        // With outlinePr present, a missing attribute means true; without the element the sheet
        // keeps what it had.
        sheet.summary_below = outline->attr_bool("summaryBelow").value_or(true);
        sheet.summary_right = outline->attr_bool("summaryRight").value_or(true);
    }
}

void read_sheet_views(const XmlElement& element, model::Sheet& sheet) {
    const XmlElement* view = element.child("sheetView");
    if (!view) return;
    sheet.show_gridlines = view->attr_bool("showGridLines").value_or(true);
    sheet.show_headings = view->attr_bool("showRowColHeaders").value_or(true);
    sheet.show_zeros = view->attr_bool("showZeros").value_or(true);
    sheet.show_outline_symbols = view->attr_bool("showOutlineSymbols").value_or(true);
    sheet.show_formulas = view->attr_bool("showFormulas").value_or(false);
    sheet.right_to_left = view->attr_bool("rightToLeft").value_or(false);
    const std::string_view mode = view->attr("view").value_or("");
    sheet.view = mode == "pageBreakPreview" ? model::SheetView::PageBreakPreview
                 : mode == "pageLayout"     ? model::SheetView::PageLayout
                                            : model::SheetView::Normal;
    if (const auto zoom = view->attr_u32("zoomScale")) {
        // Clamping comes before the narrowing cast, so a zoom of 70000 becomes 400 instead of
        // wrapping.
        sheet.zoom = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(*zoom, 10, 400));
    }
    if (const auto top_left = whole_cell_ref(view->attr("topLeftCell"))) {
        sheet.view_top_left = *top_left;
    }
    const XmlElement* pane = view->child("pane");
    if (pane) {
        const std::string_view state = pane->attr("state").value_or("");
        // Other pane states do not freeze anything, and their split values are ignored.
        if (state == "frozenSplit" || state == "frozen") {
            const auto split = [&](std::string_view name, double last) {
                const double v = pane->attr_number(name).value_or(0);
                // Clamped first, so that negative or huge values fit the cast; a split of 2.7 then
                // counts as 2.
                return static_cast<std::uint32_t>(std::trunc(std::clamp(v, 0.0, last)));
            };
            const std::uint32_t cols = split("xSplit", kLastCol);
            const std::uint32_t rows = split("ySplit", kLastRow);
            if (cols != 0 || rows != 0) {
                sheet.freeze = {{rows, cols}};
                // In a frozen view the pane's own top left cell replaces the one taken from the
                // view above, so this must run after it.
                if (const auto tl = pane->attr("topLeftCell")) {
                    if (const auto cell = parse_cell_ref(*tl)) sheet.view_top_left = *cell;
                }
            }
        }
    }
    // The pane is passed on whether frozen or not, since its activePane still selects the entry.
    if (const XmlElement* selection = choose_selection(*view, pane)) {
        if (const auto active = selection->attr("activeCell")) {
            if (const auto cell = parse_cell_ref(*active)) sheet.view_active = *cell;
        }
    }
}

void read_sheet_format_pr(const XmlElement& element, model::Sheet& sheet) {
    if (const auto height = element.attr_number("defaultRowHeight"); height && *height > 0) {
        // Points to pixels at 4/3: a height of 15 gives 20, and the cap of 409.5 gives 546.
        const double px = std::min(*height, 409.5) * 4 / 3;
        if (px > 0) sheet.default_row_height = static_cast<float>(px);
    }
    if (const auto width = element.attr_number("defaultColWidth")) {
        // A defaultColWidth that is present settles the matter: even at zero or below,
        // baseColWidth is not consulted.
        if (*width <= 0) return;
        const float px = column_width_pixels(*width);
        if (px > 0) sheet.default_col_width = px;
        return;
    }
    if (const auto base = element.attr_number("baseColWidth")) {
        // Seven pixels a character plus five, rounded up to a multiple of 8: a base of 8 gives 61,
        // so 64.
        sheet.default_col_width =
            static_cast<float>(std::ceil((std::clamp(*base, 0.0, 255.0) * 7 + 5) / 8) * 8);
    }
}

// Compares widths with the sheet's default, so read_sheet_format_pr has to run first. On failure,
// columns from earlier col elements stay in the sheet.
calvix::Expected<void, XlsxError> read_cols(const XlsxReadContext& ctx, const XmlElement& element,
                                            model::Sheet& sheet, std::uint64_t& budget) {
    for (const XmlElement& col : element.children) {
        if (col.name != "col") continue;
        const auto min = col.attr_u32("min");
        auto max = col.attr_u32("max");
        // A range starting past the last column is skipped, while one that merely ends past it is
        // cut. The minimum stays at or below the maximum, which the count below relies on.
        if (!min || !max || *min < 1 || *min > kMaxCols || *max < *min) continue;
        *max = std::min<std::uint32_t>(*max, kMaxCols);
        model::LineInfo info;
        if (col.attr("width")) {
            const float px = column_width_pixels(col.attr_number("width").value_or(0));
            // A width equal to the default is not stored unless marked custom: with a default of
            // 64 pixels, 9.14 characters also give 64 and leave the size unset.
            if (col.attr_bool("customWidth").value_or(false) || px != sheet.default_col_width) {
                info.size = px;
            }
        }
        info.hidden = col.attr_bool("hidden").value_or(false);
        info.collapsed = col.attr_bool("collapsed").value_or(false);
        info.outline = static_cast<std::uint8_t>(
            std::min<std::uint32_t>(col.attr_u32("outlineLevel").value_or(0), 7));
        // The file's style index is translated through the style map; an index outside it, or one
        // mapped to 0, leaves the style unset.
        if (const auto s = col.attr_u32("style");
            s && *s < ctx.style_map.size() && ctx.style_map[*s] != 0) {
            info.style = ctx.style_map[*s];
        }
        // A col that sets nothing costs no budget and writes no entries, even when it spans the
        // whole sheet.
        if (info == model::LineInfo{}) continue;
        const std::uint64_t count = std::uint64_t{*max} - *min + 1;
        // Tested before any column of this range is written. Overlapping ranges are charged each
        // time, as the budget counts assignments and not distinct columns.
        if (count > budget) {
            return std::unexpected(XlsxError::too_large("sheet \"" + sheet.name + "\": more than " +
                                                        std::to_string(kMaxColumnAssignments) +
                                                        " expanded column assignments"));
        }
        budget -= count;
        model::LineMap& cols = sheet.cols.write();
        // The file counts columns from 1, the map from 0: min 3 and max 5 fill 2, 3 and 4. A later
        // range overwrites an earlier one.
        for (std::uint32_t c = *min - 1; c < *max; ++c) cols[c] = info;
    }
    return {};
}

void read_merge_cells(const XmlElement& element, model::Sheet& sheet) {
    for (const XmlElement& merge : element.children) {
        if (merge.name != "mergeCell") continue;
        const auto ref = merge.attr("ref");
        if (!ref) continue;
        const auto range = parse_range_ref(*ref);
        // A merge of one cell, such as "B2:B2", joins nothing and is dropped along with references
        // that do not parse.
        if (!range || range->start == range->end) continue;
        sheet.merges.write().push_back(*range);
    }
}

}  // namespace calvix::xlsx
