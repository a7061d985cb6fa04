// engine/cmd/views/views_handlers.cpp — the table of the custom-view and
// watch-window handlers.
#include "engine/cmd/views/views_handlers.h"

#include "engine/cmd/views/view_commands.h"

namespace calvix::engine {

namespace {

constexpr HandlerEntry kHandlers[] = {
    {"view.customViews", custom_views},
    {"formulas.watchWindow", watch_window},
};

}  // namespace

std::span<const HandlerEntry> views_handlers() {
    return kHandlers;
}

}  // namespace calvix::engine
