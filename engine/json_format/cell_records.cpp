// engine/json_format/cell_records.cpp — the cell store, cells and pictures in
// cells.
#include "engine/json_format/cell_records.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/base64.h"
#include "engine/json_format/cell_encoders.h"
#include "engine/json_format/formula_trees.h"
#include "engine/json_format/index_map.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

JsonError style_past_table(const JsonReader& reader, std::uint32_t style, std::uint64_t count) {
    return reader.error(
        invalid_value(describe_unsigned(style), "a style index below " + std::to_string(count)));
}

constexpr std::uint32_t kAnyIndex = std::numeric_limits<std::uint32_t>::max();

constexpr std::array<RecordKey, 2> kStoreKeys{
    {{"bands", KeyRule::Required}, {"len", KeyRule::Required}}};
constexpr RecordShape kStore{"CellStore", kStoreKeys};

constexpr std::array<RecordKey, 1> kBandKeys{{{"rows", KeyRule::Required}}};
constexpr RecordShape kBand{"Band", kBandKeys};

constexpr std::array<RecordKey, 3> kCellKeys{{
    {"value", KeyRule::Required},
    {"formula", KeyRule::Optional},
    {"style", KeyRule::Required},
}};
constexpr RecordShape kCell{"Cell", kCellKeys};

constexpr std::array<RecordKey, 3> kPictureKeys{{
    {"data", KeyRule::Required},
    {"mime", KeyRule::Required},
    {"alt", KeyRule::Required},
}};
constexpr RecordShape kPicture{"CellPicture", kPictureKeys};

// Reads the bands straight into one store. A key given twice replaces what
// the earlier one held: as every row is filed under the band of its number,
// a band (or a row) that already holds cells when its key comes up was given
// before, and its cells are dropped first.
class StoreReader {
  public:
    StoreReader(JsonReader& reader, const SheetReadContext& context)
        : reader_(reader), context_(context) {}

    JsonStatus read_bands() {
        return read_index_map(reader_, [&](std::uint32_t band) { return read_band(band); });
    }

    model::CellStore take() { return std::move(store_); }

  private:
    JsonStatus read_band(std::uint32_t band) {
        if (store_.band(band) != nullptr) {
            const std::uint32_t first = model::Band::first_row(band);
            (void)store_.take_range(
                RangeRef{{first, 0}, {first + model::Band::kRowMask, kAnyIndex}});
        }
        band_ = band;
        last_row_.reset();
        return read_record(reader_, kBand, [&](std::size_t) {
            return read_index_map(reader_, [&](std::uint32_t row) { return read_row(row); });
        });
    }

    JsonStatus read_row(std::uint32_t row) {
        if (model::Band::number_of(row) != band_) {
            return std::unexpected(reader_.error(invalid_value(
                describe_unsigned(row),
                "a row of band " + std::to_string(band_) + " (rows " +
                    std::to_string(model::Band::first_row(band_)) + " to " +
                    std::to_string(model::Band::first_row(band_) + model::Band::kRowMask) + ")")));
        }
        // Rows in ascending order (as written) cannot have been seen before.
        if (last_row_ && row <= *last_row_) {
            auto held = store_.row_range(row, 0, kAnyIndex);
            if (held.begin() != held.end())
                (void)store_.take_range(RangeRef{{row, 0}, {row, kAnyIndex}});
        }
        if (!last_row_ || row > *last_row_) last_row_ = row;
        return read_index_map(reader_, [&](std::uint32_t col) -> JsonStatus {
            auto cell = read_cell();
            if (!cell) return std::unexpected(std::move(cell.error()));
            store_.set(row, col, std::move(*cell));
            return {};
        });
    }

    JsonResult<model::Cell> read_cell() {
        model::Cell cell;
        auto status = read_record(reader_, kCell, [&](std::size_t field) -> JsonStatus {
            switch (field) {
                case 0:
                    return assign(cell.value, read_cell_value(reader_));
                case 1:
                    return read_formula(cell.formula);
                default: {
                    auto style = reader_.read_u32();
                    if (!style) return std::unexpected(std::move(style.error()));
                    if (context_.pending_styles != nullptr) {
                        context_.pending_styles->note(*style, reader_.position());
                    } else if (*style >= context_.style_count) {
                        return std::unexpected(
                            style_past_table(reader_, *style, context_.style_count));
                    }
                    cell.style = *style;
                    return {};
                }
            }
        });
        return finish_record(std::move(status), std::move(cell));
    }

    JsonStatus read_formula(model::FormulaPtr& out) {
        auto null = reader_.take_null();
        if (!null) return std::unexpected(std::move(null.error()));
        if (*null) {
            out = {};
            return {};
        }
        auto formula = read_formula_record(reader_);
        if (!formula) return std::unexpected(std::move(formula.error()));
        out = model::FormulaPtr::make(std::move(*formula));
        return {};
    }

    JsonReader& reader_;
    const SheetReadContext& context_;
    model::CellStore store_;
    std::uint32_t band_ = 0;
    std::optional<std::uint32_t> last_row_;
};

template <class Writer>
void write_cell(Writer& writer, const model::Cell& cell) {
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
    StoreReader cells(reader, context);
    auto status = read_record(reader, kStore, [&](std::size_t field) -> JsonStatus {
        if (field == 0) return cells.read_bands();
        // The count is the store's own: it is recounted from the cells kept.
        auto len = reader.read_index();
        if (!len) return std::unexpected(std::move(len.error()));
        return {};
    });
    if (!status) return std::unexpected(std::move(status.error()));
    model::CellStore store = cells.take();
    if (context.build_formula_trees) build_formula_trees(store);
    return store;
}

namespace {

template <class Writer>
void write_store(Writer& writer, const model::CellStore& store) {
    writer.begin_object();
    writer.key("bands");
    writer.begin_object();
    if (const auto extent = store.extent()) {
        bool open = false;
        std::uint32_t band = 0;
        std::uint32_t row = 0;
        store.for_each_run(*extent, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                const std::uint32_t r = run.row(i);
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
                    writer.end_object();
                    writer.key(r);
                    writer.begin_object();
                    row = r;
                }
                writer.key(run.col(i));
                write_cell(writer, run.cell(i));
            }
        });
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
        pictures.insert_or_assign(ref, model::CellPicturePtr::make(std::move(picture)));
    }
    reader.close();
    return pictures;
}

namespace {

template <class Writer>
void write_pictures(Writer& writer, const model::CellPictureMap& pictures) {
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

JsonStatus PendingStyleIndexes::check(JsonReader& reader, std::uint64_t count) const {
    for (const Step& step : steps_) {
        if (step.index < count) continue;
        reader.seek(step.position);
        return std::unexpected(style_past_table(reader, step.index, count));
    }
    return {};
}

void write_cell_store(JsonWriter& writer, const model::CellStore& store) {
    writer.begin_object_in_key_order();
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
