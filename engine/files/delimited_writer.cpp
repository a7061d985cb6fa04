// engine/files/delimited_writer.cpp — the CSV and TSV writer.
#include "engine/files/delimited_writer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/byte_search.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "core/usable_processors.h"
#include "engine/display/cell_text.h"
#include "engine/files/plain_number.h"
#include "engine/json_format/json_writer.h"
#include "engine/limits.h"
#include "model/sheet_values.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
    std::uint64_t out = 0;
    return __builtin_mul_overflow(a, b, &out) ? std::numeric_limits<std::uint64_t>::max() : out;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
    std::uint64_t out = 0;
    return __builtin_add_overflow(a, b, &out) ? std::numeric_limits<std::uint64_t>::max() : out;
}

// What each style's number format means to the writer, found once per
// style: General (numbers at full precision, text as it stands) or a
// compiled format.
class StyleFormats {
  public:
    explicit StyleFormats(const model::StyleTable& styles) : styles_(styles) {}
    struct Entry {
        bool known = false;
        bool general = false;
        numfmt::NumberFormatPtr format;
    };
    const Entry& get(std::uint32_t index) {
        // An index past the table reads as style 0, which has a slot.
        if (index >= styles_.styles.size()) index = 0;
        if (index >= entries_.size()) entries_.resize(std::size_t{index} + 1);
        Entry& entry = entries_[index];
        if (!entry.known) {
            const std::string_view code = styles_.get(index).num_fmt.view();
            entry.general = eq_ignore_ascii_case(code, "General");
            entry.format = numfmt::compile_number_format_cached(code);
            entry.known = true;
        }
        return entry;
    }

  private:
    const model::StyleTable& styles_;
    std::vector<Entry> entries_;
};

// Whether `text` holds a quote, a line break or the byte `delimiter`.
bool holds_quoted_byte(std::string_view text, char delimiter) noexcept {
    return find_first_byte_of(text, 0, '"', '\n', '\r', delimiter) != text.size();
}

class Writer {
  public:
    Writer(const model::Workbook& workbook, std::uint8_t delimiter, std::size_t limit)
        : formats_(*workbook.styles),
          date1904_(model::is_1904(workbook.date_system)),
          limit_(limit),
          full_limit_(limit) {
        const std::uint8_t code = delimiter == 0 ? std::uint8_t{','} : delimiter;
        if (code < 128) {
            delim_[0] = static_cast<char>(code);
            delim_len_ = 1;
            // A plain number is written with digits, '-' and '.' alone.
            numbers_may_hold_delimiter_ =
                (code >= '0' && code <= '9') || code == '-' || code == '.';
        } else {
            delim_len_ = encode_utf8(code, delim_);
        }
    }

    std::string_view delimiter() const noexcept { return {delim_, delim_len_}; }

    // Appends the field at (row, col): `value` with style `style`.
    bool field(std::uint32_t row, const Value& value, std::uint32_t style) {
        scratch_.clear();
        std::string_view text;
        if (!value.is_empty()) {
            const StyleFormats::Entry& entry = formats_.get(style);
            if (value.is_number() && entry.general) {
                // Most fields: written in place, checked afterwards.
                const std::size_t start = out.size();
                append_plain_number(out, value.as_number());
                const std::string_view written(out.data() + start, out.size() - start);
                if (!numbers_may_hold_delimiter_ || !needs_quotes(written)) {
                    if (out.size() <= limit_) return true;
                    out.resize(start);
                    return fail_row(row);
                }
                scratch_.assign(written);
                out.resize(start);
                text = scratch_;
            } else if (value.is_text() && entry.general) {
                text = value.as_text();
            } else {
                scratch_ = format_value_with(*entry.format, date1904_, value);
                text = scratch_;
            }
        }
        const bool quote = needs_quotes(text);
        std::size_t length = text.size();
        if (quote)
            length += 2 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
        if (out.size() + length > limit_) return fail_row(row);
        if (!quote) {
            out.append(text);
        } else {
            // Each quote written twice: the text up to and with it, then
            // the quote again.
            out += '"';
            std::size_t from = 0;
            for (std::size_t q; (q = text.find('"', from)) != std::string_view::npos;
                 from = q + 1) {
                out.append(text.substr(from, q + 1 - from));
                out += '"';
            }
            out.append(text.substr(from));
            out += '"';
        }
        return true;
    }

