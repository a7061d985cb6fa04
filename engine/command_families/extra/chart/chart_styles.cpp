// engine/command_families/extra/chart/chart_styles.cpp — quick layouts, palettes and series
// colours.
#include "engine/command_families/extra/chart/chart_styles.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/command_families/extra/chart/chart_move.h"
#include "engine/command_families/extra/objects/ink_shapes.h"
#include "engine/command_families/insert/chart_edit.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Applies preset layouts and colours to a chart through commit_chart_edit. Each command reads its
// parameters before the edit, replacing absent or unusable values with defaults instead of
// failing. Series colours come from palette_color, which tries an explicit colour list, then a
// named palette whose shades are spread by ramp; an empty result removes the series' own colour.
std::optional<std::uint32_t> count_param(const Json& params, const char* key) {
    const Json* v = param_member(params, key);
    return v ? saturated_id(*v) : std::nullopt;
}

// Gives step * index + start, held within -800 to 800 so it fits 16 bits. With step 200 and start
// -400, index 0 gives -400, index 2 gives 0, and index 6 onwards gives 800. Capping the index
// keeps the product far from overflow.
std::int16_t ramp(std::size_t index, std::int64_t step, std::int64_t start) {
    const std::int64_t i = static_cast<std::int64_t>(std::min<std::size_t>(index, 1'000'000));
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(step * i + start, -800, 800));
}

// The accent number after "accent" (repeated), 1 to 6.
std::uint8_t accent_number(std::string_view palette) {
    while (palette.starts_with("accent")) palette.remove_prefix(6);
    // from_chars does not accept a plus sign, so one is removed here.
    if (palette.starts_with('+')) palette.remove_prefix(1);
    std::uint8_t n = 0;
    const auto [end, ec] = std::from_chars(palette.data(), palette.data() + palette.size(), n);
    // The whole remainder must be a number: "accent", "accent0", "accent2x" and "accent300" (too
    // large for eight bits) all give 1, while "accent9" is lowered to 6.
    if (ec != std::errc() || end != palette.data() + palette.size() || n == 0) return 1;
    return std::min<std::uint8_t>(n, 6);
}

}  // namespace

// A non-empty list wins over the palette name and repeats: with three colours, index 4 takes the
// second. An unknown palette gives nothing.
std::optional<model::Color> palette_color(std::span<const model::Color> colors,
                                          std::string_view palette, std::size_t index) {
    if (!colors.empty()) return colors[index % colors.size()];
    if (palette == "monochrome") return model::Color::theme(4, ramp(index, 200, -400));
    if (palette.size() < 6 || !palette.starts_with("accent")) return std::nullopt;
    // Accents 1 to 6 map to theme indices 4 to 9. For "accent2" at index 3 that is theme 5 with
    // 250 * 3 - 500 = 250.
    return model::Color::theme(static_cast<std::uint8_t>(3 + accent_number(palette)),
                               ramp(index, 250, -500));
}

CommandResult quick_layout(Engine& engine, const Json& params) {
    std::uint32_t layout = count_param(params, "layout").value_or(1);
    // Anything outside 2 to 6, including 0, becomes layout 1, which keeps the table index below
    // within its six entries.
    if (layout < 2 || layout > 6) layout = 1;
    using L = model::LegendPos;
    constexpr L kLegend[] = {L::Right, L::Top, L::Bottom, L::Bottom, L::None, L::Right};
    return commit_chart_edit(engine, params,
                             [&](model::Chart& chart) -> calvix::Expected<void, CommandError> {
                                 chart.legend = kLegend[layout - 1];
                                 // Layouts 2 and 4 show labels without gridlines; the others show
                                 // gridlines without labels.
                                 chart.data_labels = layout == 2 || layout == 4;
                                 chart.gridlines = !chart.data_labels;
                                 // Layouts 5 and 6 add axis titles but keep existing text; the
                                 // lower ones discard it.
                                 if (layout >= 5) {
                                     if (!chart.x_title) chart.x_title = default_axis_title();
                                     if (!chart.y_title) chart.y_title = default_axis_title();
                                 } else {
                                     chart.x_title.reset();
                                     chart.y_title.reset();
                                 }
                                 return {};
                             });
}

CommandResult change_chart_colors(Engine& engine, const Json& params) {
    // Entries that are not strings or don't parse are skipped, so the list that repeats may be
    // shorter than the one given. If none parse, the palette applies.
    std::vector<model::Color> colors;
    if (params.is_object())
        if (const auto it = params.find("colors"); it != params.end() && it->is_array())
            for (const Json& v : *it)
                if (v.is_string())
                    if (auto rgb = model::parse_rgb_hex(v.get_ref<const std::string&>()))
                        colors.push_back(model::Color::rgb(*rgb));
    const std::string palette(param_str(params, "palette").value_or("colorful"));
    return commit_chart_edit(engine, params,
                             [&](model::Chart& chart) -> calvix::Expected<void, CommandError> {
                                 // The default "colorful" is not a name palette_color knows, so
                                 // without a list it clears each series' colour.
                                 for (std::size_t i = 0; i < chart.series.size(); ++i)
                                     chart.series[i].color = palette_color(colors, palette, i);
                                 return {};
                             });
}

CommandResult format_selection(Engine& engine, const Json& params) {
    const std::uint32_t series = count_param(params, "series").value_or(0);
    const auto hex = param_str(params, "color");
    // A missing or unreadable colour clears the series' colour.
    const auto rgb = hex ? model::parse_rgb_hex(*hex) : std::nullopt;
    return commit_chart_edit(
        engine, params, [&](model::Chart& chart) -> calvix::Expected<void, CommandError> {
            // An index past the end changes nothing, yet the command still succeeds.
            if (series < chart.series.size())
                chart.series[series].color =
                    rgb ? std::optional(model::Color::rgb(*rgb)) : std::optional<model::Color>();
            return {};
        });
}

}  // namespace calvix::engine
