// engine/undo_bookkeeping.h — what a finished command means for the undo
// history of the document that was active when it began: at most one undo
// entry, open undo groups kept able to roll back, and trimming that leaves
// alone what an enclosing command or an open group may still cut back to.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/selection.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Engine;

// What run_command noted when the command began.
struct CommandStart {
    // The active document's id, version and selection; none without one.
    std::optional<std::uint64_t> document;
    WorkbookPtr workbook;
    Selection selection;
    bool group_open = false;
    std::size_t undo_length = 0;
    std::uint64_t group_changes = 0;
    std::uint64_t next_group_id = 0;
};

// After a handler that returned a result: the undo entry of an undoable
// command that changed its document's version (cases by what it did to undo
// groups), the edit count, then the trimming. `engine.depth` is already the
// depth the command ran at.
void finish_undo(Engine& engine, const CommandStart& start, std::string_view title, bool undoable);

// The trimming alone, for every command whatever its outcome.
void trim_after_command(Engine& engine, const CommandStart& start);

}  // namespace calvix::engine
