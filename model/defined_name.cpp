// model/defined_name.cpp — DefinedName: telling LAMBDA names apart.
#include "model/defined_name.h"

#include <algorithm>
#include <string_view>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::model {

bool DefinedName::is_lambda() const noexcept {
    std::string_view rest = formula;
    rest.remove_prefix(std::min(rest.find_first_not_of('='), rest.size()));
    rest = trim_white_space_start(rest);
    // "LAMBDA(" is ASCII, so a match of the first seven bytes always ends on
    // a character boundary.
    constexpr std::string_view kHead = "LAMBDA(";
    return rest.size() >= kHead.size() && eq_ignore_ascii_case(rest.substr(0, kHead.size()), kHead);
}

}  // namespace calvix::model
