// engine/command_families/format/style_commands.cpp — the style commands that change one
// field of every target style: the on/off formats, font name, size and
// underline, alignment, indent, rotation and the font and fill colours.
#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/limits.h"

namespace calvix::engine::format {

namespace {

// -- On/off formats ------------------------------------------------------------

struct StyleFlag {
    // Plain function pointers suffice because the lambdas below capture nothing, which also lets
    // the table entries be constexpr. A getter and its setter must address the same field, since
    // the toggle negates what the getter reads and hands the result to the setter.
    bool (*get)(const model::Style&);
    void (*set)(model::Style&, bool);
};

// Works out one value and gives it to all targets, so a mixed selection ends up uniform. With A1
// bold and active and B1 plain, a call without `on` reads true from A1 and makes both not bold.
CommandResult toggle_style_flag(Engine& engine, const Json& params, StyleFlag flag) {
    bool value = false;
    // An explicit `on` wins, and the active cell is then not looked up at all. Only the toggling
    // path can fail for want of an active cell style.
    if (const std::optional<bool> on = param_bool(params, "on")) {
        value = *on;
    } else {
        auto active = active_cell_style(engine);
        if (!active) return std::unexpected(active.error());
        value = !flag.get(*active);
    }
    // The callback captures by reference, which is sound here because run_restyle is called while
    // `flag` and `value` are still in scope. The other commands that build a `change` rely on the
    // same thing.
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { flag.set(s, value); });
    };
    auto done = run_restyle(engine, params, change);
    if (!done) return done;
    // Reports the value that was applied, so a caller that sent no `on` learns which way the
    // toggle went.
    return Json{{"on", value}};
}

constexpr StyleFlag kBold{[](const model::Style& s) { return s.font.bold; },
                          [](model::Style& s, bool v) { s.font.bold = v; }};
constexpr StyleFlag kItalic{[](const model::Style& s) { return s.font.italic; },
                            [](model::Style& s, bool v) { s.font.italic = v; }};
constexpr StyleFlag kStrike{[](const model::Style& s) { return s.font.strike; },
                            [](model::Style& s, bool v) { s.font.strike = v; }};
// Superscript and subscript share the single field `vert`, so they exclude each other: turning one
// on replaces the other without a separate clearing step.
constexpr StyleFlag kSuper{
    [](const model::Style& s) { return s.font.vert == model::VertAlign::Superscript; },
    [](model::Style& s, bool v) {
        // Off means Baseline whatever the field held before, because the field has no memory of an
        // earlier position.
        s.font.vert = v ? model::VertAlign::Superscript : model::VertAlign::Baseline;
    }};
constexpr StyleFlag kSub{
    [](const model::Style& s) { return s.font.vert == model::VertAlign::Subscript; },
    [](model::Style& s, bool v) {
        s.font.vert = v ? model::VertAlign::Subscript : model::VertAlign::Baseline;
    }};
constexpr StyleFlag kWrap{[](const model::Style& s) { return s.align.wrap; },
                          [](model::Style& s, bool v) { s.align.wrap = v; }};
constexpr StyleFlag kShrink{[](const model::Style& s) { return s.align.shrink; },
                            [](model::Style& s, bool v) { s.align.shrink = v; }};
// Unlike the other flags this one sits under `protection` and not under font or alignment, but it
// toggles through the same path.
constexpr StyleFlag kLocked{[](const model::Style& s) { return s.protection.locked; },
                            [](model::Style& s, bool v) { s.protection.locked = v; }};

// -- Fonts -----------------------------------------------------------------------

constexpr std::array<float, 15> kSizeSteps{8,  9,  10, 11, 12, 14, 16, 18,
                                           20, 24, 28, 36, 48, 72, 96};
// Upper bound for font_size and the last stop of step_font_size above the table. The text of the
// range error in font_size repeats this number, so change both together.
constexpr float kLargestFont = 409;

// Shared by the direct and the stepping command. The size is taken as given, so callers have to
// bring it into range first.
CommandResult set_font_size(Engine& engine, const Json& params, float size) {
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.font.size = size; });
    };
    return run_restyle(engine, params, change);
}

// Steps from the active cell's size and sets that one result on all targets; they don't each step
// from their own size. Up goes 11 to 12 and 96 to 409, down goes 11 to 10 and 8 to 1. A size
// between two entries moves to its neighbour: 10.5 becomes 11 or 10.
CommandResult step_font_size(Engine& engine, const Json& params, bool up) {
    auto active = active_cell_style(engine);
    if (!active) return std::unexpected(active.error());
    const float d = active->font.size;
    // These starting values are the ends of the range and stay in force when the table holds no
    // larger or no smaller entry.
    float size = up ? kLargestFont : 1.0f;
    if (up) {
        // upper_bound finds the first entry strictly greater than the current size. With
        // lower_bound, a size already in the table, such as 12, would find itself and never grow.
        const auto it = std::upper_bound(kSizeSteps.begin(), kSizeSteps.end(), d);
        if (it != kSizeSteps.end()) size = *it;
    } else if (d > kLargestFont) {
        // A size above the limit first comes down to the limit; without this case 500 would drop
        // straight to 96.
        size = kLargestFont;
    } else {
        // Walks from the largest entry down, so the first one below `d` is the nearest smaller
        // step. The strict comparison keeps 12 from matching itself.
        for (auto it = kSizeSteps.rbegin(); it != kSizeSteps.rend(); ++it)
            if (d > *it) {
                size = *it;
                break;
            }
    }
    auto done = set_font_size(engine, params, size);
    if (!done) return done;
    return Json{{"size", size}};
}

