// ui/app/toolkit_state.cpp — the program's entries in toolkit memory.
#include "ui/app/toolkit_state.h"

#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Stores two values in the toolkit context's memory, each under its own constant id. A getter and
// its setter must use the same id and the same value type, and a getter gives a default when
// nothing is stored.
constexpr toolkit::Id kLanguage = toolkit::id_of("calvix.language");
constexpr toolkit::Id kRecentColors = toolkit::id_of("calvix.recent_colors");

}  // namespace

std::uint8_t current_language(const toolkit::Context& context) {
    return context.memory().get<std::uint8_t>(kLanguage).value_or(0);
}

void set_current_language(toolkit::Context& context, std::uint8_t language) {
    context.memory().insert<std::uint8_t>(kLanguage, language);
}

std::vector<std::string> recent_colors(const toolkit::Context& context) {
    return context.memory()
        .get<std::vector<std::string>>(kRecentColors)
        .value_or(std::vector<std::string>{});
}

void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors) {
    // Replaces the whole list; a caller adding one colour reads the list first.
    context.memory().insert(kRecentColors, std::move(colors));
}

}  // namespace calvix::ui
