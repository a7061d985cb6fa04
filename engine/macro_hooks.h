// engine/macro_hooks.h — the questions run_command asks about a macro run:
// whether a finished run is to be discarded, and whether a paused run holds
// the active document.
#pragma once

#include <optional>
#include <string>

namespace calvix::engine {

class Engine;

// Drops a run that has finished and only waits to be discarded, and a paused
// debugger session whose undo group was closed by something else.
void discard_finished_macro_run(Engine& engine);
// Drops a paused session whose undo group is no longer open and gives its
// macro's name; nothing when there is none, it is executing or still sound.
std::optional<std::string> drop_stale_debug_session(Engine& engine);
// True when a paused run holds the active document.
bool macro_holds_active_document(const Engine& engine);

}  // namespace calvix::engine
