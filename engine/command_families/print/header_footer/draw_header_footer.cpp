// engine/command_families/print/header_footer/draw_header_footer.cpp — placing header and
// footer sections and their lines on the page.
#include "engine/command_families/print/header_footer/draw_header_footer.h"

#include <algorithm>

#include "core/unicode.h"
#include "engine/command_families/print/print_layout.h"
#include "engine/command_families/print/text/print_text_layout.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Writes one header text and one footer text onto a page. draw_header_footer picks the pair for
// the page's kind, and draw_band parses each text into three sections, skips blank ones and places
// the remaining lines by measured width. Header lines are laid out downwards from the header
// distance, footer lines upwards from the footer distance.
bool blank(std::string_view text) {
    return trim_white_space(text).empty();
}

// At most 20 lines; the 20th keeps the rest, line feeds and all.
std::vector<std::string_view> section_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Stops one short of the limit to leave room for the rest. The result has at least one line,
    // and "A" with a final line feed gives "A" and an empty line. The views point into the
    // caller's text, which must outlive them.
    while (lines.size() + 1 < kMaxHeaderFooterLines) {
        const std::size_t feed = text.find('\n');
        if (feed == std::string_view::npos) break;
        lines.push_back(text.substr(0, feed));
        text.remove_prefix(feed + 1);
    }
    lines.push_back(text);
    return lines;
}

void draw_band(pdf::PdfPage& pdf, const PrintLayout& layout, const std::string& stored, bool footer,
               const HeaderFooterContext& context) {
    if (stored.empty()) return;
    const model::PrintSettings& s = layout.settings;
    // A quarter of the width matters only on pages narrower than 201.6; a 612 wide page gets 50.4.
    const float inset = std::min(0.25f * layout.page_width, 50.4f);
    const float left_inset = s.hf_align_with_margins ? layout.margin_left : inset;
    const float right_inset = s.hf_align_with_margins ? layout.margin_right : inset;
    const float text_scale = s.hf_scale_with_doc ? layout.scale : 1.0f;
    const ParsedHeaderFooter sections = parse_header_footer(stored, context);
    for (int which = 0; which < 3; ++which) {
        const HeaderFooterSection& section = sections[which];
        if (blank(section.text)) continue;
        // The clamp comes before scaling, so a document scale of 0.5 turns the default 10 into 5
        // and can take a size of 1 below 1.
        const float size = std::clamp(section.font_size.value_or(10.0f), 1.0f, 72.0f) * text_scale;
        // Relies on the enum's first four values being regular, bold, italic and bold italic, in
        // that order.
        const auto font = static_cast<pdf::PdfStandardFont>(2 * section.italic + section.bold);
        const std::vector<std::string_view> lines = section_lines(section.text);
        const std::size_t n = lines.size();
        for (std::size_t i = 0; i < n; ++i) {
            const float w = print_text_width(lines[i], font, size);
            // Uses each line's own width, so centred and right-hand lines align one by one.
            const float x = which == 0   ? left_inset
                            : which == 1 ? (layout.page_width - w) / 2
                                         : layout.page_width - right_inset - w;
            // The last footer line has offset zero and earlier ones stack above it: with two lines
            // at size 10, the first sits 12 higher.
            const float y =
                footer ? layout.page_height - layout.footer_distance - 0.22f * size -
                             static_cast<float>(n - 1 - i) * 1.2f * size
                       : layout.header_distance + 0.8f * size + static_cast<float>(i) * 1.2f * size;
            pdf.text(x, y, size, font, 0, lines[i]);
        }
    }
}

}  // namespace

// The kind alone decides which texts are used: an empty even or first text prints nothing and does
// not fall back to the odd one.
void draw_header_footer(pdf::PdfPage& pdf, const PrintLayout& layout, HeaderFooterPage kind,
                        const HeaderFooterContext& context) {
    const model::PrintSettings& s = layout.settings;
    switch (kind) {
        case HeaderFooterPage::Odd:
            draw_band(pdf, layout, s.header, false, context);
            draw_band(pdf, layout, s.footer, true, context);
            break;
        case HeaderFooterPage::Even:
            draw_band(pdf, layout, s.even_header, false, context);
            draw_band(pdf, layout, s.even_footer, true, context);
            break;
        case HeaderFooterPage::First:
            draw_band(pdf, layout, s.first_header, false, context);
            draw_band(pdf, layout, s.first_footer, true, context);
            break;
    }
}

}  // namespace calvix::engine
