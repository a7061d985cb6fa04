// ui/backstage/recent_list.h — the recent workbooks of the Home and Open
// pages: each path with its folder and how long ago the file was written.
//
// Reading a file's time can block (a network folder, a sleeping disk), so a
// background thread, "calvix-recent-files", examines the files and stores
// what it finds in a locked table the page copies once a frame; the frame
// never touches the file system. One check runs at a time in the process,
// started again only when the recent list changed.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backstage/backstage_view.h"

namespace calvix::ui {

// One result of the check: the file could not be examined (or was last
// written before 1970), or its last-write time in seconds since 1970 UTC.
struct RecentFileInfo {
    bool missing = false;
    double modified = 0;

    friend bool operator==(const RecentFileInfo&, const RecentFileInfo&) = default;
};

// The check's results by path, shared between the page and the worker.
struct RecentInfoTable {
    std::mutex mutex;
    std::map<std::string, RecentFileInfo, std::less<>> entries;
};

namespace backstage {

struct PageFrame;

// The last-write time of the file at `path` in seconds since 1970 UTC, or
// none when it cannot be examined or lies before 1970 (`stat`).
std::optional<double> file_modified_seconds(const std::string& path);
// A file time as the system gives it, in seconds since 1970 with its
// fraction; none before 1970.
std::optional<double> seconds_since_1970(std::timespec time) noexcept;

// True while a check's thread exists (one for the whole process).
std::atomic<bool>& recent_check_running() noexcept;

// The thread body: examines each path in order, stores its result under the
// lock, and clears `recent_check_running` at the end.
void recent_check_worker(std::vector<std::string> paths, std::shared_ptr<RecentInfoTable> table,
                         const ExamineFile& examine);

// Starts a check of `paths` when they differ from `checked` and none runs;
// `checked` then holds them. False when nothing was started.
bool start_recent_check(const std::vector<std::string>& paths, std::vector<std::string>& checked,
                        const std::shared_ptr<RecentInfoTable>& table, ExamineFile examine);

// The translated `templ` with every "{n}" replaced by n's whole part (NaN
// and negatives as 0, 2^64 and above as 18446744073709551615).
std::string tr_count(std::uint8_t language, std::string_view templ, double n);

// "Just now", "{n} min ago" … for a file written `age` seconds ago; a
// missing file reads "Not available", one not yet examined is empty.
std::string recent_age_text(const RecentFileInfo* info, double now_seconds, std::uint8_t language);

// The Modified column: 150 points from a list width of 420 on, else left
// out (0) so the names keep the row.
inline constexpr float kModifiedColumnMinWidth = 420;
float modified_column_width(float list_width) noexcept;

// The list: rows for the first `limit` paths (all when none).
void recent_list(PageFrame& frame, std::optional<std::size_t> limit);

}  // namespace backstage
}  // namespace calvix::ui
