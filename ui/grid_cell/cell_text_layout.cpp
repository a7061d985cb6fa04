// ui/grid_cell/cell_text_layout.cpp — planning and drawing a cell's text:
// the text rectangle, font, display text and alignment, then the
// single-line path (shrink, "#" for numbers too wide, repeat fill, centre
// across selection, spilling into empty neighbours, rotation) or the
// wrapped path.
#include "ui/grid_cell/cell_text_layout.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/limits.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "model/workbook.h"
#include "ui/grid_cell/cell_text_fit.h"
#include "ui/grid_cell/grid_cell_text.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/font_line_spacing.h"

namespace calvix::ui::grid {

namespace {

// Points of sheet pixels the text keeps from the cell's left edge for an
// icon-set icon.
constexpr float kIconReserve = 15;
// Sheet pixels kept free for a filter button at 100 % zoom and below.
constexpr float kFilterButtonReserve = 16.666666f;
// Padding and indent step are sheet pixels, multiplied by the zoom where they are used; the
// padding is taken off both sides of the cell.
constexpr float kPadding = 2.5f;
constexpr float kIndentStep = 9;
// Type points are 1/72 inch and pixels 1/96 inch: 12 points become 16 pixels.
constexpr float kTypePointsToPixels = 96.0f / 72.0f;
constexpr std::int16_t kStackedRotation = 255;

// The value 255 is not read as an angle: such a cell takes the same unturned paths as rotation 0.
bool is_rotated(std::int16_t rotation) noexcept {
    return rotation != 0 && rotation != kStackedRotation;
}

// A linear search, run once for each neighbour that the spill and centre-across walks look at.
bool in_any(std::span<const RangeRef> merges, std::uint32_t row, std::uint32_t col) noexcept {
    return std::ranges::any_of(merges, [&](const RangeRef& r) { return r.contains(row, col); });
}

// A value or a spilled value stands at (row, col): such a cell stops text
// spilling into it. A cell that has only a style does not.
bool occupied(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return sheet.cells().has_content(row, col) || sheet.spilled_at(row, col) != nullptr;
}

// A text value longer than `chars` characters cut to them; any other value
// as it is. Only the cut text is copied, and only when it is cut.
Value visible_part(const Value& value, std::size_t chars) {
    if (!value.is_text() || value.as_text().size() <= chars) return value;
    const std::string_view text = value.as_text();
    const std::string_view kept = first_chars(text, chars);
    return kept.size() == text.size() ? value : Value::text_from_str(kept);
}

// Only an empty or boolean value counts; a number or text under the same format is still planned
// as text.
bool is_checkbox(const model::Style& style, const Value& value) {
    return style.num_fmt.view() == "checkbox" && (value.is_empty() || value.is_bool());
}

// Breaks are dropped, not replaced by blanks: "ab\ncd" becomes "abcd". Byte offsets into the old
// text shift with it, which is why plan_cell_text corrects the fill position.
std::string strip_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string utf8_of(char32_t c) {
    // Nothing for a value past Unicode.
    std::string out;
    if (c < 0x110000) append_utf8(out, c);
    return out;
}

// The end of the text counts as a boundary and a position past it does not, so a position that
// passes can also be used as an iterator offset into the text.
bool on_char_boundary(std::string_view text, std::size_t pos) noexcept {
    return pos == text.size() ||
           (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80);
}

// General is resolved from the value and is not mirrored: truth values and errors are centred,
// numbers go right and the rest left, in right-to-left sheets as well. Only a stored Left or Right
// swaps sides.
model::HAlign effective_align(model::HAlign stored, const Value& value, bool numeric,
                              bool right_to_left) {
    switch (stored) {
        case model::HAlign::General:
            if (value.is_bool() || value.is_error()) return model::HAlign::Center;
            if (value.is_number() || numeric) return model::HAlign::Right;
            return model::HAlign::Left;
        case model::HAlign::Left:
            return right_to_left ? model::HAlign::Right : model::HAlign::Left;
        case model::HAlign::Right:
            return right_to_left ? model::HAlign::Left : model::HAlign::Right;
        default:
            return stored;
    }
}

// The stored alignment with Left and Right swapped in right-to-left sheets.
model::HAlign mirrored(model::HAlign stored, bool right_to_left) {
    if (!right_to_left) return stored;
    if (stored == model::HAlign::Left) return model::HAlign::Right;
    if (stored == model::HAlign::Right) return model::HAlign::Left;
    // General stays General here, unlike in effective_align, and rotated_text_origin places it at
    // the left through its default case.
    return stored;
}

// Rows of wrapped text stand as far apart as the font asks, line gap
// included: automatic row heights leave room for that spacing, and rows
// packed at the bare pixel size leave the room empty above the text.
float line_height(const CellFonts& fonts, const FontId& font) {
    const ImFont* f = fonts.font(font.family);
    return f ? font.size * toolkit::line_spacing_factor(*f) : font.size;
}

// Adds one line of text turned by `angle` about `origin` (its top-left),
// glyph by glyph, so no glyph is culled at its unturned place.
void add_turned_text(ImDrawList& list, ImFont& font, float size, ImVec2 origin, float angle,
                     ScreenColor color, std::string_view text) {
    // Glyph advances are stored for the font's baked size: baked at 16 and drawn at 24, each is
    // scaled by 1.5.
    const float scale = size / font.FontSize;
    // Every vertex from this index on is turned at the end, so only this text's glyphs may be
    // added to the list in between.
    const int first = list.VtxBuffer.Size;
    // RenderChar adds glyph quads without choosing a texture, so the font's atlas must be bound
    // while they are added.
    list.PushTextureID(font.ContainerAtlas->TexID);
    float x = origin.x;
    const char* s = text.data();
    const char* end = s + text.size();
    while (s < end) {
        unsigned int c = 0;
        const int n = ImTextCharFromUtf8(&c, s, end);
        // Moving on by at least one byte keeps the loop from hanging on a sequence that decodes to
        // no length.
        s += n > 0 ? n : 1;
        if (c == 0) break;
        // Control characters draw nothing and take no width.
        if (c < 32) continue;
        font.RenderChar(&list, size, ImVec2(x, origin.y), color, static_cast<ImWchar>(c));
        x += font.GetCharAdvance(static_cast<ImWchar>(c)) * scale;
    }
    list.PopTextureID();
    // Screen y grows downward, so a positive angle turns clockwise. At −90° a vertex 10 points
    // right of the origin lands 10 points above it, and the text reads upward.
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        p = ImVec2(origin.x + dx * cs - dy * sn, origin.y + dx * sn + dy * cs);
    }
}

void add_text(ImDrawList& list, const CellFonts& fonts, const FontId& font, ImVec2 pos,
              ScreenColor color, std::string_view text) {
    // The toolkit reserves the vertices of a whole text at once.
    text = first_chars(text, kMaxLineChars);
    if (ImFont* f = fonts.font(font.family))
        list.AddText(f, font.size, pos, color, text.data(), text.data() + text.size());
}

// What anchor_x means depends on the job's alignment: the rows' left edge, centre or right edge.
// With an anchor of 100, a row 40 wide starts at 100, 80 or 60.
void add_rows(ImDrawList& list, const CellFonts& fonts, const CellLayoutJob& job,
              const WrappedText& rows, float anchor_x, float top) {
    float y = top;
    for (const WrappedRow& row : rows.rows) {
        float x = anchor_x;
        if (job.align == LineAlign::Center) x -= row.width / 2;
        if (job.align == LineAlign::Right) x -= row.width;
        add_text(list, fonts, job.font, {x, y}, job.color,
                 std::string_view(job.text).substr(row.begin, row.end - row.begin));
        y += rows.line_height;
    }
}

}  // namespace

