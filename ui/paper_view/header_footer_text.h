// ui/paper_view/header_footer_text.h — header and footer texts between the
// stored form and the editor's form.
//
// A sheet stores a header or footer as one text in which "&L", "&C" and
// "&R" start the left, centre and right sections and letter codes stand for
// fields ("&P" page number, "&N" page count, "&D" date, "&T" time, "&Z"
// path, "&F" file name, "&A" sheet name, "&G" picture). The editor shows
// three section texts with the fields in bracket form ("&[Page]", …).
// "&&" is a literal ampersand in both forms and is never read as a code;
// other codes (fonts, sizes, styles) pass through unchanged.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace calvix::ui::paper_view {

using HeaderFooterSections = std::array<std::string, 3>;

// The left, centre and right texts of a stored header or footer; text
// before any section code belongs to the centre.
HeaderFooterSections split_header_footer(std::string_view stored);

// One stored text from three sections: each non-empty section after its
// code, left, centre, right; the empty text when all three are empty.
std::string join_header_footer(const HeaderFooterSections& sections);

// Letter codes to bracket codes ("&P" to "&[Page]").
std::string header_footer_codes_for_editing(std::string_view section);

// Bracket codes back to letter codes ("&[Page]" to "&P").
std::string print_header_footer_codes(std::string_view section);

}  // namespace calvix::ui::paper_view
