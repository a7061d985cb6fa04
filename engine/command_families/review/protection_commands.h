// engine/command_families/review/protection_commands.h — the password rules the protection
// commands and the allow-edit ranges share. Private to engine/cmd.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/protection/password_hash.h"

namespace calvix::engine {

// The hash of a new `password` parameter: none for an absent, non-text or
// empty one, else PasswordHash::new_iterated with its random salt.
[[nodiscard]] calvix::Expected<std::optional<model::PasswordHash>, CommandError> hash_new_password(
    const nlohmann::json& params);

// Whether the `password` parameter (the empty text when absent or not a
// text) matches `stored`: a mismatch fails with the wrong-password message,
// a hash that cannot be checked with the text of its error.
[[nodiscard]] calvix::Expected<void, CommandError> check_stored_password(
    const model::PasswordHash& stored, const nlohmann::json& params);

}  // namespace calvix::engine
