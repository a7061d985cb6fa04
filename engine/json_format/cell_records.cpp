// engine/json_format/cell_records.cpp — the cell store, cells and pictures in
// cells.
#include "engine/json_format/cell_records.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/base64.h"
#include "engine/json_format/cell_bands.h"
#include "engine/json_format/cell_encoders.h"
#include "engine/json_format/formula_trees.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

// Reads and writes a sheet's cells and in-cell pictures as JSON records. Reading goes through
// read_record, which hands each field's index to a lambda that fills the store or picture; cell
// bands are delegated to read_cell_bands, and formula trees are built afterwards if that call has
// not done so. Writing splits by writer type: JsonWriter takes the cells' text from
// write_band_cells, while JsonValueWriter walks the store through write_store and write_cell. Both
// routes produce the same members, so a change to the cell layout has to be made in both. Pictures
// share one template for the two writers.
constexpr std::array<RecordKey, 2> kStoreKeys{
    {{"bands", KeyRule::Required}, {"len", KeyRule::Required}}};
constexpr RecordShape kStore{"CellStore", kStoreKeys};

// The position of a key here is the field number read_picture switches on, so reordering the keys
// means reordering its cases; a fourth key would land in its default case and overwrite alt.
constexpr std::array<RecordKey, 3> kPictureKeys{{
    {"data", KeyRule::Required},
    {"mime", KeyRule::Required},
    {"alt", KeyRule::Required},
}};
constexpr RecordShape kPicture{"CellPicture", kPictureKeys};

// Writes all three members for every cell, with an explicit null where there is no formula.
template <class Writer>
void write_cell(Writer& writer, model::CellView cell) {
    writer.begin_object();
    writer.key("value");
    write_cell_value(writer, cell.value);
    writer.key("formula");
    if (cell.formula) {
        write_formula_record(writer, *cell.formula);
    } else {
        writer.null();
    }
    writer.key("style");
    writer.u64(cell.style);
    writer.end_object();
}

JsonResult<model::CellPicture> read_picture(JsonReader& reader) {
    model::CellPicture picture;
    auto status = read_record(reader, kPicture, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0: {
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                auto bytes = base64_decode_bytes(*text);
                // Text that is not valid Base64 is reported through the reader, so it fails the
                // record like any other malformed field.
                if (!bytes) return std::unexpected(reader.error("invalid base64"));
                picture.data = model::SharedBytes(std::move(*bytes));
                return {};
            }
            case 1:
                return assign(picture.mime, reader.read_text());
            default:
                return assign(picture.alt, reader.read_text());
        }
    });
    return finish_record(std::move(status), std::move(picture));
}

template <class Writer>
void write_picture(Writer& writer, const model::CellPicture& picture) {
    writer.begin_object();
    writer.key("data");
    {
        const std::string base64 = base64_encode_bytes(picture.data.view());
        writer.string(base64);
    }
    writer.key("mime");
    writer.string(picture.mime);
    writer.key("alt");
    writer.string(picture.alt);
    writer.end_object();
}

}  // namespace

JsonResult<model::CellStore> read_cell_store(JsonReader& reader, const SheetReadContext& context) {
    model::CellStore store;
    // Shared with read_cell_bands, which can set it when it has built the trees itself; the check
    // at the end then skips a second build.
    bool trees_built = false;
    auto status = read_record(reader, kStore, [&](std::size_t field) -> JsonStatus {
        if (field == 0) return read_cell_bands(reader, context, store, trees_built);
        // The count is the store's own: it is recounted from the cells kept.
        auto len = reader.read_index();
        // A malformed count still fails the read even though a well-formed one is discarded.
        if (!len) return std::unexpected(std::move(len.error()));
        return {};
    });
    if (!status) return std::unexpected(std::move(status.error()));
    if (context.build_formula_trees && !trees_built) build_formula_trees(store);
    return store;
}