CellLayoutJob cell_layout_job(std::string text, const FontId& font, ScreenColor color,
                              float wrap_width) {
    return CellLayoutJob{std::move(text), font, color, wrap_width, LineAlign::Left};
}

// Rows hold byte offsets into job.text, not copies, so whoever keeps the rows must keep that same
// string unchanged. plan_cell_text moves it into the plan beside them.
WrappedText layout_wrapped(const CellFonts& fonts, const CellLayoutJob& job) {
    WrappedText out;
    out.line_height = line_height(fonts, job.font);
    const ImFont* f = fonts.font(job.font.family);
    const std::string_view text = job.text;
    const auto add_row = [&](std::size_t begin, std::size_t end) {
        std::size_t trimmed = end;
        // Trailing blanks, and the carriage return of a CR LF pair, are left out of the row so
        // that they do not push centred or right-aligned text aside.
        while (trimmed > begin && (text[trimmed - 1] == '\r' || text[trimmed - 1] == ' '))
            --trimmed;
        const float width = f ? f->CalcTextSizeA(job.font.size, 3.0e38f, 0, text.data() + begin,
                                                 text.data() + trimmed)
                                    .x
                              : 0;
        out.rows.push_back({begin, trimmed, width});
        out.width = std::max(out.width, width);
    };
    // Each line break starts a row; inside a line, rows break at words.
    std::size_t line = 0;
    // The test is <= so that an empty last line still gets its row: "a\n" gives two rows and an
    // empty text gives one.
    while (line <= text.size()) {
        std::size_t line_end = text.find('\n', line);
        if (line_end == std::string_view::npos) line_end = text.size();
        std::size_t s = line;
        // Without a font nothing can be measured, so the line becomes one unbroken row of width 0
        // and the loop below is skipped.
        if (s == line_end || !f) add_row(s, line_end);
        while (f && s < line_end) {
            const char* begin = text.data() + s;
            const char* stop = text.data() + line_end;
            const char* eol =
                f->CalcWordWrapPositionA(job.font.size / f->FontSize, begin, stop, job.wrap_width);
            // When the wrap width is narrower than a glyph, this is what moves the row on; the
            // loop after it then takes in the remaining bytes of a multi-byte character.
            if (eol <= begin) eol = begin + 1;  // one character at least per row
            while (eol < stop && (static_cast<unsigned char>(*eol) & 0xC0) == 0x80) ++eol;
            add_row(s, static_cast<std::size_t>(eol - text.data()));
            s = static_cast<std::size_t>(eol - text.data());
            while (s < line_end && text[s] == ' ') ++s;  // blanks at a wrap vanish
        }
        // Steps over the line break, or past text.size() after the last line, which ends the loop.
        line = line_end + 1;
    }
    out.height = out.line_height * static_cast<float>(out.rows.size());
    return out;
}

