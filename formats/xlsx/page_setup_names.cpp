// formats/xlsx/page_setup_names.cpp — the paper-size table.
#include "formats/xlsx/page_setup_names.h"

#include <array>

namespace calvix::xlsx {

namespace {

// Maps paper-size codes to names through one constant table, which is either handed out whole or
// searched by code. Entries must stay in ascending code order, and the array length must grow with
// each added row.
constexpr std::array<PaperSize, 23> kPaperSizes{{
    {1, "Letter"},
    {3, "Tabloid"},
    {4, "Ledger"},
    {5, "Legal"},
    {6, "Statement"},
    {7, "Executive"},
    {8, "A3"},
    {9, "A4"},
    {11, "A5"},
    {12, "B4"},
    {13, "B5"},
    {20, "Envelope #10"},
    {27, "Envelope DL"},
    {34, "Envelope B5"},
    {42, "B4 (ISO)"},
    {43, "Japanese Postcard"},
    {69, "Japanese Double Postcard"},
    {70, "A6"},
    {71, "Japanese Envelope Kaku #2"},
    {72, "Japanese Envelope Kaku #3"},
    {73, "Japanese Envelope #3"},
    {74, "Japanese Envelope #4"},
    {88, "B6"},
}};

}  // namespace

std::span<const PaperSize> paper_sizes() noexcept {
    return kPaperSizes;
}

std::optional<std::string_view> paper_name_for_code(std::uint32_t code) noexcept {
    // The code is compared at full width, so 65537 does not match 1; a gap such as 2 gives none.
    for (const PaperSize& size : kPaperSizes) {
        if (size.code == code) return size.name;
    }
    return std::nullopt;
}

}  // namespace calvix::xlsx
