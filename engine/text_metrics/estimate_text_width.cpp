// engine/text_metrics/estimate_text_width.cpp — the em-width table.
#include "engine/text_metrics/estimate_text_width.h"

#include "core/unicode.h"

namespace calvix::engine {

float estimate_text_width(std::string_view text, float size, bool bold) noexcept {
    float ems = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ems += kAsciiEmWidths[byte];
            ++i;
        } else {
            ems += estimate_em_width(next_code_point(text, i));
        }
    }
    return em_run_width(ems, size, bold);
}

}  // namespace calvix::engine
