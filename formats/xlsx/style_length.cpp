// formats/xlsx/style_length.cpp — point lengths of a VML style text.
#include "formats/xlsx/style_length.h"

#include "core/name_compare.h"
#include "core/unicode.h"
#include "formats/shared/xml/xml_element.h"

namespace calvix::xlsx {

// Walks the semicolon-separated items left to right; the first whose name matches decides the
// result, so a later duplicate is not consulted even when that value is rejected.
std::optional<double> style_length_pt(std::string_view style, std::string_view property) {
    while (true) {
        const std::size_t end = style.find(';');
        const std::string_view item = style.substr(0, end);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos &&
            eq_ignore_ascii_case(trim_white_space(item.substr(0, colon)), property)) {
            std::string_view value = trim_white_space(item.substr(colon + 1));
            if (!value.ends_with("pt")) return std::nullopt;
            value.remove_suffix(2);
            const auto number = parse_xml_number(value);
            // The negated comparisons refuse NaN too; 0 and 1000000 themselves are out of range.
            if (!number || !(*number > 0) || !(*number < 1000000)) return std::nullopt;
            return number;
        }
        // Has to precede the step past the semicolon: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would never end.
        if (end == std::string_view::npos) return std::nullopt;
        style.remove_prefix(end + 1);
    }
}

}  // namespace calvix::xlsx
