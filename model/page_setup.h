// model/page_setup.h — PrintSettings: a sheet's page setup (orientation,
// paper, margins, print area and titles, scaling, headers and footers, manual
// page breaks), with the defaults every new sheet starts from.
//
// Header and footer texts are in the header-and-footer code language
// ("&L&A&RPage &P of &N") and are interpreted where pages are composed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"

namespace calvix::model {

enum class PageOrientation : std::uint8_t { Portrait, Landscape };
constexpr EnumNames<2> enum_names(PageOrientation) noexcept {
    return {"Portrait", "Landscape"};
}
static_assert(names_cover(PageOrientation::Landscape));

// Page margins in inches.
struct Margins {
    float left = 0.7f;
    float right = 0.7f;
    float top = 0.75f;
    float bottom = 0.75f;
    float header = 0.3f;
    float footer = 0.3f;

    friend bool operator==(const Margins&, const Margins&) = default;
};

// A default-constructed PrintSettings is the default page setup.
struct PrintSettings {
    PageOrientation orientation = PageOrientation::Portrait;
    std::string paper = "Letter";  // the paper size's name: "Letter", "A4", …
    Margins margins;
    std::optional<RangeRef> print_area;
    // Rows repeated at the top and columns at the left of every page, as
    // (first, last), 0-based.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_cols;
    std::uint16_t scale = 100;  // percent, used when `fit_to` is none
    // Pages wide and tall to fit the printout to; 0 in either place means
    // automatic in that direction.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;
    bool gridlines = false;
    bool headings = false;
    bool center_h = false;
    bool center_v = false;
    std::string header;
    std::string footer;
    std::vector<std::uint32_t> row_breaks;  // a new page begins above each row
    std::vector<std::uint32_t> col_breaks;  // a new page begins left of each column
    bool different_first = false;
    bool different_odd_even = false;
    std::string first_header;
    std::string first_footer;
    std::string even_header;
    std::string even_footer;
    bool hf_scale_with_doc = true;
    bool hf_align_with_margins = true;

    // The page setup of a new sheet.
    static PrintSettings default_settings() { return PrintSettings(); }

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

}  // namespace calvix::model
