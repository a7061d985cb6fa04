// engine/json_format/cell_bands.cpp — the bands of a cell store, in one pass
// or on worker threads.
#include "engine/json_format/cell_bands.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/usable_processors.h"
#include "engine/json_format/index_map.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/value_records.h"
#include "engine/json_format/worker_threads.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t kAnyIndex = std::numeric_limits<std::uint32_t>::max();

JsonError style_past_table(const JsonReader& reader, std::uint32_t style, std::uint64_t count) {
    return reader.error(
        invalid_value(describe_unsigned(style), "a style index below " + std::to_string(count)));
}

constexpr std::array<RecordKey, 1> kBandKeys{{{"rows", KeyRule::Required}}};
constexpr RecordShape kBand{"Band", kBandKeys};

constexpr std::array<RecordKey, 3> kCellKeys{{
    {"value", KeyRule::Required},
    {"formula", KeyRule::Optional},
    {"style", KeyRule::Required},
}};
constexpr RecordShape kCell{"Cell", kCellKeys};

constexpr bool is_space(char c) noexcept {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Reads bands straight into one store. A key given twice replaces what the
// earlier one held: as every row is filed under the band of its number, a
// band (or a row) that already holds cells when its key comes up was given
// before, and its cells are dropped first.
class BandReader {
  public:
    // `parse_trees`: each formula gets the tree of its text as it is read.
    BandReader(JsonReader& reader, const SheetReadContext& context, bool parse_trees)
        : reader_(reader), context_(context), parse_trees_(parse_trees) {}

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

    model::CellStore take() { return std::move(store_); }

  private:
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
        if (parse_trees_) {
            if (auto tree = formula->tree()) formula->set_tree(std::move(*tree));
        }
        out = model::FormulaPtr::make(std::move(*formula));
        return {};
    }

    JsonReader& reader_;
    const SheetReadContext& context_;
    bool parse_trees_;
    model::CellStore store_;
    std::uint32_t band_ = 0;
    std::optional<std::uint32_t> last_row_;
};

// The bands read by one worker: those whose keys (their opening quotes) lie
// in [begin, end).
struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool skipped = false;           // not read: the map had closed before it
    std::size_t first_key = kNone;  // where the worker started
    std::size_t next_key = kNone;   // the first key past the piece
    std::size_t closed_at = kNone;  // just past the map's closing brace
    std::optional<JsonError> error;
    model::CellStore store;
    std::vector<std::uint32_t> bands;  // the keys read, in order
    PendingStyleIndexes pending;
};

class ParallelBands {
  public:
    ParallelBands(JsonReader& reader, const SheetReadContext& context)
        : reader_(reader), context_(context), input_(reader.input()) {}

    // The map read, or none when the input does not suit (the reader then
    // stands where it started).
    std::optional<JsonStatus> read(model::CellStore& store) {
        const std::size_t start = reader_.position();
        if (input_.size() - start < context_.parallel_from_bytes) return std::nullopt;
        unsigned threads = context_.threads != 0 ? context_.threads : usable_processors();
        threads = std::min(threads, kMaxCellBandThreads);
        if (threads < 2 || reader_.peek() != '{') {
            reader_.seek(start);
            return std::nullopt;
        }
        const std::size_t brace = reader_.position();
        if (!reader_.open()) {
            reader_.seek(start);
            return std::nullopt;
        }
        auto result = read_open_map(store, brace, threads);
        if (!result) {
            reader_.seek(start);
            reader_.close();
        }
        return result;
    }

  private:
    std::optional<JsonStatus> read_open_map(model::CellStore& store, std::size_t brace,
                                            unsigned threads) {
        // The first key on a line of its own gives the layout: a line feed,
        // the indentation, the key's quote.
        std::size_t key = brace + 1;
        while (key < input_.size() && is_space(input_[key])) ++key;
        if (key >= input_.size() || input_[key] != '"') return std::nullopt;
        std::size_t line = key;
        while (input_[line - 1] == ' ') --line;
        if (input_[line - 1] != '\n') return std::nullopt;
        key_line_ = input_.substr(line - 1, key - line + 2);

        for (std::size_t at = key, bytes = std::max<std::size_t>(context_.first_piece_bytes, 1);
             at < input_.size(); bytes = std::min(bytes * 2, kMaxCellBandPieceBytes)) {
            const std::size_t end = input_.size() - at <= bytes ? input_.size() : at + bytes;
            Piece& piece = pieces_.emplace_back();
            piece.begin = at;
            piece.end = end;
            at = end;
        }
        run_indexed_work(pieces_.size(), threads, [&](std::size_t i) { read_piece(i); });
        return join(store, key);
    }

