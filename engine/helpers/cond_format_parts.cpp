// engine/helpers/cond_format_parts.cpp — conditional-format pieces.
#include "engine/helpers/cond_format_parts.h"

#include <algorithm>

namespace calvix::engine {

// The pointers lead into formats and hold only until that list is changed. A format is listed once
// even when several of its ranges contain the cell.
std::vector<std::pair<std::size_t, const model::CondFormat*>> cond_formats_at(
    const std::vector<model::CondFormat>& formats, CellRef cell) {
    std::vector<std::pair<std::size_t, const model::CondFormat*>> out;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const auto& ranges = formats[i].ranges;
        if (std::any_of(ranges.begin(), ranges.end(),
                        [&](const RangeRef& r) { return r.contains(cell); }))
            out.emplace_back(i, &formats[i]);
    }
    return out;
}

std::vector<double> threshold_values(const std::vector<model::CfValueKind>& thresholds,
                                     CfValueResolver resolve) {
    std::vector<double> out;
    out.reserve(thresholds.size());
    for (const model::CfValueKind& t : thresholds) out.push_back(resolve(t));
    return out;
}

std::vector<ScaleStop> color_scale_stops(
    const std::vector<std::pair<model::CfValueKind, model::Color>>& stops,
    const model::Theme& theme, CfValueResolver resolve) {
    std::vector<ScaleStop> out;
    out.reserve(stops.size());
    for (const auto& [threshold, color] : stops) {
        // White is what an Auto colour keeps; the other kinds overwrite it.
        model::Rgb rgb{255, 255, 255};
        switch (color.kind()) {
            case model::Color::Kind::Auto:
                break;
            case model::Color::Kind::Rgb:
                rgb = model::rgb_from_u32(color.rgb_value());
                break;
            case model::Color::Kind::Theme: {
                const std::uint8_t slot = color.theme_index();
                // The slot is checked against the theme's own list too, which may hold fewer than
                // 12 colours. The tint is applied to the black fallback as well.
                const model::Rgb base = slot < 12 && slot < theme.colors.size()
                                            ? model::rgb_from_u32(theme.colors[slot])
                                            : model::Rgb{0, 0, 0};
                // The tint is stored in thousandths: 400 is passed on as 0.4.
                rgb = model::apply_tint(base, color.tint() / 1000.0);
                break;
            }
        }
        out.push_back({resolve(threshold), rgb.r, rgb.g, rgb.b});
    }
    return out;
}

bool in_month_at_offset(std::int32_t today_year, std::int32_t today_month,
                        std::optional<std::pair<std::int32_t, std::int32_t>> date,
                        std::int32_t offset) noexcept {
    if (!date) return false;
    // Months are counted from 0 here so that division splits off the years, and in 64 bits so that
    // a large offset cannot overflow.
    const std::int64_t t = std::int64_t{today_month} - 1 + offset;
    std::int64_t years = t / 12;
    std::int64_t month = t % 12;
    // Division in C++ rounds toward zero, so a negative month has to borrow a year. January with
    // offset -1 gives t = -1, hence years 0 and month -1, which become -1 and 11: December of the
    // year before.
    if (month < 0) {
        month += 12;
        years -= 1;
    }
    return date->first == today_year + years && date->second == month + 1;
}

void prune_empty_cond_formats(std::vector<model::CondFormat>& formats) {
    std::erase_if(formats, [](const model::CondFormat& f) { return f.ranges.empty(); });
}

}  // namespace calvix::engine
