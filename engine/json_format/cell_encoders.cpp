// engine/json_format/cell_encoders.cpp — the cell bands as text.
#include "engine/json_format/cell_encoders.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/usable_processors.h"
#include "engine/json_format/json_number.h"
#include "engine/json_format/value_records.h"
#include "engine/json_format/worker_threads.h"
#include "engine/limits.h"
#include "model/enum_text.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kCellRecord = "a cell value";

// Below this many cells one thread formats them all; above it the bands are
// shared among at most kMaxCellEncodeThreads.
constexpr std::uint64_t kCellsPerThread = 65536;
// Cells a group of bands formatted together holds at most, once there are
// more than two groups a thread: about one piece of text.
constexpr std::uint64_t kCellsPerGroup = 16384;

// With keys in byte order, numbers sort as texts ("10" before "9"). The
// order of those texts as an integer: each digit as 1 + its value in four
// bits, from the top, so that a text that begins another sorts first.
std::uint64_t decimal_key(std::uint32_t n) noexcept {
    char digits[10];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::uint64_t key = 0;
    for (const char* p = digits; p != end; ++p)
        key = key << 4 | static_cast<std::uint64_t>(1 + (*p - '0'));
    return key << 4 * (sizeof digits - static_cast<std::size_t>(end - digits));
}

bool decimal_less(std::uint32_t a, std::uint32_t b) noexcept {
    return decimal_key(a) < decimal_key(b);
}

// A string written through a pointer: while it is open, the string stands
// at its full capacity (its length set without filling the bytes) and the
// text so far ends at `at`; closing cuts it back to that. Small pieces cost
// a bounds check and a copy, not a call into the string.
class RawText {
  public:
    explicit RawText(std::string& text) : text_(text) {}

    void open() {
        const std::size_t used = text_.size();
        const std::size_t full = text_.capacity();
        text_.resize_and_overwrite(full, [full](char*, std::size_t) { return full; });
        begin_ = text_.data();
        at_ = begin_ + used;
        end_ = begin_ + text_.size();
    }
    void close() { text_.resize(static_cast<std::size_t>(at_ - begin_)); }
    std::size_t size() const noexcept { return static_cast<std::size_t>(at_ - begin_); }

    void put(char c) {
        room(1);
        *at_++ = c;
    }
    void put(std::string_view piece) {
        if (piece.empty()) return;
        room(piece.size());
        std::memcpy(at_, piece.data(), piece.size());
        at_ += piece.size();
    }
    void u64(std::uint64_t value) {
        room(20);
        at_ = std::to_chars(at_, at_ + 20, value).ptr;
    }
    void f64(double value) {
        room(kJsonNumberRoom);
        at_ = write_json_f64(at_, value);
    }
    // `text` as a JSON string, in blocks so that a long one never asks for
    // six times its size at once.
    void string(std::string_view text) {
        constexpr std::size_t kBlock = 4096;
        room(json_text_room(std::min(text.size(), kBlock)) + 2);
        *at_++ = '"';
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t stop = std::min(text.size(), i + kBlock);
            room(json_text_room(stop - i) + 1);
            at_ = write_json_text(at_, text, i, stop);
        }
        *at_++ = '"';
    }

  private:
    [[gnu::always_inline]] void room(std::size_t bytes) {
        if (static_cast<std::size_t>(end_ - at_) < bytes) [[unlikely]]
            grow(bytes);
    }
    [[gnu::noinline]] void grow(std::size_t bytes) {
        close();
        text_.reserve(std::max(text_.capacity() * 2, text_.size() + bytes));
        open();
    }

    std::string& text_;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

// Appends the cells of one store below a "bands" key whose value stands at
// `depth` (its members one level deeper).
class BandText {
  public:
    // Text for the writer itself, handed over at its checkpoints.
    BandText(JsonWriter& writer, std::string& out, std::size_t depth)
        : BandText(&writer, nullptr, writer.sorted(), out, depth) {}
    // Text of a worker: full pieces go to `pieces`, a number that is not
    // finite is remembered for the writer to report.
    BandText(std::vector<std::string>& pieces, bool sorted, std::string& out, std::size_t depth)
        : BandText(nullptr, &pieces, sorted, out, depth) {}