    // The opening quote of the first key in [from, to) standing on a line of
    // its own at the first key's indentation, or kNone.
    std::size_t find_key_line(std::size_t from, std::size_t to) const {
        const std::size_t lead = key_line_.size() - 1;
        std::size_t at = from >= lead ? from - lead : 0;
        // Only a key line that starts before `to` counts, so the search goes
        // no further: a piece inside one long text is not read to the end of
        // the input by every worker.
        const std::string_view within = input_.substr(0, std::min(input_.size(), to + 1));
        for (;;) {
            at = within.find(key_line_, at);
            if (at == std::string_view::npos || at + lead >= to) return kNone;
            if (at + lead >= from) return at + lead;
            ++at;
        }
    }

    // The opening quote of the key after a band's value when a comma and a
    // key follow it, else kNone.
    std::size_t key_after(std::size_t at) const noexcept {
        while (at < input_.size() && is_space(input_[at])) ++at;
        if (at >= input_.size() || input_[at] != ',') return kNone;
        ++at;
        while (at < input_.size() && is_space(input_[at])) ++at;
        return at < input_.size() && input_[at] == '"' ? at : kNone;
    }

    void read_piece(std::size_t index) {
        Piece& piece = pieces_[index];
        if (index > closed_piece_.load()) {
            piece.skipped = true;
            return;
        }
        piece.first_key = index == 0 ? piece.begin : find_key_line(piece.begin, piece.end);
        if (piece.first_key == kNone) return;
        JsonReader reader = reader_.fork_at(piece.first_key);
        SheetReadContext context = context_;
        if (context_.pending_styles != nullptr) context.pending_styles = &piece.pending;
        BandReader bands(reader, context, context_.build_formula_trees);
        for (bool first = true;; first = false) {
            std::uint64_t band = 0;
            auto more = reader.next_number_key(
                first, band, std::numeric_limits<std::uint32_t>::max(), json_type::kU32);
            if (!more) {
                piece.error = std::move(more.error());
                return;
            }
            if (!*more) {
                piece.closed_at = reader.position();
                std::size_t closed = closed_piece_.load();
                while (index < closed && !closed_piece_.compare_exchange_weak(closed, index)) {
                }
                break;
            }
            if (auto ok = reader.colon(); !ok) {
                piece.error = std::move(ok.error());
                return;
            }
            piece.bands.push_back(static_cast<std::uint32_t>(band));
            if (auto ok = bands.read_band(static_cast<std::uint32_t>(band)); !ok) {
                piece.error = std::move(ok.error());
                return;
            }
            const std::size_t next = key_after(reader.position());
            if (next != kNone && next >= piece.end) {
                piece.next_key = next;
                break;
            }
        }
        piece.store = bands.take();
    }

    // Checks that the pieces join up from the first key to the closing
    // brace, as one pass would have read them, and puts their bands together.
    std::optional<JsonStatus> join(model::CellStore& store, std::size_t first_key) {
        std::size_t expected = first_key;
        std::size_t last = kNone;
        for (std::size_t i = 0; i < pieces_.size() && last == kNone; ++i) {
            Piece& piece = pieces_[i];
            if (piece.skipped) return std::nullopt;
            if (expected < piece.begin || expected >= piece.end) {
                if (piece.first_key != kNone) return std::nullopt;
                continue;
            }
            if (piece.first_key != expected) return std::nullopt;
            // Every piece before read exactly what one pass reads: its error
            // is the first in the document.
            if (piece.error) return std::unexpected(std::move(*piece.error));
            if (piece.closed_at != kNone) last = i;
            expected = piece.next_key;
        }
        if (last == kNone) return std::nullopt;

        // A band key given twice is replaced across pieces in one pass only.
        std::vector<std::uint32_t> keys;
        for (std::size_t i = 0; i <= last; ++i)
            keys.insert(keys.end(), pieces_[i].bands.begin(), pieces_[i].bands.end());
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;

        for (std::size_t i = 0; i <= last; ++i) {
            store.adopt_bands(std::move(pieces_[i].store));
            if (context_.pending_styles != nullptr)
                context_.pending_styles->append(pieces_[i].pending);
        }
        reader_.seek(pieces_[last].closed_at);
        reader_.close();
        return JsonStatus{};
    }

    JsonReader& reader_;
    const SheetReadContext& context_;
    std::string_view input_;
    std::string_view key_line_;
    std::vector<Piece> pieces_;
    std::atomic<std::size_t> closed_piece_{kNone};
};

}  // namespace

JsonStatus PendingStyleIndexes::check(JsonReader& reader, std::uint64_t count) const {
    for (const Step& step : steps_) {
        if (step.index < count) continue;
        reader.seek(step.position);
        return std::unexpected(style_past_table(reader, step.index, count));
    }
    return {};
}

JsonStatus read_cell_bands(JsonReader& reader, const SheetReadContext& context,
                           model::CellStore& store, bool& trees_built) {
    if (auto done = ParallelBands(reader, context).read(store)) {
        trees_built = *done && context.build_formula_trees;
        return std::move(*done);
    }
    BandReader bands(reader, context, false);
    auto status = read_index_map(reader, [&](std::uint32_t band) { return bands.read_band(band); });
    store = bands.take();
    trees_built = false;
    return status;
}

}  // namespace calvix::engine
