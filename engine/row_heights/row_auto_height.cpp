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
// the next text that falls on it.
class LineCounts {
  public:
    template <class Count>
    double lines(std::string_view text, float size, bool bold, float avail, Count&& count) {
        const auto at = reinterpret_cast<std::uintptr_t>(text.data());
        Entry& e = entries_[((at >> 4) ^ (at >> 13) ^ text.size()) % kEntries];
        if (e.data != text.data() || e.length != text.size() || e.size != size || e.bold != bold ||
            e.avail != avail) {
            e = Entry{text.data(), text.size(), size, avail, bold, count()};
        }
        return e.lines;
    }

  private:
    static constexpr std::size_t kEntries = 256;
    struct Entry {
        const char* data = nullptr;
        std::size_t length = 0;
        float size = 0.0f;
        float avail = 0.0f;
        bool bold = false;
        double lines = 0;
    };
    std::array<Entry, kEntries> entries_{};
};

}  // namespace

float one_line_height(float size) noexcept {
    const float by_factor = std::round(size * kLineFactor);
    const float by_ratio = size * 20.0f / 11.0f;
    if (std::isnan(by_ratio)) return by_factor;
    return std::max(by_factor, by_ratio);
}

namespace {

// measure_row_auto_height with the formats, the text buffer, the word
// widths and the line counts (none: each worked out) of a run of measures.
RowHeightMeasure measure_row(const model::Workbook& wb, std::size_t sheet_index, std::uint32_t row,
                             TextShowing& showing, std::string& scratch, WordWidths* widths,
                             LineCounts* counts) {
    const model::Sheet* sheet = wb.find_sheet(sheet_index);
    if (!sheet) return {};
    const auto info = sheet->rows->find(row);
    const bool has_info = info != sheet->rows->end();
    if (has_info && info->second.custom) return {};
    const model::StyleTable& styles = *wb.styles;

    if (!row_needs_measuring(*sheet, row, styles)) {
        if (!has_info || !info->second.size) return {};
        return {true, std::nullopt};
    }

    const std::vector<RangeRef> merges = merges_on_row(*sheet->merges, row);
    float height = sheet->default_row_height;
    for (const model::RowCell& c : sheet->cells().row_range(row, 0, kLastCol)) {
        const bool merged = std::any_of(merges.begin(), merges.end(),
                                        [&](const RangeRef& m) { return m.contains(row, c.col); });
        if (merged) continue;
        const model::Style& style = styles.get(c.cell.style);
        const float size = style.font.size;
        const float line = one_line_height(size);
        float candidate;
        if (c.cell.value.is_empty() && !c.cell.has_formula()) {
            if (size <= 11.0f) continue;
            candidate = line;
        } else if (!style.align.wrap) {
            candidate = line;
        } else {
            const std::string_view text =
                wrapped_text(wb, *sheet, row, c.col, c.cell, showing, scratch);
            const float avail = available_width(*sheet, c.col);
            const auto count = [&] {
                return widths ? wrapped_line_count(text, size, style.font.bold, avail, *widths)
                              : wrapped_line_count(text, size, style.font.bold, avail);
            };
            const bool in_place = text.data() != scratch.data();
            const double lines = counts && in_place
                                     ? counts->lines(text, size, style.font.bold, avail, count)
                                     : count();
            if (lines > 1) {
                const float t = static_cast<float>(lines);
                candidate = std::ceil(size * 96.0f / 72.0f * kWrapLeading * t + kWrapPadding);
            } else {
                candidate = line;
            }
        }
        // The cap also stands in for a height that is not a number.
        if (!(candidate <= kMaxAutoRowHeight)) candidate = kMaxAutoRowHeight;
        height = std::max(height, candidate);
    }

    const float distance = std::fabs(height - sheet->default_row_height);
    return {true, distance >= kSameHeight ? std::optional<float>(height) : std::nullopt};
}

}  // namespace

RowHeightMeasure measure_row_auto_height(const model::Workbook& wb, std::size_t sheet_index,
                                         std::uint32_t row) {
    TextShowing showing;
    std::string scratch;
    return measure_row(wb, sheet_index, row, showing, scratch, nullptr, nullptr);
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
        TextShowing showing;
        std::string scratch;
        WordWidths widths;
        LineCounts counts;
        const std::size_t end = std::min(rows.size(), (slice + 1) * per_slice);
        for (std::size_t i = slice * per_slice; i < end; ++i)
            measured[i] = measure_row(book, sheet_index, rows[i], showing, scratch, &widths,
                                      plain_evaluation() ? nullptr : &counts);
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
