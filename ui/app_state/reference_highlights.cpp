// ui/app_state/reference_highlights.cpp — ordering reference spans.
#include "ui/app_state/reference_highlights.h"

#include <algorithm>
#include <tuple>

namespace calvix::ui {

// Compares the three fields as one tuple, so spans that tie on every field are equal and their
// relative order cannot matter.
void sort_reference_highlights(std::vector<ReferenceHighlight>& spans) {
    std::ranges::sort(spans, [](const ReferenceHighlight& a, const ReferenceHighlight& b) {
        return std::tie(a.start, a.end, a.colour) < std::tie(b.start, b.end, b.colour);
    });
}

}  // namespace calvix::ui
