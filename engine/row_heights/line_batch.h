// engine/row_heights/line_batch.h — WrappedLineBatch: the wrapped line
// counts of many texts worked out together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/row_heights/wrapped_lines.h"

namespace calvix::engine {

// The line counts of a batch of texts, each the count wrapped_line_count
// gives, to the last bit. Placing a paragraph line's words is one chain of
// float operations, each word waiting on the one before; here the words of
// eight paragraph lines are placed side by side, the chains overlapping,
// while a text's words are still found and measured as wrapped_line_count
// finds them. A batch object is reused from one batch to the next: its
// buffers keep their room.
class WrappedLineBatch {
  public:
    // Adds `text`, counted as wrapped_line_count(text, size, bold, avail,
    // widths) counts it; its words are measured now, so `text` need only
    // last the call. Answers its number in the batch (0 after `clear`).
    std::size_t add(std::string_view text, float size, bool bold, float avail, WordWidths& widths);

    // Counts the lines of every text added; `lines` answers them after.
    void count();

    // The count of text `text` of the batch, once counted.
    double lines(std::size_t text) const { return totals_[text]; }

    // The texts added, and the longest run of words a lane holds: what a
    // caller sizes its batches by.
    std::size_t size() const { return totals_.size(); }
    std::size_t steps() const;

    // Empties the batch.
    void clear();

  private:
    static constexpr std::size_t kLanes = 8;

    // A paragraph line of words: on lane `lane` from step `first`, `words`
    // of them, of text `text`, set `avail` wide with blanks of `blank`.
    struct Line {
        std::size_t first;
        std::size_t words;
        std::uint32_t lane;
        std::uint32_t text;
        float avail;
        float blank;
    };

    void reserve_steps(std::size_t steps);
    double placed_one_by_one(const Line& line) const;

    // The lanes' words by step: at [step * kLanes + lane] the word's width,
    // and where a line starts all ones (then the wraps so far, once
    // counted) and the line's width and blank.
    std::vector<float> widths_;
    std::vector<float> avails_;
    std::vector<float> blanks_;
    std::vector<std::int32_t> marks_;
    std::array<std::size_t, kLanes> lane_steps_{};
    std::vector<Line> lines_;
    std::vector<double> totals_;
};

}  // namespace calvix::engine
