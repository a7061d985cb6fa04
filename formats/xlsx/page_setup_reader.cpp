// formats/xlsx/page_setup_reader.cpp — margins, paper, scaling, headers and footers
// and manual page breaks.
#include "formats/xlsx/page_setup_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/limits.h"
#include "formats/shared/limits.h"
#include "formats/xlsx/name_matching.h"
#include "formats/xlsx/page_setup_names.h"

namespace calvix::xlsx {

namespace {

// Copies the print elements of a worksheet into the sheet's print settings, one element per call.
// A dispatcher picks the reader by element name, and each reader clamps or filters numbers before
// storing them. Only the page-setup reader also looks at the worksheet root, because the switch
// that activates its fit-to counts sits there. Some readers leave a field alone when its attribute
// is absent and others reset it, so the readers are not interchangeable in that respect.
bool fit_to_page(const XmlElement& root) {
    const XmlElement* pr = root.child_at_path({"sheetPr", "pageSetUpPr"});
    return pr && pr->attr_bool("fitToPage").value_or(false);
}

// An absent count means 1. The upper bound is applied before the value is narrowed to 16 bits; 0
// passes through unchanged.
std::uint16_t fit_pages(const XmlElement& setup, std::string_view name) {
    return static_cast<std::uint16_t>(std::min(setup.attr_u32(name).value_or(1), kMaxFitPages));
}

}  // namespace

// This list must agree with the branches of read_print_element.
bool is_print_element(std::string_view name) {
    return name == "pageMargins" || name == "pageSetup" || name == "printOptions" ||
           name == "headerFooter" || name == "rowBreaks" || name == "colBreaks";
}

void read_print_element(const XmlElement& root, const XmlElement& element, model::Sheet& sheet) {
    model::PrintSettings& print = sheet.print.write();
    if (element.name == "pageMargins") {
        read_page_margins(element, print);
    } else if (element.name == "pageSetup") {
        read_page_setup(root, element, print);
    } else if (element.name == "printOptions") {
        read_print_options(element, print);
    } else if (element.name == "headerFooter") {
        read_header_footer(element, print);
    } else {
        // Whatever name remains is treated as page breaks, so callers filter with is_print_element
        // first; a stray element would otherwise replace the column breaks.
        read_page_breaks(element, print);
    }
}

void read_page_margins(const XmlElement& element, model::PrintSettings& print) {
    model::Margins& m = print.margins;
    const std::array<std::pair<std::string_view, float*>, 6> margins{{
        {"left", &m.left},
        {"right", &m.right},
        {"top", &m.top},
        {"bottom", &m.bottom},
        {"header", &m.header},
        {"footer", &m.footer},
    }};
    for (const auto& [name, field] : margins) {
        // An absent margin keeps its current value; a present one is held to 0 through 50, so 75
        // becomes 50.
        if (const auto inches = element.attr_number(name)) {
            *field = static_cast<float>(std::clamp(*inches, 0.0, 50.0));
        }
    }
}

void read_page_setup(const XmlElement& root, const XmlElement& element,
                     model::PrintSettings& print) {
    if (element.attr("orientation") == "landscape") {
        print.orientation = model::PageOrientation::Landscape;
    }
    if (const auto code = element.attr_u32("paperSize")) {
        // A code without a name in the table leaves the paper as it was.
        if (const auto name = paper_name_for_code(*code)) print.paper = std::string(*name);
    }
    if (const auto scale = element.attr_u32("scale")) {
        // A scale of 5 becomes 10 and 500 becomes 400.
        print.scale = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(*scale, 10, 400));
    }
    // Without the root's flag the fit-to attributes are ignored even if present; with the flag and
    // no attributes the result is 1 by 1.
    if (fit_to_page(root)) {
        print.fit_to = {{fit_pages(element, "fitToWidth"), fit_pages(element, "fitToHeight")}};
    }
}

// Absent options are stored as false, overwriting earlier values.
void read_print_options(const XmlElement& element, model::PrintSettings& print) {
    print.gridlines = element.attr_bool("gridLines").value_or(false);
    print.headings = element.attr_bool("headings").value_or(false);
    print.center_h = element.attr_bool("horizontalCentered").value_or(false);
    print.center_v = element.attr_bool("verticalCentered").value_or(false);
}

void read_header_footer(const XmlElement& element, model::PrintSettings& print) {
    for (const HeaderFooterText& text : kHeaderFooterTexts) {
        const XmlElement* child = element.child(text.element);
        // A missing child clears its text. The cut counts characters, so it cannot split a UTF-8
        // sequence.
        print.*text.field =
            child ? std::string(first_chars(child->text, kMaxHeaderFooterChars)) : std::string();
    }
    print.different_first = element.attr_bool("differentFirst").value_or(false);
    print.different_odd_even = element.attr_bool("differentOddEven").value_or(false);
    // Comparing the optional with false makes an absent attribute true; only an explicit false
    // turns these two off.
    print.hf_scale_with_doc = element.attr_bool("scaleWithDoc") != false;
    print.hf_align_with_margins = element.attr_bool("alignWithMargins") != false;
}

void read_page_breaks(const XmlElement& element, model::PrintSettings& print) {
    const bool rows = element.name == "rowBreaks";
    const std::uint32_t last = rows ? kLastRow : kLastCol;
    std::vector<std::uint32_t> breaks;
    for (const XmlElement& brk : element.children) {
        if (brk.name != "brk") continue;
        const auto id = brk.attr_u32("id");
        // Id 0 is dropped, as is an id past the grid's last index. Kept ids stay in document
        // order, duplicates included.
        if (id && *id >= 1 && *id <= last) breaks.push_back(*id);
    }
    (rows ? print.row_breaks : print.col_breaks) = std::move(breaks);
}

}  // namespace calvix::xlsx