// Gives the last column of the run the text is centred over, or col itself when the run is just
// that cell. With text in column 2, empty CenterAcross cells in 3 and 4, and another alignment in
// 5, the result is 4.
std::uint32_t center_across_end(const model::Workbook& workbook, const model::Sheet& sheet,
                                std::span<const RangeRef> merges, std::uint32_t row,
                                std::uint32_t col, std::uint32_t limit) {
    std::uint32_t end = col;
    while (end < kLastCol && end + 1 <= limit) {
        const std::uint32_t next = end + 1;
        if (occupied(sheet, row, next) || in_any(merges, row, next)) break;
        if (workbook.styles->get(sheet.style_at(row, next)).align.h != model::HAlign::CenterAcross)
            break;
        end = next;
    }
    return end;
}

// Settles font, text, position and clip without drawing; paint_cell_text then draws the plan.
// Lengths in the plan are screen points, so sheet distances are multiplied by the zoom on the way
// in. None comes back for a missing style, an empty or hidden value, a checkbox, or a value whose
// display text is empty.
std::optional<CellTextPlan> plan_cell_text(const CellPainter& painter, const CellTextFrame& frame,
                                           const CellTextCell& cell) {
    if (!cell.style) return std::nullopt;
    const model::Sheet& sheet = frame.sheet;
    const EffectiveStyle& eff = *cell.style;
    const model::Style& style = eff.style;
    const Value stored_value = sheet.value_at(cell.row, cell.col);
    if (stored_value.is_empty() || (eff.cond && eff.cond->hide_value) ||
        is_checkbox(style, stored_value))
        return std::nullopt;
    // Only what can be seen is handed on: a text longer than a cell ever
    // shows is cut before it is formatted, measured or laid out.
    const bool in_rows = is_rotated(style.align.rotation)
                             ? std::abs(style.align.rotation) == 90 && style.align.wrap
                             : style.align.h == model::HAlign::Justify || style.align.wrap;
    // Turned text is laid out in rows only at exactly 90° either way with wrap on; at 45° the wrap
    // flag has no effect and the single-line limit holds.
    const std::size_t shown_chars = in_rows ? kMaxWrappedChars : kMaxLineChars;
    const Value value = visible_part(stored_value, shown_chars);

    const float zoom = frame.zoom;
    const ScreenRect& rect = cell.rect;
    const float p = kPadding * zoom;
    const float indent = style.align.indent * kIndentStep * zoom;

    // The text rectangle.
    const float left = rect.x0 + (cell.icon ? kIconReserve * zoom : 0);
    // The reserve is in sheet pixels and grows as the percentage falls, so the button's room stops
    // shrinking below 100 %. With a zoom of 0.5 at 50 % it is 33.3 sheet pixels, or 16.7 points on
    // screen; with 2 at 200 % it is 16.7, or 33.3 on screen.
    float reserve = 0;
    if (sheet.has_filter_button(cell.row, cell.col))
        reserve = kFilterButtonReserve / std::min(std::max(frame.zoom_percent / 100, 0.1f), 1.0f);
    // In a column narrower than the button the edge stops at the cell's left side. With an icon
    // reserve as well, w can still be negative, which the code below has to bear.
    const float right = std::max(rect.x0, rect.x1 - zoom * reserve);
    const float w = right - left;

    CellTextPlan plan;
    plan.font = {frame.fonts.family(style.font.name, style.font.bold, style.font.italic),
                 zoom * style.font.size * kTypePointsToPixels};
    // The floor of 1 stands in when there is no font and measure_line reports 0.
    const float digit = std::max(measure_line(frame.fonts, plan.font, "0").x, 1.0f);

    // The width passed on equals w while the zoom is at least 0.1; below that it is less, half of
    // w at 0.05.
    CellText t = grid_cell_text(frame.workbook, sheet, cell.row, cell.col, value, style,
                                zoom * (w / std::max(zoom, 0.1f)), digit);
    bool formula_text = false;
    if (sheet.show_formulas) {
        model::CellPtr stored = sheet.cells().get(cell.row, cell.col);
        // A formula that formula_hidden reports is neither localised nor treated as text, so the
        // cell keeps the alignment and width rules of its value.
        formula_text = stored && stored->has_formula() &&
                       !engine::formula_hidden(frame.workbook, sheet, cell.row, cell.col);
        if (formula_text && frame.localize_formula)
            t.text = frame.localize_formula(t.text, frame.workbook, frame.sheet_index);
    }
    if (t.text.empty()) return std::nullopt;
    // A number format may add to the text: held to the same length.
    t.text.resize(first_chars(t.text, shown_chars).size());
    // A colour that came with the display text wins over the style's font colour.
    plan.color = t.has_color ? t.color : eff.font_color;
    // A formula shown in place of its value is text, whatever the value:
    // it sits at the left under General and runs on into empty neighbours
    // instead of being cut at a right edge. An empty value stands for "a
    // text" below: neither a number, a truth value nor an error.
    const Value shown = formula_text ? Value::empty() : value;
    // From here on the resolved alignment is used, except for turned text, which is placed by the
    // stored one.
    const model::HAlign a = effective_align(style.align.h, shown, t.numeric, frame.right_to_left);
    plan.align = a;
    plan.underline = style.font.underline;
    plan.strike = style.font.strike;
    const std::int16_t rotation = style.align.rotation;
    plan.rotated = is_rotated(rotation);
    // These start as the cell's own edges and are widened further down when single-line text runs
    // into its neighbours.
    plan.left = rect.x0;
    plan.right = right;

    if (!plan.rotated && (a == model::HAlign::Justify || style.align.wrap)) {
        // Wrapped path: never spills, no underline or strike lines.
        plan.wrapped = true;
        // Moving t.text out is possible because this branch returns before the single-line path
        // reads it. The wrap width never falls below 4 points; a cell 100 wide at zoom 1 without
        // indent wraps at 95.
        CellLayoutJob job = cell_layout_job(std::move(t.text), plan.font, plan.color,
                                            std::max(right - rect.x0 - 2 * p - indent, 4.0f));
        job.align = a == model::HAlign::Center || a == model::HAlign::CenterAcross
                        ? LineAlign::Center
                    : a == model::HAlign::Right ? LineAlign::Right
                                                : LineAlign::Left;
        plan.rows = layout_wrapped(frame.fonts, job);
        plan.text = std::move(job.text);
        // This must agree with the row alignment chosen above, since add_rows measures each row's
        // start from this anchor.
        plan.anchor_x = a == model::HAlign::Right ? right - p
                        : a == model::HAlign::Center || a == model::HAlign::CenterAcross
                            ? (rect.x0 + right) / 2
                            : left + p + indent;
        plan.width = plan.rows.width;
        plan.height = plan.rows.height;
        const float top = rect.y0 + 1.5f * zoom;
        const float bottom = rect.y1 - plan.height - 1.5f * zoom;
        // For a cell from y 0 to 40 and rows 10 high at zoom 1, top is 1.5, bottom 28.5 and the
        // middle 15. Rows taller than the cell give a bottom above the top, so bottom-aligned text
        // shows its last rows and the clip cuts the first.
        const float y = style.align.v == model::VAlign::Top      ? top
                        : style.align.v == model::VAlign::Bottom ? bottom
                                                                 : (top + bottom) / 2;
        plan.pos = {plan.anchor_x, y};
        plan.clip = painter.clip.intersect({rect.x0, rect.y0, right, rect.y1});
        plan.underline = model::Underline::None;
        plan.strike = false;
        return plan;
    }

    // Single-line path.
    std::string s = strip_line_breaks(t.text);
    // Remembered because a number that has been shrunk must not be turned into "#" below.
    bool shrunk = false;
    std::size_t fill_pos = t.fill_pos;
    if (!t.has_fill()) {
        if (!plan.rotated && style.align.shrink && a != model::HAlign::Fill) {
            if (const auto smaller =
                    shrink_font_to_fit(frame.fonts, s, plan.font, w - 2 * p - indent)) {
                plan.font = *smaller;
                shrunk = true;
            }
        }
    } else if (on_char_boundary(t.text, t.fill_pos)) {
        // The fill position counts bytes of t.text, but s has lost its line breaks, so the breaks
        // ahead of it are taken off: in "a\nb" position 3 becomes 2.
        const auto breaks = std::count_if(t.text.begin(), t.text.begin() + t.fill_pos,
                                          [](char c) { return c == '\r' || c == '\n'; });
        fill_pos = t.fill_pos - static_cast<std::size_t>(breaks);
    }
    ImVec2 size = measure_line(frame.fonts, plan.font, s);
    // Nor is it ever turned into "#" characters.
    const bool numeric = t.numeric || shown.is_number();
    if (!shrunk && numeric && a != model::HAlign::Fill && size.x > w - 2 * p) {
        // With w 50, padding 2.5 and a "#" 8 wide, 45 / 8 gives five characters. The number's
        // digits are never cut, since a part of them would read as another number.
        const float hash = std::max(measure_line(frame.fonts, plan.font, "#").x, 1.0f);
        const float count = std::floor((w - 2 * p) / hash);
        // The count is clamped while still a float, because converting a negative, NaN or huge
        // float to an integer is undefined. A cell with no room still gets one "#".
        s.assign(static_cast<std::size_t>(std::clamp(std::isnan(count) ? 1.0f : count, 1.0f,
                                                     static_cast<float>(kMaxLineChars))),
                 '#');
        size = measure_line(frame.fonts, plan.font, s);
    } else if (t.has_fill() && fill_pos <= s.size()) {
        const std::string fill = utf8_of(t.fill_char);
        const float fill_width = std::max(measure_line(frame.fonts, plan.font, fill).x, 1.0f);
        // The copies fill what the text leaves free: w 100, padding 2.5, text 35 and a fill
        // character 6 wide give 60 / 6 = 10.
        const float copies = std::floor((w - 2 * p - size.x) / fill_width);
        // A NaN count fails this test, and fill is empty when the character lies past Unicode.
        if (copies >= 1 && !fill.empty()) {
            // At most as many copies as one line lays out.
            const auto n =
                static_cast<std::size_t>(std::min(copies, static_cast<float>(kMaxLineChars)));
            std::string repeated;
            repeated.reserve(n * fill.size());
            for (std::size_t i = 0; i < n; ++i) repeated += fill;
            // Inserting at the fill position pushes the text behind it toward the right edge; the
            // cut that follows keeps the whole line within the limit.
            s.insert(fill_pos, repeated);
            s.resize(first_chars(s, kMaxLineChars).size());
            size = measure_line(frame.fonts, plan.font, s);
        }
    }
    const float tw = size.x;
    plan.width = tw;
    plan.height = size.y;

    // Stays at the cell's own column unless the text is centred across a run, so c_end > cell.col
    // below means that a run was found.
    std::uint32_t c_end = cell.col;
    if (!plan.rotated && a == model::HAlign::CenterAcross && !cell.in_merge)
        c_end = center_across_end(frame.workbook, sheet, frame.merges, cell.row, cell.col,
                                  frame.last_col + kSpillMarginColumns);

    // Only text may run into neighbours; numbers were dealt with above, and text turned by 90° has
    // its length along the cell's height.
    const bool overflow = std::abs(rotation) != 90 && !t.numeric && !shown.is_number() &&
                          tw > right - rect.x0 - 2 * p;
    float L = rect.x0, R = right;
    // Merged cells and cells with a filter button keep to their own rectangle, however long the
    // text.
    if (!cell.in_merge && reserve == 0 && (overflow || c_end > cell.col)) {
        if (c_end > cell.col) R = frame.col_x(c_end + 1);
        if (a == model::HAlign::Left || a == model::HAlign::Center || a == model::HAlign::Justify) {
            std::uint32_t k = cell.col + 1;
            // R moves to the far edge of each column taken. A cell in column 3 from x 0 to 60 that
            // needs 155, with neighbours 50 wide, takes column 4 (R = 110) and column 5 (R = 160),
            // then stops.
            while (tw + 2 * p > R - rect.x0 && k < kMaxCols) {
                if (occupied(sheet, cell.row, k) || in_any(frame.merges, cell.row, k) ||
                    k > frame.last_col + kSpillMarginColumns)
                    break;
                ++k;
                R = frame.col_x(k);
            }
        }
        if (a == model::HAlign::Center || a == model::HAlign::Right) {
            std::uint32_t j = cell.col;
            // Each side is measured against the full text width as if the other gave nothing, so
            // centred text may claim more room than it covers.
            while (tw + 2 * p > right - L && j > 0) {
                // j is above 0 here, so j − 1 is a real column. The margin is added to j rather
                // than taken from first_col, where the unsigned subtraction could wrap near column
                // 0.
                if (occupied(sheet, cell.row, j - 1) || in_any(frame.merges, cell.row, j - 1) ||
                    frame.first_col >= j + kSpillMarginColumns)
                    break;
                L = frame.col_x(j - 1);
                --j;
            }
        }
    }
    plan.left = L;
    plan.right = R;
    if (!eff.has_fill) {
        if (L < rect.x0)
            plan.spill_left = ScreenRect{L + 1, rect.y0 + 0.5f, rect.x0 + 1, rect.y1 - 1};
        // The strip starts one point inside the cell and ends one point short of R, so a line at
        // the cell's edge is covered while the one at R stays.
        if (R > right) plan.spill_right = ScreenRect{right - 1, rect.y0 + 0.5f, R - 1, rect.y1 - 1};
    }

    float x;
    switch (a) {
        case model::HAlign::Center:
        case model::HAlign::Distributed:
            // Centred on the cell itself, not on the widened span: text 100 wide in a cell from 0
            // to 60 starts at −20 and hangs over both sides alike.
            x = (rect.x0 + right) / 2 - tw / 2;
            break;
        case model::HAlign::Right:
            x = right - p - tw - indent;
            break;
        case model::HAlign::CenterAcross:
            // Here L and R span the whole run of cells, so the text is centred over all of them.
            x = (L + R) / 2 - tw / 2;
            break;
        default:
            x = left + p + indent;
            break;
    }
    const float top = rect.y0 - zoom;
    // The bottom position never rises above the top one, so text taller than the cell keeps its
    // upper part in view, unlike the wrapped path.
    const float bottom = std::max(top, rect.y1 - size.y - 0.5f * zoom);
    const float y = style.align.v == model::VAlign::Top      ? top
                    : style.align.v == model::VAlign::Bottom ? bottom
                                                             : (top + bottom) / 2;
    plan.pos = {x, y};
    // The clip takes in the neighbours the text runs into but stays within the painter's own clip.
    plan.clip = painter.clip.intersect({L, rect.y0, R, rect.y1});

    if (plan.rotated) {
        // A positive stored rotation rises to the right, while positive screen angles turn
        // clockwise, hence the minus sign: 45 becomes −0.785.
        plan.angle = static_cast<float>(rotation) * -std::numbers::pi_v<float> / 180;
        float lw = tw, lh = size.y;
        if (std::abs(rotation) == 90 && style.align.wrap) {
            // Upright text wraps at the cell's height; its rows keep the breaks.
            CellLayoutJob job = cell_layout_job(std::move(t.text), plan.font, plan.color,
                                                std::max(rect.height() - 2 * p, 4.0f));
            // Filling plan.rows is also how paint_cell_text tells wrapped upright text from a
            // single turned line. The text replaces s so that the row offsets fit plan.text.
            plan.rows = layout_wrapped(frame.fonts, job);
            s = std::move(job.text);
            lw = plan.rows.width;
            lh = plan.rows.height;
        }
        // The block's unturned size goes in, and it is placed in the cell without any spill. As
        // the stored alignment is used, a number under General sits at the left here.
        plan.pos = rotated_text_origin({rect.x0, rect.y0, right, rect.y1}, lw, lh, plan.angle,
                                       mirrored(style.align.h, frame.right_to_left), style.align.v,
                                       p, indent);
    }
    // Underline and strike lines follow the unturned place of the text.
    plan.underline_origin = {x, y};
    plan.text = std::move(s);
    return plan;
}

