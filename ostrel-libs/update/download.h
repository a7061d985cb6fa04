// ostrel-libs/update/download.h — the checked resumable download: one release
// file from its URL to a destination that only ever holds a complete file
// whose SHA-256 is the published one. Bytes go to a partial file beside the
// destination (named after the expected size, so a partial file of another
// release's file is never resumed); the size the server may send is capped;
// the caller pauses or cancels through a shared control byte.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ostrel-libs/update/src/http.h"

namespace ostrel::update {

// 0 go on, 1 pause, 2 cancel.
using DownloadControl = std::atomic<std::uint8_t>;

struct DownloadProgress {
    std::uint64_t kind = 0;  // 0 downloading, 1 waiting, 2 verified and in place, 4 installing
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

using ProgressFn = std::function<void(const DownloadProgress&)>;

// The monotonic clock and the sleep the download waits with; tests pass a
// pretend clock so no test waits out the pauses.
struct DownloadClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
    static DownloadClock real();
};

// The bound on a file whose size no signed data gives: far above any
// release file, far below what a hostile server could make the disk hold.
inline constexpr std::uint64_t unsigned_size_cap = 536'870'912;  // 512 MiB

struct DownloadRequest {
    const HttpClient& client;
    std::string_view url;
    std::filesystem::path destination;
    std::uint64_t expected_size = 0;  // 0: unknown
    std::string_view expected_sha256;
    const DownloadControl& control;
    ProgressFn progress;
    DownloadClock clock = DownloadClock::real();
    // The most bytes the file may have: the size signed data gives for it,
    // else `unsigned_size_cap`. The feed's `expected_size` is unsigned, so
    // it may lower this bound but never raise it.
    std::uint64_t size_limit = unsigned_size_cap;
};
inline constexpr std::uint64_t body_slack = 1'048'576;
inline constexpr int attempts_before_pause = 8;

// Success, or a text: "paused" and "cancelled" mean the download stopped and
// may be taken up again; any other text is a failure meant for the user. A
// file refused for its size leaves no partial file behind.
calvix::Expected<void, std::string> download_checked(const DownloadRequest& request);

std::filesystem::path partial_path(const std::filesystem::path& destination,
                                   std::uint64_t expected_size);
// The pause before attempt n (n >= 1): 1, 2, 4, ... seconds, at most 30.
std::chrono::seconds retry_pause(int attempt);

bool file_matches_sha256(const std::filesystem::path& path, std::string_view expected);
std::optional<std::string> sha256_file_hex(const std::filesystem::path& path);
std::optional<std::string_view> control_stop_message(std::uint8_t control);
bool is_identity_encoding(std::string_view value);

}  // namespace ostrel::update
