// ui/grid_cell/effective_cell_style.cpp — base style, table style,
// conditional overlay and screen colours of a cell.
#include "ui/grid_cell/effective_cell_style.h"

#include "engine/tables/table_cell_style.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::ui::grid {

namespace {

constexpr ScreenColor kOpaqueBlack = opaque_rgb(0, 0, 0);
constexpr ScreenColor kOpaqueWhite = opaque_rgb(255, 255, 255);

ScreenColor from_rgb(model::Rgb c) noexcept {
    return opaque_rgb(c.r, c.g, c.b);
}

// The shifts 0, 8 and 16 pick the channels in the order opaque_rgb takes them, so they must change
// together with its packing.
std::uint8_t channel(ScreenColor c, int shift) noexcept {
    return static_cast<std::uint8_t>((c >> shift) & 0xFF);
}

}  // namespace

ScreenColor screen_color(const model::Color& color, const model::Workbook& workbook,
                         ScreenColor automatic) noexcept {
    // The theme is dereferenced for every colour, even a plain RGB one, so the workbook must have
    // one set.
    const std::optional<model::Rgb> rgb = color.to_rgb(*workbook.theme);
    return rgb ? from_rgb(*rgb) : automatic;
}

std::optional<ScreenColor> fill_color(const model::Fill& fill,
                                      const model::Workbook& workbook) noexcept {
    switch (fill.pattern) {
        case model::PatternType::None:
            return std::nullopt;
        case model::PatternType::Solid:
            // An automatic foreground counts as no fill here; without this test the cell would be
            // painted solid black.
            if (fill.fg.is_auto()) return std::nullopt;
            return screen_color(fill.fg, workbook, kOpaqueBlack);
        default: {
            // One colour stands for the pattern: a quarter foreground.
            const ScreenColor fg = screen_color(fill.fg, workbook, kOpaqueBlack);
            // Automatic colours fall back to black on white, so a pattern with both automatic
            // gives (0 + 3 × 255) / 4 = 191 per channel, a light grey.
            const ScreenColor bg = screen_color(fill.bg, workbook, kOpaqueWhite);
            const auto mix = [&](int shift) {
                return static_cast<std::uint8_t>(
                    (unsigned(channel(fg, shift)) + 3u * channel(bg, shift)) / 4u);
            };
            return opaque_rgb(mix(0), mix(8), mix(16));
        }
    }
}

EffectiveStyle effective_cell_style(const model::Workbook& workbook, std::uint64_t sheet_index,
                                    const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                    engine::CfStatsCache& cache) {
    EffectiveStyle out;
    // Inside a table this value is replaced whole, not merged into.
    out.style = workbook.styles->get(sheet.style_at(row, col));
    // The first table holding the cell lays its style's colours over it.
    if (const model::Table* table = sheet.table_at(row, col))
        out.style = engine::table_cell_style(workbook, sheet_index, *table, row, col);
    // The conditional style is merged after the table's, so its settings win, and before any
    // colour is resolved, so the fill and font colours below include it.
    out.cond = engine::cond_format_style(cache, workbook, sheet_index, row, col);
    if (out.cond && out.cond->style) merge_differential_style(out.style, *out.cond->style);

    if (const std::optional<ScreenColor> fill = fill_color(out.style.fill, workbook)) {
        out.has_fill = true;
        out.fill = *fill;
    }
    // A colour scale comes last and overrides any other fill, even where the merged style has
    // none.
    if (out.cond && out.cond->color_scale) {
        out.has_fill = true;
        out.fill = from_rgb(*out.cond->color_scale);
    }
    out.font_color = screen_color(out.style.font.color, workbook, kOpaqueBlack);
    return out;
}

}  // namespace calvix::ui::grid
