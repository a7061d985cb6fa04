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
    for (std::uint32_t i = 0; i < ranges_.size(); ++i)
        placed.emplace_back(node_of(ranges_[i].start.row, ranges_[i].end.row), i);
    std::sort(placed.begin(), placed.end());

    // The spans that hold ranges and every span above them, a level at a
    // time from the bottom, each level in node order: a span missing tells
    // the walk down from the whole sheet that nothing below it holds a range.
    std::vector<std::vector<std::uint32_t>> levels(kDepth + 1);
    for (const auto& [node, index] : placed) {
        std::vector<std::uint32_t>& level = levels[depth_of(node)];
        if (level.empty() || level.back() != node) level.push_back(node);
    }
    for (std::uint32_t depth = kDepth; depth > 0; --depth) {
        const std::vector<std::uint32_t>& below = levels[depth];
        const std::vector<std::uint32_t>& own = levels[depth - 1];
        std::vector<std::uint32_t> level;
        level.reserve(own.size() + below.size());
        std::size_t kept = 0;
        const auto put = [&](std::uint32_t node) {
            if (level.empty() || level.back() != node) level.push_back(node);
        };
        for (const std::uint32_t node : below) {
            for (; kept < own.size() && own[kept] < node / 2; ++kept) put(own[kept]);
            put(node / 2);
        }
        for (; kept < own.size(); ++kept) put(own[kept]);
        levels[depth - 1] = std::move(level);
    }

    // Every span in node order (each level's numbers exceed those of the
    // level above), with its pieces.
    std::size_t count = 0;
    for (const auto& level : levels) count += level.size();
    spans_.reserve(count + 1);
    std::vector<ColumnStretch> stretches;
    std::size_t next = 0;
    for (std::uint32_t depth = 0; depth <= kDepth; ++depth) {
        level_begin_[depth] = static_cast<std::uint32_t>(spans_.size());
        cursor_[depth] = level_begin_[depth];
        for (const std::uint32_t node : levels[depth]) {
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
    run_known_ = true;
}

}  // namespace calvix::xlsx
