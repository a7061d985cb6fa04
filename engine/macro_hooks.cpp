// engine/macro_hooks.cpp — what run_command asks of a macro run in progress.
#include "engine/macro_hooks.h"

#include <algorithm>

#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

// Answers what run_command needs to know about the one macro run kept in Engine::macro_run. A
// finished run is reset first, then the stale check runs on whatever session is left. The checks
// change nothing while the run is taken out to execute steps.
void discard_finished_macro_run(Engine& engine) {
    if (engine.macro_run && engine.macro_run->finished) engine.macro_run.reset();
    (void)drop_stale_debug_session(engine);
}

std::optional<std::string> drop_stale_debug_session(Engine& engine) {
    if (!engine.macro_run || !engine.macro_run->run || !engine.macro_run->undo_group)
        return std::nullopt;
    const std::uint64_t group = *engine.macro_run->undo_group;
    // The group id is looked up among the open undo groups, so a paused session lives only as long
    // as its group does.
    if (std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                    [&](const UndoGroup& g) { return g.id == group; }))
        return std::nullopt;
    std::string name = std::move(engine.macro_run->name);
    engine.macro_run.reset();
    return name;
}

bool macro_holds_active_document(const Engine& engine) {
    if (!engine.has_active_document() || !engine.macro_run || engine.macro_run->executing)
        return false;
    const std::uint64_t doc = engine.documents[engine.active_doc].id;
    const auto& held = engine.macro_run->held_documents;
    return std::find(held.begin(), held.end(), doc) != held.end();
}

}  // namespace calvix::engine
