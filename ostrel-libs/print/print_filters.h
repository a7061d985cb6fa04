// ostrel-libs/print/print_filters.h — two small list filters of the job
// side: the printer papers within a quarter millimetre of the paper a page
// needs, and each printer name listed once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct MediaSizeCandidate {
    const MediaSizeEntry* entry = nullptr;
    std::uint64_t index = 0;
    std::uint32_t distance = 0;  // microns
};

inline constexpr std::uint32_t kSamePaperMicrons = 250;

// Short side against short side and long against long, so an entry's
// orientation does not matter.
std::vector<MediaSizeCandidate> media_size_candidates(std::span<const MediaSizeEntry> entries,
                                                      std::uint64_t first_index,
                                                      std::uint32_t short_side,
                                                      std::uint32_t long_side);
// Of each run of equal names in a sorted list, keeps the first.
void dedup_printer_names(std::vector<PrinterInfo>& printers);

}  // namespace ostrel::print
