// ostrel-libs/print/print_filters.h — small list filters of the job side:
// the page-scaling features taken out of a ticket before the job's own
// choice goes in, the printer papers within a quarter millimetre of the
// paper a page needs, and each printer name listed once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/schema/print_schema_document.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct MediaSizeCandidate {
    const MediaSizeEntry* entry = nullptr;
    std::uint64_t index = 0;
    std::uint32_t distance = 0;  // microns
};

inline constexpr std::uint32_t kSamePaperMicrons = 250;

// Takes out every feature named PageScaling in the keywords namespace; one
// of that name without a namespace, or in another, stays.
void drop_page_scaling(std::vector<schema::Feature>& features);

// How far a paper of width × height is from the wanted sides, shorter with
// shorter and longer with longer, both sides together; none when either
// side is more than kSamePaperMicrons off.
std::optional<std::uint32_t> paper_distance(std::uint32_t width, std::uint32_t height,
                                            std::uint32_t shorter, std::uint32_t longer);

// Short side against short side and long against long, so an entry's
// orientation does not matter.
std::vector<MediaSizeCandidate> media_size_candidates(std::span<const MediaSizeEntry> entries,
                                                      std::uint64_t first_index,
                                                      std::uint32_t short_side,
                                                      std::uint32_t long_side);
// Of each run of equal names in a sorted list, keeps the first.
void dedup_printer_names(std::vector<PrinterInfo>& printers);

}  // namespace ostrel::print
