// engine/files/cell_css.cpp — cell text, direction, style declarations and
// escaping for the HTML writers.
#include "engine/files/cell_css.h"

#include <optional>

#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "model/styles/color.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The three ranges are the blocks from Hebrew up to U+08FF, the Hebrew and Arabic presentation
// forms, and the second block of Arabic forms. The last one ends at U+FEFF, so a byte order mark
// inside the text counts as a match too.
bool right_to_left_letter(char32_t cp) noexcept {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool holds_right_to_left_letter(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        // Plain ASCII never falls in the ranges; skip it without decoding.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        // next_code_point moves pos past the character it reads, which is why the loop header has
        // no step; the ASCII branch has to advance pos itself.
        if (right_to_left_letter(next_code_point(text, pos))) return true;
    }
    return false;
}

// "#RRGGBB" in upper-case hexadecimal; none for an automatic colour.
std::optional<std::string> css_color(const model::Color& color, const model::Theme& theme) {
    const std::optional<model::Rgb> rgb = color.to_rgb(theme);
    // An empty result makes cell_css_style leave the whole declaration out, so the cell takes its
    // colour from the page.
    if (!rgb) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    for (const std::uint8_t byte : {rgb->r, rgb->g, rgb->b}) {
        // The high four bits come first: a byte of 0x1F gives "1F", and a byte of 5 gives "05", so
        // the text is always seven characters long.
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace

// Each non-empty text brings its own leading space, so it can be put straight after a tag name or
// another attribute; None adds nothing at all.
std::string_view direction_attribute(TextDirection direction) noexcept {
    switch (direction) {
        case TextDirection::Auto:
            return " dir=\"auto\"";
        case TextDirection::Ltr:
            return " dir=\"ltr\"";
        case TextDirection::None:
            break;
    }
    return {};
}

std::string html_cell_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col) {
    return cell_view_text(workbook, sheet, row, col);
}

TextDirection cell_text_direction(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                  std::string_view displayed) {
    // The stored value decides, not the displayed text: a number returns here whatever its format
    // shows, so its text is never searched for right-to-left letters.
    const Value* value = sheet.value_ref_at(row, col);
    if (value && value->is_number())
        return sheet.right_to_left ? TextDirection::Ltr : TextDirection::None;
    if (sheet.right_to_left) return TextDirection::Auto;
    return holds_right_to_left_letter(displayed) ? TextDirection::Auto : TextDirection::None;
}

std::string cell_css_style(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col, TextDirection direction) {
    const model::Style& style = workbook.styles->get(sheet.style_at(row, col));
    const model::Theme& theme = *workbook.theme;
    std::string css;
    if (style.font.bold) css += "font-weight:bold;";
    if (style.font.italic) css += "font-style:italic;";
    if (const auto color = css_color(style.font.color, theme)) css += "color:" + *color + ';';
    // Without a pattern the fill's colour is ignored, even when one is set. With one, the
    // foreground colour alone becomes the background, whichever pattern it is.
    if (style.fill.pattern != model::PatternType::None) {
        if (const auto color = css_color(style.fill.fg, theme)) css += "background:" + *color + ';';
    }
    // Stays empty when the browser should pick the side; no text-align is then written.
    std::string_view side;
    switch (style.align.h) {
        case model::HAlign::Left:
            side = "left";
            break;
        case model::HAlign::Center:
            side = "center";
            break;
        case model::HAlign::Right:
            side = "right";
            break;
        // Every alignment other than the three above ends here and follows the content. A number
        // goes to the right, or to the left on a right-to-left sheet. Other content goes to the
        // left, except under TextDirection::Auto, where the side depends on the direction the
        // browser finds, so none is named. The direction passed in should therefore be the one
        // written on the cell.
        default: {
            const Value* value = sheet.value_ref_at(row, col);
            if (value && value->is_number())
                side = sheet.right_to_left ? "left" : "right";
            else if (direction != TextDirection::Auto)
                side = "left";
        }
    }
    if (!side.empty()) {
        css += "text-align:";
        css += side;
        css += ';';
    }
    return css;
}

void append_escaped_html(std::string& out, std::string_view text) {
    // First byte not yet copied. Unchanged runs are appended in one go when an entity interrupts
    // them: for "a<b", i = 1 appends "a" and "&lt;" and sets start to 2, and the append after the
    // loop adds "b". Comparing single bytes is enough for UTF-8, as no byte of a multi-byte
    // character equals one of these four.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                // Goes on with the for loop, not just out of the switch, so the byte stays part of
                // the pending run.
                continue;
        }
        out.append(text.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    // When the text ends in an escaped character, start equals its size and this appends nothing.
    out.append(text.substr(start));
}

std::string escape_html(std::string_view text) {
    std::string out;
    // Enough when nothing needs escaping; each entity makes the result longer and may let it grow.
    out.reserve(text.size());
    append_escaped_html(out, text);
    return out;
}

}  // namespace calvix::engine
