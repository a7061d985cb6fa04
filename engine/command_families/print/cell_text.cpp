// engine/command_families/print/cell_text.cpp — choosing, measuring, aligning and
// drawing a printed cell's text.
#include "engine/command_families/print/cell_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/limits.h"
#include "core/unicode.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "engine/display/cell_text.h"
#include "engine/limits.h"
#include "model/styles/indexed_colors.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/general_fit.h"
#include "numfmt/rendered_text.h"

namespace calvix::engine {

namespace {

// The colour a number format section names, packed for the page.
std::optional<pdf::PdfColor> section_color(numfmt::FormatColor c) {
    // Indexed by the tag, so the order has to match FormatColor's tags 0 to 7. The values are
    // written as 0xRRGGBB; pdf_color repacks them for the page.
    static constexpr std::uint32_t kNamed[] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00,
                                               0xFF00FF, 0xFF0000, 0xFFFFFF, 0xFFFF00};
    std::uint32_t rgb;
    if (c.tag < 8)
        rgb = kNamed[c.tag];
    else if (c.tag == numfmt::FormatColor::kIndexed && c.index >= 1 && c.index <= 56)
        rgb = model::kDefaultIndexedColors[c.index + 7];
    else
        return std::nullopt;
    return pdf_color(model::rgb_from_u32(rgb));
}

bool in_merges(std::span<const RangeRef> merges, std::uint32_t row, std::uint32_t col) {
    return std::any_of(merges.begin(), merges.end(),
                       [&](const RangeRef& m) { return m.contains(row, col); });
}

std::string repeated_signs(float available, float sign_width, std::size_t at_most) {
    // The lower bound on the width avoids a division by zero, and clamping before the cast keeps
    // the count in range. Room for 20 with signs 6 wide gives 3.33, so "###"; no room at all still
    // gives one sign.
    const float fit = std::floor(available / std::max(sign_width, 0.1f));
    const auto n = static_cast<std::size_t>(std::clamp(fit, 1.0f, static_cast<float>(at_most)));
    return std::string(n, '#');
}

}  // namespace

pdf::PdfStandardFont print_font(const model::Font& font) {
    return pdf::standard_font(pdf::pdf_font_family(font.name), font.bold, font.italic);
}

