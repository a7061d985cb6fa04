// formula/qualified_name.cpp — finding the sheet part of a stored name text.
#include "formula/qualified_name.h"

namespace calvix::formula {

std::size_t qualified_name_split(std::string_view text) noexcept {
    return text.rfind('!');
}

}  // namespace calvix::formula
