// engine/row_heights/row_auto_height.cpp — measuring one row.
#include "engine/row_heights/row_auto_height.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "core/usable_processors.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/json_format/worker_threads.h"
#include "engine/row_heights/line_batch.h"
#include "engine/row_heights/wrapped_lines.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

constexpr float kLineFactor = 1.8f;
constexpr float kTextMargin = 6.0f;
constexpr float kWrapLeading = 1.22f;
constexpr float kWrapPadding = 5.0f;
constexpr float kSameHeight = 0.5f;
// Rows a slice of a many-row measure takes at the least.
constexpr std::size_t kMinSliceRows = 64;

// The compiled number formats of the styles a measure has met, each read
// once: whether a Text value shows as it is in the style's format (a format
// without a section for texts), or only through rendering.
class TextShowing {
  public:
    bool as_is(const model::StyleTable& styles, std::uint32_t style) {
        if (style >= known_.size()) known_.resize(std::size_t{style} + 1, kUnknown);
        std::uint8_t& known = known_[style];
        if (known == kUnknown) {
            const numfmt::NumberFormatPtr format =
                numfmt::compile_number_format_cached(styles.get(style).num_fmt.view());
            known = format->text_section && *format->text_section < format->sections.size()
                        ? kRendered
                        : kAsIs;
        }
        return known == kAsIs;
    }

  private:
    static constexpr std::uint8_t kUnknown = 0;
    static constexpr std::uint8_t kAsIs = 1;
    static constexpr std::uint8_t kRendered = 2;
    std::vector<std::uint8_t> known_;
};

// The text a wrapping cell shows: its formula when the sheet shows formulas.
// A Text value that its format shows as it is is viewed where it lies
// (`scratch` unused); any other text is made in `scratch`.
std::string_view wrapped_text(const model::Workbook& wb, const model::Sheet& sheet,
                              std::uint32_t row, std::uint32_t col, model::CellView cell,
                              TextShowing& showing, std::string& scratch) {
    if (sheet.show_formulas && cell.has_formula() && !formula_hidden(wb, sheet, row, col)) {
        scratch = '=' + std::string(cell.formula->text());
        return scratch;
    }
    // A stored Text value is the cell's value and the cell's style its style
    // (cell_display_text's), and such a format renders it unchanged.
    if (cell.value.is_text() && showing.as_is(*wb.styles, cell.style)) return cell.value.as_text();
    scratch = cell_display_text(wb, sheet, row, col);
    return scratch;
}

float available_width(const model::Sheet& sheet, std::uint32_t col) {
    float width = sheet.default_col_width;
    if (const auto it = sheet.cols->find(col); it != sheet.cols->end()) {
        if (it->second.hidden)
            width = 0.0f;
        else if (it->second.size)
            width = *it->second.size;
    }
    return std::max(std::max(width, 1.0f) - kTextMargin, 1.0f);
}

// Whether the row's entry keeps anything once its size is gone.
bool holds_only_defaults(const model::LineInfo& info) noexcept {
    return !info.hidden && info.outline == 0 && !info.collapsed && !info.custom && !info.style;
}

// What the row's entry becomes with the size `size` (none: the default):
// removed or replaced by `next`; none when it would stay as it is.
struct RowEntryChange {
    bool remove = false;
    model::LineInfo next;
};
std::optional<RowEntryChange> row_entry_change(const model::LineMap& rows, std::uint32_t row,
                                               std::optional<float> size) {
    const auto it = rows.find(row);
    std::optional<model::LineInfo> now;
    if (it != rows.end()) now = it->second;
    model::LineInfo next = now.value_or(model::LineInfo{});
    next.size = size;
    const bool remove = !size && holds_only_defaults(next);
    if (remove ? !now : (now && *now == next)) return std::nullopt;
    return RowEntryChange{remove, next};
}

void apply_row_entry_change(model::LineMap& rows, std::uint32_t row, const RowEntryChange& change) {
    if (change.remove)
        rows.erase(row);
    else
        rows[row] = change.next;
}

