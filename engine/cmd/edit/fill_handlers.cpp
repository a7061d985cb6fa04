// engine/cmd/edit/fill_handlers.cpp — the fill commands' entries for the
// editing family's table.
#include "engine/cmd/edit/fill_handlers.h"

#include "engine/cmd/edit/fill_commands.h"

namespace calvix::engine {

namespace {

constexpr HandlerEntry kHandlers[] = {
    {"edit.fillDown", run_fill_down},   {"edit.fillRight", run_fill_right},
    {"edit.fillUp", run_fill_up},       {"edit.fillLeft", run_fill_left},
    {"edit.autoFill", run_auto_fill},   {"edit.fillSeries", run_fill_series},
    {"edit.flashFill", run_flash_fill},
};

}  // namespace

std::span<const HandlerEntry> fill_handlers() {
    return kHandlers;
}

}  // namespace calvix::engine
