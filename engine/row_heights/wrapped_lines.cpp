// engine/row_heights/wrapped_lines.cpp — counting a text's wrapped lines
// word by word.
#include "engine/row_heights/wrapped_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/row_heights/word_scan.h"
#include "engine/text_metrics/estimate_text_width.h"

namespace calvix::engine {

void WordWidths::use_font(float size, bool bold) {
    if (!entries_) {
        entries_ = std::make_unique<Entry[]>(kTabled);
        tabled_ = kTabled;
    }
    if (font_ != 0 && std::bit_cast<std::uint32_t>(size) == std::bit_cast<std::uint32_t>(size_) &&
        bold == bold_)
        return;
    size_ = size;
    bold_ = bold;
    if (++font_ == 0) {
        // Font numbers have come round: entries of a font long gone could
        // pass for this one's.
        std::fill_n(entries_.get(), kTabled, Entry{});
        font_ = 1;
    }
}

float WordWidths::operator()(std::uint64_t hundredths) noexcept {
    if (hundredths >= tabled_) return em_run_width(hundredths, size_, bold_);
    Entry& entry = entries_[static_cast<std::size_t>(hundredths)];
    if (entry.font != font_) entry = Entry{em_run_width(hundredths, size_, bold_), font_};
    return entry.width;
}

namespace word_scan {

unsigned running_sums(const unsigned char* bytes, std::size_t len, ChunkSums& through) noexcept {
    unsigned sum = 0;
    for (std::size_t i = 0; i < len; ++i) {
        sum += kByteHundredths[bytes[i]];
        through[i] = static_cast<std::uint16_t>(sum);
    }
    return sum;
}

unsigned settle_irregular(const unsigned char* bytes, std::size_t len, std::uint64_t irregular,
                          std::uint64_t& blanks, ChunkSums& through) noexcept {
    for (; irregular != 0; irregular &= irregular - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(irregular));
        if (bytes[i] == 0xC2) {
            // Counted a character of two bytes; white space only with its
            // second byte in the chunk (else the C2 is a character alone).
            if (i + 1 == len || (bytes[i + 1] != 0x85 && bytes[i + 1] != 0xA0)) continue;
            blanks |= std::uint64_t{3} << i;
            for (std::size_t k = i; k < len; ++k)
                through[k] = static_cast<std::uint16_t>(through[k] - kTwoByteHundredths);
        } else {
            for (std::size_t k = i; k < len; ++k)
                through[k] = static_cast<std::uint16_t>(through[k] + kTwoByteHundredths);
        }
    }
    return through[len - 1];
}

}  // namespace word_scan

namespace {

// Sets each word on the paragraph line's lines as it comes.
struct Placing {
    double lines;
    float used;
    float blank;
    float avail;
    void operator()(float w) noexcept { place_wrapped_word(w, blank, avail, lines, used); }
};

// em_run_width worked out for each word.
struct DirectWidths {
    float size;
    bool bold;
    float operator()(std::uint64_t hundredths) const noexcept {
        return em_run_width(hundredths, size, bold);
    }
};

template <class Widths>
double count_lines(std::string_view text, float blank, float avail, Widths& widths) {
    double total = 0;
    word_scan::scan_paragraph_lines(
        text, widths,
        [&](std::size_t) {
            return Placing{1, 0.0f, blank, avail};
        },
        [&](const Placing& line) { total += line.lines; });
    return std::max(total, 1.0);
}

}  // namespace

double wrapped_line_count(std::string_view text, float size, bool bold, float avail) {
    DirectWidths widths{size, bold};
    return count_lines(text, widths(kAsciiEmHundredths[' ']), avail, widths);
}

double wrapped_line_count(std::string_view text, float size, bool bold, float avail,
                          WordWidths& widths) {
    widths.use_font(size, bold);
    return count_lines(text, widths(kAsciiEmHundredths[' ']), avail, widths);
}

}  // namespace calvix::engine
