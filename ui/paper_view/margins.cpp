// ui/paper_view/margins.cpp — margin keys, limits, tips and ruler marks.
#include "ui/paper_view/margins.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "model/page_setup.h"
#include "ui/i18n/tr.h"
#include "ui/limits.h"

namespace calvix::ui::paper_view {

namespace {

// Supplies the numbers and texts behind the rulers: what a margin is called, how far it may be
// dragged, and where ticks and labels fall. The tables and the value list in margin_value are
// indexed directly by MarginIndex, so they must share the order left, right, top, bottom, header,
// footer. Margins are held in inches while pointer positions and limits are in points, hence the
// factor 72. A ruler is drawn by first computing its scale and then passing that to ruler_marks.
constexpr std::array<std::string_view, 6> kKeys = {"left",   "right",  "top",
                                                   "bottom", "header", "footer"};
constexpr std::array<std::string_view, 6> kNames = {
    "Left Margin", "Right Margin", "Top Margin", "Bottom Margin", "Header Margin", "Footer Margin"};
// Header and footer oppose each other here, so a header's limit is measured from the footer margin
// and then narrowed by the top margin.
constexpr std::array<MarginIndex, 6> kOpposite = {kMarginRight, kMarginLeft,   kMarginBottom,
                                                  kMarginTop,   kMarginFooter, kMarginHeader};

// `value` with two decimals.
std::string two_decimals(double value) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    // A failed conversion gives an empty string, not a partly written buffer.
    return std::string(buffer, end.ec == std::errc() ? end.ptr : buffer);
}

float finite_or_zero(float v) noexcept {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

std::string_view margin_key(MarginIndex index) noexcept {
    return kKeys[index];
}

std::string_view margin_name(MarginIndex index) noexcept {
    return kNames[index];
}

float margin_value(const model::Margins& m, MarginIndex index) noexcept {
    const float values[] = {m.left, m.right, m.top, m.bottom, m.header, m.footer};
    return values[index];
}

std::optional<float> margin_from_pointer(MarginIndex index, float position, float paper_width,
                                         float paper_height,
                                         const model::Margins& margins) noexcept {
    const bool across = index == kMarginLeft || index == kMarginRight;
    const float dimension = across ? paper_width : paper_height;
    const float opposite = margin_value(margins, kOpposite[index]);
    // Written as a negated comparison so that a NaN dimension is refused too.
    if (!(dimension > 0) || !std::isfinite(position) || !std::isfinite(opposite))
        return std::nullopt;
    if (index == kMarginRight || index == kMarginBottom || index == kMarginFooter)
        position = dimension - position;
    // For a left margin on paper 612 points wide with a right margin of 0.7 in, this is 612 - 50.4
    // - 36 = 525.6 points, or 7.3 in. The outer maximum keeps it from going negative on tiny
    // paper.
    float upper = std::max(0.0f, dimension - std::max(opposite, 0.0f) * 72 - 36);
    if (index == kMarginHeader)
        upper = std::min(upper, std::max(finite_or_zero(margins.top), 0.0f) * 72);
    if (index == kMarginFooter)
        upper = std::min(upper, std::max(finite_or_zero(margins.bottom), 0.0f) * 72);
    float lower = 0;
    if (index == kMarginTop) lower = std::max(finite_or_zero(margins.header), 0.0f) * 72;
    if (index == kMarginBottom) lower = std::max(finite_or_zero(margins.footer), 0.0f) * 72;
    // std::clamp requires its lower bound not to exceed the upper one. When the two limits
    // conflict, the upper one wins.
    lower = std::min(lower, upper);
    const double inches = std::clamp(position, lower, upper) / 72.0;
    return static_cast<float>(std::round(inches * 100) / 100);
}

std::string margin_tip_text(MarginIndex index, float inches, bool centimetres,
                            std::uint8_t language) {
    std::string text(tr(kNames[index], language));
    text += ": ";
    if (centimetres) return text + two_decimals(inches * 2.54) + " cm";
    return text + two_decimals(inches) + " in";
}

RulerScale ruler_scale(std::uint8_t language, float zoom, float print_scale) noexcept {
    RulerScale s;
    s.centimetres = language != 0;
    s.subdivisions = s.centimetres ? 2 : 4;
    // An inch is 96 sheet pixels at full print scale. Pages printed at half scale fit twice as
    // many, so 0.5 with zoom 1 gives 192 points per inch.
    s.points_per_unit = 96 / std::clamp(print_scale, 0.1f, 4.0f) * zoom;
    if (s.centimetres) s.points_per_unit /= 2.54f;
    // Labels stay at least 22 points apart: at 10 points per unit the step is 3, labelling 3, 6,
    // 9. The test avoids dividing by zero.
    if (s.points_per_unit > 0)
        s.label_step = std::max(static_cast<int>(std::ceil(22 / s.points_per_unit)), 1);
    return s;
}

std::vector<RulerMark> ruler_marks(const RulerScale& scale, float length) {
    std::vector<RulerMark> marks;
    if (!(scale.points_per_unit >= 2) || !std::isfinite(length)) return marks;
    const float step = scale.points_per_unit / scale.subdivisions;
    // The cap is applied in double, before the conversion to int, so a very long span can't
    // overflow the count.
    const int n = static_cast<int>(std::min(
        std::ceil(static_cast<double>(length) / scale.points_per_unit * scale.subdivisions),
        double(kMaxRulerTicks)));
    for (int i = 0; i <= n; ++i) {
        const float at = i * step;
        if (at > length + 0.5f) break;
        if (i % scale.subdivisions != 0) {
            if (step < 3.5f) continue;
            // With four subdivisions the half-inch tick (i = 2) is longer than the quarters (i = 1
            // and 3).
            marks.push_back({at, (i % 2 == 1 || scale.centimetres) ? 2.5f : 4.0f, 0});
            continue;
        }
        const int unit = i / scale.subdivisions;
        // Zero gets a plain tick, as do units that the label step skips.
        if (i >= scale.subdivisions && unit % scale.label_step == 0)
            marks.push_back({at, 0, static_cast<std::uint32_t>(unit)});
        else
            marks.push_back({at, 6, 0});
    }
    return marks;
}

}  // namespace calvix::ui::paper_view