    BandText(JsonWriter* writer, std::vector<std::string>* pieces, bool sorted, std::string& out,
             std::size_t depth)
        : writer_(writer),
          pieces_(pieces),
          sorted_(sorted),
          out_(out),
          depth_(depth),
          lines_(1 + 2 * (depth + kLevels), ' ') {
        lines_[0] = '\n';
        const std::string l4(indent(4)), l5(indent(5)), l6(indent(6));
        const std::string tag = "{" + l6 + "\"t\": ";
        tag_heads_[static_cast<int>(ValueKind::Empty)] = tag + "\"Empty\"";
        tag_heads_[static_cast<int>(ValueKind::Number)] = tag + "\"Number\"," + l6 + "\"v\": ";
        tag_heads_[static_cast<int>(ValueKind::Text)] = tag + "\"Text\"," + l6 + "\"v\": ";
        tag_heads_[static_cast<int>(ValueKind::Bool)] = tag + "\"Bool\"," + l6 + "\"v\": ";
        tag_heads_[static_cast<int>(ValueKind::Error)] = tag + "\"Error\"," + l6 + "\"v\": \"";
        const std::string value_key = "\": {" + l5 + "\"value\": ";
        for (std::size_t k = 0; k < kTagKinds; ++k) value_heads_[k] = value_key + tag_heads_[k];
        value_heads_[static_cast<int>(ValueKind::Array)] = value_key;
        value_close_ = l5 + "}";
        formula_key_ = "," + l5 + "\"formula\": ";
        no_formula_ = "null," + l5 + "\"style\": ";
        style_key_ = "," + l5 + "\"style\": ";
        cell_end_ = l4 + "}";
        formula_head_ = "{" + l6 + "\"text\": ";
        array_key_ = "," + l6 + "\"array\": ";
        sorted_formula_key_ = "\": {" + l5 + "\"formula\": ";
        sorted_value_key_ = "," + l5 + "\"value\": ";
        sorted_array_key_ = "{" + l6 + "\"array\": ";
        sorted_text_key_ = "," + l6 + "\"text\": ";
    }

    void write(const model::CellStore& store) {
        raw_.open();
        if (store.empty()) {
            raw_.put("{}");
            raw_.close();
            return;
        }
        raw_.put('{');
        if (sorted_) {
            std::vector<std::uint32_t> bands = store.band_numbers();
            std::sort(bands.begin(), bands.end(), decimal_less);
            write_sorted(store, bands);
        } else if (const auto extent = store.extent()) {
            write_rows_open(store, extent->start.row, extent->end.row, true);
        }
        line(0);
        raw_.put('}');
        raw_.close();
    }

    // The members of the bands holding rows first..last, closed; the first
    // band opens with a separator unless `first` (text that follows other
    // bands).
    void write_rows(const model::CellStore& store, std::uint32_t first, std::uint32_t last,
                    bool first_band) {
        raw_.open();
        write_rows_open(store, first, last, first_band);
        raw_.close();
    }

    // The members of `bands`, in that order (byte order of their keys).
    void write_bands_sorted(const model::CellStore& store, std::span<const std::uint32_t> bands) {
        raw_.open();
        write_sorted(store, bands);
        raw_.close();
    }

    bool met_not_finite() const noexcept { return not_finite_; }