    // Appends `n` delimiters.
    void delimiters(std::uint32_t n) {
        if (delim_len_ == 1) {
            out.append(n, delim_[0]);
        } else {
            for (std::uint32_t i = 0; i < n; ++i) out.append(delim_, 2);
        }
    }

    bool end_row(std::uint32_t row) {
        out += "\r\n";
        if (out.size() > limit_) return fail_row(row);
        if (sink_ && out.size() >= flush_bytes_) {
            // What is handed on counts against the limit: the rest has
            // the limit less it.
            limit_ -= out.size();
            (*sink_)(std::move(out));
            out = std::string();
            out.reserve(flush_bytes_ + flush_bytes_ / 4);
        }
        return true;
    }

    // Hands the text to `sink` at the end of each row from which it holds
    // `bytes`, instead of holding the whole text (what is left at the end
    // stays in `out`).
    void flush_to(FunctionRef<void(std::string&&)> sink, std::size_t bytes) {
        sink_.emplace(sink);
        flush_bytes_ = bytes;
    }

    std::string out;
    std::optional<DelimitedTooLarge> error;

  private:
    bool needs_quotes(std::string_view text) const noexcept {
        if (delim_len_ == 1) return holds_quoted_byte(text, delim_[0]);
        for (const char c : text)
            if (c == '"' || c == '\n' || c == '\r') return true;
        return text.find(delimiter()) != std::string_view::npos;
    }

    bool fail_row(std::uint32_t row) {
        error = csv_too_large_error(full_limit_, "more than " + std::to_string(full_limit_ / kMiB) +
                                                     " MiB (stopped at row " +
                                                     std::to_string(std::uint64_t{row} + 1) + ")");
        return false;
    }

    StyleFormats formats_;
    bool date1904_;
    std::size_t limit_;       // for the text not yet handed on
    std::size_t full_limit_;  // for the whole text
    std::optional<FunctionRef<void(std::string&&)>> sink_;
    std::size_t flush_bytes_ = 0;
    char delim_[4] = {',', 0};
    std::size_t delim_len_ = 1;
    // Whether the delimiter is a byte a plain number's text may hold, which
    // then needs quoting.
    bool numbers_may_hold_delimiter_ = false;
    std::string scratch_;
};

}  // namespace

DelimitedTooLarge csv_too_large_error(std::size_t limit, std::string_view description) {
    return {"the CSV would be " + std::string(description) + ", over the limit of " +
            std::to_string(limit / kMiB) + " MiB; export a smaller range"};
}