// Writes the row's new size (none: the default), creating or removing its
// entry; writes nothing when the entry would stay as it is.
void store_row_size(model::Workbook& wb, std::size_t sheet_index, std::uint32_t row,
                    std::optional<float> size) {
    const std::optional<RowEntryChange> change =
        row_entry_change(*wb.sheet(sheet_index).rows, row, size);
    if (!change) return;
    apply_row_entry_change(wb.sheet_mut(sheet_index).rows.write(), row, *change);
}

// The line counts of the texts a run of measures has met lately, by where
// the text lies, its length, font and width: cells showing one shared text
// hold the same storage, and a column of them is counted once. Only texts
// viewed where they lie are kept (a made text's buffer holds another text
// the next time), and the workbook does not change during the run, so a
// text's place tells its bytes. A few kilobytes, each entry overwritten by
// the next text that falls on it. An entry may stand for a text of the
// batch being gathered, its count still to come.
class LineCounts {
  public:
    static constexpr std::size_t kNotPending = static_cast<std::size_t>(-1);
    struct Entry {
        const char* data = nullptr;
        std::size_t length = 0;
        float size = 0.0f;
        float avail = 0.0f;
        bool bold = false;
        double lines = 0;
        // The text's number in the batch while its count is to come.
        std::size_t pending = kNotPending;
    };

    // The entry of the text, and whether it holds that text; when not, it
    // is made the text's, with no count yet.
    std::pair<Entry*, bool> find(std::string_view text, float size, bool bold, float avail) {
        if (entries_.empty()) entries_.resize(kEntries);
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        Entry& e = entries_[((at >> 4) ^ (at >> 13) ^ text.size()) % kEntries];
        if (e.data == text.data() && e.length == text.size() && e.size == size && e.bold == bold &&
            e.avail == avail)
            return {&e, true};
        e = Entry{text.data(), text.size(), size, avail, bold, 0, kNotPending};
        return {&e, false};
    }

  private:
    static constexpr std::size_t kEntries = 256;
    // Made by the first find: a measurer of rows without wrapped texts
    // writes none of its 12 KB.
    std::vector<Entry> entries_;
};

}  // namespace

float one_line_height(float size) noexcept {
    const float by_factor = std::round(size * kLineFactor);
    const float by_ratio = size * 20.0f / 11.0f;
    if (std::isnan(by_ratio)) return by_factor;
    return std::max(by_factor, by_ratio);
}

namespace {

// The height a cell of `size` points whose text wraps into `lines` lines
// asks of its row.
float wrapped_height(float size, double lines) {
    if (lines > 1) {
        const float t = static_cast<float>(lines);
        return std::ceil(size * 96.0f / 72.0f * kWrapLeading * t + kWrapPadding);
    }
    return one_line_height(size);
}

float capped(float candidate) {
    // The cap also stands in for a height that is not a number.
    return candidate <= kMaxAutoRowHeight ? candidate : kMaxAutoRowHeight;
}

// Measures rows one after another, the line counts of their wrapped texts
// worked out a batch of rows at a time (WrappedLineBatch): a row's height
// is the largest its cells ask, so the cells whose texts wrap are taken up
// once their batch is counted, and the rest as they come.
class RowMeasurer {
  public:
    // With `keep_counts`, a text met again keeps its count (LineCounts).
    RowMeasurer(const model::Workbook& wb, std::size_t sheet_index, bool keep_counts)
        : wb_(wb), sheet_index_(sheet_index), keep_counts_(keep_counts) {}

