// ui/app/toolkit_state.h — the program's own entries in the toolkit's
// memory: what widgets that hold only the toolkit context read (the
// interface language above all). The picture caches keep their own entries
// (ui/grid/cell).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The interface language stored for this frame, or English.
std::uint8_t current_language(const toolkit::Context& context);
void set_current_language(toolkit::Context& context, std::uint8_t language);

// The colour picker's recent colours (empty when none are stored).
std::vector<std::string> recent_colors(const toolkit::Context& context);
void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors);

}  // namespace calvix::ui
