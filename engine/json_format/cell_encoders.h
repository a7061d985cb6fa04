// engine/json_format/cell_encoders.h — the text of a sheet's cell bands,
// formatted straight from the store into the file writer's output.
//
// Cells are the bulk of every file, so their text is not built through the
// writer's general calls: each line is the prebuilt indentation of its level
// and the member's fixed text, appended directly. The result is byte for
// byte what the general calls give.
#pragma once

#include "engine/json_format/json_writer.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

// Writes the value of "bands": one member per band in ascending order, each
// {"rows": {row: {col: cell}}}. For a writer in declared key order.
// A large store in a writer that hands its text over in pieces is formatted
// on up to cell_text_threads() threads, with the same bytes.
void write_band_cells(JsonWriter& writer, const model::CellStore& store);

// The number of threads a large store's text is formatted on: as many as the
// process may run at once, within the bound.
unsigned cell_text_threads() noexcept;

}  // namespace calvix::engine
