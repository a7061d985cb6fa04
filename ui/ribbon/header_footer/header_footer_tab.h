// ui/ribbon/header_footer/header_footer_tab.h — the Header & Footer tab's
// body while the page layout view edits a header or footer: the preset
// drop-downs, the field codes, the moves between header and footer and the
// four header and footer options.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/widgets/icon.h"

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

struct HeaderFooterCode {
    std::string_view label;
    std::string_view tooltip;
    Icon icon;
    std::string_view code;
};
extern const std::array<HeaderFooterCode, 7> HEADER_FOOTER_CODES;

// The four options of the edited sheet: different first page, different
// odd and even pages, scale with document, align with page margins.
struct HeaderFooterOptions {
    bool different_first = false;
    bool different_odd_even = false;
    bool scale_with_doc = true;
    bool align_with_margins = true;
};

// The options of sheet `sheet` of the active document; the defaults above
// without one.
HeaderFooterOptions header_footer_options(const RibbonContext& ribbon, std::size_t sheet);

void header_footer_tab(const RibbonContext& ribbon, toolkit::Context& context,
                       RibbonControls* drawn);

}  // namespace calvix::ui
