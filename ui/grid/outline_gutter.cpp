// ui/grid/outline_gutter.cpp — laying out, painting and hit-testing the
// outline gutters.
#include "ui/grid/outline_gutter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "model/sheet.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/atlas_font.h"

namespace calvix::ui::grid {

namespace {

// How far a button's hit area reaches past its edges.
constexpr float kHitSlack = 1.5f;

// The gutter's level step and button size at the geometry's zoom.
struct Metrics {
    float step = 0;  // S: points per level
    float half = 0;  // H: half a button's side
    explicit Metrics(const GridGeometry& g) {
        // Zoom 0.8 is where the sizes below apply unscaled: step is 15 and half is 5.5, so an
        // 11-point button stands in a 15-point slot.
        const float hs = g.zoom / 0.8f;
        // The 0.75 floor ends the shrinking at zoom 0.6. At zoom 0.4, hs is 0.5, and step is still
        // round(11.25) = 11 with half 3.5.
        step = std::round(15.0f * std::max(hs, 0.75f));
        half = std::max(step - 4.0f, 7.0f) / 2.0f;
    }
};

// One axis seen through the same formulas: "along" runs with the lines
// (y for rows, x for columns), "across" runs over the gutter's levels.
struct Axis {
    // Both references are borrowed, so an Axis must not outlive the geometry and sheet it was
    // built from.
    const GridGeometry& g;
    const model::Sheet& sheet;
    bool rows;
    float p0, p1, pf;      // pane start, pane end, end of the frozen part
    std::uint32_t frozen;  // frozen lines
    float origin;          // the level slots' origin across the gutter
    float cross;           // where the level buttons stand along the axis
    std::uint32_t last_index;

    Axis(const GridGeometry& geo, const model::Sheet& s, bool is_rows)
        : g(geo), sheet(s), rows(is_rows) {
        if (rows) {
            p0 = g.cells.y0;
            p1 = g.cells.y1;
            pf = g.cells.y0 + g.frozen_height;
            frozen = g.frozen_rows;
            origin = g.rect.x0 + 2.0f;
            // The level buttons stand in the middle of the heading band just before the cells.
            // With the headings hidden their height is 0, and the other axis's gutter takes their
            // place. For cells.y0 = 60 and a 20-point heading, cross is 50.
            const float h = g.col_header_height > 0 ? g.col_header_height : g.col_gutter_height;
            cross = g.cells.y0 - h / 2.0f;
            last_index = kLastRow;
        } else {
            p0 = g.cells.x0;
            p1 = g.cells.x1;
            pf = g.cells.x0 + g.frozen_width;
            frozen = g.frozen_cols;
            origin = g.rect.y0 + 2.0f;
            const float w = g.row_header_width > 0 ? g.row_header_width : g.row_gutter_width;
            cross = g.cells.x0 - w / 2.0f;
            last_index = kLastCol;
        }
    }
    // The screen position of line i (up to one past the last line).
    float pos(std::uint64_t i) const {
        // Callers pass last + 1, which is why the index is 64-bit and capped: the end of a group
        // that reaches the sheet's last line becomes the end of the sheet.
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(i, last_index + 1ull));
        return rows ? g.row_y(n) : g.col_x(n);
    }
    float size(std::uint32_t i) const {
        return g.zoom * (rows ? sheet.row_height(i) : sheet.col_width(i));
    }
    std::uint32_t at(float p) const { return rows ? g.row_at(p) : g.col_at(p); }
    ImVec2 point(float across, float along) const {
        return rows ? ImVec2(across, along) : ImVec2(along, across);
    }
    OutlineSegment segment(float across0, float along0, float across1, float along1) const {
        return OutlineSegment{point(across0, along0), point(across1, along1)};
    }

