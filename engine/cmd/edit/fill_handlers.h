// engine/cmd/edit/fill_handlers.h — the built handlers of the fill commands:
// Fill Down, Right, Up and Left, AutoFill, Series and Flash Fill.
#pragma once

#include <span>

#include "engine/cmd/command_row.h"

namespace calvix::engine {

std::span<const HandlerEntry> fill_handlers();

}  // namespace calvix::engine
