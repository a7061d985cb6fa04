// engine/cmd/slicer_commands.cpp — the records of the slicer family (6), in
// registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{},
     "insert.slicer",
     "Slicer",
     {"Insert", "Filters"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "table.insertSlicer",
     "Insert Slicer",
     {"Table", "Tools"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{}, "slicer.toggle", "Toggle Slicer Value", {}, "", RowCheck::Workbook, RowFlags::RecordUndo},
    {{},
     "slicer.selectAll",
     "Clear Slicer Filter",
     {},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{}, "slicer.clear", "Clear Slicer Filter", {}, "", RowCheck::Workbook, RowFlags::RecordUndo},
    {{}, "slicer.delete", "Delete Slicer", {}, "", RowCheck::Workbook, RowFlags::RecordUndo},
};

}  // namespace

std::vector<CommandDef> slicer_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
