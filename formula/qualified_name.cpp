// formula/qualified_name.cpp — finding the sheet part of a stored name text.
#include "formula/qualified_name.h"

namespace calvix::formula {

std::size_t qualified_name_split(std::string_view text) noexcept {
    if (text.find('!') == std::string_view::npos) return std::string_view::npos;
    std::size_t split = std::string_view::npos;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth > 0 && c == '\'') {
            ++i;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (c == '!' && depth == 0) {
            split = i;
        }
    }
    return split;
}

}  // namespace calvix::formula
