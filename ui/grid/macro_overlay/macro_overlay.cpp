// ui/grid/macro_overlay/macro_overlay.cpp — reading the macro's marks from
// its replies, their row index and their painting.
#include "ui/grid/macro_overlay/macro_overlay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/macros/recorder/step_templates.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/geometry.h"

namespace calvix::ui {

namespace {

constexpr ImU32 overlay_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return IM_COL32(r, g, b, a);
}

// Widths are in pixels. The fill is mostly transparent so that cell text stays readable, while the
// line is opaque.
struct MarkLook {
    ImU32 fill;
    ImU32 line;
    float width;
};
// Cells, inputs, conflicts (the painting order).
constexpr MarkLook kLooks[3] = {
    {overlay_rgba(0x23, 0x80, 0x3D, 30), overlay_rgba(0x23, 0x80, 0x3D, 255), 1.5f},
    {overlay_rgba(0x2E, 0x6F, 0xD8, 26), overlay_rgba(0x2E, 0x6F, 0xD8, 255), 2.0f},
    {overlay_rgba(0xC4, 0x2B, 0x1C, 60), overlay_rgba(0xC4, 0x2B, 0x1C, 255), 2.0f},
};
// The paused step's range gets an outline and corner squares but no fill, so the marks beneath it
// stay visible.
constexpr ImU32 kCurrent = overlay_rgba(0x6B, 0x3F, 0xC0, 255);
constexpr float kCurrentWidth = 2.5f, kCorner = 5.0f;

// Gives null for a missing key and also when `object` is not an object, so replies of an
// unexpected shape can be probed step by step. The pointer leads into `object` and lasts only as
// long as it does.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void read_text(const nlohmann::json* value, std::string_view sheet, std::vector<SheetRange>& out) {
    if (value && value->is_string())
        read_reference_list(value->get_ref<const std::string&>(), sheet, out);
}

// A value that is not an array adds nothing; inside an array, items that are not strings are
// skipped one by one and the rest still count.
void read_texts(const nlohmann::json* array, std::string_view sheet, std::vector<SheetRange>& out) {
    if (!array || !array->is_array()) return;
    for (const nlohmann::json& item : *array) read_text(&item, sheet, out);
}

void index_list(const std::vector<SheetRange>& list, MarkKind kind,
                std::vector<SheetMarks>& marks) {
    // Ranges come in runs on one sheet: the last sheet is tried first.
    std::size_t last = marks.size();
    for (const SheetRange& r : list) {
        // `last` starts at marks.size(), meaning no sheet has been found yet. Names match without
        // ASCII case, so "Data" and "DATA" share one entry, which keeps the spelling met first.
        if (last >= marks.size() || !eq_ignore_ascii_case(marks[last].sheet, r.sheet)) {
            const auto it = std::ranges::find_if(
                marks, [&](const SheetMarks& m) { return eq_ignore_ascii_case(m.sheet, r.sheet); });
            // Worked out before push_back, which may invalidate `it`. When the search fails, the
            // distance equals the old size, which is exactly the index the new entry gets.
            last = static_cast<std::size_t>(it - marks.begin());
            if (it == marks.end()) marks.push_back(SheetMarks{r.sheet, {}});
        }
        marks[last].lists[static_cast<std::size_t>(kind)].ranges.push_back(r.range);
    }
}

// Joins the rectangles of the two corner cells. Taking the minimum and maximum keeps x0 <= x1 and
// y0 <= y1 even when the start cell is drawn to the right of the end cell.
grid::ScreenRect macro_range_rect(const grid::GridGeometry& g, const model::Sheet& sheet,
                                  const RangeRef& r) {
    const grid::ScreenRect a = grid::cell_screen_rect(g, sheet, r.start.row, r.start.col);
    const grid::ScreenRect b = grid::cell_screen_rect(g, sheet, r.end.row, r.end.col);
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// `clip` holds left, top, right, bottom in x, y, z, w. A rectangle that just touches the edge
// counts as inside; `margin` allows for lines drawn beyond the rectangle.
bool outside_clip(const grid::ScreenRect& r, const ImVec4& clip, float margin) {
    return r.x1 + margin < clip.x || r.x0 - margin > clip.z || r.y1 + margin < clip.y ||
           r.y0 - margin > clip.w;
}

// Calls `draw` for each range of `list` whose rows meet first..last.
template <class Draw>
void visit_rows(const MarkList& list, std::uint32_t first, std::uint32_t last, Draw&& draw) {
    // Before `from`, every range ends above `first`.
    const std::size_t from =
        static_cast<std::size_t>(std::ranges::lower_bound(list.reach, first) - list.reach.begin());
    // The binary search needs `reach` never to fall, which its running maximum ensures. With reach
    // 3, 5, 20 and first = 6 the loop starts at index 2; if no range gets as far as `first`, it
    // does not run at all.
    for (std::size_t i = from; i < list.ranges.size(); ++i) {
        const RangeRef& r = list.ranges[i];
        // Ranges are sorted by first row, so once one starts below the view all later ones do too.
        if (r.start.row > last) break;
        // Still needed after the search: a short range behind a tall one shares the tall one's
        // reach. For rows 0..9 then 2..3, with first = 4, both are visited and only the first is
        // drawn.
        if (r.end.row >= first) draw(r);
    }
}

}  // namespace

