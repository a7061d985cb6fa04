// chart/axis/frame.cpp — draw_axis_frame for vertical and horizontal value
// axes.
#include "chart/axis/frame.h"

#include <algorithm>
#include <cmath>

#include "chart/fit_text.h"

namespace calvix::chart {

namespace {

// The room a category text gives up at each side of its k slots when fitted.
constexpr float kLabelGap = 2.0f;
// The room kept around the widest category text when choosing how many
// slots one text takes: wider than the fitting gap, so neighbouring texts
// never run into each other.
constexpr float kLabelPad = 6.0f;

// Tick values and their texts share an index, and widest is the largest measured text width, from
// which the margins and the tick spacing follow.
struct Ticks {
    std::vector<double> values;
    std::vector<std::string> texts;
    float widest = 0;
};

// Passing the axis step to the formatter gives General numbers the decimals the step needs.
// axis_ticks returns at least one value, so the texts are not empty here.
Ticks ticks_of(const ChartCanvas& canvas, const ValueAxis& axis) {
    Ticks t;
    t.values = axis_ticks(axis.scale);
    t.texts.reserve(t.values.size());
    for (double v : t.values) {
        t.texts.push_back(chart_number_text(axis.format, v, axis.scale.step));
        t.widest = std::max(t.widest, canvas.text_width(t.texts.back(), kLabelSize));
    }
    return t;
}

// Only the first 2,000 texts are measured, which bounds the work on long category lists. A wider
// text further on does not enlarge the result and relies on fit_text when drawn.
float widest_of(const ChartCanvas& canvas, std::span<const std::string> texts) {
    float w = 0;
    const std::size_t n = std::min(texts.size(), kMaxMeasuredCategories);
    for (std::size_t i = 0; i < n; ++i) w = std::max(w, canvas.text_width(texts[i], kLabelSize));
    return w;
}

// Every k-th label for labels of `extent` in slots of `slot`, k limited to
// [1, max(count, 1)].
std::size_t label_step(float extent, float slot, std::size_t count) {
    // The floor of 0.001 keeps a zero or negative slot from dividing by zero. An extent of 26 in
    // slots of 10 gives 2.6, so every 3rd label is drawn.
    const double k =
        std::ceil(static_cast<double>(extent) / std::max(static_cast<double>(slot), 0.001));
    const double top = static_cast<double>(std::max<std::size_t>(count, 1));
    // Written as a negation so that NaN also ends up at 1. The callers add k to their loop index,
    // so a step of 0 would loop forever.
    if (!(k >= 1)) return 1;
    // The limit is applied while k is still a double, because converting a value too large for
    // size_t is undefined.
    return static_cast<std::size_t>(std::min(k, top));
}

// Every k-th tick for tick texts up to `widest` wide, k at least 1.
std::size_t tick_step(float widest, float length, std::size_t count) {
    // The axis length is shared out per tick. For 10 ticks on 200 units the slot is 20, and texts
    // 30 wide need 36 / 20 = 1.8, so every 2nd tick gets its text.
    const float slot = length / static_cast<float>(std::max<std::size_t>(count, 1));
    const double k =
        std::ceil(static_cast<double>(6.0f + widest) / std::max(static_cast<double>(slot), 0.001));
    return k >= 1 && std::isfinite(k) ? static_cast<std::size_t>(std::min(k, 1e9)) : 1;
}

// The axis line sits at zero when the scale contains it and at the low end otherwise: -20 to 40
// gives 0, 20 to 40 gives 20.
double value_base(const AxisScale& s) {
    return s.lo <= 0 && 0 <= s.hi ? 0.0 : s.lo;
}

// Margins are measured first, because the inner rectangle depends on them and everything drawn
// afterwards is placed relative to it. Nothing may be added to the list before the drawable check.
PlotRect draw_vertical(const ChartCanvas& canvas, const PlotRect& r, const CategoryAxis& cats,
                       const ValueAxis& primary, const ValueAxis* secondary, bool gridlines) {
    const Ticks ticks = ticks_of(canvas, primary);
    // Tick texts end 4 units left of the plot, so the 6 leaves 2 units between the widest one and
    // the outer edge.
    const float m = 6.0f + ticks.widest;
    const auto* texts = std::get_if<CategoryTexts>(&cats);
    const auto* numeric = std::get_if<ValueAxis>(&cats);
    const float level_band =
        texts ? kLabelRowHeight * static_cast<float>(texts->levels.size()) : 0.0f;
    Ticks second;
    float right_margin = 4.0f;
    if (secondary) {
        second = ticks_of(canvas, *secondary);
        right_margin = std::min(6.0f + second.widest, 0.3f * r.width);
    } else if (numeric) {
        // The numeric axis centres its texts on their ticks, so half of the text at the high end
        // can stick out on the right. A secondary axis takes precedence over this margin.
        const std::string hi_text =
            chart_number_text(numeric->format, numeric->scale.hi, numeric->scale.step);
        right_margin = std::min(0.2f * r.width, canvas.text_width(hi_text, kLabelSize) / 2.0f);
    }
    // The caps keep long tick texts from using up the plot: with 40% on the left and at most 30%
    // for a secondary axis, 30% of the width remains.
    const float left_margin = std::min(m, 0.4f * r.width);
    // The 6.3 on top is half a label row, for the upper half of a tick text at the top edge. Below
    // the plot 16.6 units remain: a gap of 3, one row of 12.6 and 1 spare, plus the level rows.
    const PlotRect inner{r.x + left_margin, r.y + 6.3f, r.width - left_margin - right_margin,
                         r.height - 18.9f - 4.0f - level_band};
    if (!inner.drawable()) return inner;
    const float left = inner.x, top = inner.y, right = inner.x + inner.width,
                bottom = inner.y + inner.height;

    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        // y grows downwards, so the fraction is taken off the bottom edge. On a scale of 0 to 120,
        // the value 30 lies a quarter of the height above it.
        const float y = bottom - static_cast<float>(value_fraction(
                                     ticks.values[i], primary.scale.lo, primary.scale.hi)) *
                                     inner.height;
        if (gridlines) add_frame_line(canvas, left, y, right, y, kGridlineGrey);
        add_label(canvas, ticks.texts[i], left - 4.0f, y, TextAnchor::End, TextBaseline::Middle);
    }
    if (secondary) {
        // Secondary ticks get texts but no gridlines, since their positions need not match the
        // primary ticks.
        for (std::size_t i = 0; i < second.values.size(); ++i) {
            const float y =
                bottom - static_cast<float>(value_fraction(second.values[i], secondary->scale.lo,
                                                           secondary->scale.hi)) *
                             inner.height;
            add_label(canvas, second.texts[i], right + 4.0f, y, TextAnchor::Start,
                      TextBaseline::Middle);
        }
    }
    // The axis line joins the list after the gridlines, one of which may lie at the same height.
    const float y_base =
        bottom - static_cast<float>(value_fraction(value_base(primary.scale), primary.scale.lo,
                                                   primary.scale.hi)) *
                     inner.height;
    add_frame_line(canvas, left, y_base, right, y_base, kAxisLineGrey);

