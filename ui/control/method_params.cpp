// ui/control/method_params.cpp — parameter readers of control methods.
#include "ui/control/method_params.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace calvix::ui::control {

namespace {

// The pointer aims into params, so it holds only while params lives unchanged. A key present with
// JSON null gives a non-null pointer; the readers' type checks turn it down.
const nlohmann::json* member(const nlohmann::json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> text_param(const nlohmann::json& params, std::string_view key) {
    const auto* m = member(params, key);
    if (!m || !m->is_string()) return std::nullopt;
    return m->get<std::string>();
}

std::optional<float> number_param(const nlohmann::json& params, std::string_view key) {
    const auto* m = member(params, key);
    if (!m || !m->is_number()) return std::nullopt;
    // Unsigned goes first because is_number_integer is true for unsigned values too, and those
    // above the int64_t range would not survive the signed read.
    if (m->is_number_unsigned()) return static_cast<float>(m->get<std::uint64_t>());
    if (m->is_number_integer()) return static_cast<float>(m->get<std::int64_t>());
    return static_cast<float>(m->get<double>());
}

std::optional<std::uint32_t> count_param(const nlohmann::json& params, std::string_view key) {
    const auto* m = member(params, key);
    if (!m) return std::nullopt;
    std::uint64_t value;
    if (m->is_number_unsigned()) {
        value = m->get<std::uint64_t>();
    } else if (m->is_number_integer() && m->get<std::int64_t>() >= 0) {
        value = static_cast<std::uint64_t>(m->get<std::int64_t>());
    } else {
        // Negative numbers and floating-point ones, even 3.0, give none rather than being rounded
        // or raised to zero.
        return std::nullopt;
    }
    // Clamped before narrowing: 4,294,967,296 gives 4,294,967,295, where the bare cast would wrap
    // to 0.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

}  // namespace calvix::ui::control