namespace {

// Sheets with fewer stored cells are written on the calling thread alone.
constexpr std::uint64_t kParallelCells = std::uint64_t{1} << 14;
// The text a writing on one thread hands on at a time.
constexpr std::uint64_t kPieceBytes = std::uint64_t{1} << 20;
// Rows a slice takes at the least (the sampled row size decides: a row of
// long texts may alone be what a slice should hold), and slices a thread
// gets about.
constexpr std::uint64_t kMinSliceRows = 1;
constexpr std::uint64_t kSlicesPerThread = 4;
// Sheets with fewer rows are written on the calling thread alone.
constexpr std::uint64_t kParallelRows = 1024;
// Rows written to foretell the size of a row.
constexpr std::uint64_t kSampledRows = 32;

// Writes rows `first` to `last` whole, each ending in CR LF: stored cells and
// spilled values merged in row order, up to `cols` fields a row. False once
// the writer has refused (its error says why).
bool write_rows(Writer& writer, const model::Sheet& sheet, std::uint32_t first, std::uint32_t last,
                std::uint32_t last_col) {
    const std::uint64_t cols = std::uint64_t{last_col} + 1;
    const RangeRef slice{{first, 0}, {last, last_col}};
    const model::SpillValues& spills = *sheet.spill_values;
    auto spill = spills.lower_bound(CellRef{first, 0});
    const auto spills_end = spills.upper_bound(CellRef{last, kLastCol});

    // The row being written and how many of its fields are written.
    std::uint32_t row = first;
    std::uint32_t col = 0;

    const auto emit = [&](std::uint32_t r, std::uint32_t c, const Value& value,
                          std::uint32_t style) -> bool {
        // Close finished rows: the rest of each row's fields are empty.
        while (row < r) {
            const std::uint32_t written = col;  // fields begun on this row
            const std::uint64_t missing = written == 0 ? cols - 1 : cols - written;
            writer.delimiters(static_cast<std::uint32_t>(missing));
            if (!writer.end_row(row)) return false;
            ++row;
            col = 0;
        }
        // Empty fields before this one, each preceded by its delimiter.
        if (c > col || (c == col && col > 0)) {
            const std::uint32_t n = col == 0 ? c : c - col + 1;
            writer.delimiters(n);
        }
        if (!writer.field(r, value, style)) return false;
        col = c + 1;
        return true;
    };

    const bool meets_block =
        !model::for_each_block_cell(sheet, slice, [](CellRef, const Value&) { return false; });
    if (meets_block) {
        // A spilled array kept whole meets the rows: each row's shown values,
        // gathered where they are kept and put in column order.
        std::vector<std::pair<std::uint32_t, Value>> shown;
        for (std::uint64_t r = first; r <= last; ++r) {
            const auto at_row = static_cast<std::uint32_t>(r);
            shown.clear();
            model::for_each_shown_value(
                sheet, RangeRef{{at_row, 0}, {at_row, last_col}},
                [&](CellRef at, const Value& v) { shown.emplace_back(at.col, v); });
            std::sort(shown.begin(), shown.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [c, v] : shown)
                if (!emit(at_row, c, v, sheet.style_at(at_row, c))) return false;
        }
    } else {
        for (const auto& stored : sheet.cells().range_iter(slice)) {
            const CellRef here{stored.row, stored.col};
            while (spill != spills_end && spill->first < here) {
                if (slice.contains(spill->first) &&
                    !emit(spill->first.row, spill->first.col, spill->second,
                          sheet.style_at(spill->first.row, spill->first.col)))
                    return false;
                ++spill;
            }
            const model::CellView cell = stored.cell;
            const Value* value = &cell.value;
            static const Value kEmpty;
            if (spill != spills_end && spill->first == here) {
                if (value->is_empty() && !cell.has_formula()) value = &spill->second;
                ++spill;
            }
            if (value->is_empty() && cell.has_formula()) value = &kEmpty;
            if (!emit(here.row, here.col, *value, cell.style)) return false;
        }
        for (; spill != spills_end; ++spill) {
            if (!slice.contains(spill->first)) continue;
            if (!emit(spill->first.row, spill->first.col, spill->second,
                      sheet.style_at(spill->first.row, spill->first.col)))
                return false;
        }
    }
    // Finish the last row (and any rows below the last field).
    while (true) {
        const std::uint64_t missing = col == 0 ? cols - 1 : cols - col;
        writer.delimiters(static_cast<std::uint32_t>(missing));
        if (!writer.end_row(row)) return false;
        if (row == last) return true;
        ++row;
        col = 0;
    }
}

// The text of rows `first` to `last` with room reserved for `bytes`. With
// `flush`, the text goes to it about kPieceBytes at a time as it is written,
// and what is left at the end is answered.
[[nodiscard]] calvix::Expected<std::string, DelimitedTooLarge> write_slice(
    const model::Workbook& workbook, const model::Sheet& sheet, std::uint8_t delimiter,
    std::size_t limit, std::uint32_t first, std::uint32_t last, std::uint32_t last_col,
    std::uint64_t bytes, std::optional<FunctionRef<void(std::string&&)>> flush = std::nullopt) {
    Writer writer(workbook, delimiter, limit);
    if (flush) {
        writer.flush_to(*flush, kPieceBytes);
        bytes = std::min<std::uint64_t>(bytes, kPieceBytes * 5 / 4);
    }
    const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, limit));
    // The slices a save has written come back to the pool: the next ones
    // are written into their memory rather than into fresh pages. The room
    // asked is a guess with an eighth to spare, and the slices before were
    // given about as much, so one of them with a little less will do.
    if (!take_pooled_text(writer.out, room - room / 8)) writer.out.reserve(room);
    if (!write_rows(writer, sheet, first, last, last_col)) return std::unexpected(*writer.error);
    return std::move(writer.out);
}

