// ostrel-libs/print/pdf/page_placement.h — matching each page against the
// job's one paper size: unchanged, turned a quarter, or scaled and centred
// when the job fits pages to the paper; refused otherwise, naming the sheet.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/print_pdf.h"

namespace ostrel::print {

struct PagePlacement {
    enum class Kind : std::uint8_t { RotateOnly, Fit };
    Kind kind = Kind::RotateOnly;
    std::array<double, 2> box_origin{};
    std::array<double, 2> box_size{};
    std::array<double, 2> target_size{};
    std::array<double, 6> transform{1, 0, 0, 1, 0, 0};
    std::uint64_t page_index = 0;
    std::uint32_t rotation = 0;
};

inline constexpr double kPaperTolerance = 0.5;

calvix::Expected<std::vector<PagePlacement>, std::string> check_paper_sizes(
    std::span<const PrintPdfPage> pages, double paper_width, double paper_height, bool fit,
    double margin);

}  // namespace ostrel::print
