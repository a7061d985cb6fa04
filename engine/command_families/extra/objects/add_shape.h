// engine/command_families/extra/objects/add_shape.h — the one edit that places a new drawn
// shape (shape, text box, icon or ink stroke) on a sheet: the callers build the
// complete record, this appends it in front of every earlier shape.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/command_kit/command_error.h"
#include "model/objects/shape.h"

namespace calvix::engine {

class Engine;

// Appends `shape` to sheet `sheet`'s shapes inside one commit; {"shape": id},
// or "no such sheet".
CommandResult commit_add_shape(Engine& engine, std::size_t sheet, model::Shape shape,
                               std::uint32_t id);

}  // namespace calvix::engine
