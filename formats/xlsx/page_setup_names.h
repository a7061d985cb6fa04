// formats/xlsx/page_setup_names.h — what the format calls the values of a sheet's
// page setup, for the page-setup reader and the page-layout writer alike: the
// paper sizes the program names with their paperSize codes, and the
// headerFooter elements of the six header and footer texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/page_setup.h"

namespace calvix::xlsx {

struct PaperSize {
    std::uint16_t code;
    std::string_view name;
};

// Every named size, in ascending code order.
std::span<const PaperSize> paper_sizes() noexcept;

// The name of a code of the table; none for any other code.
std::optional<std::string_view> paper_name_for_code(std::uint32_t code) noexcept;

struct HeaderFooterText {
    std::string_view element;
    std::string model::PrintSettings::*field;
};

// In the order the elements stand in headerFooter.
inline constexpr std::array<HeaderFooterText, 6> kHeaderFooterTexts{{
    {"oddHeader", &model::PrintSettings::header},
    {"oddFooter", &model::PrintSettings::footer},
    {"evenHeader", &model::PrintSettings::even_header},
    {"evenFooter", &model::PrintSettings::even_footer},
    {"firstHeader", &model::PrintSettings::first_header},
    {"firstFooter", &model::PrintSettings::first_footer},
}};

}  // namespace calvix::xlsx
