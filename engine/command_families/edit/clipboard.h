// engine/command_families/edit/clipboard.h — Clipboard: what a copy or cut leaves in the
// engine for later pastes, and the engine's access to it.
//
// A copy is a snapshot: `snapshot` shares the workbook version of copy time
// (copy-on-write keeps it unchanged), and pastes read the copied cells from
// it whatever happened to the source since. Only a paste that moves cut cells
// reads the current workbook, and it finds the cut sheet there by its runtime
// id, not by its position, so inserting, deleting or reordering sheets between
// the cut and the paste cannot make it move another sheet's cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Engine;

struct Clipboard {
    // The tab-separated flavour the copy made.
    std::string copied_text;
    // The trimmed ranges of a copy of several ranges; empty for one range.
    std::vector<RangeRef> source_ranges;
    // The version pastes read from: the document's at copy time (one range)
    // or the compacted copy (several ranges).
    WorkbookPtr snapshot;
    // The copied sheet's position in `snapshot`.
    std::size_t sheet_index = 0;
    // The copied sheet's runtime id (model::Sheet::runtime_id).
    std::uint64_t sheet_id = 0;
    // The copied area after trimming; the compact area for several ranges.
    RangeRef copied_range;
    // The first range as requested, before trimming.
    RangeRef first_range;
    // The id of the document copied from.
    std::uint64_t document = 0;
    bool cut = false;
    // The source document's from_file flag at copy time.
    bool from_file = false;
};

// The engine's clipboard, or nullptr when there is none.
const Clipboard* engine_clipboard(const Engine& engine) noexcept;
// Replaces the engine's clipboard whole.
void set_engine_clipboard(Engine& engine, Clipboard clipboard);
// Drops the engine's clipboard.
void drop_engine_clipboard(Engine& engine) noexcept;

}  // namespace calvix::engine
