// engine/command_families/edit/paste_rows.h — Paste Special of whole rows of plain cells
// into empty rows, a band of rows at a time.
//
// A copy of rows of values (no formula to move, no picture, comment, link or
// validation to carry) pasted into rows that hold nothing, in the same
// columns and document, lands as the very cells it copies: the destination's
// bands are built from the copied bands' rows a leaf's run at a time instead
// of cell by cell through the paste's walk, with the same cells, styles and
// values as that walk would write.
#pragma once

#include "engine/command_families/edit/paste_transfer.h"

namespace calvix::engine {

// Writes the block of `req` from `source` (the snapshot's sheet) into
// `target` when the paste is such a copy, and answers true; answers false,
// having changed nothing, when it is not.
bool paste_plain_rows(const PasteRequest& req, const model::Sheet& source, model::Sheet& target);

}  // namespace calvix::engine
