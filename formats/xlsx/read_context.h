// formats/xlsx/read_context.h — XlsxReadContext: the state every part reader of one
// xlsx read shares. Created right after the package opens, passed by
// reference to each reader in turn, dropped at the end of the read; one
// context belongs to one read on one thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value.h"
#include "formats/shared/package.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsx/array_use/implied_intersection.h"
#include "formats/xlsx/shared_texts.h"
#include "model/cells/cell_picture.h"
#include "model/phonetic.h"
#include "model/shared_bytes.h"
#include "model/styles/color.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"

namespace calvix::xlsx {

// Indexed colours as 0xRRGGBB; the default has 64, a styles part may give any number.
using IndexedPalette = std::vector<std::uint32_t>;

// The default indexed colours of the format, used until a styles part
// replaces them.
const IndexedPalette& default_indexed_palette();

struct XlsxReadContext {
    explicit XlsxReadContext(Package&& opened) : package(std::move(opened)) {}

    Package package;
    ImportNotes notes;
    // A VBA project the package points at but that could not be kept.
    bool macros_dropped = false;
    // Texts of the shared-strings part, by the position of their si element;
    // the part may still be read on a thread of its own while sheets use it.
    SharedTexts shared_strings;
    // One phonetic reading per distinct text, in order of first occurrence.
    std::vector<model::PhoneticString> phonetics;
    // cellXfs position -> index in `styles`.
    std::vector<std::uint32_t> style_map;
    std::vector<model::Style> dxfs;
    IndexedPalette palette = default_indexed_palette();
    model::StyleTable styles = model::StyleTable::default_table();
    std::map<std::uint32_t, std::string> number_formats;
    // Pictures of cells by value-metadata index.
    std::vector<std::optional<model::CellPicturePtr>> cell_pictures;
    std::map<std::string, std::string> persons;  // person id -> display name
    bool date1904 = false;
    // (extended conditional-format rule id, index into the sheet's formats);
    // emptied at the start of every sheet.
    std::vector<std::pair<std::string, std::size_t>> extension_ids;
    // The cells of the ranges of the sheet's conditional formats read so far,
    // each format's counted; emptied at the start of every sheet.
    std::uint64_t cond_format_cells = 0;
    // The id the next table, picture, shape or chart takes: one running
    // counter over every sheet and object kind, stopping at its maximum.
    std::uint32_t next_object_id = 1;
    // The hidden chart data names ("_xlchart.v1.0", lower case) with their
    // formulas, which stand for the references of chartex series.
    std::map<std::string, std::string, std::less<>> chart_names;
    // By sheet index, what a sheet's formulas tell of the implied @ they
    // need, for the pass that gives them theirs; none for a sheet not read.
    std::vector<std::optional<ImpliedIntersectionNeed>> implied_needs;
    // Media parts already read, by part name: pictures that name the same
    // part share its bytes, which count once against the package's budget.
    std::map<std::string, model::SharedBytes, std::less<>> media_parts;
    // Pictures that only link their image from outside the package: skipped
    // on reading, so the save names them among what it leaves out.
    std::uint64_t linked_pictures = 0;
    // Groups of shapes and pictures: skipped on reading, so the save names
    // them among what it leaves out too.
    std::uint64_t shape_groups = 0;
    // Pictures whose SVG image is read as its PNG fallback only, and rich
    // values other than pictures in cells (linked data types, web pictures
    // …), kept as their cells' plain values: the save names both.
    std::uint64_t svg_pictures = 0;
    std::uint64_t other_rich_values = 0;
    // Whether the cell metadata has a rich-value type, and how many cells
    // took a picture in cells: a save writes the rich-value parts anew only
    // for such pictures, and names the parts it leaves out.
    bool rich_value_metadata = false;
    std::uint64_t placed_cell_pictures = 0;

    void note(std::string_view text) { push_import_note(notes, text); }
    void note(std::string&& text) { push_import_note_owned(notes, std::move(text)); }
    void note(const char* text) { push_import_note(notes, text); }
};

}  // namespace calvix::xlsx
