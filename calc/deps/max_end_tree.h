// calc/deps/max_end_tree.h — MaxEndTree: the largest end row below every node of
// a complete binary tree over an array of row spans sorted by start row, so
// that the spans overlapping rows a to b are found by one binary search and a
// pruned descent instead of a scan.
//
// The tree knows only the end rows; the array (and what its entries mean)
// stays with its owner, which finds how many entries start at or before b and
// hands that count to `visit`. Shared by the interval indexes of formulas
// filed one by one (calc/deps/interval_index.h) and of runs of copied-down
// formulas (calc/deps/run_index.h). Nothing recurses: the descent keeps a
// stack of one pending half per level.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace calvix::calc {

class MaxEndTree {
  public:
    // Builds the tree over `count` entries, entry i ending at end_of(i).
    template <class EndOf>
    void build(std::size_t count, EndOf&& end_of) {
        size_ = count < 2 ? 1 : std::bit_ceil(count);
        max_end_.assign(2 * size_, 0);
        for (std::size_t i = 0; i < count; ++i) max_end_[size_ + i] = end_of(i);
        for (std::size_t k = size_ - 1; k >= 1; --k)
            max_end_[k] =
                max_end_[2 * k] < max_end_[2 * k + 1] ? max_end_[2 * k + 1] : max_end_[2 * k];
    }

    // Calls fn(i), in ascending i, for every entry among the first `n` that
    // ends at or after row a (n at most the count built over).
    template <class F>
    void visit(std::size_t n, std::uint32_t a, F&& fn) const {
        if (n == 0) return;
        // (node, first position, width), left half first; a complete tree
        // over a 64-bit count is at most 64 levels deep.
        struct Frame {
            std::size_t node, first, width;
        };
        Frame stack[64];
        int top = 0;
        stack[top++] = {1, 0, size_};
        while (top > 0) {
            const Frame f = stack[--top];
            if (f.first >= n || max_end_[f.node] < a) continue;
            if (f.width == 1) {
                fn(f.first);
                continue;
            }
            const std::size_t half = f.width / 2;
            if (f.first + half < n) stack[top++] = {2 * f.node + 1, f.first + half, half};
            stack[top++] = {2 * f.node, f.first, half};
        }
    }

    std::size_t bytes() const noexcept { return max_end_.capacity() * sizeof(std::uint32_t); }

  private:
    std::vector<std::uint32_t> max_end_;  // 2 * size_ nodes; node 1 is the root
    std::size_t size_ = 1;                // leaves: the smallest power of two >= entries
};

}  // namespace calvix::calc
