// engine/cmd/edit/edit_handlers.h — the built handlers of the editing family
// for cell entry, selection, Go To, undo and redo, clear, find and replace,
// the format painter and Edit Cell, found by command id.
#pragma once

#include <span>

#include "engine/cmd/command_row.h"

namespace calvix::engine {

std::span<const HandlerEntry> edit_core_handlers();

}  // namespace calvix::engine