// About the bytes a row of rows 0 to `last_row` takes, from a few rows
// spread over them: slices are cut by it, and a guess from the number of
// cells alone is short by a hundred times on a sheet of long texts, whose
// slices then held many times the text meant for one.
std::uint64_t sampled_row_bytes(const model::Workbook& workbook, const model::Sheet& sheet,
                                std::uint8_t delimiter, std::size_t limit, std::uint32_t last_row,
                                std::uint32_t last_col) {
    const std::uint64_t rows = std::uint64_t{last_row} + 1;
    const std::uint64_t samples = std::min(rows, kSampledRows);
    std::uint64_t bytes = 0;
    for (std::uint64_t i = 0; i < samples; ++i) {
        const auto row = static_cast<std::uint32_t>(i * rows / samples);
        // A row over the limit on its own is refused when it is written.
        if (auto text = write_slice(workbook, sheet, delimiter, limit, row, row, last_col, 0))
            bytes = saturating_add(bytes, text->size());
    }
    return bytes / std::max<std::uint64_t>(samples, 1) + 1;
}

// The bytes a row of the slices made so far took, for the room reserved
// for the next: the first estimate until one is made, then their average
// with an eighth to spare.
class SliceSizes {
  public:
    explicit SliceSizes(std::uint64_t row_estimate) : estimate_(row_estimate) {}

    std::uint64_t room(std::uint64_t rows) const noexcept {
        // Rows are counted after their bytes: the bytes read are at least
        // those of the rows.
        const std::uint64_t made_rows = rows_.load(std::memory_order_acquire);
        if (made_rows == 0) return saturating_mul(rows, estimate_);
        const std::uint64_t made_bytes = bytes_.load(std::memory_order_relaxed);
        const std::uint64_t per_row = made_bytes / made_rows + 1;
        return saturating_mul(rows, saturating_add(per_row, per_row / 8));
    }

    void made(std::uint64_t rows, std::uint64_t bytes) noexcept {
        bytes_.fetch_add(bytes, std::memory_order_relaxed);
        rows_.fetch_add(rows, std::memory_order_release);
    }

  private:
    const std::uint64_t estimate_;
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> rows_{0};
};

// The slices of a large sheet made on threads of their own, in order of
// their index, and taken in that order by the thread that hands them on. A
// slice is begun only while fewer than `window` made or begun ones wait to
// be taken and the made ones hold less than `held_bytes` of text, so that a
// slow taker holds the makers back (slices of long texts are larger than
// their rows foretell).
class SliceWindow {
  public:
    using Slice = calvix::Expected<std::string, DelimitedTooLarge>;

    SliceWindow(std::size_t slices, std::size_t window, std::uint64_t held_bytes)
        : slices_(slices), ring_(std::max<std::size_t>(window, 1)), most_held_(held_bytes) {}
    SliceWindow(const SliceWindow&) = delete;
    SliceWindow& operator=(const SliceWindow&) = delete;
    ~SliceWindow() { stop(); }

    // Starts `threads` makers of slices by `make(i)`; false (none running)
    // when no thread can be had.
    template <class Make>
    bool start(unsigned threads, Make& make) {
        try {
            for (unsigned t = 0; t < threads; ++t)
                makers_.emplace_back([this, &make] { run(make); });
        } catch (const std::system_error&) {
            stop();
            return false;
        }
        return true;
    }