    if (texts) {
        const std::size_t n = texts->categories.size();
        // Counting at least one slot avoids dividing by zero when there are no categories.
        const float g = inner.width / static_cast<float>(std::max<std::size_t>(n, 1));
        // Every k-th text, k the slots the widest text and its padding need;
        // each text drawn is fitted to its k slots less the gap.
        const std::size_t k = label_step(kLabelPad + widest_of(canvas, texts->categories), g, n);
        for (std::size_t i = 0; i < n; i += k) {
            // Each text is centred on its own slot, and drawn texts are k slots apart. With k = 3
            // and slots of 10, a text fitted to 28 leaves 2 units to its neighbour.
            add_label(canvas,
                      fit_text(canvas, texts->categories[i], kLabelSize,
                               static_cast<float>(k) * g - kLabelGap),
                      (static_cast<float>(i) + 0.5f) * g + left, bottom + 3.0f, TextAnchor::Middle,
                      TextBaseline::Top);
        }
        for (std::size_t j = 0; j < texts->levels.size(); ++j) {
            const std::vector<std::string>& level = texts->levels[j];
            // Row 0 belongs to the categories themselves, so level j is placed j + 1 rows down.
            const float yj = bottom + 3.0f + kLabelRowHeight * static_cast<float>(j + 1);
            const float zj = yj + kLabelRowHeight - 2.0f;
            for (const CategorySpan& span : category_groups(level, n)) {
                const float s = static_cast<float>(span.start), e = static_cast<float>(span.end);
                // The first group starts at 0 even if the level has no entries or an empty first
                // text, so both are checked before reading it.
                if (span.start < level.size() && !level[span.start].empty()) {
                    add_label(canvas,
                              fit_text(canvas, level[span.start], kLabelSize, (e - s) * g - 2.0f),
                              left + (s + e) / 2.0f * g, yj, TextAnchor::Middle, TextBaseline::Top);
                }
                // The separator runs from the plot down through the nearer rows to this level's
                // own. The first group needs none at its left edge.
                if (span.start > 0)
                    add_frame_line(canvas, left + s * g, bottom, left + s * g, zj, kAxisLineGrey);
            }
            // This closes the last group, whose end has no following group to draw a separator.
            add_frame_line(canvas, right, bottom, right, zj, kAxisLineGrey);
        }
    } else if (numeric) {
        const Ticks xs = ticks_of(canvas, *numeric);
        const std::size_t k = tick_step(xs.widest, inner.width, xs.values.size());
        for (std::size_t i = 0; i < xs.values.size(); i += k) {
            add_label(canvas, xs.texts[i],
                      axis_position(xs.values[i], numeric->scale, left, inner.width), bottom + 3.0f,
                      TextAnchor::Middle, TextBaseline::Top);
        }
        if (numeric->scale.lo <= 0 && 0 <= numeric->scale.hi) {
            const float x0 = axis_position(0.0, numeric->scale, left, inner.width);
            add_frame_line(canvas, x0, top, x0, bottom, kAxisLineGrey);
        }
    }
    return inner;
}

// Here the value scale runs left to right and categories stack from the bottom up. As in
// draw_vertical, the whole layout is settled before anything is added to the list.
PlotRect draw_horizontal(const ChartCanvas& canvas, const PlotRect& r, const CategoryAxis& cats,
                         const ValueAxis& primary, bool gridlines) {
    const Ticks ticks = ticks_of(canvas, primary);
    const auto* texts = std::get_if<CategoryTexts>(&cats);
    // A numeric category axis leaves both spans empty, so the category and level loops below do
    // nothing.
    const std::span<const std::string> categories =
        texts ? texts->categories : std::span<const std::string>{};
    const std::span<const std::vector<std::string>> levels =
        texts ? texts->levels : std::span<const std::vector<std::string>>{};
    const float widest_category = widest_of(canvas, categories);
    const float m = 6.0f + widest_category;
    std::vector<float> level_widths;
    float o = 0;
    for (const auto& level : levels) {
        // Each level column is capped at 15% of the width, but their sum in o is not. Many levels
        // can therefore leave an inner rectangle that is not drawable, which returns early below.
        level_widths.push_back(std::min(6.0f + widest_of(canvas, level), 0.15f * r.width));
        o += level_widths.back();
    }
    // The last tick text is centred near the right end, so half its width is reserved there.
    const float a =
        ticks.texts.empty() ? 0.0f : canvas.text_width(ticks.texts.back(), kLabelSize) / 2.0f;
    const float c = std::min(m, 0.35f * r.width);
    // From the left come the level columns (o), the category texts (c) and then the plot. Below it
    // 16.6 units remain for the tick texts, as in draw_vertical.
    const PlotRect inner{r.x + c + o, r.y + 2.0f,
                         r.width - c - o - (std::min(a, 0.2f * r.width) + 2.0f),
                         r.height - kLabelRowHeight - 6.0f};
    if (!inner.drawable()) return inner;
    const float left = inner.x, top = inner.y, bottom = inner.y + inner.height;

    const std::size_t k = tick_step(ticks.widest, inner.width, ticks.values.size());
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        const float x = axis_position(ticks.values[i], primary.scale, left, inner.width);
        if (gridlines) add_frame_line(canvas, x, top, x, bottom, kGridlineGrey);
        // Gridlines are drawn for every tick and only the texts are thinned out.
        if (i % k == 0)
            add_label(canvas, ticks.texts[i], x, bottom + 3.0f, TextAnchor::Middle,
                      TextBaseline::Top);
    }
    const float x_base = axis_position(value_base(primary.scale), primary.scale, left, inner.width);
    add_frame_line(canvas, x_base, top, x_base, bottom, kAxisLineGrey);

