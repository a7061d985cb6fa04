// engine/command_families/page_layout/page_setup_groups.cpp — orientation, paper size,
// margins and scale to fit of the active sheet. None of them fails on its
// parameters: each edit runs inside `commit` and returns null.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Edits one group of the active sheet's page setup per handler. Each handler turns its parameters
// into plain values and passes `edit_active_print` a function that writes them into the sheet's
// settings. Values that cannot be used are replaced by a default, clamped or left out, where
// `page_setup` would reject some of them. For margins and scaling the order inside that function
// decides which of two given settings wins.
std::optional<model::Margins> margin_preset(std::optional<std::string_view> name) {
    // An absent name compares unequal to each literal, so it ends as none like an unknown name,
    // and the current margins stay.
    if (name == "normal") return model::Margins{};
    if (name == "wide") return model::Margins{1, 1, 1, 1, 0.5f, 0.5f};
    if (name == "narrow") return model::Margins{0.25f, 0.25f, 0.75f, 0.75f, 0.3f, 0.3f};
    return std::nullopt;
}

// A fit count: a whole number that is not negative, capped; 0 otherwise.
std::uint16_t fit_pages(const Json& params, const char* key) {
    const Json* it = param_member(params, key);
    if (!it) return 0;
    if (it->is_number_unsigned())
        return static_cast<std::uint16_t>(
            std::min<std::uint64_t>(it->get<std::uint64_t>(), kMaxFitPages));
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return static_cast<std::uint16_t>(std::min(it->get<std::int64_t>(), kMaxFitPages));
    return 0;
}

}  // namespace

namespace page_layout {

// Anything other than exactly "landscape", a missing parameter included, sets portrait.
CommandResult orientation(Engine& engine, const Json& params) {
    const auto wanted = param_str(params, "orientation") == "landscape"
                            ? model::PageOrientation::Landscape
                            : model::PageOrientation::Portrait;
    return edit_active_print(engine, [&](model::PrintSettings& p) { p.orientation = wanted; });
}

// The name is stored as given, without the size lookup that `page_setup` makes.
CommandResult size(Engine& engine, const Json& params) {
    const std::string paper(param_str(params, "paper").value_or("Letter"));
    return edit_active_print(engine, [&](model::PrintSettings& p) { p.paper = paper; });
}

CommandResult margins(Engine& engine, const Json& params) {
    const std::optional<model::Margins> preset = margin_preset(param_str(params, "preset"));
    return edit_active_print(engine, [&](model::PrintSettings& p) {
        // The preset goes first, so single margins adjust it: "wide" with `left` 0.5 changes the
        // left margin alone and keeps the preset's other five.
        if (preset) p.margins = *preset;
        float model::Margins::*const fields[] = {&model::Margins::left,   &model::Margins::right,
                                                 &model::Margins::top,    &model::Margins::bottom,
                                                 &model::Margins::header, &model::Margins::footer};
        const char* const names[] = {"left", "right", "top", "bottom", "header", "footer"};
        // Here a negative margin becomes 0, whereas `page_setup` refuses it.
        for (std::size_t i = 0; i < std::size(fields); ++i)
            if (const auto inches = param_f64(params, names[i]))
                p.margins.*fields[i] =
                    static_cast<float>(std::clamp(*inches, 0.0, kMaxMarginInches));
    });
}

CommandResult scale_to_fit(Engine& engine, const Json& params) {
    const std::optional<double> scale = param_f64(params, "scale");
    // The presence of a key is enough, whatever its value. The side left out is then 0, not its
    // old count: `width` 1 alone gives (1, 0).
    const bool fits = params.is_object() && (params.contains("width") || params.contains("height"));
    // With nothing asked, it returns before `edit_active_print`, so no transaction is started.
    if (!scale && !fits) return Json();
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;
    if (fits) fit_to = std::make_pair(fit_pages(params, "width"), fit_pages(params, "height"));
    return edit_active_print(engine, [&](model::PrintSettings& p) {
        if (scale) {
            // Drops the fraction after clamping: 99.9 becomes 99 and 500 becomes 400.
            p.scale = static_cast<std::uint16_t>(std::trunc(std::clamp(*scale, 10.0, 400.0)));
            p.fit_to.reset();
        }
        // Has to follow the reset above, so a call with both a scale and fit counts stores the
        // scale and ends with the fit set.
        if (fit_to) p.fit_to = fit_to;
    });
}

}  // namespace page_layout

}  // namespace calvix::engine
