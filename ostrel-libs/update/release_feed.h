// ostrel-libs/update/release_feed.h — the release feed: the one release the
// updater may offer, read from the code host's release list, with every link
// it keeps checked against the repository's own release pages and downloads.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {

struct ReleaseAsset {
    std::string name;
    std::string url;
    std::optional<std::string> digest;  // 64 lower-case hexadecimal digits
    std::uint64_t size = 0;             // 0: unknown
};

struct Release {
    std::string tag;
    std::optional<Version> version;
    std::string name;
    std::string html_url;
    std::string body;
    std::optional<std::int64_t> published_at;
    std::vector<ReleaseAsset> assets;
    bool prerelease = false;
};

// Where the repository's releases live on the code host's web side.
struct FeedSite {
    std::string web_base;    // "https://github.com", no trailing "/"
    std::string repository;  // "owner/repo"
    std::string releases_page() const { return web_base + "/" + repository + "/releases"; }
    std::string download_prefix() const { return releases_page() + "/download/"; }
};

calvix::Expected<std::optional<Release>, std::string> parse_release_list(std::string_view answer,
                                                                         const FeedSite& site,
                                                                         bool prereleases_eligible);

std::vector<ReleaseAsset> parse_assets(const nlohmann::json& assets,
                                       std::string_view download_prefix);
std::optional<ReleaseAsset> parse_asset(const nlohmann::json& asset,
                                        std::string_view download_prefix);

bool is_safe_https_url(std::string_view url);
bool is_safe_file_name(std::string_view name);
bool is_release_download_url(std::string_view url, std::string_view download_prefix);
// The URL when it points into the releases page, else nothing.
std::optional<std::string> release_page_url(std::string_view url, std::string_view releases_page);

// An RFC 3339 date-time with offset as Unix seconds.
std::optional<std::int64_t> parse_rfc3339(std::string_view text);

// Cuts UTF-8 text at the last character boundary at or before `limit` bytes
// and appends "…" when it was longer.
std::string cut_with_ellipsis(std::string_view text, std::size_t limit);

// True for 64 hexadecimal digits of either case.
bool is_hex_digest(std::string_view text);

}  // namespace ostrel::update