    const std::size_t n = categories.size();
    const float u = inner.height / static_cast<float>(std::max<std::size_t>(n, 1));
    // Stacked texts collide by height, not width, so the row height is the extent: slots 5 high
    // give 12.6 / 5 = 2.52, so every 3rd category is labelled.
    const std::size_t ck = label_step(kLabelRowHeight, u, n);
    // The room is c - 6; unnarrowed that is the widest text as measured, so
    // rounding in (6 + widest) - 6 cannot cut the widest category.
    const float room = c < m ? c - 6.0f : widest_category;
    for (std::size_t i = 0; i < n; i += ck) {
        add_label(canvas, fit_text(canvas, categories[i], kLabelSize, room), left - 4.0f,
                  bottom - (static_cast<float>(i) + 0.5f) * u, TextAnchor::End,
                  TextBaseline::Middle);
    }
    // edge is the right side of the current level's column. It starts left of the category texts
    // and moves outwards by each column's width.
    float edge = left - c;
    for (std::size_t j = 0; j < levels.size(); ++j) {
        const std::vector<std::string>& level = levels[j];
        const float lw = level_widths[j];
        for (const CategorySpan& span : category_groups(level, n)) {
            const float s = static_cast<float>(span.start), e = static_cast<float>(span.end);
            if (span.start < level.size() && !level[span.start].empty()) {
                add_label(canvas, fit_text(canvas, level[span.start], kLabelSize, lw - 4.0f),
                          edge - lw / 2.0f, bottom - (s + e) / 2.0f * u, TextAnchor::Middle,
                          TextBaseline::Middle);
            }
            // s * u is the lower side of the group, because categories count up from the bottom.
            // The line crosses the nearer columns to reach the plot.
            if (span.start > 0)
                add_frame_line(canvas, edge - lw, bottom - s * u, left, bottom - s * u,
                               kAxisLineGrey);
        }
        // Separators mark lower sides only, so the topmost group is closed here.
        add_frame_line(canvas, edge - lw, top, left, top, kAxisLineGrey);
        edge -= lw;
    }
    return inner;
}

}  // namespace

