// engine/cmd/slicer_commands.cpp — the records of the slicer family (6), in
// registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {.id = "insert.slicer", .label = "Slicer", .menu = {"Insert", "Filters"}},
    {.id = "table.insertSlicer", .label = "Insert Slicer", .menu = {"Table", "Tools"}},
    {.id = "slicer.toggle", .label = "Toggle Slicer Value"},
    {.id = "slicer.selectAll", .label = "Clear Slicer Filter"},
    {.id = "slicer.clear", .label = "Clear Slicer Filter"},
    {.id = "slicer.delete", .label = "Delete Slicer"},
};

}  // namespace

std::span<const CommandRow> slicer_commands() {
    return kRows;
}

}  // namespace calvix::engine
