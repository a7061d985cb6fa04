// engine/row_heights/line_batch.cpp — a batch's words laid out in lanes and
// placed eight paragraph lines at a time.
#include "engine/row_heights/line_batch.h"

#include <algorithm>
#include <cstring>

#include "engine/row_heights/word_scan.h"
#include "engine/text_metrics/estimate_text_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::engine {

namespace {

// Texts longer than this are counted on their own at once: a lane would
// hold their words alone while the others stood empty.
constexpr std::size_t kLongText = 16384;

// Writes each width down a lane: every kLanes-th float.
struct LaneWriter {
    float* at;
    void operator()(float w) noexcept {
        *at = w;
        at += 8;
    }
};

}  // namespace

std::size_t WrappedLineBatch::steps() const {
    return *std::max_element(lane_steps_.begin(), lane_steps_.end());
}

void WrappedLineBatch::reserve_steps(std::size_t steps) {
    if (steps * kLanes <= widths_.size()) return;
    const std::size_t grown = std::max(steps, widths_.size() / kLanes * 2) * kLanes;
    widths_.resize(grown);
    avails_.resize(grown);
    blanks_.resize(grown);
    // New marks are 0: no line starts there until one is written.
    marks_.resize(grown);
}

std::size_t WrappedLineBatch::add(std::string_view text, float size, bool bold, float avail,
                                  WordWidths& widths) {
    static_assert(kLanes == 8, "LaneWriter steps eight floats");
    const std::size_t number = totals_.size();
    if (text.size() > kLongText) {
        totals_.push_back(wrapped_line_count(text, size, bold, avail, widths));
        return number;
    }
    totals_.push_back(0.0);
    widths.use_font(size, bold);
    const float blank = widths(kAsciiEmHundredths[' ']);
    std::uint32_t lane = 0;
    std::size_t first = 0;
    float* start = nullptr;
    const auto start_line = [&](std::size_t bytes) {
        // On the lane with the fewest words so far.
        lane = static_cast<std::uint32_t>(std::min_element(lane_steps_.begin(), lane_steps_.end()) -
                                          lane_steps_.begin());
        first = lane_steps_[lane];
        // k words take at least 2k - 1 bytes: a character each and white
        // space between.
        reserve_steps(first + bytes / 2 + 1);
        start = widths_.data() + first * kLanes + lane;
        return LaneWriter{start};
    };
    const auto end_line = [&](const LaneWriter& end) {
        const auto words = static_cast<std::size_t>(end.at - start) / kLanes;
        if (words == 0) {
            totals_.back() += 1.0;  // a line without words is one line
            return;
        }
        avails_[first * kLanes + lane] = avail;
        blanks_[first * kLanes + lane] = blank;
        marks_[first * kLanes + lane] = -1;
        lane_steps_[lane] = first + words;
        lines_.push_back(
            Line{first, words, lane, static_cast<std::uint32_t>(number), avail, blank});
    };
    word_scan::scan_paragraph_lines(text, widths, start_line, end_line);
    return number;
}

double WrappedLineBatch::placed_one_by_one(const Line& line) const {
    double n = 1;
    float used = 0.0f;
    for (std::size_t k = line.first; k < line.first + line.words; ++k)
        place_wrapped_word(widths_[k * kLanes + line.lane], line.blank, line.avail, n, used);
    return n;
}

void WrappedLineBatch::count() {
    const std::size_t steps = this->steps();
#if defined(__SSE2__)
    // The lanes that end early run on over words of no width, each a line
    // of its own, counted nowhere.
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        for (std::size_t k = lane_steps_[lane]; k < steps; ++k) {
            widths_[k * kLanes + lane] = 0.0f;
            avails_[k * kLanes + lane] = 1.0f;
            blanks_[k * kLanes + lane] = 0.0f;
            marks_[k * kLanes + lane] = -1;
        }
    }
    // Each lane places its words as place_wrapped_word does, in the same
    // float operations in the same order, so each `used` is the same bits;
    // the wraps are counted in integers (a count of whole lines, exact in
    // either). A word wider than its line (or of a width that is not a
    // number) sets the sign of the lane's count, and that line is placed
    // one by one afterwards. The count at each step goes where its mark was.
    const __m128 zero = _mm_setzero_ps();
    const __m128i sign = _mm_set1_epi32(static_cast<std::int32_t>(0x80000000u));
    __m128 used[2] = {zero, zero};
    __m128 avails[2] = {zero, zero};
    __m128 blanks[2] = {zero, zero};
    __m128i wraps[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    // A line's width and blank stand at its first step only: each lane
    // keeps them until its next line starts.
    const auto at_starts = [](__m128 starts, const float* line, __m128 kept) {
        return _mm_or_ps(_mm_and_ps(starts, _mm_loadu_ps(line)), _mm_andnot_ps(starts, kept));
    };
    for (std::size_t k = 0; k < steps; ++k) {
        for (std::size_t g = 0; g < 2; ++g) {
            const std::size_t at = k * kLanes + g * 4;
            const __m128 w = _mm_loadu_ps(widths_.data() + at);
            auto* mark_at = reinterpret_cast<__m128i*>(marks_.data() + at);
            const __m128i starts = _mm_loadu_si128(mark_at);
            const __m128 avail = avails[g] =
                at_starts(_mm_castsi128_ps(starts), avails_.data() + at, avails[g]);
            const __m128 blank = blanks[g] =
                at_starts(_mm_castsi128_ps(starts), blanks_.data() + at, blanks[g]);
            const __m128 u = _mm_andnot_ps(_mm_castsi128_ps(starts), used[g]);
            __m128i n = _mm_andnot_si128(starts, wraps[g]);
            const __m128i wide = _mm_castps_si128(_mm_cmpnle_ps(w, avail));
            n = _mm_or_si128(n, _mm_and_si128(wide, sign));
            const __m128 after_blank = _mm_add_ps(u, blank);
            const __m128 placed = _mm_cmpgt_ps(u, zero);
            const __m128 from =
                _mm_or_ps(_mm_and_ps(placed, after_blank), _mm_andnot_ps(placed, u));
            const __m128 v = _mm_add_ps(from, w);
            const __m128 wrapped = _mm_cmpgt_ps(v, avail);
            n = _mm_sub_epi32(n, _mm_castps_si128(wrapped));
            used[g] = _mm_or_ps(_mm_and_ps(wrapped, w), _mm_andnot_ps(wrapped, v));
            wraps[g] = n;
            _mm_storeu_si128(mark_at, n);
        }
    }
    for (const Line& line : lines_) {
        const std::int32_t n = marks_[(line.first + line.words - 1) * kLanes + line.lane];
        // A count this close to the sign's bit (a line of 2^30 words and
        // more) is placed one by one too.
        totals_[line.text] +=
            n >= 0 && n < (1 << 30) ? 1.0 + static_cast<double>(n) : placed_one_by_one(line);
    }
#else
    for (const Line& line : lines_) totals_[line.text] += placed_one_by_one(line);
#endif
    for (double& total : totals_) total = std::max(total, 1.0);
}

void WrappedLineBatch::clear() {
    // The marks written (and the counts over them) go back to 0.
    std::fill_n(marks_.begin(), std::min(marks_.size(), steps() * kLanes), 0);
    lane_steps_.fill(0);
    lines_.clear();
    totals_.clear();
}

}  // namespace calvix::engine
