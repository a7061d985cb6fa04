// ostrel-libs/print/print_filters.cpp — paper candidates and printer names.
#include "ostrel-libs/print/print_filters.h"

#include <algorithm>

#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print {

// Looks only at the list it is given, not at features nested inside others, and keeps the order of
// those that remain.
void drop_page_scaling(std::vector<schema::Feature>& features) {
    std::erase_if(features, [](const schema::Feature& f) {
        return f.name.is(schema::kPskNamespace, "PageScaling");
    });
}

std::optional<std::uint32_t> paper_distance(std::uint32_t width, std::uint32_t height,
                                            std::uint32_t shorter, std::uint32_t longer) {
    // Subtracts the smaller from the larger, since an unsigned difference would otherwise wrap.
    auto diff = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; };
    const std::uint32_t ds = diff(std::min(width, height), shorter);
    const std::uint32_t dl = diff(std::max(width, height), longer);
    // Each side is judged alone, so the sum can reach 500. Sides off by 100 and 200 give 300,
    // while 0 and 251 give none.
    if (std::max(ds, dl) > kSamePaperMicrons) return std::nullopt;
    return ds + dl;
}

// Candidates stay in the order of `entries`, not sorted by distance, and point into that span,
// which must outlive them.
std::vector<MediaSizeCandidate> media_size_candidates(std::span<const MediaSizeEntry> entries,
                                                      std::uint64_t first_index,
                                                      std::uint32_t short_side,
                                                      std::uint32_t long_side) {
    std::vector<MediaSizeCandidate> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (const auto d =
                paper_distance(entries[i].width, entries[i].height, short_side, long_side))
            out.push_back({&entries[i], first_index + i, *d});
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