  private:
    void write_rows_open(const model::CellStore& store, std::uint32_t first, std::uint32_t last,
                         bool first_band) {
        separate_ = !first_band;
        const RangeRef rows{{first, 0}, {last, kAnyColumn}};
        store.for_each_run(rows, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) put(run.row(i), run.col(i), run.cell(i));
        });
        close_band();
    }

    // The next cell; cells come band by band and row by row.
    void put(std::uint32_t r, std::uint32_t c, model::CellView cell) {
        if (!open_ || model::Band::number_of(r) != band_) {
            if (open_) {
                close_band();
                raw_.put(',');
                checkpoint();
            } else if (separate_) {
                raw_.put(',');
            }
            band_ = model::Band::number_of(r);
            open_key(1, band_);
            line(2);
            raw_.put("\"rows\": {");
            open_key(3, r);
            row_ = r;
            open_ = true;
        } else if (r != row_) {
            close_row();
            raw_.put(',');
            checkpoint();
            open_key(3, r);
            row_ = r;
        } else {
            raw_.put(',');
        }
        line(4);
        raw_.put('"');
        raw_.u64(c);
        if (sorted_) {
            cell_sorted(cell);
        } else {
            this->cell(cell);
        }
    }

    // With keys in byte order, numbers sort as texts ("10" before "9"): the
    // bands in that order, and in each band its cells by the texts of their
    // row and column.
    void write_sorted(const model::CellStore& store, std::span<const std::uint32_t> bands) {
        struct Item {
            std::uint64_t row_key;
            std::uint64_t col_key;
            std::uint32_t row;
            std::uint32_t col;
            model::CellPtr cell;
        };
        std::vector<Item> items;
        for (const std::uint32_t band : bands) {
            const std::uint32_t first = model::Band::first_row(band);
            items.clear();
            const RangeRef rows{{first, 0}, {first + model::Band::kRowMask, kAnyColumn}};
            for (const auto& stored : store.range_iter(rows)) {
                items.push_back({decimal_key(stored.row), decimal_key(stored.col), stored.row,
                                 stored.col, model::CellPtr(stored.cell)});
            }
            std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                if (a.row_key != b.row_key) return a.row_key < b.row_key;
                return a.col_key < b.col_key;
            });
            for (const Item& item : items) put(item.row, item.col, *item.cell);
        }
        close_band();
    }

    // Levels below the "bands" value that the cell text reaches (a range in a
    // formula's "array" is the deepest, at 8); an array value is indented by
    // its own writer.
    static constexpr std::size_t kLevels = 9;

    // A line break and the indentation of `level` levels below the value.
    std::string_view indent(std::size_t level) const {
        return std::string_view(lines_.data(), 1 + 2 * (depth_ + level));
    }
    void line(std::size_t level) { raw_.put(indent(level)); }
    void open_key(std::size_t level, std::uint32_t key) {
        line(level);
        raw_.put('"');
        raw_.u64(key);
        raw_.put("\": {");
    }
    void close_row() {
        line(3);
        raw_.put('}');
    }
    // Closes the open band, if any: its last row, "rows" and the band.
    void close_band() {
        if (!open_) return;
        close_row();
        line(2);
        raw_.put('}');
        line(1);
        raw_.put('}');
        open_ = false;
    }
    void checkpoint() {
        if (writer_ != nullptr) {
            raw_.close();
            writer_->raw_checkpoint();
            raw_.open();
        } else if (raw_.size() >= kTextChunkBytes) {
            raw_.close();
            move_text_piece(*pieces_, out_);
            reserve_text_chunk(out_);
            raw_.open();
        }
    }
    void not_finite() {
        not_finite_ = true;
        if (writer_ != nullptr) writer_->not_finite(kCellRecord);
    }

    // The content of a value after its head (tag_heads_ or value_heads_).
    void value_content(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Empty:
                break;
            case ValueKind::Number: {
                const double x = v.as_number();
                if (!std::isfinite(x)) not_finite();
                raw_.f64(x);
                break;
            }
            case ValueKind::Text:
                raw_.string(v.as_text());
                break;
            case ValueKind::Bool:
                raw_.put(v.as_bool() ? "true" : "false");
                break;
            case ValueKind::Error:
                raw_.put(model::enum_text(v.as_error()));
                raw_.put('"');
                break;
            case ValueKind::Array:
                nested(v);  // rare: the general writer formats it
                return;
        }
        raw_.put(value_close_);
    }

    void cell(model::CellView cell) {
        raw_.put(value_heads_[static_cast<int>(cell.value.kind())]);
        value_content(cell.value);
        if (cell.formula) {
            raw_.put(formula_key_);
            formula(*cell.formula, false);
            raw_.put(style_key_);
        } else {
            raw_.put(formula_key_);
            raw_.put(no_formula_);
        }
        raw_.u64(cell.style);
        raw_.put(cell_end_);
    }

    // The same members in byte order of their keys: "formula", "style",
    // "value".
    void cell_sorted(model::CellView cell) {
        raw_.put(sorted_formula_key_);
        if (cell.formula) {
            formula(*cell.formula, true);
        } else {
            raw_.put("null");
        }
        raw_.put(style_key_);
        raw_.u64(cell.style);
        raw_.put(sorted_value_key_);
        if (cell.value.kind() != ValueKind::Array)
            raw_.put(tag_heads_[static_cast<int>(cell.value.kind())]);
        value_content(cell.value);
        raw_.put(cell_end_);
    }

    // A value written by a writer of its own, each of its lines then indented
    // to stand at the cell's value level.
    void nested(const Value& value) {
        JsonWriter inner(sorted_ ? JsonWriter::KeyOrder::Sorted : JsonWriter::KeyOrder::Declared);
        write_cell_value(inner, value);
        if (inner.failure()) not_finite();
        const std::string_view indent(lines_.data(), 1 + 2 * (depth_ + 5));
        for (char c : inner.text()) {
            if (c == '\n') {
                raw_.put(indent);
            } else {
                raw_.put(c);
            }
        }
    }

    // In declared order "text", "array", "dynamic" (when set); sorted,
    // "array", "dynamic", "text", with a range's "end" before its "start" and
    // a cell's "col" before its "row".
    void formula(const model::Formula& formula, bool sorted) {
        if (sorted) {
            raw_.put(sorted_array_key_);
        } else {
            raw_.put(formula_head_);
            formula_text(formula);
            raw_.put(array_key_);
        }
        if (formula.array()) {
            const RangeRef& range = *formula.array();
            raw_.put('{');
            corner(sorted ? "end" : "start", sorted ? range.end : range.start, sorted);
            raw_.put(',');
            corner(sorted ? "start" : "end", sorted ? range.start : range.end, sorted);
            line(6);
            raw_.put('}');
        } else {
            raw_.put("null");
        }
        if (formula.dynamic()) {
            raw_.put(',');
            line(6);
            raw_.put("\"dynamic\": true");
        }
        if (sorted) {
            raw_.put(sorted_text_key_);
            formula_text(formula);
        }
        line(5);
        raw_.put('}');
    }

    // The formula's text as a JSON string, printed into a buffer kept from
    // cell to cell.
    void formula_text(const model::Formula& formula) {
        formula_text_.clear();
        formula.write_text(formula_text_);
        raw_.string(formula_text_);
    }

    void corner(std::string_view name, const CellRef& ref, bool sorted) {
        line(7);
        raw_.put('"');
        raw_.put(name);
        raw_.put("\": {");
        const std::pair<std::string_view, std::uint32_t> row{"\"row\": ", ref.row};
        const std::pair<std::string_view, std::uint32_t> col{"\"col\": ", ref.col};
        const auto& first = sorted ? col : row;
        const auto& second = sorted ? row : col;
        line(8);
        raw_.put(first.first);
        raw_.u64(first.second);
        raw_.put(',');
        line(8);
        raw_.put(second.first);
        raw_.u64(second.second);
        line(7);
        raw_.put('}');
    }

    static constexpr std::uint32_t kAnyColumn = 0xFFFFFFFFu;

    JsonWriter* writer_;
    std::vector<std::string>* pieces_;
    bool sorted_;
    std::string& out_;
    RawText raw_{out_};
    std::size_t depth_;
    std::string lines_;
    bool open_ = false;      // a band (and a row in it) is open
    bool separate_ = false;  // the first band opened follows others
    bool not_finite_ = false;
    std::uint32_t band_ = 0;
    std::uint32_t row_ = 0;
    // The fixed text between the variable parts of a cell, prebuilt for its
    // indentation: a value's opening up to its content for each kind (with
    // the cell's opening and "value" key before it in value_heads_), and the
    // text between the members after it.
    static constexpr std::size_t kTagKinds = 5;  // the kinds but Array
    std::array<std::string, kTagKinds + 1> tag_heads_, value_heads_;
    std::string value_close_, formula_key_, no_formula_, style_key_, cell_end_;
    std::string formula_head_, array_key_;
    std::string formula_text_;
    std::string sorted_formula_key_, sorted_value_key_, sorted_array_key_, sorted_text_key_;
};

}  // namespace

