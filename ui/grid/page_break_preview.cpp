// ui/grid/page_break_preview.cpp — the page break preview's cache and marks.
#include "ui/grid/page_break_preview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/workbook_ptr.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::grid {

namespace {

constexpr ImU32 kPageBlue = IM_COL32(0x2E, 0x6F, 0xD8, 255);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 70);
constexpr ImU32 kLabel = IM_COL32(0, 0, 0, 45);
constexpr float kDash = 6, kGap = 3;

// The pages composed for one document version and sheet. Holding the
// version keeps it shared, so any change to it publishes another one.
struct PreviewCache {
    // Tells a cache never filled from one whose page list is empty, which is a result worth
    // keeping too.
    bool valid = false;
    std::uint64_t document = 0;
    engine::WorkbookPtr workbook;
    std::uint64_t sheet = 0;
    std::vector<PreviewPage> pages;
};

// A dashed line from a to b continuing the pattern at `phase` (the length
// of the pattern already used); returns the phase at b.
float dashed_segment(ImDrawList& painter, ImVec2 a, ImVec2 b, float phase) {
    // A segment without length returns the phase untouched, which also avoids dividing by zero for
    // the unit vector.
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0)) return phase;
    const ImVec2 unit((b.x - a.x) / length, (b.y - a.y) / length);
    float at = 0;
    while (at < length) {
        // The position within the 9-point pattern decides between drawing and skipping. After a
        // 100-point side the phase is 100, 1 point into a dash, so the next side opens with the
        // remaining 5 points of it.
        const float in_pattern = std::fmod(phase + at, kDash + kGap);
        if (in_pattern < kDash) {
            const float end = std::min(length, at + (kDash - in_pattern));
            painter.AddLine(ImVec2(a.x + unit.x * at, a.y + unit.y * at),
                            ImVec2(a.x + unit.x * end, a.y + unit.y * end), kPageBlue, 2.0f);
            at = end;
        } else {
            at += kDash + kGap - in_pattern;
        }
    }
    return phase + length;
}

void dashed_frame(ImDrawList& painter, const ScreenRect& r) {
    // The corners run clockwise from the top left, and carrying the phase from side to side bends
    // the dashes around corners instead of restarting them.
    const ImVec2 corners[] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    float phase = 0;
    for (int i = 0; i < 4; ++i)
        phase = dashed_segment(painter, corners[i], corners[(i + 1) % 4], phase);
}

// Reads the innermost clip rectangle from the draw list's own stack, so a clip must have been
// pushed before this is called.
ScreenRect clip_of(const ImDrawList& painter) {
    const ImVec4 c = painter._ClipRectStack.back();
    return ScreenRect{c.x, c.y, c.z, c.w};
}

}  // namespace

std::vector<PreviewPage> page_list_for_sheet(const nlohmann::json& result,
                                             std::string_view sheet_name) {
    std::vector<PreviewPage> pages;
    if (!result.is_object()) return pages;
    const auto list = result.find("pageList");
    if (list == result.end() || !list->is_array()) return pages;
    for (const nlohmann::json& e : *list) {
        // A malformed entry is skipped on its own, and the remaining pages are still listed.
        if (!e.is_object()) continue;
        const auto sheet = e.find("sheet");
        const auto range = e.find("range");
        const auto page = e.find("page");
        if (sheet == e.end() || !sheet->is_string() ||
            sheet->get_ref<const std::string&>() != sheet_name)
            continue;
        if (range == e.end() || !range->is_string()) continue;
        const std::optional<RangeRef> r = parse_range_ref(range->get_ref<const std::string&>());
        if (!r || page == e.end()) continue;
        std::uint64_t number = 0;
        // Unsigned comes first because the library's is_number_integer is true for unsigned values
        // as well, and reading a large one as signed would change it.
        if (page->is_number_unsigned()) {
            number = page->get<std::uint64_t>();
        } else if (page->is_number_integer()) {
            const std::int64_t i = page->get<std::int64_t>();
            if (i < 0) continue;
            number = static_cast<std::uint64_t>(i);
        } else if (page->is_number_float()) {
            const double d = page->get<double>();
            // Whole floats pass, so 3.0 counts as page 3 while 3.5 is dropped. The negated test
            // rejects NaN, and the upper bound has to precede the cast, which is undefined for
            // values out of range.
            if (!(d >= 0) || d != std::floor(d) || d > 4294967295.0) continue;
            number = static_cast<std::uint64_t>(d);
        } else {
            continue;
        }
        // Catches integers too large for the 32-bit page number, which the cast below would
        // silently truncate.
        if (number > UINT32_MAX) continue;
        pages.push_back(PreviewPage{*r, static_cast<std::uint32_t>(number)});
    }
    return pages;
}

