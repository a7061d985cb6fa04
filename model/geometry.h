// model/geometry.h — row and column geometry in pixels: the size of a line,
// the position of a line from the sheet's edge, the line found at a position,
// and AxisOffsets, the position table of one axis.
//
// An axis is described sparsely: a default size and a LineMap of the lines
// that have their own properties (model/line_info.h). The size of a line is 0
// when it is hidden (whatever its own size), else its own size when set, else
// the default. All positions are computed in 64-bit floating point.
//
// Two ways to ask. The free functions below walk the map (cost grows with the
// entries before the line or position): for single questions. AxisOffsets is
// built once from the map (linear time) and answers both directions in
// logarithmic time at worst (line to position by binary search; position to
// line through a bucket table, usually in constant time): for callers that
// ask many positions (the grid's layout, page layout, printing). Both give
// the same answers; tests check that over random axes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/line_info.h"

namespace calvix::model {

// The size of a line given its entry (none: no entry) and the axis default.
// A size that is negative or NaN (only a damaged file holds one) counts as 0,
// an infinite one as the largest finite float.
float line_size(const LineInfo* info, float default_size) noexcept;

// The distance from the sheet's edge to the start of line `index`: index ×
// default, plus (size − default) for every entry below `index`.
double line_offset(std::uint32_t index, double default_size, const LineMap& lines) noexcept;

// The line at position `pos` on an axis of `count` lines: 0 for pos <= 0; a
// position at a line's end belongs to the next line, so a hidden line is never
// the answer inside the sheet; past the last line, the last line (count − 1).
std::uint32_t index_at_offset(double pos, double default_size, const LineMap& lines,
                              std::uint32_t count) noexcept;

// One line with an entry in an axis's map, placed.
struct AxisEntry {
    double start = 0;         // distance from the sheet's edge to the line
    std::uint32_t index = 0;  // the line
    double size = 0;          // 0 when hidden, its own size when set, else the default

    friend bool operator==(const AxisEntry&, const AxisEntry&) = default;
};

// The position table of one axis; made by `axis_offsets`.
class AxisOffsets {
  public:
    AxisOffsets() = default;

    // One entry for every line of the map, ascending by index.
    const std::vector<AxisEntry>& entries() const noexcept { return entries_; }
    double default_size() const noexcept { return default_; }
    std::uint32_t count() const noexcept { return count_; }

    // The start of line `i`; equals line_offset over the same map.
    double offset_of(std::uint32_t i) const noexcept;
    // The line at position `p`; equals index_at_offset over the same map.
    std::uint32_t index_at(double p) const noexcept;

  private:
    friend AxisOffsets axis_offsets(const LineMap& lines, float default_size, std::uint32_t count);

    // The number of entries whose start is at most `p`.
    std::size_t entries_up_to(double p) const noexcept;

    std::vector<AxisEntry> entries_;
    // The entries' indices again, packed for the binary search of offset_of.
    std::vector<std::uint32_t> indices_;
    // Buckets of equal width over the positions the entries span: bucket b
    // covers [b × width, (b + 1) × width), and first_[b] counts the entries
    // starting at or before b × width, so a position's answer lies between
    // first_[b] and first_[b + 1]. One bucket per entry keeps that span short
    // for any ordinary mix of sizes; a binary search inside it keeps the
    // worst case logarithmic.
    std::vector<std::uint32_t> first_;
    double bucket_width_ = 0;
    double entries_end_ = 0;  // the end of the last entry
    double default_ = 0;
    std::uint32_t count_ = 0;
};

// Builds the position table of an axis of `count` lines.
AxisOffsets axis_offsets(const LineMap& lines, float default_size, std::uint32_t count);

}  // namespace calvix::model