namespace {

// Groups cells under band and row keys while walking the runs once. It relies on cells arriving
// band by band and row by row: a row that came back later would have its key written twice.
template <class Writer>
void write_store(Writer& writer, const model::CellStore& store) {
    writer.begin_object();
    writer.key("bands");
    writer.begin_object();
    // An empty store has no extent, which leaves "bands" as an empty object.
    if (const auto extent = store.extent()) {
        // These live outside the lambda because a row or band can continue from one run into the
        // next.
        bool open = false;
        std::uint32_t band = 0;
        std::uint32_t row = 0;
        store.for_each_run(*extent, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                const std::uint32_t r = run.row(i);
                // The open test matters for the first cell: band starts at 0, so a first cell in
                // band 0 would otherwise look like a continuation and get no band or row key.
                if (!open || model::Band::number_of(r) != band) {
                    if (open) {
                        writer.end_object();  // the row
                        writer.end_object();  // "rows"
                        writer.end_object();  // the band
                    }
                    band = model::Band::number_of(r);
                    writer.key(band);
                    writer.begin_object();
                    writer.key("rows");
                    writer.begin_object();
                    writer.key(r);
                    writer.begin_object();
                    row = r;
                    open = true;
                } else if (r != row) {
                    // Same band, new row: only the row object is closed. For cells (0,0), (0,1),
                    // (1,0) in one band, the second adds just a column key, and the third ends row
                    // 0 and opens row 1.
                    writer.end_object();
                    writer.key(r);
                    writer.begin_object();
                    row = r;
                }
                writer.key(run.col(i));
                write_cell(writer, run.cell(i));
            }
        });
        // The loop closes a band only on meeting the next one, so the last row, "rows" and band
        // are closed here.
        if (open) {
            writer.end_object();
            writer.end_object();
            writer.end_object();
        }
    }
    writer.end_object();
    writer.key("len");
    writer.u64(store.len());
    writer.end_object();
}

}  // namespace

JsonResult<model::CellPictureMap> read_cell_pictures(JsonReader& reader) {
    if (reader.peek() != '[') return std::unexpected(reader.wrong_type(json_type::kSequence));
    if (auto opened = reader.open(); !opened) return std::unexpected(std::move(opened.error()));
    model::CellPictureMap pictures;
    // first is true for the opening pass only, letting next_element tell the first element from
    // those that follow another.
    for (bool first = true;; first = false) {
        auto more = reader.next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        CellRef ref;
        model::CellPicture picture;
        auto pair = read_pair(
            reader, [&] { return assign(ref, read_cell_ref(reader)); },
            [&] { return assign(picture, read_picture(reader)); });
        if (!pair) return std::unexpected(std::move(pair.error()));
        // Plain insertion would keep the earlier picture when a reference is repeated.
        pictures.insert_or_assign(ref, model::CellPicturePtr::make(std::move(picture)));
    }
    reader.close();
    return pictures;
}

namespace {

template <class Writer>
void write_pictures(Writer& writer, const model::CellPictureMap& pictures) {
    // Stands in for a null picture pointer, so the entry is still written as a pair with the three
    // keys read_picture requires.
    static const model::CellPicture kNoPicture;
    writer.begin_array();
    for (const auto& [ref, picture] : pictures) {
        writer.begin_array();
        write_cell_ref(writer, ref);
        write_picture(writer, picture ? *picture : kNoPicture);
        writer.end_array();
    }
    writer.end_array();
}

}  // namespace

void write_cell_store(JsonWriter& writer, const model::CellStore& store) {
    writer.begin_object_in_key_order();
    // "bands" sorts before "len", so this one sequence suits both declared and sorted key order.
    // write_band_cells writes only the value, so the key has to come first.
    writer.key("bands");
    write_band_cells(writer, store);
    writer.key("len");
    writer.u64(store.len());
    writer.end_object();
}

void write_cell_store(JsonValueWriter& writer, const model::CellStore& store) {
    write_store(writer, store);
}

void write_cell_pictures(JsonWriter& writer, const model::CellPictureMap& pictures) {
    write_pictures(writer, pictures);
}

void write_cell_pictures(JsonValueWriter& writer, const model::CellPictureMap& pictures) {
    write_pictures(writer, pictures);
}

}  // namespace calvix::engine