std::vector<ScreenRect> outside_printed_area(const ScreenRect& u, const ScreenRect& p) {
    std::vector<ScreenRect> out;
    const auto add = [&](ScreenRect r) {
        if (r.width() > 0 && r.height() > 0) out.push_back(r);
    };
    // The top and bottom strips take the full width, the side strips only the height between them,
    // so the translucent shade never doubles at the corners. With p 0,0 to 100,100 and u 20,30 to
    // 60,70, the left strip is 0,30 to 20,70.
    if (u.y0 > p.y0) add({p.x0, p.y0, p.x1, u.y0});
    if (u.y1 < p.y1) add({p.x0, u.y1, p.x1, p.y1});
    if (u.x0 > p.x0) add({p.x0, u.y0, u.x0, u.y1});
    if (p.x1 > u.x1) add({u.x1, u.y0, p.x1, u.y1});
    return out;
}

float page_label_size(float width, float height) noexcept {
    // A sixth of the shorter side, held between 14 and 72: a 300 by 600 page gets 50, a 60 by 40
    // page gets 14.
    return std::min(72.0f, std::max(14.0f, std::min(width, height) / 6));
}

void paint_preview_pages(ImDrawList& painter, const GridGeometry& geometry,
                         const model::Sheet& sheet, const std::vector<PreviewPage>& pages) {
    if (pages.empty()) return;
    // The smallest range holding every page. Only the area outside it is shaded, so a gap between
    // pages stays unshaded.
    RangeRef all = pages.front().range;
    for (const PreviewPage& p : pages) {
        all.start.row = std::min(all.start.row, p.range.start.row);
        all.start.col = std::min(all.start.col, p.range.start.col);
        all.end.row = std::max(all.end.row, p.range.end.row);
        all.end.col = std::max(all.end.col, p.range.end.col);
    }
    const ScreenRect clip = clip_of(painter);
    const ScreenRect u = geometry.range_rect(sheet, all);
    for (const ScreenRect& r : outside_printed_area(u, clip))
        painter.AddRectFilled(rect_min(r), rect_max(r), kShade);
    for (const PreviewPage& p : pages) {
        const ScreenRect g = geometry.range_rect(sheet, p.range);
        // Pages out of view cost no dashes or text, though they have already counted towards the
        // outer range.
        if (!g.meets(clip)) continue;
        dashed_frame(painter, g);
        const TextFont font = family_font("ui-bold", page_label_size(g.width(), g.height()));
        paint_text_centred(painter, font, rect_min(g), rect_max(g), theme::Color{0, 0, 0, 45},
                           "Page " + std::to_string(p.page));
    }
    // Drawn last and thicker, so the solid outline covers the dashed sides that lie on the outer
    // edge.
    painter.AddRect(rect_min(u), rect_max(u), kPageBlue, 0.0f, 0, 3.0f);
}

// The cache follows the active sheet while the pages are picked by sheet.name, so the caller has
// to pass the active sheet.
void paint_page_break_preview(const GridContext& grid, toolkit::Context& context,
                              ImDrawList& painter, const GridGeometry& geometry,
                              const model::Sheet& sheet) {
    auto doc = grid.engine.active_document();
    if (!doc) return;
    const engine::Document& document = **doc;
    const std::shared_ptr<PreviewCache> cache = context.memory().get_or_insert_shared<PreviewCache>(
        toolkit::id_of("calvix.page_break_preview"),
        [] { return std::make_shared<PreviewCache>(); });
    // The command runs only when the document, its workbook version or the active sheet has
    // changed; other frames repaint the stored pages.
    if (!cache->valid || cache->document != document.id ||
        !cache->workbook.same(document.workbook_ptr()) || cache->sheet != document.active_sheet()) {
        const auto result = engine::run_command_text(
            grid.engine, engine::command_ids::kFilePrintPreview, nlohmann::json::object());
        cache->valid = true;
        cache->document = document.id;
        cache->workbook = document.workbook_ptr();
        cache->sheet = document.active_sheet();
        // A failed command is stored as an empty list, so it is not run again on each frame but
        // only after the next change.
        cache->pages =
            result ? page_list_for_sheet(*result, sheet.name) : std::vector<PreviewPage>{};
    }
    // paint_preview_pages reads this clip back as the area to shade, so it must be pushed first;
    // it also keeps the shade and frames off the headings.
    painter.PushClipRect(rect_min(geometry.cells), rect_max(geometry.cells), true);
    paint_preview_pages(painter, geometry, sheet, cache->pages);
    painter.PopClipRect();
}

}  // namespace calvix::ui::grid