void read_reference_list(std::string_view text, std::string_view sheet,
                         std::vector<SheetRange>& out) {
    // Counts the ranges added, not the pieces, so unreadable pieces do not use up the limit.
    std::size_t taken = 0;
    while (taken < kMaxRangesPerText) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trim_white_space(text.substr(0, comma));
        std::string_view sheet_part = sheet;
        std::string_view range_part = piece;
        std::string unquoted;
        // The last "!" splits the piece, because a sheet name may contain one itself while a range
        // cannot.
        if (const std::size_t bang = piece.rfind('!'); bang != std::string_view::npos) {
            std::string_view s = piece.substr(0, bang);
            if (s.starts_with('\'')) s.remove_prefix(1);
            if (s.ends_with('\'')) s.remove_suffix(1);
            sheet_part = s;
            range_part = piece.substr(bang + 1);
        }
        if (const std::optional<RangeRef> r = parse_range_ref(range_part)) {
            // The sheet name is copied, since the views point into the caller's text.
            out.push_back(SheetRange{std::string(sheet_part), *r});
            ++taken;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

// Either reply may be null and then adds nothing. References without a sheet name are taken to be
// on `sheet`, so the result holds only for that active sheet and must be built again when it
// changes.
std::optional<MacroOverlay> build_macro_overlay(const nlohmann::json* check,
                                                const nlohmann::json* debug,
                                                std::string_view sheet) {
    MacroOverlay overlay;
    if (check) {
        // Only the values are read as references; the keys play no part.
        if (const nlohmann::json* inputs = member(*check, "inputs"); inputs && inputs->is_object())
            for (const auto& [key, value] : inputs->items())
                read_text(&value, sheet, overlay.inputs);
        const nlohmann::json* footprint = member(*check, "footprint");
        const nlohmann::json* sheets = footprint ? member(*footprint, "sheets") : nullptr;
        if (sheets && sheets->is_array())
            for (const nlohmann::json& entry : *sheets) {
                const nlohmann::json* name = member(entry, "sheet");
                // A footprint entry names its own sheet, and its ranges without a sheet part
                // belong there. The active sheet stands in only when that name is missing or not a
                // string.
                const std::string_view own =
                    name && name->is_string()
                        ? std::string_view(name->get_ref<const std::string&>())
                        : sheet;
                read_texts(member(entry, "cells"), own, overlay.cells);
                read_texts(member(entry, "conflicts"), own, overlay.conflicts);
            }
    }
    if (debug)
        if (const nlohmann::json* current = member(*debug, "current");
            current && current->is_object()) {
            if (const nlohmann::json* params = member(*current, "params");
                params && params->is_object())
                for (const auto& [key, value] : params->items())
                    if (engine::is_reference_param(key)) read_text(&value, sheet, overlay.current);
            read_text(member(*current, "over"), sheet, overlay.current);
            read_text(member(*current, "cell"), sheet, overlay.current);
        }
    if (overlay.inputs.empty() && overlay.cells.empty() && overlay.conflicts.empty() &&
        overlay.current.empty())
        return std::nullopt;
    index_macro_overlay(overlay);
    return overlay;
}

void index_macro_overlay(MacroOverlay& overlay) {
    // Starts from nothing, so indexing the same overlay again does not double its marks. The order
    // of the four calls affects only the order of sheets; painting picks its lists by MarkKind.
    overlay.marks.clear();
    index_list(overlay.cells, MarkKind::Cells, overlay.marks);
    index_list(overlay.inputs, MarkKind::Inputs, overlay.marks);
    index_list(overlay.conflicts, MarkKind::Conflicts, overlay.marks);
    index_list(overlay.current, MarkKind::Current, overlay.marks);
    for (SheetMarks& m : overlay.marks)
        for (MarkList& list : m.lists) {
            // Stable, so ranges of one row keep the order they were read in;
            // a footprint usually comes sorted already.
            const auto by_row = [](const RangeRef& r) { return r.start.row; };
            if (!std::ranges::is_sorted(list.ranges, {}, by_row))
                std::ranges::stable_sort(list.ranges, {}, by_row);
            // Holds the greatest last row so far: ranges over rows 0..9, 2..3 and 12..12 give 9,
            // 9, 12. It has to follow the sort, because visit_rows relies on both lists sharing
            // one order.
            list.reach.resize(list.ranges.size());
            std::uint32_t reach = 0;
            for (std::size_t i = 0; i < list.ranges.size(); ++i)
                list.reach[i] = reach = std::max(reach, list.ranges[i].end.row);
        }
}

void MacroOverlayCache::update(const engine::Engine& engine,
                               std::shared_ptr<const MacroOverlay>& marks, std::uint64_t document,
                               const std::optional<JsonValue>& check,
                               const std::optional<JsonValue>& debug) {
    auto doc = engine::active_document(engine);
    std::string sheet;
    std::uint64_t active = 0;
    if (doc) {
        active = (*doc)->id;
        const model::Workbook& wb = (*doc)->workbook();
        // With no document, or an active index past the sheets, the name stays empty and no marks
        // are built below.
        if ((*doc)->active_sheet() < wb.sheets.size())
            sheet = wb.sheet((*doc)->active_sheet()).name;
    }
    const auto same = [](const std::optional<JsonValue>& a, const std::optional<JsonValue>& b) {
        // Once has_value() agrees on both sides, a filled `a` means `b` is filled too, so reading
        // *b is valid.
        return a.has_value() == b.has_value() && (!a || a->same(*b));
    };
    // On a match `marks` is left alone, even when it is null, so the caller must pass the same
    // pointer on each call. The sheet's name is part of the comparison, so renaming the sheet also
    // causes a rebuild.
    if (valid_ && same(check, check_) && same(debug, debug_) && document == document_ &&
        active == active_ && sheet == sheet_)
        return;
    // Stored before building, so an outcome without marks is remembered too and is not worked out
    // again every frame.
    valid_ = true;
    check_ = check;
    debug_ = debug;
    document_ = document;
    active_ = active;
    sheet_ = sheet;
    ++builds_;
    // Dropped first, so that each early return below leaves no marks from the previous reply
    // behind.
    marks.reset();
    if (!doc || sheet.empty()) return;
    std::optional<MacroOverlay> built = build_macro_overlay(check ? &check->get() : nullptr,
                                                            debug ? &debug->get() : nullptr, sheet);
    if (!built) return;
    built->document = document;
    // A new object replaces the old one instead of changing it, so anyone still holding the
    // earlier pointer keeps a complete overlay.
    marks = std::make_shared<const MacroOverlay>(std::move(*built));
}

// Rows are narrowed by the index, columns only by the clip test. `overlay.document` is not
// compared here; that is left to the caller. A sheet without marks draws nothing.
void paint_macro_overlay(ImDrawList& painter, const grid::GridGeometry& geometry,
                         const model::Sheet& sheet, const MacroOverlay& overlay,
                         std::uint32_t first_row, std::uint32_t last_row) {
    const auto marks = std::ranges::find_if(overlay.marks, [&](const SheetMarks& m) {
        return eq_ignore_ascii_case(m.sheet, sheet.name);
    });
    if (marks == overlay.marks.end()) return;
    const ImVec4 clip = painter._ClipRectStack.empty() ? ImVec4(-1e9f, -1e9f, 1e9f, 1e9f)
                                                       : painter._ClipRectStack.back();
    // Each kind is painted in full before the next, so conflicts lie over inputs and inputs over
    // cells. Current has no entry in kLooks and is drawn separately, on top.
    for (std::size_t kind = 0; kind < 3; ++kind) {
        const MarkLook& look = kLooks[kind];
        visit_rows(marks->lists[kind], first_row, last_row, [&](const RangeRef& range) {
            const grid::ScreenRect r = macro_range_rect(geometry, sheet, range);
            if (outside_clip(r, clip, 0)) return;
            painter.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), look.fill);
            // The stroke runs along the middle of its path. Moving the path in by half the width,
            // 0.75 for a 1.5 line, keeps it within the range, which is why the clip test above
            // needs no margin.
            const float h = look.width * 0.5f;
            painter.AddRect(ImVec2(r.x0 + h, r.y0 + h), ImVec2(r.x1 - h, r.y1 - h), look.line, 0, 0,
                            look.width);
        });
    }
    visit_rows(marks->lists[static_cast<std::size_t>(MarkKind::Current)], first_row, last_row,
               [&](const RangeRef& range) {
                   grid::ScreenRect r = macro_range_rect(geometry, sheet, range);
                   // Grown by a pixel and stroked outwards, so the outline does not cover the
                   // inner lines of the other marks on the same range.
                   r = {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1};
                   // The line and the corner squares reach past the rectangle by up to 2.5 each;
                   // the margin of 7.5 covers both, so they are not dropped while still partly in
                   // view.
                   if (outside_clip(r, clip, kCurrentWidth + kCorner)) return;
                   const float h = kCurrentWidth * 0.5f;
                   painter.AddRect(ImVec2(r.x0 - h, r.y0 - h), ImVec2(r.x1 + h, r.y1 + h), kCurrent,
                                   0, 0, kCurrentWidth);
                   const float c = kCorner * 0.5f;
                   // A filled square, 5 on a side, is centred on each corner, so half of it stands
                   // outside the rectangle.
                   for (const ImVec2 corner : {ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0),
                                               ImVec2(r.x0, r.y1), ImVec2(r.x1, r.y1)})
                       painter.AddRectFilled(ImVec2(corner.x - c, corner.y - c),
                                             ImVec2(corner.x + c, corner.y + c), kCurrent);
               });
}

}  // namespace calvix::ui
