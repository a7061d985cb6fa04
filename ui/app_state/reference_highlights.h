// ui/app_state/reference_highlights.h — the coloured reference spans of a formula
// text and the order in which the formula bar's layout walks them.
#pragma once

#include <cstdint>
#include <vector>

namespace calvix::ui {

struct ReferenceHighlight {
    // Byte offsets into the formula text; `end` is exclusive.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    // The reference's colour index (the layout maps it to one of eight).
    std::uint64_t colour = 0;
    friend bool operator==(const ReferenceHighlight&, const ReferenceHighlight&) = default;
};

// Ascending by start, then end, then colour index.
void sort_reference_highlights(std::vector<ReferenceHighlight>& spans);

}  // namespace calvix::ui