    struct Span {
        float lo, hi;
    };
    // The visible part of line i on screen, or none.
    std::optional<Span> span(std::uint32_t i) const {
        // A line with no size gives no span, so callers pass over it without a separate check.
        const float s = size(i);
        if (!(s > 0)) return std::nullopt;
        const float at = pos(i);
        // A scrolled line is cut at the end of the frozen part, because its upper portion may lie
        // beneath it. With pf = 100, a scrolled line at 90 of size 20 gives the span 100 to 110.
        const float lo = std::fmax(at, i >= frozen ? pf : p0);
        const float hi = std::fmin(at + s, p1);
        if (!(lo < hi)) return std::nullopt;
        return Span{lo, hi};
    }
};

ScreenRect square(ImVec2 centre, float half) {
    return ScreenRect{centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

// The line found and the start of its visible part. That start can lie inside the line when the
// view cuts it, so layout_axis compares it with the line's real position before drawing a tick.
struct Top {
    std::uint32_t index;
    float at;
};

// The first visible line of the group: its frozen lines first, then the
// scrolled lines from the first one shown, never from above the view.
std::optional<Top> bracket_top(const Axis& axis, const engine::OutlineGroup& group) {
    // One past the last frozen line of the group. If the group starts after the frozen lines, this
    // is not above group.first and the loop does not run.
    const std::uint64_t frozen_end = std::min<std::uint64_t>(axis.frozen, group.last + 1ull);
    for (std::uint64_t i = group.first; i < frozen_end; ++i) {
        if (axis.pos(i) >= axis.p1) break;
        if (const auto s = axis.span(static_cast<std::uint32_t>(i)))
            return Top{static_cast<std::uint32_t>(i), s->lo};
    }
    const std::uint64_t start =
        std::max<std::uint64_t>({group.first, axis.frozen, axis.at(axis.pf)});
    for (std::uint64_t i = start; i < group.last; ++i) {
        if (axis.pos(i) >= axis.p1) break;
        if (const auto s = axis.span(static_cast<std::uint32_t>(i)))
            return Top{static_cast<std::uint32_t>(i), s->lo};
    }
    // The loop stops short of the last line, which is tried here. A group scrolled wholly out of
    // view also ends up here and gets none, since span cuts it away.
    if (const auto s = axis.span(group.last)) return Top{group.last, s->lo};
    return std::nullopt;
}

void layout_axis(const Axis& axis, const OutlineLevels& levels, const Metrics& m,
                 OutlineLayout& out) {
    if (levels.max_level == 0) return;
    // The buttons go one past the deepest level, so with max_level 2 there are three. At step 15
    // their centres lie 7.5, 22.5 and 37.5 points from the origin.
    for (int k = 1; k <= levels.max_level + 1; ++k) {
        OutlineButton b;
        b.kind = OutlineButton::Kind::Level;
        b.rows = axis.rows;
        b.level = static_cast<std::uint8_t>(k);
        b.rect = square(
            axis.point(axis.origin + (static_cast<float>(k) - 0.5f) * m.step, axis.cross), m.half);
        out.buttons.push_back(b);
    }
    for (const engine::OutlineGroup& group : levels.groups) {
        // This is the formula of the level buttons, which keeps a group's bracket and detail
        // button in line with the button of its level.
        const float level_at = axis.origin + (static_cast<float>(group.level) - 0.5f) * m.step;
        const bool before = group.summary_before;
        // False when the group touches the sheet edge on its summary side. There is no summary
        // line then, so no detail button is made, and the choice below keeps first - 1 from
        // wrapping below zero.
        const bool outside = before ? group.first > 0 : group.last < axis.last_index;
        const std::uint32_t summary = before ? (group.first > 0 ? group.first - 1 : 0)
                                             : (outside ? group.last + 1 : group.last);
        // Set only when the summary line is on screen. The bracket then stops at the button's
        // edge, otherwise at the end of the group or of the pane.
        std::optional<float> middle;
        if (outside) {
            if (const auto s = axis.span(summary)) {
                middle = (s->lo + s->hi) / 2.0f;
                OutlineButton b;
                b.kind = OutlineButton::Kind::Detail;
                b.rows = axis.rows;
                b.group = group;
                b.rect = square(axis.point(level_at, *middle), m.half);
                out.buttons.push_back(b);
            }
        }
        // This has to follow the detail button: a collapsed group loses its bracket but keeps the
        // button that opens it again.
        if (group.all_hidden) continue;
        const auto top = bracket_top(axis, group);
        if (!top) continue;
        OutlineLine line;
        line.rows = axis.rows;
        if (!before) {
            // With the summary line at 180 to 200, middle is 190, and at half 5.5 the bracket ends
            // at 184.5.
            const float end =
                middle ? *middle - m.half : std::fmin(axis.pos(group.last + 1ull), axis.p1);
            if (!(top->at < end)) continue;
            line.main = axis.segment(level_at, top->at + 0.5f, level_at, end);
            // The tick marks the true start of the group, so it is left out when that line is
            // scrolled off or cut by the view.
            if (top->index == group.first && std::fabs(top->at - axis.pos(group.first)) < 0.5f)
                line.tick =
                    axis.segment(level_at, top->at + 0.5f, level_at + m.half, top->at + 0.5f);
        } else {
            // The mirrored case: the button comes first, the bracket runs away from it, and the
            // open end is the group's last line.
            const float start = middle ? *middle + m.half : top->at;
            const float group_end = axis.pos(group.last) + axis.size(group.last);
            const float end = std::fmin(group_end, axis.p1);
            if (!(start < end)) continue;
            line.main = axis.segment(level_at, start, level_at, end - 0.5f);
            // If the group runs on past the pane, its end is not in view and gets no tick.
            if (group_end <= axis.p1)
                line.tick = axis.segment(level_at, end - 0.5f, level_at + m.half, end - 0.5f);
        }
        out.lines.push_back(line);
    }
}

ImVec4 clip_of(const ScreenRect& r) {
    return ImVec4(r.x0, r.y0, r.x1, r.y1);
}

// The clip of a row (column) line or detail button: the gutter beside the
// cells, past the headings.
ScreenRect gutter_clip(const GridGeometry& g, bool rows) {
    return rows ? ScreenRect{g.rect.x0, g.cells.y0, g.rect.x0 + g.row_gutter_width, g.rect.y1}
                : ScreenRect{g.cells.x0, g.rect.y0, g.rect.x1, g.rect.y0 + g.col_gutter_height};
}

}  // namespace

OutlineLayout layout_outline(const GridGeometry& geometry, const model::Sheet& sheet) {
    OutlineLayout out;
    const Metrics m(geometry);
    const OutlineLevels none;
    // The references avoid copying the levels, and an axis without an outline falls back to the
    // empty one, which must stay alive through both calls.
    const OutlineLevels& rows = geometry.row_outline ? *geometry.row_outline : none;
    const OutlineLevels& cols = geometry.col_outline ? *geometry.col_outline : none;
    layout_axis(Axis(geometry, sheet, true), rows, m, out);
    layout_axis(Axis(geometry, sheet, false), cols, m, out);
    // Row buttons (levels, then details) come before the column buttons; the
    // row axis was laid out first, so the order already holds.
    return out;
}

void paint_outline_gutter(ImDrawList& painter, const GridGeometry& g, const model::Sheet& sheet,
                          const theme::Palette& palette) {
    if (!(g.row_gutter_width > 0) && !(g.col_gutter_height > 0)) return;
    const ImU32 background = palette.background.packed();
    const ImU32 button_fill = palette.background_soft.packed();
    const ImU32 text = palette.grey_strong.packed();
    const ImU32 separator = palette.line.packed();
    const ScreenRect& r = g.rect;
    if (g.row_gutter_width > 0) {
        painter.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x0 + g.row_gutter_width, r.y1),
                              background);
    }
    if (g.col_gutter_height > 0) {
        painter.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0 + g.col_gutter_height),
                              background);
    }
    // The separators wait until both backgrounds are down. The two fills overlap in the corner,
    // and the column fill would otherwise cover the top of the row separator.
    if (g.row_gutter_width > 0) {
        const float x = r.x0 + g.row_gutter_width - 0.5f;
        painter.AddLine(ImVec2(x, r.y0), ImVec2(x, r.y1), separator, 1.0f);
    }
    if (g.col_gutter_height > 0) {
        const float y = r.y0 + g.col_gutter_height - 0.5f;
        painter.AddLine(ImVec2(r.x0, y), ImVec2(r.x1, y), separator, 1.0f);
    }

    const OutlineLayout layout = layout_outline(g, sheet);
    for (const OutlineLine& line : layout.lines) {
        const ScreenRect c = gutter_clip(g, line.rows);
        painter.PushClipRect(rect_min(c), rect_max(c), true);
        painter.AddLine(line.main.a, line.main.b, text, 1.0f);
        if (line.tick) painter.AddLine(line.tick->a, line.tick->b, text, 1.0f);
        painter.PopClipRect();
    }

    const float hs = g.zoom / 0.8f;
    // The 7.5 floor is reached at zoom 0.6, where the button size stops shrinking too, so label
    // and button keep their proportion.
    const float font_size = std::max(10.0f * hs, 7.5f);
    ImFont* font = toolkit::atlas_font("ui");
    for (const OutlineButton& b : layout.buttons) {
        // Level buttons stand in the heading band, outside gutter_clip, so they need the whole
        // grid rectangle. Detail buttons are cut where they would reach into that band.
        const ScreenRect c = b.kind == OutlineButton::Kind::Level ? g.rect : gutter_clip(g, b.rows);
        painter.PushClipRect(rect_min(c), rect_max(c), true);
        painter.AddRectFilled(rect_min(b.rect), rect_max(b.rect), button_fill, 1.0f);
        painter.AddRect(rect_min(b.rect), rect_max(b.rect), text, 1.0f, 0, 1.0f);
        // Without the font the buttons are still painted, only unlabelled.
        if (font) {
            const std::string label = outline_button_label(b);
            const char* s = label.data();
            const char* e = s + label.size();
            const ImVec2 extent = font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, s, e);
            const ImVec2 at((b.rect.x0 + b.rect.x1 - extent.x) / 2.0f,
                            (b.rect.y0 + b.rect.y1 - extent.y) / 2.0f);
            const ImVec4 clip = clip_of(c);
            painter.AddText(font, font_size, at, text, s, e, 0.0f, &clip);
        }
        painter.PopClipRect();
    }
}