    // Measures each of `rows` into the same place of `out`.
    void measure(std::span<const std::uint32_t> rows, std::span<RowHeightMeasure> out) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            begin_row(rows[i], out[i]);
            if (batch_.steps() >= kBatchSteps || pending_rows_.size() >= kBatchRows) flush();
        }
        flush();
    }

  private:
    static constexpr std::size_t kBatchSteps = 512;
    static constexpr std::size_t kBatchRows = 256;

    // A row waiting for its wrapped texts' counts: the height of its other
    // cells, and its cells of `pending_cells_` from `first`.
    struct PendingRow {
        RowHeightMeasure* out;
        float height;
        float default_height;
        std::size_t first;
    };
    // A wrapped cell of `size` points: its text's number in the batch, or
    // its count where known.
    struct PendingCell {
        float size;
        std::size_t text;
        double lines;
    };
    struct Claim {
        LineCounts::Entry* entry;
        std::size_t text;
    };

    void begin_row(std::uint32_t row, RowHeightMeasure& out) {
        out = {};
        const model::Sheet* sheet = wb_.find_sheet(sheet_index_);
        if (!sheet) return;
        const auto info = sheet->rows->find(row);
        const bool has_info = info != sheet->rows->end();
        if (has_info && info->second.custom) return;
        const model::StyleTable& styles = *wb_.styles;

        if (!row_needs_measuring(*sheet, row, styles)) {
            if (has_info && info->second.size) out = {true, std::nullopt};
            return;
        }

        const std::vector<RangeRef> merges = merges_on_row(*sheet->merges, row);
        float height = sheet->default_row_height;
        const std::size_t first = pending_cells_.size();
        for (const model::RowCell& c : sheet->cells().row_range(row, 0, kLastCol)) {
            const bool merged = std::any_of(merges.begin(), merges.end(), [&](const RangeRef& m) {
                return m.contains(row, c.col);
            });
            if (merged) continue;
            const model::Style& style = styles.get(c.cell.style);
            const float size = style.font.size;
            if (c.cell.value.is_empty() && !c.cell.has_formula()) {
                if (size <= 11.0f) continue;
                height = std::max(height, capped(one_line_height(size)));
            } else if (!style.align.wrap) {
                height = std::max(height, capped(one_line_height(size)));
            } else {
                const std::string_view text =
                    wrapped_text(wb_, *sheet, row, c.col, c.cell, showing_, scratch_);
                const float avail = column_avail(*sheet, c.col);
                pending_cells_.push_back(wrapped_cell(text, text.data() != scratch_.data(), size,
                                                      style.font.bold, avail));
            }
        }
        if (pending_cells_.size() == first) {
            out = finished(height, sheet->default_row_height);
            return;
        }
        pending_rows_.push_back(PendingRow{&out, height, sheet->default_row_height, first});
    }

    // available_width of the column, looked up once a run: the column map
    // is a tree, and a sheet of wrapped texts asks it for every cell.
    float column_avail(const model::Sheet& sheet, std::uint32_t col) {
        if (col >= avails_.size()) {
            avails_.resize(std::size_t{col} + 1);
            avail_known_.resize(std::size_t{col} + 1);
        }
        if (!avail_known_[col]) {
            avails_[col] = available_width(sheet, col);
            avail_known_[col] = 1;
        }
        return avails_[col];
    }

    PendingCell wrapped_cell(std::string_view text, bool in_place, float size, bool bold,
                             float avail) {
        if (!keep_counts_ || !in_place)
            return PendingCell{size, batch_.add(text, size, bold, avail, widths_), 0};
        const auto [entry, found] = counts_.find(text, size, bold, avail);
        if (found)
            return entry->pending == LineCounts::kNotPending
                       ? PendingCell{size, kKnown, entry->lines}
                       : PendingCell{size, entry->pending, 0};
        entry->pending = batch_.add(text, size, bold, avail, widths_);
        claims_.push_back(Claim{entry, entry->pending});
        return PendingCell{size, entry->pending, 0};
    }

    static RowHeightMeasure finished(float height, float default_height) {
        const float distance = std::fabs(height - default_height);
        return {true, distance >= kSameHeight ? std::optional<float>(height) : std::nullopt};
    }

    void flush() {
        batch_.count();
        for (const Claim& claim : claims_) {
            // An entry another text has taken since holds its own claim.
            if (claim.entry->pending != claim.text) continue;
            claim.entry->lines = batch_.lines(claim.text);
            claim.entry->pending = LineCounts::kNotPending;
        }
        for (std::size_t r = 0; r < pending_rows_.size(); ++r) {
            const PendingRow& row = pending_rows_[r];
            const std::size_t end =
                r + 1 < pending_rows_.size() ? pending_rows_[r + 1].first : pending_cells_.size();
            float height = row.height;
            for (std::size_t c = row.first; c < end; ++c) {
                const PendingCell& cell = pending_cells_[c];
                const double lines = cell.text == kKnown ? cell.lines : batch_.lines(cell.text);
                height = std::max(height, capped(wrapped_height(cell.size, lines)));
            }
            *row.out = finished(height, row.default_height);
        }
        batch_.clear();
        claims_.clear();
        pending_rows_.clear();
        pending_cells_.clear();
    }

    static constexpr std::size_t kKnown = static_cast<std::size_t>(-1);

    const model::Workbook& wb_;
    std::size_t sheet_index_;
    bool keep_counts_;
    TextShowing showing_;
    std::string scratch_;
    WordWidths widths_;
    LineCounts counts_;
    WrappedLineBatch batch_;
    std::vector<Claim> claims_;
    std::vector<PendingRow> pending_rows_;
    std::vector<PendingCell> pending_cells_;
    std::vector<float> avails_;
    std::vector<std::uint8_t> avail_known_;
};

}  // namespace

