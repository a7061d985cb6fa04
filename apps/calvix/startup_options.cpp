// apps/calvix/startup_options.cpp — the command line and the control
// variables.
#include "apps/calvix/startup_options.h"

#include "core/unicode.h"

namespace calvix::app {

std::optional<std::uint16_t> parse_port(std::string_view text) noexcept {
    if (text.starts_with('+')) text.remove_prefix(1);
    // Tested after the sign is dropped, so a lone "+" is refused like empty text.
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checking after each digit keeps the next step at 65535 * 10 + 9 = 655359 or less, so a
        // long run of digits cannot wrap 32 bits.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// Values of other options count too: "--sample -V" asks for the version.
bool asks_for_version(std::span<const std::string> args) noexcept {
    for (const std::string& a : args)
        if (a == "-V" || a == "--version") return true;
    return false;
}

StartupOptions parse_startup_options(std::span<const std::string> args, const char* env_port,
                                     const char* env_token) {
    StartupOptions options;
    if (env_port && is_well_formed_utf8(env_port)) options.control_port = parse_port(env_port);
    if (env_token && is_well_formed_utf8(env_token)) options.control_token = env_token;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_next = i + 1 < args.size();
        if (a == "--sample") {
            // The next argument is taken whatever it looks like: "--sample --control 5" names the
            // sample "--control" and leaves "5" as a file.
            options.sample = has_next ? args[++i] : std::string("sales");
        } else if (a == "--control") {
            // A missing or malformed port clears the one from the environment instead of falling
            // back to it.
            options.control_port = has_next ? parse_port(args[++i]) : std::nullopt;
        } else if (a == "--control-token") {
            options.control_token = has_next ? std::optional(args[++i]) : std::nullopt;
        } else if (a.size() >= 5 && a.starts_with("-psn_")) {
            continue;
        } else {
            options.files.push_back(a);
        }
    }
    return options;
}

// Holds only for options parsed with a null `env_token`, as start_and_run does; a token from the
// environment would otherwise be refused as well.
std::optional<std::string> command_line_token_refusal(const StartupOptions& from_arguments) {
    if (!from_arguments.control_token || trim_white_space(*from_arguments.control_token).empty())
        return std::nullopt;
    return std::string(
               "--control-token is refused: every local user can read a program's command line, "
               "so the token would guard nothing. Give it in the environment variable ") +
           kControlTokenEnvVar +
           " instead, or give none and the control channel writes a fresh one to "
           "$HOME/.calvix/control-PORT.token, which only you can read (calvix-cli reads it "
           "there).";
}

}  // namespace calvix::app