std::optional<OutlineButton> outline_button_at(const GridGeometry& g, const model::Sheet& sheet,
                                               float x, float y) {
    if (!(g.row_gutter_width > 0) && !(g.col_gutter_height > 0)) return std::nullopt;
    const ScreenRect& r = g.rect;
    // Written as a negated test so that a NaN coordinate is turned away as well.
    if (!(x >= r.x0 && y >= r.y0)) return std::nullopt;
    // The strip covers the full height of the grid, including the heading band, because the row
    // level buttons stand there. Points outside both strips leave before any layout is computed.
    const bool in_rows = x <= r.x0 + g.row_gutter_width && y <= r.y1;
    const bool in_cols = x <= r.x1 && y <= r.y0 + g.col_gutter_height;
    if (!in_rows && !in_cols) return std::nullopt;
    // The first match in layout order wins. Neighbouring level buttons are 4 points apart and each
    // grows by 1.5, so their hit areas stay 1 point apart; detail buttons on thin lines can
    // overlap.
    for (const OutlineButton& b : layout_outline(g, sheet).buttons) {
        if (x >= b.rect.x0 - kHitSlack && x <= b.rect.x1 + kHitSlack &&
            y >= b.rect.y0 - kHitSlack && y <= b.rect.y1 + kHitSlack)
            return b;
    }
    return std::nullopt;
}

std::string outline_button_label(const OutlineButton& button) {
    if (button.kind == OutlineButton::Kind::Level) return std::to_string(button.level);
    return button.group.all_hidden ? "+" : "\u2212";
}

std::pair<std::string, nlohmann::json> outline_button_command(const OutlineButton& button) {
    const char* key = button.rows ? "rows" : "cols";
    // The level is sent as a number under the axis key: button 2 of the rows gives {"rows": 2}.
    if (button.kind == OutlineButton::Kind::Level)
        return {engine::command_ids::kDataShowLevels, nlohmann::json{{key, button.level}}};
    const engine::OutlineGroup& g = button.group;
    // Row indices count from 0 and the command text from 1, so rows 4 to 8 become "5:9". Widening
    // to 64 bits first keeps the addition from wrapping.
    const std::string span = button.rows ? std::to_string(std::uint64_t{g.first} + 1) + ":" +
                                               std::to_string(std::uint64_t{g.last} + 1)
                                         : column_letters(g.first) + ":" + column_letters(g.last);
    return {
        g.all_hidden ? engine::command_ids::kDataShowDetail : engine::command_ids::kDataHideDetail,
        nlohmann::json{{key, span}, {"level", g.level}}};
}

}  // namespace calvix::ui::grid
