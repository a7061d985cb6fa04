// engine/pivot/pivot_compute.h — pivot_compute: one PivotTable over its
// cache becomes a PivotReport, the finished grid of the report (filter area,
// headers, row labels, data, subtotals and grand totals in the compact,
// outline or tabular layout) with the side lists charts and probes read.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "core/expected.h"
#include "core/value.h"
#include "engine/limits.h"
#include "model/objects/pivot_table.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotCache;

// Limits of one computation a test may lower; the defaults are the
// computation's own.
struct PivotComputeLimits {
    std::size_t aggregation_cells = kMaxPivotAggregationCells;
    // The LAMBDA work all calculated-field evaluations share.
    std::uint64_t lambda_budget = calc::kLambdaBudget;
};

// Cell roles (ReportCell::style).
enum PivotCellRole : std::uint8_t {
    kRoleNone = 0,
    kRoleHeader = 1,
    kRoleRowLabel = 2,
    kRoleColumnLabel = 3,
    kRoleData = 4,
    kRoleSubtotal = 5,
    kRoleGrandTotal = 6,
    kRoleFilter = 7,
    kRoleMessage = 8,
};

// Row kinds (PivotReport::row_kinds).
enum PivotRowKind : std::uint8_t {
    kRowItem = 0,
    kRowOuterItem = 1,
    kRowFilter = 2,
    kRowFilterGap = 3,
    kRowHeader = 4,
    kRowSubtotal = 6,
    kRowGrandTotal = 7,
    kRowMessage = 8,
};

struct ReportCell {
    std::optional<std::string> number_format;
    Value value;
    std::uint8_t style = kRoleNone;
    std::uint8_t indent = 0;  // 0 to 250

    friend bool operator==(const ReportCell&, const ReportCell&) = default;
};

// A report's cells row by row in one block, every row `width()` cells wide:
// a report of many rows costs one allocation, not one a row.
class ReportRows {
  public:
    ReportRows() = default;
    explicit ReportRows(std::size_t width) : width_(width) {}

    std::size_t width() const noexcept { return width_; }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }

    std::span<ReportCell> operator[](std::size_t row) noexcept {
        return {cells_.data() + row * width_, width_};
    }
    std::span<const ReportCell> operator[](std::size_t row) const noexcept {
        return {cells_.data() + row * width_, width_};
    }
    std::span<const ReportCell> front() const noexcept { return (*this)[0]; }
    std::span<const ReportCell> back() const noexcept { return (*this)[count_ - 1]; }

    // Room for `rows` rows in all without moving the cells again.
    void reserve(std::size_t rows) { cells_.reserve(rows * width_); }
    // Appends a row of empty cells.
    void push_row() {
        cells_.resize(cells_.size() + width_);
        ++count_;
    }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::span<const ReportCell>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        const_iterator(const ReportRows* rows, std::size_t row) : rows_(rows), row_(row) {}
        value_type operator*() const noexcept { return (*rows_)[row_]; }
        const_iterator& operator++() noexcept {
            ++row_;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator before = *this;
            ++row_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

      private:
        const ReportRows* rows_ = nullptr;
        std::size_t row_ = 0;
    };
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, count_}; }

  private:
    std::vector<ReportCell> cells_;
    std::size_t width_ = 0;
    std::size_t count_ = 0;
};

struct PivotSeries {
    std::uint32_t column = 0;
    std::string name;

    friend bool operator==(const PivotSeries&, const PivotSeries&) = default;
};

struct PivotReport {
    ReportRows rows;
    std::vector<std::uint8_t> row_kinds;
    std::vector<std::uint32_t> leaf_rows;
    std::vector<PivotSeries> series;
    std::optional<std::uint32_t> label_column;
    std::uint32_t page_rows = 0;
    std::uint32_t width = 0;
};

// A grid position of a report: row and column from its top-left cell (the
// filter area included).
using PivotGridCell = std::pair<std::uint32_t, std::uint32_t>;
// Item positions of one area, outermost field first.
using PivotItemKey = std::vector<std::uint32_t>;

// The admitted records of a computation with their full row and column keys,
// in record order: record k's row key is `keys[k*(row_width+col_width)…]`,
// its column key follows it.
struct PivotProbeRecords {
    std::size_t row_width = 0;
    std::size_t col_width = 0;
    std::vector<std::uint32_t> keys;
    std::vector<std::size_t> indices;
};

// What a computation notes down for the questions asked of a report already
// on the sheet; each member is filled only when present on the way in.
struct PivotProbe {
    // The data cell whose row and column keys are wanted.
    std::optional<PivotGridCell> want;
    std::optional<std::pair<PivotItemKey, PivotItemKey>> found;
    std::optional<PivotProbeRecords> records;
    // Every data cell that receives a value (an empty Rank cell included).
    std::optional<std::set<PivotGridCell>> cells;
};

// The report of `pivot` over `cache`; one of the limit messages on failure.
// Reads the workbook only for its date system and to evaluate calculated
// fields, whose evaluations all draw on one LAMBDA budget.
[[nodiscard]] calvix::Expected<PivotReport, std::string> pivot_compute(
    const model::Workbook& workbook, const model::PivotTable& pivot, const PivotCache& cache,
    PivotProbe* probe = nullptr, const PivotComputeLimits& limits = {});

}  // namespace calvix::engine