// -- Alignment --------------------------------------------------------------------

CommandResult horizontal(Engine& engine, const Json& params, model::HAlign requested) {
    // Needed even when `on` is given, so the command fails without an active cell style, unlike
    // vertical alignment, which never asks for one.
    auto active = active_cell_style(engine);
    if (!active) return std::unexpected(active.error());
    model::HAlign value = requested;
    // Choosing the alignment the active cell already has returns the targets to General: Center on
    // a centred cell gives General. Passing `on` switches this toggling off, and the requested
    // alignment is applied as it is.
    if (active->align.h == requested && !param_member(params, "on")) value = model::HAlign::General;
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.align.h = value; });
    };
    return run_restyle(engine, params, change);
}

// Sets the value outright. Repeating the command doesn't toggle back to a default, as it does for
// horizontal alignment.
CommandResult vertical(Engine& engine, const Json& params, model::VAlign value) {
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.align.v = value; });
    };
    return run_restyle(engine, params, change);
}

// Here the new value comes from each style's own indent, so targets with indents 1 and 3 become 2
// and 4 and keep their difference. `delta` is +1 or -1 from the commands below.
CommandResult step_indent(Engine& engine, const Json& params, int delta) {
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) {
            const int n = int{s.align.indent} + delta;
            // Clamping has to come before the narrowing cast: an indent of 0 stepped down gives
            // -1, which would turn into 255 as an unsigned byte.
            s.align.indent = static_cast<std::uint8_t>(std::clamp(n, 0, kMostIndent));
            using H = model::HAlign;
            // An indent above zero moves these alignments to Left, while the alignments not listed
            // stay. A centred cell going from 0 to 1 becomes Left with indent 1. Stepping down
            // from 1 gives 0 and leaves the alignment alone.
            if (n > 0 &&
                (s.align.h == H::General || s.align.h == H::Center || s.align.h == H::Fill ||
                 s.align.h == H::Justify || s.align.h == H::CenterAcross))
                s.align.h = H::Left;
        });
    };
    return run_restyle(engine, params, change);
}

// A marker for stacked text and not an angle. It lies outside -90 to 90, so no numeric input can
// produce it; the number 255 is clamped to 90.
constexpr std::int16_t kVerticalText = 255;

// Turns a keyword or a number into the stored rotation. Positive values turn the text
// counterclockwise. Missing, unknown or otherwise typed input gives 0, so the command then removes
// the rotation and reports no error.
std::int16_t angle_param(const Json& params) {
    const Json* angle = param_member(params, "angle");
    if (!angle) return 0;
    if (angle->is_string()) {
        const std::string& t = angle->get_ref<const std::string&>();
        if (t == "up") return 90;
        if (t == "down") return -90;
        if (t == "vertical") return kVerticalText;
        if (t == "clockwise") return -45;
        if (t == "counterclockwise") return 45;
        return 0;
    }
    if (angle->is_number()) {
        const double a = angle->get<double>();
        // Checked before the conversion because clamp passes NaN through, and converting NaN to an
        // integer is undefined behaviour.
        if (std::isnan(a)) return 0;
        // Clamping first guarantees that the value fits the 16-bit result. The fraction is cut
        // towards zero: 44.9 gives 44 and -44.9 gives -44.
        return static_cast<std::int16_t>(std::trunc(std::clamp(a, -90.0, 90.0)));
    }
    return 0;
}

// -- Colours ------------------------------------------------------------------------

calvix::Expected<model::Color, CommandError> color_param(const Json& params, std::string_view id) {
    const Json* given = param_member(params, "color");
    std::optional<model::Color> color = given ? parse_color_param(*given) : std::nullopt;
    if (!color) return std::unexpected(CommandError::invalid(id, "missing or invalid `color`"));
    return *color;
}

}  // namespace

CommandResult bold(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kBold);
}
CommandResult italic(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kItalic);
}
CommandResult strikethrough(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kStrike);
}
CommandResult superscript(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kSuper);
}
CommandResult subscript(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kSub);
}
CommandResult wrap_text(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kWrap);
}
CommandResult shrink_to_fit(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kShrink);
}
CommandResult lock_cell(Engine& e, const Json& p) {
    return toggle_style_flag(e, p, kLocked);
}

