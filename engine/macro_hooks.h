// engine/macro_hooks.h — the questions run_command asks about a macro run:
// whether a finished run is to be discarded, and whether a paused run holds
// the active document.
#pragma once

namespace calvix::engine {

class Engine;

// Drops a run that has finished and only waits to be discarded.
void discard_finished_macro_run(Engine& engine);
// True when a paused run holds the active document.
bool macro_holds_active_document(const Engine& engine);

}  // namespace calvix::engine
