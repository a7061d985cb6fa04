// apps/calvix/startup_options.h — StartupOptions: what the command line and
// the environment ask of a run, read before anything else is built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::app {

inline constexpr std::string_view kVersionLine = "Tessary 10.1.0";
inline constexpr const char* kControlPortEnvVar = "CALVIX_CONTROL_PORT";
inline constexpr const char* kControlTokenEnvVar = "CALVIX_CONTROL_TOKEN";

struct StartupOptions {
    std::optional<std::string> sample;          // a built-in sample to create first
    std::optional<std::uint16_t> control_port;  // the agent channel's port
    std::optional<std::string> control_token;
    std::vector<std::string> files;  // to open, in command-line order

    friend bool operator==(const StartupOptions&, const StartupOptions&) = default;
};

// Plain unsigned decimal: an optional "+", ASCII digits, at most 65535.
std::optional<std::uint16_t> parse_port(std::string_view text) noexcept;

// "-V" or "--version" anywhere in the arguments (the program path left out).
bool asks_for_version(std::span<const std::string> args) noexcept;

// The control variables' values (nullptr: unset) first, then the arguments:
// "--sample" [name] ("sales" when last), "--control" port, "--control-token"
// token, "-psn_…" ignored, anything else a file. Options match exactly.
StartupOptions parse_startup_options(std::span<const std::string> args, const char* env_port,
                                     const char* env_token);

// Why the run stops before anything else is done, when the command line
// gave the control token itself: every local user reads a process's
// arguments (/proc/PID/cmdline), so such a token guards nothing. None when
// the arguments gave no token, or only a blank one (which asks for a
// generated token, as no token does).
std::optional<std::string> command_line_token_refusal(const StartupOptions& from_arguments);

}  // namespace calvix::app
