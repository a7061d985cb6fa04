// ostrel-libs/update/app_identity.h — the static description of the
// application whose updates the library looks after: its names, its icon and
// accent for the prompt, and where its maker publishes releases.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ostrel::update {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Where releases are published and what proves them. A build without a
// repository has no way to look for updates; one without a key refuses to
// install any.
struct PublishSettings {
    std::string_view api_base;    // "https://api.github.com", no trailing "/"
    std::string_view web_base;    // "https://github.com", no trailing "/"
    std::string_view repository;  // "owner/name"; empty: no update feed
    std::string_view public_key;  // Ed25519, 64 hexadecimal digits; empty: none
    bool has_feed() const { return !api_base.empty() && !repository.empty(); }
};

// The settings this build was made with.
const PublishSettings& built_in_publish_settings();

struct AppIdentity {
    std::string_view id;            // the executable's base name, lower case
    std::string_view display_name;  // the name shown to users
    std::string_view family_name;   // the maker's product family
    std::span<const std::string_view> other_exe_names;
    std::span<const std::string_view> other_display_names;
    std::span<const std::uint8_t> icon;  // an encoded image; empty: none
    std::optional<Rgb> accent;
    PublishSettings publish;
};

}  // namespace ostrel::update
