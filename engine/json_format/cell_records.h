// engine/json_format/cell_records.h — a sheet's cells and its pictures in
// cells in the JSON form.
//
// The cell store is written band by band straight from the model's bands:
// {"bands": {"<band>": {"rows": {"<row>": {"<col>": <cell>}}}}, "len": n},
// every number key in ascending order. A cell is {"value", "formula",
// "style"}. Pictures in cells are a list of [cell reference, picture] pairs
// in cell order, each picture's bytes as Base64.
//
// Reading files each cell into the band of its row, so the reader refuses
// what the store could not hold as written: a row under another band's key,
// a style index past the style table. "len" is recounted from the cells
// kept; a cell with nothing in it (an Empty value, no formula, style 0) is
// not stored, as the store never stores one. A band, row or cell key given
// twice replaces what the earlier one held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_writer.h"
#include "model/cells/cell_store.h"
#include "model/sheet.h"

namespace calvix::engine {

class JsonValueWriter;

// Cells' style indexes read before the style table is known, so that the
// first cell naming a style past the table can be found once it is: for
// each index, only a cell before every cell with a larger one can be that
// first cell, so only those are kept (a handful in any real file).
class PendingStyleIndexes {
  public:
    void note(std::uint32_t index, std::size_t position) {
        if (steps_.empty() || index > steps_.back().index) steps_.push_back({index, position});
    }
    // Notes what `later` noted, as if its cells came after these.
    void append(const PendingStyleIndexes& later) {
        for (const Step& step : later.steps_) note(step.index, step.position);
    }
    // Fails at the first cell noted whose index is `count` or more, with
    // the message a cell read after the table gives.
    JsonStatus check(JsonReader& reader, std::uint64_t count) const;

  private:
    struct Step {
        std::uint32_t index;
        std::size_t position;  // just after the index
    };
    std::vector<Step> steps_;
};

// What reading a sheet needs to know of the workbook around it.
struct SheetReadContext {
    // The number of entries of the workbook's style table: a cell's style
    // index must name one of them.
    std::uint64_t style_count = 1;
    // When set, the table is not known yet: indexes are noted here instead
    // of checked against style_count.
    PendingStyleIndexes* pending_styles = nullptr;
    // Whether the formulas read get their parsed trees (on worker threads,
    // formula_trees.h) once the store is read. A loader that builds them
    // itself turns this off; the formula text is kept as written either way.
    bool build_formula_trees = true;
    // A large store's bands are read on worker threads (cell_bands.h) when
    // this many bytes or more follow the store's start: the pieces of input
    // they take start at `first_piece_bytes` and double up to 2 MiB.
    // `threads` 0 picks the number of hardware threads. Tests make all
    // three small.
    std::size_t parallel_from_bytes = std::size_t{1} << 20;
    std::size_t first_piece_bytes = std::size_t{64} << 10;
    unsigned threads = 0;
};

JsonResult<model::CellStore> read_cell_store(JsonReader& reader, const SheetReadContext& context);
void write_cell_store(JsonWriter& writer, const model::CellStore& store);
// The same as an in-memory JSON value (members in byte order of their keys).
void write_cell_store(JsonValueWriter& writer, const model::CellStore& store);

// The pairs list; a cell named twice keeps the later picture.
JsonResult<model::CellPictureMap> read_cell_pictures(JsonReader& reader);
// Each picture's Base64 text lives only while that picture is written.
void write_cell_pictures(JsonWriter& writer, const model::CellPictureMap& pictures);
void write_cell_pictures(JsonValueWriter& writer, const model::CellPictureMap& pictures);

}  // namespace calvix::engine
