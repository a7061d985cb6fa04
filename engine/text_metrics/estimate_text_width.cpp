// engine/text_metrics/estimate_text_width.cpp — the em-width table.
#include "engine/text_metrics/estimate_text_width.h"

#include "core/unicode.h"

namespace calvix::engine {

// For example, "hi" at 12 points is 52 + 28 = 80 hundredths, giving 12.8 pixels.
float estimate_text_width(std::string_view text, float size, bool bold) noexcept {
    std::uint64_t hundredths = 0;
    // The loop header has no step: next_code_point must move `i` past the character it reads.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            hundredths += kAsciiEmHundredths[byte];
            ++i;
        } else {
            hundredths += estimate_em_hundredths(next_code_point(text, i));
        }
    }
    return em_run_width(hundredths, size, bold);
}

}  // namespace calvix::engine
