// chart/fit_text.cpp — trying prefixes from the longest down.
#include "chart/fit_text.h"

#include <vector>

#include "core/unicode.h"

namespace calvix::chart {

std::string fit_text(const ChartCanvas& canvas, std::string_view text, float size,
                     float max_width) {
    // Widths are never negative, so no text fits a negative width (or NaN):
    // the answer is known without measuring, which keeps narrow category
    // groups cheap.
    if (text.empty() || !(max_width >= 0)) return {};
    if (max_width >= canvas.text_width(text, size)) return std::string(text);
    // ends[n] is the byte length of the first n + 1 characters.
    std::vector<std::size_t> ends;
    ends.reserve(kFitTextMaxPrefixes);
    for (std::size_t pos = 0; pos < text.size() && ends.size() < kFitTextMaxPrefixes;) {
        next_code_point(text, pos);
        ends.push_back(pos);
    }
    std::string candidate;
    for (std::size_t n = ends.size() - 1; n >= 1; --n) {
        candidate.assign(text.substr(0, ends[n - 1]));
        candidate += "\u2026";
        if (max_width >= canvas.text_width(candidate, size)) return candidate;
    }
    return {};
}

}  // namespace calvix::chart
