// engine/cmd/views/views_handlers.h — the handlers of "view.customViews" and
// "formulas.watchWindow", found by command id.
#pragma once

#include <span>

#include "engine/cmd/command_row.h"

namespace calvix::engine {

std::span<const HandlerEntry> views_handlers();

}  // namespace calvix::engine
