// engine/command_families/page_layout/theme.cpp — the theme presets and the theme
// command (twelve readable colours win, else the preset the name picks), and
// the effects preset stored with the theme.
#include "engine/command_families/page_layout/theme.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Holds the theme presets and writes the workbook's theme through `commit`. `theme` settles name,
// colours and fonts before the transaction opens, so an unknown name fails without an edit;
// `theme_effects` touches only the effects text and skips the commit when nothing would change.
// The table's order is the gallery order that `theme_presets` hands out, and its first entry is
// also the one `theme` falls back to when no name is given.
constexpr ThemePreset kPresets[] = {
    {"Ostrel",
     {0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132, 0x196B24, 0x0F9ED5, 0xA02B93,
      0x4EA72E, 0x467886, 0x96607D}},
    {"Slate",
     {0xFFFFFF, 0x1F2328, 0xEEF1F4, 0x3B4652, 0x4F6D8A, 0x8AA1B8, 0xC27C4C, 0x6F9A72, 0x9D6C9B,
      0xD3B25A, 0x2F6FB0, 0x7A5C8F}},
    {"Meadow",
     {0xFFFFFF, 0x16241A, 0xEEF4EA, 0x2E4A33, 0x4D8B3F, 0x9BC53D, 0xE4B33A, 0x2E8C83, 0xC4643C,
      0x7B6A9E, 0x2B7A57, 0x6E7F3A}},
    {"Ember",
     {0xFFFFFF, 0x2A1A14, 0xF6EEE8, 0x5A2E1E, 0xD9532B, 0xF2994A, 0xF2C94C, 0x8C3B2E, 0x4A6FA5,
      0x6F8F4E, 0xB5472A, 0x8C6A5A}},
    {"Ocean",
     {0xFFFFFF, 0x0B1E2D, 0xE8F1F7, 0x123A5A, 0x1F78B4, 0x33A6CC, 0x52C7B8, 0x3B5BA5, 0xF2A65A,
      0x8E6CB8, 0x1A6FA8, 0x6A7FB0}},
    {"Orchid",
     {0xFFFFFF, 0x24152B, 0xF3EDF6, 0x4B2C5E, 0x8E44AD, 0xC56CF0, 0xF78FB3, 0x3DC1D3, 0xF5CD79,
      0x63CDDA, 0x7E3FA0, 0xB066B0}},
    {"Graphite",
     {0xFFFFFF, 0x111111, 0xEDEDED, 0x333333, 0x595959, 0x7F7F7F, 0xA5A5A5, 0x3C78D8, 0xCC4125,
      0x6AA84F, 0x3C78D8, 0x8E7CC3}},
};

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run and callers
// need not copy it.
std::span<const ThemePreset> theme_presets() {
    return kPresets;
}

namespace page_layout {

CommandResult theme(Engine& engine, const Json& params) {
    const std::string name(param_str(params, "name").value_or("Ostrel"));
    std::vector<std::uint32_t> read;
    if (params.is_object())
        if (const auto it = params.find("colors"); it != params.end() && it->is_array())
            for (const Json& item : *it)
                if (const auto color = hex_color_arg(item)) read.push_back(*color);
    std::array<std::uint32_t, model::kThemeColorCount> colors{};
    // The list is taken only when exactly twelve colours were read. Twelve entries with one
    // unreadable leave eleven, so the preset named by `name` is used instead. When the list wins,
    // `name` is not looked up and may be any text.
    if (read.size() == colors.size()) {
        std::copy(read.begin(), read.end(), colors.begin());
    } else {
        const ThemePreset* preset = nullptr;
        for (const ThemePreset& p : kPresets)
            if (eq_ignore_ascii_case(p.name, name)) {
                preset = &p;
                break;
            }
        if (!preset)
            return std::unexpected(CommandError::invalid_fmt(command_ids::kPageLayoutTheme,
                                                             "unknown theme `" + name + "`"));
        colors = preset->colors;
    }
    const auto major = param_str(params, "majorFont");
    const auto minor = param_str(params, "minorFont");
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        model::Theme& theme = tx.workbook.theme.write();
        // The name is stored as the caller spelled it, so `slate` picks the Slate colours but is
        // kept in lower case.
        theme.name = name;
        theme.colors = colors;
        // Presets carry no fonts, so a font that was not passed keeps its current value even when
        // the colours change.
        if (major) theme.major_font = *major;
        if (minor) theme.minor_font = *minor;
        return Json();
    });
}

CommandResult theme_effects(Engine& engine, const Json& params) {
    const auto name = param_str(params, "name");
    if (!name || name->empty())
        return std::unexpected(
            CommandError::invalid(command_ids::kPageLayoutThemeEffects, "missing `name`"));
    // The default preset is stored as empty text rather than by its name. The comparison below
    // uses this stored form, so choosing the default on a theme that already has it counts as no
    // change.
    const std::string effects(*name == model::Theme::kDefaultEffects ? std::string_view{} : *name);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // The same preset again changes nothing, so it leaves no undo step.
    if ((*doc)->workbook().theme->effects == effects) return Json();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        tx.workbook.theme.write().effects = effects;
        return Json();
    });
}

}  // namespace page_layout

}  // namespace calvix::engine
