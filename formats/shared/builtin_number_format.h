// formats/shared/builtin_number_format.h — the format codes of the built-in number
// format ids, which a file names by id without writing the code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::xlsx {

// The code of ids 0 to 22 and 37 to 49, and the plain date or time that the
// East Asian ids 27 to 36 and 50 to 58 show as; none for every other id.
std::optional<std::string_view> builtin_number_format(std::uint32_t id);

}  // namespace calvix::xlsx