    // Slice `i`, the one after the slice taken before, once it is made;
    // rethrows what its making threw.
    Slice take(std::size_t i) {
        Slot& slot = ring_[i % ring_.size()];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.made; });
        Slot taken = std::move(slot);
        slot = Slot();
        ++taken_;
        held_ -= taken.bytes;
        lock.unlock();
        changed_.notify_all();
        if (taken.failure) std::rethrow_exception(taken.failure);
        return std::move(*taken.slice);
    }

    // Stops the makers (a slice begun is finished first) and joins them.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        makers_.clear();
    }

  private:
    struct Slot {
        std::optional<Slice> slice;
        std::exception_ptr failure;
        std::uint64_t bytes = 0;  // of the slice's text
        bool made = false;
    };

    template <class Make>
    void run(Make& make) {
        while (true) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex_);
                // The slice to be taken next is always begun, whatever the
                // others hold.
                changed_.wait(lock, [&] {
                    return stopped_ || next_ >= slices_ || next_ == taken_ ||
                           (next_ < taken_ + ring_.size() && held_ < most_held_);
                });
                if (stopped_ || next_ >= slices_) return;
                i = next_++;
            }
            Slot made;
            try {
                made.slice.emplace(make(i));
            } catch (...) {
                made.failure = std::current_exception();
            }
            made.made = true;
            if (made.slice && *made.slice) made.bytes = (*made.slice)->size();
            {
                const std::lock_guard lock(mutex_);
                held_ += made.bytes;
                ring_[i % ring_.size()] = std::move(made);
            }
            changed_.notify_all();
        }
    }

    const std::size_t slices_;
    std::vector<Slot> ring_;
    std::size_t next_ = 0;   // the next slice to begin
    std::size_t taken_ = 0;  // slices taken
    const std::uint64_t most_held_;
    std::uint64_t held_ = 0;  // the text of the slices made and not taken
    bool stopped_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::jthread> makers_;  // last: joined before the rest goes
};

}  // namespace

calvix::Expected<void, DelimitedTooLarge> write_delimited_pieces(
    const model::Sheet& sheet, std::uint8_t delimiter, std::size_t limit,
    const model::Workbook& workbook, FunctionRef<void(std::string&&)> sink, unsigned threads,
    std::uint64_t slice_text) {
    const std::optional<RangeRef> used = sheet.used_range();
    if (!used) return {};
    const std::uint64_t rows = std::uint64_t{used->end.row} + 1;
    const std::uint64_t cols = std::uint64_t{used->end.col} + 1;
    const std::uint64_t width = delimiter >= 128 ? 2 : 1;
    const std::uint64_t row_bytes = saturating_add(saturating_mul(cols - 1, width), 2);
    const std::uint64_t minimum = saturating_mul(rows, row_bytes);
    if (limit < minimum)
        return std::unexpected(csv_too_large_error(
            limit, "at least " + std::to_string(minimum / kMiB) + " MiB (" + std::to_string(rows) +
                       " rows by " + std::to_string(cols) + " columns)"));
    // About eight bytes a stored cell beyond the delimiters, so a buffer
    // rarely grows while it is filled.
    const std::uint64_t stored = sheet.cells().len();
    const auto one_pass = [&](std::optional<FunctionRef<void(std::string &&)>> flush) {
        return write_slice(workbook, sheet, delimiter, limit, 0, used->end.row, used->end.col,
                           saturating_add(minimum, saturating_mul(stored, 8)), flush);
    };
    // On one thread the text is handed on a piece at a time as it is
    // written, so that a sheet of long texts is never held whole.
    const auto whole = [&]() -> calvix::Expected<void, DelimitedTooLarge> {
        auto rest = one_pass(sink);
        if (!rest) return std::unexpected(std::move(rest.error()));
        if (!rest->empty()) sink(std::move(*rest));
        return {};
    };

    if (threads == 0) threads = std::clamp(usable_processors(), 1u, kMaxDelimitedThreads);
    if (threads == 1 || stored < kParallelCells || rows < kParallelRows) return whole();

    // Large sheets: slices of whole rows written on several threads and
    // handed on in order, each as soon as it and those before it are made,
    // so that the writing of the file goes on beside the making. Each slice
    // is written exactly as the one pass would write those rows, so the
    // pieces are the same bytes; and only a window of slices is held at
    // once, not the whole file's text.
    const std::uint64_t row_estimate = std::max(
        row_bytes,
        sampled_row_bytes(workbook, sheet, delimiter, limit, used->end.row, used->end.col));
    const std::uint64_t slice_rows =
        std::max(kMinSliceRows,
                 std::min((rows + threads * kSlicesPerThread - 1) / (threads * kSlicesPerThread),
                          slice_text / std::max<std::uint64_t>(row_estimate, 1)));
    const std::size_t slices = static_cast<std::size_t>((rows + slice_rows - 1) / slice_rows);
    // Each slice's room is reserved from what the slices made so far took a
    // row, once there are some (before, from the sampled rows): a few rows
    // may foretell the rest poorly, and a text grown by doubling writes
    // about twice its size of fresh memory.
    SliceSizes sizes(row_estimate);
    // The slices the file writer has written come back for the next ones.
    const SlicePieces recycled;
    const auto make = [&](std::size_t i) {
        const auto first = static_cast<std::uint32_t>(i * slice_rows);
        const auto last = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((i + 1) * slice_rows - 1, used->end.row));
        const std::uint64_t slice_rows_here = std::uint64_t{last} - first + 1;
        auto slice = write_slice(workbook, sheet, delimiter, limit, first, last, used->end.col,
                                 sizes.room(slice_rows_here));
        if (slice) sizes.made(slice_rows_here, slice->size());
        return slice;
    };
    // Declared after `make`, which its threads call: they are joined first.
    SliceWindow window(slices, std::size_t{threads} * kSlicesPerThread, 2 * slice_text);
    if (!window.start(threads, make)) return whole();
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < slices; ++i) {
        auto part = window.take(i);
        // Over the limit somewhere: the one pass finds the row it stops
        // at, so the refusal names the same row whichever way the text
        // was made (the pieces handed on so far are not the file).
        if (part) total = saturating_add(total, part->size());
        if (!part || total > limit) {
            window.stop();
            // Its text goes nowhere a piece at a time: the refusal holds no
            // more than the one pass's piece, never the text up to the limit.
            auto refusal = one_pass([](std::string&&) {});
            if (!refusal) return std::unexpected(std::move(refusal.error()));
            return std::unexpected(csv_too_large_error(limit, "over the limit"));
        }
        sink(std::move(*part));
    }
    return {};
}

