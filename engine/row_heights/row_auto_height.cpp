// engine/row_heights/row_auto_height.cpp — measuring one row.
#include "engine/row_heights/row_auto_height.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

constexpr float kLineFactor = 1.8f;
constexpr float kTextMargin = 6.0f;
constexpr float kWrapLeading = 1.22f;
constexpr float kWrapPadding = 5.0f;
constexpr float kSameHeight = 0.5f;

// The text a wrapping cell shows: its formula when the sheet shows formulas.
std::string wrapped_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                         std::uint32_t col, const model::Cell& cell) {
    if (sheet.show_formulas && cell.has_formula() && !formula_hidden(wb, sheet, row, col))
        return '=' + std::string(cell.formula->text.view());
    return cell_display_text(wb, sheet, row, col);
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

// The number of lines `text` wraps into at width `avail`.
double wrapped_lines(std::string_view text, float size, bool bold, float avail) {
    double total = 0;
    const float blank = estimate_text_width(" ", size, bold);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (next <= text.size() && end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = next;

        double n = 1;
        float used = 0.0f;
        std::size_t i = 0;
        while (i < line.size()) {
            // Skip white space, then take one word.
            std::size_t word_start = i;
            while (i < line.size()) {
                std::size_t j = i;
                if (!is_white_space(next_code_point(line, j))) break;
                i = j;
                word_start = i;
            }
            while (i < line.size()) {
                std::size_t j = i;
                if (is_white_space(next_code_point(line, j))) break;
                i = j;
            }
            if (i == word_start) continue;
            const float w =
                estimate_text_width(line.substr(word_start, i - word_start), size, bold);
            if (w <= avail) {
                const float v = used + (used > 0.0f ? blank : 0.0f) + w;
                if (v > avail) {
                    n += 1;
                    used = w;
                } else {
                    used = v;
                }
            } else {
                const float k = std::ceil(w / avail);
                n += (used > 0.0f ? 1.0 : 0.0) + static_cast<double>(k) - 1.0;
                used = w - (k - 1.0f) * avail;
            }
        }
        total += n;
    }
    return std::max(total, 1.0);
}

// Whether the row's entry keeps anything once its size is gone.
bool holds_only_defaults(const model::LineInfo& info) noexcept {
    return !info.hidden && info.outline == 0 && !info.collapsed && !info.custom && !info.style;
}

// Writes the row's new size (none: the default), creating or removing its
// entry; writes nothing when the entry would stay as it is.
void store_row_size(model::Workbook& wb, std::size_t sheet_index, std::uint32_t row,
                    std::optional<float> size) {
    const model::Sheet& sheet = wb.sheet(sheet_index);
    const auto it = sheet.rows->find(row);
    std::optional<model::LineInfo> now;
    if (it != sheet.rows->end()) now = it->second;
    model::LineInfo next = now.value_or(model::LineInfo{});
    next.size = size;
    const bool remove = !size && holds_only_defaults(next);
    if (remove ? !now : (now && *now == next)) return;
    model::LineMap& rows = wb.sheet_mut(sheet_index).rows.write();
    if (remove)
        rows.erase(row);
    else
        rows[row] = next;
}

}  // namespace

float one_line_height(float size) noexcept {
    const float by_factor = std::round(size * kLineFactor);
    const float by_ratio = size * 20.0f / 11.0f;
    if (std::isnan(by_ratio)) return by_factor;
    return std::max(by_factor, by_ratio);
}

void update_row_auto_height(model::Workbook& wb, std::size_t sheet_index, std::uint32_t row) {
    const model::Sheet* sheet = wb.find_sheet(sheet_index);
    if (!sheet) return;
    const auto info = sheet->rows->find(row);
    const bool has_info = info != sheet->rows->end();
    if (has_info && info->second.custom) return;
    const model::StyleTable& styles = *wb.styles;

    if (!row_needs_measuring(*sheet, row, styles)) {
        if (!has_info || !info->second.size) return;
        store_row_size(wb, sheet_index, row, std::nullopt);
        return;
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
            const std::string text = wrapped_text(wb, *sheet, row, c.col, c.cell);
            const double lines =
                wrapped_lines(text, size, style.font.bold, available_width(*sheet, c.col));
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
    store_row_size(wb, sheet_index, row,
                   distance >= kSameHeight ? std::optional<float>(height) : std::nullopt);
}

}  // namespace calvix::engine
