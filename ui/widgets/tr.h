// ui/widgets/tr.h — tr: an interface text in the interface language. Only
// English is built in this version, so every text stands as written.
#pragma once

#include <cstdint>
#include <string_view>

namespace calvix::ui {

constexpr std::string_view tr(std::string_view english, std::uint8_t /*language*/) noexcept {
    return english;
}

}  // namespace calvix::ui
