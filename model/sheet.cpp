// model/sheet.cpp — Sheet: the new sheet's defaults, the copy, and the sizes
// and positions of its rows and columns.
#include "model/sheet.h"

#include <atomic>

#include "model/geometry.h"
#include "model/sheet_objects.h"

namespace calvix::model {

// Defines the sheet's special members where the listed object types are complete, and answers size
// and position queries from the sparse `rows` and `cols` maps plus the default sizes.
Sheet::Sheet(std::string sheet_name) : name(std::move(sheet_name)) {}
Sheet::Sheet(const Sheet&) = default;
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(const Sheet&) = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;
Sheet::~Sheet() = default;

SheetPtr Sheet::clone() const {
    return SheetPtr::make(*this);
}

std::uint64_t Sheet::next_runtime_id() noexcept {
    static std::atomic<std::uint64_t> last{0};
    std::uint64_t v = last.load(std::memory_order_relaxed);
    // A failed exchange reloads `v`, so each retry starts from the current count; a plain
    // increment would wrap to 0 at the maximum. Relaxed order is enough because only the number
    // itself must be unique. From 0, the first caller gets 1.
    while (v != UINT64_MAX && !last.compare_exchange_weak(v, v + 1, std::memory_order_relaxed)) {
    }
    return v == UINT64_MAX ? v : v + 1;
}

namespace {

// The pointer refers into `lines`, so it must not outlive a change to that map; null means the
// line has no entry.
const LineInfo* find_line(const LineMap& lines, std::uint32_t index) noexcept {
    const auto it = lines.find(index);
    return it == lines.end() ? nullptr : &it->second;
}

}  // namespace

float Sheet::row_height(std::uint32_t row) const noexcept {
    return line_size(find_line(*rows, row), default_row_height);
}

float Sheet::col_width(std::uint32_t col) const noexcept {
    return line_size(find_line(*cols, col), default_col_width);
}

bool Sheet::row_hidden(std::uint32_t row) const noexcept {
    const LineInfo* info = find_line(*rows, row);
    return info && info->hidden;
}

double Sheet::row_top(std::uint32_t row) const noexcept {
    return line_offset(row, default_row_height, *rows);
}

double Sheet::col_left(std::uint32_t col) const noexcept {
    return line_offset(col, default_col_width, *cols);
}

}  // namespace calvix::model
