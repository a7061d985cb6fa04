// ui/widgets/toolkit_state.cpp — the program's entries in toolkit memory.
#include "ui/widgets/toolkit_state.h"

#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui {

namespace {

// Mixing the area into the id gives each palette its own entry, so the state of "home.fill" does
// not show up in "home.font".
toolkit::Id palette_id(toolkit::Id area) noexcept {
    return toolkit::id_with(area, ids::kColorPalette);
}
// Derived from the palette's id, one level deeper, so the editor's entry is separate from the
// cursor's and either can be cleared while the other stays.
toolkit::Id more_colors_id(toolkit::Id area) noexcept {
    return toolkit::id_with(palette_id(area), ids::kMoreColors);
}

// An optional value stored whole: a missing entry reads as none.
template <class T>
std::optional<T> read_optional(const toolkit::Context& context, toolkit::Id id) {
    // The lookup yields an optional around the stored optional: the outer one is empty when there
    // is no entry, the inner one when none was written. value_or folds both cases into a plain
    // nullopt.
    return context.memory().get<std::optional<T>>(id).value_or(std::nullopt);
}

}  // namespace

std::uint8_t current_language(const toolkit::Context& context) {
    return context.memory().get<std::uint8_t>(ids::kLanguage).value_or(0);
}

void set_current_language(toolkit::Context& context, std::uint8_t language) {
    // The type is spelled out to match the one current_language asks for; both have to change
    // together.
    context.memory().insert<std::uint8_t>(ids::kLanguage, language);
}

std::vector<std::string> recent_colors(const toolkit::Context& context) {
    return context.memory()
        .get<std::vector<std::string>>(ids::kRecentColors)
        .value_or(std::vector<std::string>{});
}

void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors) {
    context.memory().insert(ids::kRecentColors, std::move(colors));
}

}  // namespace calvix::ui

namespace calvix::ui {

std::optional<PaletteCursor> palette_cursor(const toolkit::Context& context, toolkit::Id area) {
    return read_optional<PaletteCursor>(context, palette_id(area));
}

void set_palette_cursor(toolkit::Context& context, toolkit::Id area,
                        std::optional<PaletteCursor> cursor) {
    // The optional itself is stored, which is the type read_optional asks for. Writing nullopt
    // therefore replaces an earlier cursor instead of leaving it in place.
    context.memory().insert(palette_id(area), cursor);
}

std::optional<MoreColorsState> more_colors_state(const toolkit::Context& context,
                                                 toolkit::Id area) {
    return read_optional<MoreColorsState>(context, more_colors_id(area));
}

void set_more_colors_state(toolkit::Context& context, toolkit::Id area,
                           std::optional<MoreColorsState> state) {
    context.memory().insert(more_colors_id(area), std::move(state));
}

}  // namespace calvix::ui
