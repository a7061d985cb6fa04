// engine/command_families/slicer_commands.cpp — the records of the slicer family (6), in
// registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/slicer/slicer_handlers.h"

namespace calvix::engine {

namespace {

// Binds six command ids to four handlers, two pairs of ids sharing one each: both insert ids run
// insert_slicer, and `slicer.selectAll` and `slicer.clear` both run clear_slicer. A handler
// receives just the engine and the parameters, so it cannot tell which id called it, and a change
// to a shared handler changes both commands.
constexpr CommandRow kSlicerCommandRows[] = {
    {.id = "insert.slicer",
     .label = "Slicer",
     .menu = {"Insert", "Filters"},
     .params = "{table?, column?: \"Region\", columns?: 1, at?: \"H2\", width?, height?}",
     .run = insert_slicer},
    {.id = "table.insertSlicer",
     .label = "Insert Slicer",
     .menu = {"Table", "Tools"},
     .params = "{table?, column?: \"Region\", columns?: 1, at?, width?, height?}",
     .run = insert_slicer},
    {.id = "slicer.toggle",
     .label = "Toggle Slicer Value",
     .params = "{slicer?: id, value: \"East\", multi?: false}",
     .run = toggle_slicer},
    {.id = "slicer.selectAll",
     .label = "Clear Slicer Filter",
     .params = "{slicer?: id}",
     .run = clear_slicer},
    {.id = "slicer.clear",
     .label = "Clear Slicer Filter",
     .params = "{slicer?: id}",
     .run = clear_slicer},
    {.id = "slicer.delete",
     .label = "Delete Slicer",
     .params = "{slicer?: id}",
     .run = delete_slicer},
};

}  // namespace

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const CommandRow> slicer_commands() {
    return kSlicerCommandRows;
}

}  // namespace calvix::engine
