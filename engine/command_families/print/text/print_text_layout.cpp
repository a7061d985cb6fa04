// engine/command_families/print/text/print_text_layout.cpp — measuring and wrapping
// printed text.
#include "engine/command_families/print/text/print_text_layout.h"

#include "core/unicode.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// The byte offsets of each character's start, and the text's end.
std::vector<std::size_t> char_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        (void)next_code_point(text, i);
    }
    // The closing offset gives n characters n + 1 entries, so starts[k] is the byte length of the
    // first k characters: "aé" gives 0, 1, 3.
    starts.push_back(text.size());
    return starts;
}

}  // namespace

// Glyph widths are summed as whole thousandths of the font size and scaled once at the end, so
// rounding doesn't build up: widths 500 and 250 at size 12 give 750 * 12 / 1000 = 9 points.
float print_text_width(std::string_view text, pdf::PdfStandardFont font, float size) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < text.size();)
        sum += pdf::glyph_width(font, next_code_point(text, i));
    return static_cast<float>(sum) * size / 1000.0f;
}

std::vector<std::string> wrap_print_text(std::string_view text, pdf::PdfStandardFont font,
                                         float size, float max_width) {
    std::vector<std::string> lines;
    auto width = [&](std::string_view s) { return print_text_width(s, font, size); };
    std::size_t para_start = 0;
    while (true) {
        const std::size_t para_end = std::min(text.find('\n', para_start), text.size());
        const std::string_view para = text.substr(para_start, para_end - para_start);
        std::string current;
        std::size_t word_start = 0;
        while (true) {
            const std::size_t word_end = std::min(para.find(' ', word_start), para.size());
            const std::string_view word = para.substr(word_start, word_end - word_start);
            // An empty current takes the word without a space, so spaces that open a paragraph
            // vanish, while "a  b" keeps both of its spaces if it fits.
            if (current.empty()) {
                current = word;
            } else {
                std::string candidate = current + ' ' + std::string(word);
                if (width(candidate) <= max_width) {
                    current = std::move(candidate);
                } else {
                    lines.push_back(std::move(current));
                    current = word;
                }
            }
            // A line still too wide gives up the longest prefix that fits.
            while (lines.size() <= kMaxPrintTextLines && width(current) > max_width) {
                const std::vector<std::size_t> starts = char_starts(current);
                const std::size_t count = starts.size() - 1;
                // A single character wider than max_width stays whole; without this exit the loop
                // could not end.
                if (count < 2) break;
                // Starting at 1 cuts off at least one character each time, even if it does not
                // fit.
                std::size_t low = 1, high = count;
                while (low < high) {
                    // Rounding up lets low = mid make progress when high is low + 1. With 5
                    // characters of which 3 fit, mid is 3, then 4, and low ends at 3.
                    const std::size_t mid = (low + high + 1) / 2;
                    if (width(std::string_view(current).substr(0, starts[mid])) <= max_width)
                        low = mid;
                    else
                        high = mid - 1;
                }
                lines.push_back(current.substr(0, starts[low]));
                current.erase(0, starts[low]);
            }
            if (lines.size() > kMaxPrintTextLines) return lines;
            if (word_end >= para.size()) break;
            word_start = word_end + 1;
        }
        lines.push_back(std::move(current));
        // Text that ends in a line feed goes round once more with an empty paragraph, so "a\n"
        // gives "a" and "", and empty text gives one empty line.
        if (para_end >= text.size()) break;
        para_start = para_end + 1;
    }
    return lines;
}

}  // namespace calvix::engine
