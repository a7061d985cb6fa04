// ostrel-libs/update/checksums.h — the release's checksum list and the
// download of one release asset against it. The list ("SHA256SUMS.txt")
// carries a detached Ed25519 signature ("SHA256SUMS.txt.sig") made with the
// maker's key; the key built into the running copy is the reference, so
// nothing is installed on a digest that no one authenticated.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/release_feed.h"

namespace ostrel::update {

struct ChecksumEntry {
    std::string sha256;  // 64 lower-case hexadecimal digits
    std::string name;
    friend bool operator==(const ChecksumEntry&, const ChecksumEntry&) = default;
};

inline constexpr std::string_view checksum_list_name = "SHA256SUMS.txt";
inline constexpr std::string_view checksum_signature_name = "SHA256SUMS.txt.sig";

std::optional<ChecksumEntry> parse_checksum_line(std::string_view line);
std::vector<ChecksumEntry> parse_checksum_list(std::string_view text);

// Whether `signature` (64 raw bytes) is the Ed25519 signature of `message`
// under `public_key_hex` (the 32-byte key as 64 hexadecimal digits).
bool ed25519_signature_valid(std::string_view message, std::string_view signature,
                             std::string_view public_key_hex);

struct DownloadJob {
    const HttpClient& client;
    std::filesystem::path downloads_folder;
    const DownloadControl& control;
    ProgressFn progress;
    std::string_view app_name;    // the display name, for messages
    std::string_view public_key;  // hex; empty in a build without one
    DownloadClock clock = DownloadClock::real();
};

// The asset's digest from the signed checksum list (the feed's own digest,
// when it has one, must agree with it).
calvix::Expected<std::string, std::string> signed_asset_digest(const DownloadJob& job,
                                                               const Release& release,
                                                               const ReleaseAsset& asset);

// Brings the asset into the downloads folder; gives the verified file's path.
calvix::Expected<std::filesystem::path, std::string> download_release_asset(
    const DownloadJob& job, const Release& release, const ReleaseAsset& asset);

// The same, with the signed digest the file was proved against, so that a
// later step can prove it again against that digest and no other.
struct VerifiedDownload {
    std::filesystem::path path;
    std::string sha256;
};
calvix::Expected<VerifiedDownload, std::string> download_verified_asset(const DownloadJob& job,
                                                                        const Release& release,
                                                                        const ReleaseAsset& asset);

// The key this build was made with (empty when none).
std::string_view built_in_public_key();

}  // namespace ostrel::update
