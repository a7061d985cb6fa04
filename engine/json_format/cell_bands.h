// engine/json_format/cell_bands.h — the "bands" map of a cell store: its
// bands, their rows and cells, read straight into one store.
//
// A large map is read on worker threads. The file's own layout puts every
// band key on a line of its own at one indentation, so each worker finds the
// first band key in its piece of the input by that line and reads bands on
// from there, with the very reader code a single pass uses, until it meets a
// key past its piece. The pieces are then checked to join up key for key
// from the map's first key to its closing brace; the first error in document
// order is the result when one was met. Input the layout does not fit (a
// piece that does not join, a band key given twice, a map on one line) is
// read again in one pass, so every input reads to the same store or the same
// error either way.
#pragma once

#include "engine/json_format/cell_records.h"
#include "engine/json_format/json_reader.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

// Reads the map at the reader's position into `store` (empty on entry).
// `trees_built` tells whether every formula read already has the tree of its
// text (when the context asks for trees, the workers parse them as they go).
JsonStatus read_cell_bands(JsonReader& reader, const SheetReadContext& context,
                           model::CellStore& store, bool& trees_built);

}  // namespace calvix::engine
