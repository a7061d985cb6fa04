// ostrel-libs/update/version.h — the updater's version rules: lenient reading
// of the version texts it meets (its own version, release tags, asset names,
// pretend versions) into a semantic version, and when one version counts as
// newer than another.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::update {

struct Version {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::string prerelease;  // dot-separated identifiers, empty when none
    std::string build;       // build metadata, never compared

    std::string text() const;
    friend bool operator==(const Version&, const Version&) = default;
};

// Semantic-version precedence: build metadata does not count.
std::strong_ordering compare_precedence(const Version& a, const Version& b);

std::optional<Version> parse_version(std::string_view text);

// A pre-release whose first identifier is not a channel label ("rc", "beta",
// "alpha", "nightly", any case) marks a local or development build.
bool is_local_prerelease(const Version& v);

bool is_newer(const std::optional<Version>& candidate, const std::optional<Version>& current);

// The environment variable a tester sets to make a copy pretend to be another
// version: "calvix" gives "CALVIX_PRETEND_VERSION".
std::string pretend_version_variable(std::string_view product_id);

// The version the running copy counts as: the application's pretend-version
// variable, else the family launcher's one, else `version_text`. A variable
// that is set but unreadable falls back to `version_text` at once.
std::optional<Version> effective_current_version(std::string_view product_id,
                                                 std::string_view version_text);

// Trims Unicode white space at both ends of UTF-8 text.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace ostrel::update
