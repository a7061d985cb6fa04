// mcp/control_auth.h — the control channel's token: where a generated token
// is kept for local clients, how random bytes become token text, how the
// first line of a connection is judged, and where the program takes a token
// given to it.
//
// The token file lives in $HOME/.calvix/, a folder that must be the user's
// own real directory with mode 0700; the file is created afresh (never
// through a link, never reusing a file someone else prepared) with mode 0600.
// Tokens are compared in time that does not depend on where they differ, and
// no function here logs a token.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>  // AuthCheck holds a reply; only the channel includes this
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace calvix::mcp {

// The environment variable that carries a token given to the program.
inline constexpr const char* kControlTokenVariable = "CALVIX_CONTROL_TOKEN";

// $HOME/.calvix/control-{port}.token, or none when HOME is unset or empty.
std::optional<std::string> token_file_path(std::uint16_t port);

// Writes `token` and a line feed to the token file of `port` (replacing an
// older file) and gives its path, or the reason it could not. The file is
// held locked while the process runs and removed when it exits; token files
// in the folder that no running program holds (left by a kill) are removed
// first.
[[nodiscard]] calvix::Expected<std::string, std::string> write_token_file(std::uint16_t port,
                                                                          std::string_view token);

// Whether `path` leads to a token file this process holds, however it is
// spelt: the file it names is compared, not the text.
bool is_held_token_file(const std::string& path);

// Two lowercase hexadecimal characters per byte.
std::string hex_lower(std::span<const std::uint8_t> bytes);

// Equal lengths and equal bytes, comparing every byte whatever the earlier
// ones held; an empty `given` never matches.
bool tokens_match(std::string_view given, std::string_view expected) noexcept;

// What the first line of a connection gives: accepted or not, and the reply.
struct AuthCheck {
    bool accepted = false;
    nlohmann::json reply;
};

// Judges the raw first line (line feed included) against the server's token.
AuthCheck check_auth_request(std::string_view line, std::string_view token);

// {"error": "authentication required", "ok": false}
nlohmann::json auth_required_reply();

// The token handed over in the environment: read once, wiped in place and
// removed from the environment, so that neither /proc/PID/environ nor
// programs started later show it. None when the variable is unset.
std::optional<std::string> take_env_control_token();

// The token the program uses: the environment's when it holds more than
// white space (a token on the command line is visible to every local user
// through /proc), else the command line's. Removes the environment variable
// either way.
std::optional<std::string> choose_control_token(std::optional<std::string> from_command_line);

}  // namespace calvix::mcp
