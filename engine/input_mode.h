// engine/input_mode.h — InputMode: what the interface is doing with the
// active cell, kept apart from the Engine so that the interface's window
// state can hold it without the whole engine.
#pragma once

#include <cstdint>

#include "model/enum_text.h"

namespace calvix::engine {

// What the interface is doing with the active cell: nothing, entering a new
// content, editing the content, or pointing at cells for a formula.
enum class InputMode : std::uint8_t { Ready, Enter, Edit, Point };
constexpr model::EnumNames<4> enum_names(InputMode) noexcept {
    return {"Ready", "Enter", "Edit", "Point"};
}

}  // namespace calvix::engine