// Works in stages that feed each other: choose the text, fit its size, split it into lines, place
// the first baseline, find how far it may run past the cell, then clip and draw. y grows down the
// page from the cell's top edge. The returns for nothing to print all come before pdf.save, so the
// saved state is always restored.
void draw_cell_text(pdf::PdfPage& pdf, const PrintPage& page, const CellPrintFormat& format,
                    std::span<const RangeRef> merges, std::uint32_t row, std::uint32_t col,
                    const PrintRect& rect, bool merged, float area_left, float area_right) {
    const model::Workbook& wb = *page.workbook;
    const model::Sheet& sheet = *page.sheet;
    const model::Style& style = format.style();
    const model::Alignment& align = style.align;
    const float ppp = page.ppp;
    const auto [x, y, w, h] = rect;

    const Value value = sheet.value_at(row, col);
    if (value.is_empty()) return;
    if (format.cond && format.cond->hide_value) return;
    if (!sheet.show_zeros && value.is_number() && value.as_number() == 0) return;

    float size = std::clamp(style.font.size, 1.0f, 409.0f) * page.scale;
    // A NaN font size passes through the clamp unchanged, so it is stopped here before it reaches
    // the layout.
    if (!std::isfinite(size)) return;
    const pdf::PdfStandardFont font = print_font(style.font);
    const float indent = align.indent * 9.0f * ppp;
    // The room for text on a horizontal line: the cell less 2 * ppp of padding on each side and
    // the indent. With w 60, ppp 1 and indent 1 it is 60 - 4 - 9 = 47.
    const float m = std::max(w - 4 * ppp - indent, 0.0f);

    const bool date1904 = wb.date_system == model::DateSystem::D1904;
    const std::string_view code = style.num_fmt.view();
    numfmt::RenderedText rendered =
        numfmt::compile_number_format_cached(code)->render(value, date1904);
    pdf::PdfColor color = resolve_print_color(style.font.color, *wb.theme);
    // Later choices win: the font's colour, then the one named by the number format section, then
    // the conditional style's unless that is automatic. The last is applied again here because the
    // section colour would otherwise hide it.
    if (const auto named = section_color(rendered.colour)) color = *named;
    if (format.cond && format.cond->style && !format.cond->style->font.color.is_auto())
        color = resolve_print_color(format.cond->style->font.color, *wb.theme);

    std::string text;
    if (sheet.show_formulas) {
        text = cell_view_text(wb, sheet, row, col);
    } else if (code != "General" || !value.is_number()) {
        // `rendered` is moved from here, so its colour had to be read above.
        text = text_with_fill_space(std::move(rendered));
    } else {
        const float digit = print_text_width("0", font, size);
        // A General number is shortened to the digits that fit: room for 47 with digits 5 wide
        // gives 9. The count is at least 1 and capped at 11 for the number; if no form fits, signs
        // fill the room instead.
        const auto n =
            static_cast<std::size_t>(std::max(std::floor(m / std::max(digit, 0.1f)), 1.0f));
        const auto fitted =
            numfmt::format_general_fit(value.as_number(), std::min<std::size_t>(n, 11));
        text = fitted ? *fitted : std::string(std::min<std::size_t>(n, 255), '#');
    }
    // Unwrapped text is drawn as a single line, so its line breaks turn into spaces.
    if (!align.wrap)
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (text.empty()) return;
    float v = print_text_width(text, font, size);
    if (!align.wrap && align.shrink && v > 0 && v > m) {
        // Shrinks in proportion to the overflow, but not below 1: size 10 with text 80 wide in
        // room for 60 becomes 7.5. The width is measured again because the checks below rely on
        // it.
        size = std::max(size * m / v, 1.0f);
        v = print_text_width(text, font, size);
    }
    const float g = size;
    // A number that is still too wide becomes signs, so cut-off digits can't be read as another
    // value. The 0.01 leaves room for rounding, above all after shrinking to an exact fit. Formula
    // text is left out even when its result is a number.
    if (value.is_number() && !align.wrap && !sheet.show_formulas && v > m + 0.01f) {
        text = repeated_signs(m, print_text_width("#", font, g), 255);
        v = print_text_width(text, font, g);
    }

    enum class H { Left, Center, Right } horizontal = H::Left;
    switch (align.h) {
        case model::HAlign::General:
            horizontal = value.is_number()                     ? H::Right
                         : value.is_bool() || value.is_error() ? H::Center
                                                               : H::Left;
            break;
        case model::HAlign::Center:
        case model::HAlign::CenterAcross:
        case model::HAlign::Distributed:
            horizontal = H::Center;
            break;
        case model::HAlign::Right:
            horizontal = H::Right;
            break;
        default:
            break;
    }
    const std::int16_t rotation = align.rotation;
    std::vector<std::string> lines;
    if (align.wrap && (rotation == 0 || rotation == 255)) {
        // The wrap width is never less than the font size, so a very narrow cell still gets a
        // usable width.
        lines = wrap_print_text(text, font, g, std::max(m, g));
    } else if (align.wrap && (rotation == 90 || rotation == -90)) {
        // Text turned by 90 degrees runs along the cell's height, so that is what limits its
        // lines.
        lines = wrap_print_text(text, font, g, std::max(h - 4 * ppp, g));
    } else if (align.wrap) {
        std::string first = text.substr(0, text.find('\n'));
        // Drops the carriage return of a CR LF pair. The size test keeps one that ends a text
        // without any line feed.
        if (!first.empty() && first.back() == '\r' && first.size() < text.size()) first.pop_back();
        lines.push_back(std::move(first));
    } else {
        lines.push_back(text);
    }
    const float line_h = 1.2f * g;
    const auto n = static_cast<float>(std::max<std::size_t>(lines.size(), 1));
    const float pad = 2 * ppp;
    float baseline;
    // The baseline found here is the first line's. Bottom alignment raises it by one line height
    // for each further line: three lines at size 10 start 2 * 12 = 24 higher than a single one.
    switch (align.v) {
        case model::VAlign::Top:
            baseline = y + pad + 0.8f * g;
            break;
        case model::VAlign::Bottom:
            baseline = y + h - pad - 0.22f * g - (n - 1) * line_h;
            break;
        default:
            baseline = y + (h - n * line_h) / 2 + 0.5f * line_h + 0.33f * g;
            break;
    }

    // A CenterAcross run over the empty columns to the right.
    float extension = 0;
    if (align.h == model::HAlign::CenterAcross && !merged && rotation == 0 && !align.wrap) {
        float run = 0;
        for (std::uint32_t c = col + 1; c <= kLastCol && run < kMaxPrintTextRun; ++c) {
            model::CellPtr stored = sheet.cells().get(row, c);
            if (stored && !stored->value.is_empty()) break;
            // A stored formula cell with an empty value counts as empty; for the rest, the value
            // the sheet shows decides, even if the cell stores none.
            if (!(stored && stored->has_formula())) {
                const Value* shown = sheet.value_ref_at(row, c);
                if (shown && !shown->is_empty()) break;
            }
            if (in_merges(merges, row, c)) break;
            if (plain_print_style(wb, sheet, row, c).align.h != model::HAlign::CenterAcross) break;
            run += sheet.col_width(c);
        }
        extension = run * ppp;
    }

    // Text wider than its cell runs over empty neighbours.
    float left_total = 0, right_total = 0;
    // How far the padded text exceeds the cell: text 70 wide in a cell of 50, with ppp 1 and no
    // indent, needs 24 more.
    const float need = 4 * ppp + v + indent - w;
    if (!merged && !align.wrap && !value.is_number() && rotation != 90 && rotation != -90 &&
        extension == 0 && need > 0) {
        // Adds up empty neighbours in one direction until `share` is covered, stopping at a value,
        // a merge or the sheet's edge. A need of 24 over columns of 15 takes two and returns 30.
        // The column is signed so that stepping left of column 0 ends the loop.
        auto walk = [&](int step, float share) {
            float total = 0;
            for (std::int64_t c = std::int64_t{col} + step; c >= 0 && c <= kLastCol; c += step) {
                const auto cc = static_cast<std::uint32_t>(c);
                const Value* shown = sheet.value_ref_at(row, cc);
                if ((shown && !shown->is_empty()) || in_merges(merges, row, cc)) break;
                total += sheet.col_width(cc) * ppp;
                if (total > kMaxPrintTextRun || total >= share) break;
            }
            return total;
        };
        if (horizontal == H::Left)
            right_total = walk(1, need);
        else if (horizontal == H::Right)
            left_total = walk(-1, need);
        else {
            // Centred text overflows equally on both sides, so each side has to find half.
            left_total = walk(-1, need / 2);
            right_total = walk(1, need / 2);
        }
    }
    // Overflow is cut at the printed area's edges; the height is always the cell's own.
    const float clip_left = std::max(x - left_total, area_left);
    const float clip_right = std::min(x + w + extension + right_total, area_right);
    pdf.save();
    pdf.clip_rect(clip_left, y, std::max(clip_right - clip_left, 0.0f), h);

    const float deco_width = std::max(0.06f * g, 0.2f);
    if (rotation == 0) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float b = baseline + static_cast<float>(i) * line_h;
            // Lines wholly above or below the cell are skipped.
            if (b < y - line_h || b - g > y + h) continue;
            const float lw = print_text_width(lines[i], font, g);
            const float start = horizontal == H::Right    ? x + w - pad - lw - indent
                                : horizontal == H::Center ? x + (w + extension - lw) / 2
                                                          : x + pad + indent;
            pdf.text(start, b, g, font, color, lines[i]);
            const model::Underline u = style.font.underline;
            if (u != model::Underline::None) {
                pdf.line(start, b + 0.12f * g, start + lw, b + 0.12f * g, deco_width, color);
                if (u == model::Underline::Double || u == model::Underline::DoubleAccounting)
                    pdf.line(start, b + 0.24f * g, start + lw, b + 0.24f * g, deco_width, color);
            }
            if (style.font.strike)
                pdf.line(start, b - 0.3f * g, start + lw, b - 0.3f * g, deco_width, color);
        }
    } else if (rotation == 255) {
        // Stacked text puts one code point on each row, each centred by its own width. Wrapped
        // lines are joined again first, and the column starts at the top whatever the vertical
        // alignment. It ends below the cell's bottom edge or after 500 characters.
        std::string joined;
        for (const std::string& line : lines) joined += line;
        float b = y + pad + 0.8f * g;
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < joined.size() && drawn < 500; ++drawn) {
            const std::size_t start = i;
            (void)next_code_point(joined, i);
            const std::string_view ch = std::string_view(joined).substr(start, i - start);
            pdf.text(x + (w - print_text_width(ch, font, g)) / 2, b, g, font, color, ch);
            if (b > y + h) break;
            b += line_h;
        }
    } else {
        const float a = static_cast<float>(std::clamp<int>(rotation, -90, 90));
        const float radians = a * std::numbers::pi_v<float> / 180.0f;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const float kf = static_cast<float>(k);
            // Positive angles start from the bottom edge with further lines to the right; the sine
            // term shifts the start by the ascent as the text turns upright. Other angles start
            // from the top edge with the lines in reverse: of three, the first is placed 2 *
            // line_h to the right and the last at the padding.
            if (a > 0)
                pdf.text(x + pad + 0.8f * g * std::sin(radians) + kf * line_h, y + h - pad, g, font,
                         color, lines[k], -radians);
            else
                pdf.text(x + pad + (n - 1 - kf) * line_h, y + pad + 0.8f * g, g, font, color,
                         lines[k], -radians);
        }
    }
    pdf.restore();
}

}  // namespace calvix::engine