CommandResult font_name(Engine& engine, const Json& params) {
    const Json* name = param_member(params, "name");
    if (!name || !name->is_string())
        return std::unexpected(CommandError::invalid(command_ids::kHomeFontName, "missing `name`"));
    const std::string& text = name->get_ref<const std::string&>();
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) {
            // Charset and family described the previous font, so they are cleared with the name;
            // otherwise the new name would be stored with the old font's hints.
            s.font.name = text;
            s.font.charset.reset();
            s.font.family.reset();
        });
    };
    return run_restyle(engine, params, change);
}

CommandResult font_size(Engine& engine, const Json& params) {
    const Json* size = param_member(params, "size");
    if (!size || !size->is_number())
        return std::unexpected(CommandError::invalid(command_ids::kHomeFontSize, "missing `size`"));
    const double given = size->get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected as well.
    if (!(given >= 1 && given <= kLargestFont))
        return std::unexpected(CommandError::message("The number must be between 1 and 409."));
    // Rounds to the nearest half point: 10.3 gives 20.6, then 21, then 10.5, while 10.2 gives 10.
    // Both limits are whole numbers, so rounding can't leave the range.
    return set_font_size(engine, params, static_cast<float>(std::round(given * 2) / 2));
}

CommandResult increase_font_size(Engine& e, const Json& p) {
    return step_font_size(e, p, true);
}
CommandResult decrease_font_size(Engine& e, const Json& p) {
    return step_font_size(e, p, false);
}

CommandResult underline(Engine& engine, const Json& params) {
    using U = model::Underline;
    // Single stands for a missing `style` and also for a text that isn't recognised.
    U requested = U::Single;
    if (const Json* style = param_member(params, "style"); style && style->is_string()) {
        const std::string& t = style->get_ref<const std::string&>();
        requested = t == "none"               ? U::None
                    : t == "double"           ? U::Double
                    : t == "singleAccounting" ? U::SingleAccounting
                    : t == "doubleAccounting" ? U::DoubleAccounting
                                              : U::Single;
    }
    auto active = active_cell_style(engine);
    if (!active) return std::unexpected(active.error());
    // Compares the kind of underline and not just its presence: asking for Double on a singly
    // underlined cell switches to Double, and asking again removes it. An explicit `on` replaces
    // this result on the next line.
    bool on = active->font.underline != requested;
    on = *param_bool(params, "on", on);
    const U value = on ? requested : U::None;
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.font.underline = value; });
    };
    auto done = run_restyle(engine, params, change);
    if (!done) return done;
    return Json{{"on", on}};
}

CommandResult double_underline(Engine& engine, const Json& params) {
    // Works on a copy because `params` is const and belongs to the caller. Params that aren't an
    // object are replaced by an empty one, since a string key can't be set on, say, an array.
    Json with = params.is_object() ? params : Json::object();
    // Overwrites a `style` the caller may have sent; the other members, such as `on`, pass through
    // to underline.
    with["style"] = "double";
    return underline(engine, with);
}

CommandResult align_left(Engine& e, const Json& p) {
    return horizontal(e, p, model::HAlign::Left);
}
CommandResult align_center(Engine& e, const Json& p) {
    return horizontal(e, p, model::HAlign::Center);
}
CommandResult align_right(Engine& e, const Json& p) {
    return horizontal(e, p, model::HAlign::Right);
}
CommandResult justify(Engine& e, const Json& p) {
    return horizontal(e, p, model::HAlign::Justify);
}
CommandResult align_top(Engine& e, const Json& p) {
    return vertical(e, p, model::VAlign::Top);
}
CommandResult align_middle(Engine& e, const Json& p) {
    return vertical(e, p, model::VAlign::Center);
}
CommandResult align_bottom(Engine& e, const Json& p) {
    return vertical(e, p, model::VAlign::Bottom);
}
CommandResult increase_indent(Engine& e, const Json& p) {
    return step_indent(e, p, 1);
}
CommandResult decrease_indent(Engine& e, const Json& p) {
    return step_indent(e, p, -1);
}

CommandResult orientation(Engine& engine, const Json& params) {
    // Resolved once before the restyle, so all targets get the same angle whatever rotation they
    // had.
    const std::int16_t angle = angle_param(params);
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.align.rotation = angle; });
    };
    return run_restyle(engine, params, change);
}

CommandResult font_color(Engine& engine, const Json& params) {
    // The colour is validated before any style is touched, so bad input changes nothing.
    auto color = color_param(params, command_ids::kHomeFontColor);
    if (!color) return std::unexpected(color.error());
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.font.color = *color; });
    };
    return run_restyle(engine, params, change);
}

CommandResult fill_color(Engine& engine, const Json& params) {
    auto color = color_param(params, command_ids::kHomeFillColor);
    if (!color) return std::unexpected(color.error());
    // The automatic colour is how a caller asks for no fill.
    const bool none = color->is_auto();
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) {
            s.fill.pattern = none ? model::PatternType::None : model::PatternType::Solid;
            // In a solid fill the foreground is the colour that shows. The background is reset so
            // that no colour of an earlier pattern stays behind.
            s.fill.fg = *color;
            s.fill.bg = model::Color();
        });
    };
    return run_restyle(engine, params, change);
}

}  // namespace calvix::engine::format