bool PlotRect::drawable() const {
    // Margins can leave a negative size, which the comparison with 4 rejects; isfinite also rules
    // out infinity.
    return std::isfinite(width) && std::isfinite(height) && width > 4 && height > 4;
}

void add_label(const ChartCanvas& canvas, std::string text, float x, float y, TextAnchor h,
               TextBaseline v, Rgba color) {
    if (text.empty()) return;
    // The canvas is const, but its list is a reference, so this appends to the caller's display
    // list.
    canvas.list.emplace_back(TextPrim{std::move(text), x, y, kLabelSize, color, 0.0f, false, h, v});
}

void add_frame_line(const ChartCanvas& canvas, float x0, float y0, float x1, float y1, Rgba color) {
    canvas.list.emplace_back(PolylinePrim{{{x0, y0}, {x1, y1}}, color, kFrameLineWidth, false});
}

PlotRect draw_axis_frame(const ChartCanvas& canvas, const PlotRect& plot_rect,
                         const CategoryAxis& categories, const ValueAxis& primary,
                         const ValueAxis* secondary, bool horizontal, bool gridlines) {
    if (horizontal) return draw_horizontal(canvas, plot_rect, categories, primary, gridlines);
    return draw_vertical(canvas, plot_rect, categories, primary, secondary, gridlines);
}

}  // namespace calvix::chart
