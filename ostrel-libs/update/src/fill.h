// ostrel-libs/update/src/fill.h — fill(pattern, args...): the updater's
// message texts, each "{}" in the pattern replaced by the next argument
// (text or integer) in order.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace ostrel::update {
namespace detail {

inline void append_arg(std::string& out, std::string_view v) {
    out += v;
}
inline void append_arg(std::string& out, const std::string& v) {
    out += v;
}
inline void append_arg(std::string& out, const char* v) {
    out += v;
}
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void append_arg(std::string& out, T v) {
    out += std::to_string(v);
}

}  // namespace detail

template <class... Args>
std::string fill(std::string_view pattern, const Args&... args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    auto next = [&](const auto& arg) {
        std::size_t at = pattern.find("{}");
        out += pattern.substr(0, at);
        if (at == std::string_view::npos) {
            pattern = {};
            return;
        }
        detail::append_arg(out, arg);
        pattern.remove_prefix(at + 2);
    };
    (next(args), ...);
    out += pattern;
    return out;
}

}  // namespace ostrel::update
