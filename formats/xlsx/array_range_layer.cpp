// formats/xlsx/array_range_layer.cpp — a fixed set of array ranges, each at
// the smallest span of rows that holds it.
#include "formats/xlsx/array_range_layer.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/limits.h"

namespace calvix::xlsx {

namespace {

// The tree's spans halve the sheet's rows down to one: kMaxRows is a power
// of two, so every span is one.
constexpr std::uint32_t kDepth = 20;
static_assert(kMaxRows == (1u << kDepth));
static_assert(kDepth + 1 == 21);  // the levels ArrayRangeLayer keeps

std::uint32_t depth_of(std::uint32_t node) {
    return static_cast<std::uint32_t>(std::bit_width(node)) - 1;
}

// The smallest span that holds rows [top, bottom].
std::uint32_t node_of(std::uint32_t top, std::uint32_t bottom) {
    const auto height = static_cast<std::uint32_t>(std::bit_width(top ^ bottom));
    return (1u << (kDepth - height)) | (top >> height);
}

std::uint32_t first_row_of(std::uint32_t node) {
    const std::uint32_t depth = depth_of(node);
    return (node - (1u << depth)) << (kDepth - depth);
}

// The last row of the span's upper half (a span of one row: that row).
std::uint32_t middle_of(std::uint32_t node) {
    const std::uint32_t height = kDepth - depth_of(node);
    return height == 0 ? first_row_of(node) : first_row_of(node) + (1u << (height - 1)) - 1;
}

}  // namespace

ArrayRangeLayer::ArrayRangeLayer(std::vector<RangeRef> ranges) : ranges_(std::move(ranges)) {
    // The ranges by span.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed;  // span, range
    placed.reserve(ranges_.size());
    for (std::uint32_t i = 0; i < ranges_.size(); ++i) {
        const RangeRef& r = ranges_[i];
        placed.emplace_back(node_of(r.start.row, r.end.row), i);
        top_ = i == 0 ? r.start.row : std::min(top_, r.start.row);
        bottom_ = i == 0 ? r.end.row : std::max(bottom_, r.end.row);
    }
    std::sort(placed.begin(), placed.end());

    // The spans that hold ranges and every span above them, a level at a
    // time from the bottom, each level in node order, all in one list: a
    // span missing tells the walk down from the whole sheet that nothing
    // below it holds a range. A level holds no more spans than there are
    // spans with ranges, and no span twice.
    std::vector<std::uint32_t> held;
    for (const auto& [node, index] : placed)
        if (held.empty() || held.back() != node) held.push_back(node);
    std::vector<std::uint32_t> nodes;
    nodes.reserve(std::min<std::size_t>(held.size() * (kDepth + 1), std::size_t{2} << kDepth));
    std::size_t level_from[kDepth + 1] = {};
    std::size_t level_to[kDepth + 1] = {};
    std::size_t own_end = held.size();
    for (std::uint32_t depth = kDepth + 1; depth-- > 0;) {
        std::size_t own = own_end;
        while (own > 0 && depth_of(held[own - 1]) == depth) --own;
        const std::size_t from = nodes.size();
        const auto put = [&](std::uint32_t node) {
            if (nodes.size() == from || nodes.back() != node) nodes.push_back(node);
        };
        std::size_t kept = own;
        if (depth < kDepth) {
            for (std::size_t i = level_from[depth + 1]; i < level_to[depth + 1]; ++i) {
                const std::uint32_t up = nodes[i] / 2;
                for (; kept < own_end && held[kept] < up; ++kept) put(held[kept]);
                put(up);
            }
        }
        for (; kept < own_end; ++kept) put(held[kept]);
        level_from[depth] = from;
        level_to[depth] = nodes.size();
        own_end = own;
    }

    // Every span in node order (each level's numbers exceed those of the
    // level above), with its pieces.
    spans_.reserve(nodes.size() + 1);
    std::vector<ColumnStretch> stretches;
    std::size_t next = 0;
    for (std::uint32_t depth = 0; depth <= kDepth; ++depth) {
        level_begin_[depth] = static_cast<std::uint32_t>(spans_.size());
        cursor_[depth] = level_begin_[depth];
        for (std::size_t at = level_from[depth]; at < level_to[depth]; ++at) {
            const std::uint32_t node = nodes[at];
            const std::size_t from = next;
            while (next < placed.size() && placed[next].first == node) ++next;
            Span span{node, static_cast<std::uint32_t>(pieces_.size()), 0};
            if (from == next) {
                span.lower = span.upper;
                spans_.push_back(span);
                continue;
            }
            // At or above the middle row: a range's first row from the
            // column after its first, the rows below it from its first.
            for (std::size_t i = from; i < next; ++i) {
                const RangeRef& r = ranges_[placed[i].second];
                if (r.end.col > r.start.col)
                    stretches.push_back({r.start.col + 1, r.end.col, r.start.row});
                if (r.end.row > r.start.row)
                    stretches.push_back({r.start.col, r.start.col, r.start.row + 1});
            }
            append_lowest_bounds(stretches, pieces_);
            stretches.clear();
            span.lower = static_cast<std::uint32_t>(pieces_.size());
            // Below it (a span of one row has no rows below its middle):
            // the last row, kept as kLastRow less it.
            if (depth_of(node) < kDepth) {
                for (std::size_t i = from; i < next; ++i) {
                    const RangeRef& r = ranges_[placed[i].second];
                    stretches.push_back({r.start.col, r.end.col, kLastRow - r.end.row});
                }
                append_lowest_bounds(stretches, pieces_);
                stretches.clear();
            }
            spans_.push_back(span);
        }
    }
    level_begin_[kDepth + 1] = static_cast<std::uint32_t>(spans_.size());
    spans_.push_back(Span{UINT32_MAX, static_cast<std::uint32_t>(pieces_.size()), 0});
    pieces_.shrink_to_fit();
}

const ArrayRangeLayer::Span* ArrayRangeLayer::find(std::uint32_t depth, std::uint32_t node) {
    // The search starts where the one before at this level ended: rows
    // asked in order move it a span or so at a time, found in a few steps
    // ahead; a row above it searches the level again.
    const Span* const level = spans_.data() + level_begin_[depth];
    const Span* const level_end = spans_.data() + level_begin_[depth + 1];
    const Span* at = spans_.data() + cursor_[depth];
    const auto before = [](const Span& s, std::uint32_t n) { return s.node < n; };
    if (at != level_end && at->node < node) {
        std::size_t step = 1;
        while (level_end - at > static_cast<std::ptrdiff_t>(step) && at[step].node < node) {
            at += step;
            step *= 2;
        }
        at = std::lower_bound(at + 1, at + std::min<std::ptrdiff_t>(step, level_end - at), node,
                              before);
    } else if (at != level && at[-1].node >= node) {
        at = std::lower_bound(level, at, node, before);
    }
    cursor_[depth] = static_cast<std::uint32_t>(at - spans_.data());
    return at != level_end && at->node == node ? at : nullptr;
}

void ArrayRangeLayer::locate(std::uint32_t row) {
    run_.clear();
    run_known_ = true;
    // Rows no range reaches (a sheet read row by row asks below the ranges
    // read before) make one run, with nothing to look at.
    if (row > bottom_ || row < top_) {
        run_first_ = row > bottom_ ? bottom_ + 1 : 0;
        run_last_ = row > bottom_ ? kLastRow : top_ - 1;
        return;
    }
    run_first_ = row;
    run_last_ = row;
    for (std::uint32_t depth = 0; depth <= kDepth; ++depth) {
        const std::uint32_t node = (1u << depth) | (row >> (kDepth - depth));
        const Span* span = find(depth, node);
        if (!span) {
            run_first_ = first_row_of(node);
            run_last_ = run_first_ + (1u << (kDepth - depth)) - 1;
            break;
        }
        const Span& after = span[1];
        const bool below = row > middle_of(node);
        const ColumnPiece* begin = pieces_.data() + (below ? span->lower : span->upper);
        const ColumnPiece* end = pieces_.data() + (below ? after.upper : span->lower);
        if (end - begin > 1 || (end - begin == 1 && begin->bound != kNoBound))
            run_.push_back(Ask{begin, end, below});
    }
}

}  // namespace calvix::xlsx
