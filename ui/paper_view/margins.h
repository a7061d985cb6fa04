// ui/paper_view/margins.h — the page margins on the rulers: their keys and
// tip names, the limits a dragged margin keeps to, the tip's text, and the
// scale and ticks of one page on a ruler (inches for the English interface,
// centimetres otherwise).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/paper_view/page_layout_geometry.h"

namespace calvix::model {
struct Margins;
}

namespace calvix::ui::paper_view {

// "left", "right", "top", "bottom", "header", "footer".
std::string_view margin_key(MarginIndex index) noexcept;
// "Left Margin" … "Footer Margin".
std::string_view margin_name(MarginIndex index) noexcept;
float margin_value(const model::Margins& margins, MarginIndex index) noexcept;

// The margin in inches for a pointer `position` points from the page's left
// edge (left, right) or top edge (the others) on paper `paper_width` ×
// `paper_height` points: at least 36 points short of the opposite margin,
// the header within the top margin and the footer within the bottom one,
// the top margin below the header and the bottom one above the footer;
// rounded to two decimals. None for a paper of no size, a position that is
// not finite or an opposite margin that is not finite.
std::optional<float> margin_from_pointer(MarginIndex index, float position, float paper_width,
                                         float paper_height,
                                         const model::Margins& margins) noexcept;

// "Left Margin: 0.70 in", or "… 1.78 cm" in centimetres (name translated).
std::string margin_tip_text(MarginIndex index, float inches, bool centimetres,
                            std::uint8_t language);

// The scale of the rulers in a frame.
struct RulerScale {
    float points_per_unit = 0;
    int subdivisions = 4;
    bool centimetres = false;
    int label_step = 1;
};

// Inches for language 0, centimetres otherwise; `zoom` is the grid
// geometry's points per sheet pixel, `print_scale` the pages' (1 = 100 %).
RulerScale ruler_scale(std::uint8_t language, float zoom, float print_scale) noexcept;

// One mark on a page's ruler at a distance `at` from the print start.
struct RulerMark {
    float at = 0;
    float length = 0;         // a tick's length; 0 for a label
    std::uint32_t label = 0;  // the unit number, for a label
};

// The ticks and labels of the printable span `length` points long.
std::vector<RulerMark> ruler_marks(const RulerScale& scale, float length);

}  // namespace calvix::ui::paper_view