unsigned cell_text_threads() noexcept {
    return std::clamp(usable_processors(), 1u, kMaxCellEncodeThreads);
}

void write_band_cells(JsonWriter& writer, const model::CellStore& store) {
    const std::size_t depth = writer.depth();
    std::string& out = writer.raw_value(true);
    const unsigned threads = cell_text_threads();
    if (!writer.can_hand_over() || threads < 2 || store.len() < kCellsPerThread) {
        BandText(writer, out, depth).write(store);
        return;
    }
    // Bands are formatted on worker threads in groups of neighbours and the
    // groups' text joined in order: the same bytes as one thread gives. Each
    // group is handed over as soon as it and those before it are made, so a
    // save writes the first pieces while the rest is formatted; a group is
    // about one piece of text.
    const bool sorted = writer.sorted();
    std::vector<std::uint32_t> bands = store.band_numbers();
    if (sorted) std::sort(bands.begin(), bands.end(), decimal_less);
    const std::size_t groups = std::min<std::size_t>(
        bands.size(),
        std::max<std::size_t>(threads * std::size_t{2}, store.len() / kCellsPerGroup));
    struct Group {
        std::vector<std::string> pieces;
        bool not_finite = false;
    };
    std::vector<Group> results(groups);
    std::vector<std::atomic<bool>> made(groups);
    std::exception_ptr failure;
    std::jthread formatting([&] {
        try {
            run_indexed_work(groups, threads, [&](std::size_t g) {
                // Set however the group ends, so the wait below never hangs.
                struct Made {
                    std::atomic<bool>& flag;
                    ~Made() {
                        flag.store(true, std::memory_order_release);
                        flag.notify_one();
                    }
                } done{made[g]};
                Group& group = results[g];
                const std::size_t first = bands.size() * g / groups;
                const std::size_t last = bands.size() * (g + 1) / groups - 1;
                std::string text;
                reserve_text_chunk(text);
                BandText band_text(group.pieces, sorted, text, depth);
                if (sorted) {
                    band_text.write_bands_sorted(store,
                                                 std::span(bands).subspan(first, last + 1 - first));
                } else {
                    band_text.write_rows(
                        store, model::Band::first_row(bands[first]),
                        model::Band::first_row(bands[last]) + model::Band::kRowMask, true);
                }
                if (!text.empty()) move_text_piece(group.pieces, text);
                group.not_finite = band_text.met_not_finite();
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    out.push_back('{');
    bool any = false;
    for (std::size_t g = 0; g < groups; ++g) {
        made[g].wait(false, std::memory_order_acquire);
        Group& group = results[g];
        if (group.not_finite) writer.not_finite(kCellRecord);
        if (group.pieces.empty()) continue;
        if (any) out.push_back(',');
        any = true;
        writer.raw_pieces(std::move(group.pieces));
    }
    formatting.join();
    if (failure) std::rethrow_exception(failure);
    out.push_back('\n');
    out.append(2 * depth, ' ');
    out.push_back('}');
}

}  // namespace calvix::engine
