// ostrel-libs/print/print_filters.cpp — paper candidates and printer names.
#include "ostrel-libs/print/print_filters.h"

#include <algorithm>

namespace ostrel::print {

std::vector<MediaSizeCandidate> media_size_candidates(std::span<const MediaSizeEntry> entries,
                                                      std::uint64_t first_index,
                                                      std::uint32_t short_side,
                                                      std::uint32_t long_side) {
    std::vector<MediaSizeCandidate> out;
    auto diff = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint32_t s = std::min(entries[i].width, entries[i].height);
        const std::uint32_t l = std::max(entries[i].width, entries[i].height);
        const std::uint32_t ds = diff(s, short_side), dl = diff(l, long_side);
        if (std::max(ds, dl) <= kSamePaperMicrons)
            out.push_back({&entries[i], first_index + i, ds + dl});
    }
    return out;
}

void dedup_printer_names(std::vector<PrinterInfo>& printers) {
    if (printers.size() < 2) return;
    printers.erase(
        std::unique(printers.begin(), printers.end(),
                    [](const PrinterInfo& a, const PrinterInfo& b) { return a.name == b.name; }),
        printers.end());
}

}  // namespace ostrel::print