RowHeightMeasure measure_row_auto_height(const model::Workbook& wb, std::size_t sheet_index,
                                         std::uint32_t row) {
    RowHeightMeasure measured;
    RowMeasurer(wb, sheet_index, false).measure({&row, 1}, {&measured, 1});
    return measured;
}

void update_row_auto_height(model::Workbook& wb, std::size_t sheet_index, std::uint32_t row) {
    const RowHeightMeasure measured = measure_row_auto_height(wb, sheet_index, row);
    if (measured.store) store_row_size(wb, sheet_index, row, measured.size);
}

void update_row_auto_heights(model::Workbook& wb, std::size_t sheet_index,
                             std::span<const std::uint32_t> rows, unsigned threads) {
    if (rows.empty() || !wb.find_sheet(sheet_index)) return;
    if (threads == 0) threads = std::clamp(usable_processors(), 1u, kMaxRowHeightThreads);
    // Measured in slices of rows on several threads (the workbook only
    // read), then stored in row order on this one.
    const std::size_t slices =
        threads <= 1 ? 1 : std::min<std::size_t>(threads * 4, rows.size() / kMinSliceRows + 1);
    const std::size_t per_slice = (rows.size() + slices - 1) / slices;
    std::vector<RowHeightMeasure> measured(rows.size());
    const model::Workbook& book = wb;
    const auto measure_slice = [&](std::size_t slice) {
        const std::size_t begin = std::min(rows.size(), slice * per_slice);
        const std::size_t end = std::min(rows.size(), (slice + 1) * per_slice);
        RowMeasurer(book, sheet_index, !plain_evaluation(SpeedDevice::RowMeasurerShortcuts))
            .measure(rows.subspan(begin, end - begin),
                     std::span(measured).subspan(begin, end - begin));
    };
    if (slices == 1) {
        measure_slice(0);
    } else {
        run_indexed_work(slices, threads, measure_slice);
    }
    // The sheet and its row map are written at the first row whose entry
    // changes, and then only that copy is read and written.
    model::LineMap* writable = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!measured[i].store) continue;
        const std::optional<RowEntryChange> change = row_entry_change(
            writable ? *writable : *wb.sheet(sheet_index).rows, rows[i], measured[i].size);
        if (!change) continue;
        if (!writable) writable = &wb.sheet_mut(sheet_index).rows.write();
        apply_row_entry_change(*writable, rows[i], *change);
    }
}

}  // namespace calvix::engine
