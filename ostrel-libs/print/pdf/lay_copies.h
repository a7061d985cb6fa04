// ostrel-libs/print/pdf/lay_copies.h — several copies of a job laid into the
// document itself: a new page tree lists every page once per copy (with a
// blank page between two-sided copies of an odd page count), each copy a
// small page object sharing the original content and resources.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "ostrel-libs/print/pdf/incremental_update.h"
#include "ostrel-libs/print/pdf/print_pdf.h"

namespace ostrel::print {

inline constexpr std::uint64_t kMaxLaidPages = 100'000;
inline constexpr std::uint64_t kCopiesBudget = 67'108'864;

enum class Sides : std::uint8_t { OneSided = 0, TwoSided = 1, SeparatePasses = 2 };

struct CopiesLaid {};
struct CopiesNotLaid {};
using LayCopiesResult = std::variant<CopiesLaid, CopiesNotLaid, std::string>;

LayCopiesResult lay_copies(const PrintPdf& pdf,
                           std::unordered_map<std::uint64_t, PdfDictionary>& placed,
                           std::uint32_t copies, Sides sides, IncrementalUpdate& update,
                           std::uint32_t& next);

}  // namespace ostrel::print