calvix::Expected<std::string, DelimitedTooLarge> write_delimited_text(
    const model::Sheet& sheet, std::uint8_t delimiter, std::size_t limit,
    const model::Workbook& workbook, unsigned threads) {
    std::vector<std::string> pieces;
    auto written = write_delimited_pieces(
        sheet, delimiter, limit, workbook,
        [&](std::string&& piece) { pieces.push_back(std::move(piece)); }, threads);
    if (!written) return std::unexpected(std::move(written.error()));
    if (pieces.size() == 1) return std::move(pieces.front());
    std::size_t total = 0;
    for (const std::string& piece : pieces) total += piece.size();
    // Each piece is let go once copied: the joined text's pages are touched
    // only as they are written, so the peak stays near one copy of the text.
    std::string out;
    out.reserve(total);
    for (std::string& piece : pieces) {
        out += piece;
        std::string().swap(piece);
    }
    return out;
}

calvix::Expected<std::string, std::string> sheet_to_delimited(const model::Workbook& workbook,
                                                              const model::Sheet& sheet,
                                                              std::uint8_t delimiter) {
    auto text = write_delimited_text(sheet, delimiter, kDelimitedLimit, workbook);
    if (!text) return std::unexpected("the file is too large: " + text.error().text);
    return std::move(*text);
}

calvix::Expected<void, std::string> sheet_to_delimited_pieces(
    const model::Workbook& workbook, const model::Sheet& sheet, std::uint8_t delimiter,
    FunctionRef<void(std::string&&)> sink) {
    auto written = write_delimited_pieces(sheet, delimiter, kDelimitedLimit, workbook, sink);
    if (!written) return std::unexpected("the file is too large: " + written.error().text);
    return {};
}

}  // namespace calvix::engine
