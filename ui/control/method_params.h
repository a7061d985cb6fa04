// ui/control/method_params.h — how control methods read their parameters:
// a member of the params object by its exact key, taken only when it has the
// expected JSON type (params that are no object have no members).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui::control {

// A JSON string member.
std::optional<std::string> text_param(const nlohmann::json& params, std::string_view key);
// Any JSON number, as a 32-bit float.
std::optional<float> number_param(const nlohmann::json& params, std::string_view key);
// A non-negative JSON integer, values above 4,294,967,295 held there.
std::optional<std::uint32_t> count_param(const nlohmann::json& params, std::string_view key);
// A JSON boolean member: engine::param_bool (engine/command_kit/param_readers.h).

}  // namespace calvix::ui::control