// Plans first, then paints back to front: the strips over the neighbours, the text, and last the
// underline and strike lines.
void paint_cell_text(const CellPainter& painter, const CellTextFrame& frame,
                     const CellTextCell& cell) {
    if (!painter.list) return;
    const std::optional<CellTextPlan> plan = plan_cell_text(painter, frame, cell);
    if (!plan) return;
    ImDrawList& list = *painter.list;
    const ScreenColor background = theme::Palette::light().white.packed();
    {
        // The strips lie outside the cell, so they are drawn under the painter's whole clip, which
        // is popped before the text's clip is pushed.
        const ClipScope clip(painter);
        for (const auto& part : {plan->spill_left, plan->spill_right})
            if (part) list.AddRectFilled({part->x0, part->y0}, {part->x1, part->y1}, background);
    }
    // The guard keeps only the draw list pointer, so the temporary painter may end with this
    // statement. This clip stays on to the end of the function and cuts the underline and strike
    // lines too.
    const ClipScope clip(painter.clipped_to(plan->clip));
    if (plan->wrapped) {
        // The wrap width of 0 is not used: the rows are already laid out, and add_rows reads only
        // the job's text, font, colour and alignment.
        CellLayoutJob job{plan->text, plan->font, plan->color, 0, LineAlign::Left};
        const model::HAlign a = plan->align;
        job.align = a == model::HAlign::Center || a == model::HAlign::CenterAcross
                        ? LineAlign::Center
                    : a == model::HAlign::Right ? LineAlign::Right
                                                : LineAlign::Left;
        add_rows(list, frame.fonts, job, plan->rows, plan->anchor_x, plan->pos.y);
        return;
    }
    if (plan->rotated) {
        if (ImFont* f = frame.fonts.font(plan->font.family)) {
            if (plan->rows.rows.empty()) {
                add_turned_text(list, *f, plan->font.size, plan->pos, plan->angle, plan->color,
                                plan->text);
            } else {
                // Wrapped 90° text: each row turned about the block's origin.
                // The rows stand side by side across the cell: those past
                // the clip's width are not drawn.
                const float cs = std::cos(plan->angle), sn = std::sin(plan->angle);
                // One line height beyond the clip's width is allowed for, so a row that is partly
                // in view is not dropped.
                const float reach = plan->clip.width() + plan->rows.line_height;
                for (std::size_t i = 0; i < plan->rows.rows.size(); ++i) {
                    const WrappedRow& row = plan->rows.rows[i];
                    const float dy = plan->rows.line_height * static_cast<float>(i);
                    // dy only grows, so all later rows lie beyond the reach as well.
                    if (dy > reach) break;
                    // Rows step across the reading direction. For a stored rotation of 90, sn is
                    // −1 and x grows with dy: with rows 20 high, the third starts 40 points to the
                    // right. For −90 the rows go to the left.
                    const ImVec2 at{plan->pos.x - dy * sn, plan->pos.y + dy * cs};
                    add_turned_text(
                        list, *f, plan->font.size, at, plan->angle, plan->color,
                        std::string_view(plan->text).substr(row.begin, row.end - row.begin));
                }
            }
        }
    } else {
        add_text(list, frame.fonts, plan->font, plan->pos, plan->color, plan->text);
    }
    const ImVec2 o = plan->underline_origin;
    const float x1 = o.x + plan->width;
    const float h = plan->height;
    using model::Underline;
    if (plan->underline != Underline::None) {
        // For a text height of 20 the underline lies 17.4 points below the origin, and the second
        // line of a double one 2 points lower.
        const float u = o.y + 0.82f * h;
        list.AddLine({o.x, u + 1}, {x1, u + 1}, plan->color, 1);
        if (plan->underline == Underline::Double || plan->underline == Underline::DoubleAccounting)
            list.AddLine({o.x, u + 3}, {x1, u + 3}, plan->color, 1);
    }
    if (plan->strike) {
        // Just below the middle: 11 points down for a text height of 20.
        const float sy = o.y + 0.55f * h;
        list.AddLine({o.x, sy}, {x1, sy}, plan->color, 1);
    }
}

}  // namespace calvix::ui::grid
