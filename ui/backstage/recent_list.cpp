// ui/backstage/recent_list.cpp — the recent workbooks list, its check on a
// thread of its own, and the age texts.
#include "ui/backstage/recent_list.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/engine.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/command_entry.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/fill_slot.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui::backstage {

namespace {

// Every row is this tall, so a row's middle, from which the icon and both text lines are placed,
// lies 22 below its top.
constexpr float kRowHeight = 44;
// Used both as the column's width and as the distance from the list's right edge at which the
// header and the ages start.
constexpr float kModifiedWidth = 150;
constexpr std::uint8_t kIconWorkbook = 107;
// While a check runs the page looks again this often, so rows fill in as
// the worker reports them. The worker itself never touches a toolkit
// context: the window it was started from may close while a slow file
// system still holds the worker.
constexpr double kCheckPollMs = 50;

// Claimed in start_recent_check and given back by the worker's last statement, or by
// start_recent_check when no thread could be made. It has static storage, so a worker that
// outlives its page can still clear it.
std::atomic<bool> g_recent_check_running{false};

void name_this_thread() {
    // Thread names are at most 15 bytes here: the name is cut to fit.
    constexpr std::string_view kName = "calvix-recent-files";
    // The full name has 19 characters, so the thread is called "calvix-recent-f". The system
    // refuses a longer name outright instead of shortening it.
    const std::string name(kName.substr(0, 15));
    pthread_setname_np(pthread_self(), name.c_str());
}

// recent_age_text takes the first step whose `below` exceeds the age, so the table must stay in
// ascending order. From days on, each limit lies where the next unit already counts 2: 14 days
// begin "2 weeks", 61 days "2 months" and 731 days "2 years".
struct AgeStep {
    double below;
    std::string_view text;
    double unit;  // 0: the text has no count
};

// Each comparison is strictly below; months are 30.44 days, years 365.25.
constexpr AgeStep kAgeSteps[] = {
    {60, "Just now", 0},
    {3'600, "{n} min ago", 60},
    {86'400, "{n} h ago", 3'600},
    {172'800, "Yesterday", 0},
    {1'209'600, "{n} days ago", 86'400},
    {5'270'400, "{n} weeks ago", 604'800},
    {63'158'400, "{n} months ago", 2'630'016},
};

// Wall-clock time on the same 1970 scale as the file times, so the two can be subtracted. A clock
// that is set back can make the difference negative, which recent_age_text handles.
double utc_now_seconds() {
    using namespace std::chrono;
    return static_cast<double>(
               duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()) /
           1000.0;
}

}  // namespace

float modified_column_width(float list_width) noexcept {
    return list_width >= kModifiedColumnMinWidth ? kModifiedWidth : 0;
}

// Testing the whole seconds is enough: half a second before 1970 is stored as -1 s plus
// 500,000,000 ns. A time of 1000 s and 500,000,000 ns gives 1000.5.
std::optional<double> seconds_since_1970(std::timespec time) noexcept {
    if (time.tv_sec < 0) return std::nullopt;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

std::optional<double> file_modified_seconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return seconds_since_1970(info.st_mtim);
}

std::atomic<bool>& recent_check_running() noexcept {
    return g_recent_check_running;
}

void recent_check_worker(std::vector<std::string> paths, std::shared_ptr<RecentInfoTable> table,
                         const ExamineFile& examine) {
    for (const std::string& path : paths) {
        // Runs before the lock is taken, so a file that blocks holds up this thread only and the
        // page can still copy the table.
        const std::optional<double> modified = examine(path);
        const RecentFileInfo info =
            modified ? RecentFileInfo{false, *modified} : RecentFileInfo{true, 0};
        std::lock_guard lock(table->mutex);
        // A later check replaces the earlier result for the same path. Results of paths that have
        // left the list stay in the table, where no row looks them up.
        table->entries.insert_or_assign(path, info);
    }
    // Must come after the last result is stored: a reader that sees false may rely on the table
    // being complete.
    recent_check_running().store(false);
}

bool start_recent_check(const std::vector<std::string>& paths, std::vector<std::string>& checked,
                        const std::shared_ptr<RecentInfoTable>& table, ExamineFile examine) {
    if (paths == checked) return false;
    // The exchange tests and claims the flag in one step, so two callers cannot both start a
    // thread. `checked` stays as it was on refusal, so a list that changed during a check is tried
    // again each frame until the running check ends.
    if (recent_check_running().exchange(true)) return false;
    checked = paths;
    try {
        // The thread gets its own copy of the paths and a share of the table, so both outlive the
        // page if it closes first. `mutable` lets the body move them on to the worker.
        std::thread([paths, table, examine = std::move(examine)]() mutable {
            name_this_thread();
            recent_check_worker(std::move(paths), std::move(table), examine);
        }).detach();
    } catch (const std::system_error&) {
        // No worker exists to clear the flag, so it is cleared here; otherwise later checks would
        // all be refused. `checked` already holds the paths, so the same list is not tried again
        // every frame.
        recent_check_running().store(false);
        return false;
    }
    return true;
}

std::string tr_count(std::uint8_t language, std::string_view templ, double n) {
    std::uint64_t count = 0;
    // The range is tested before the cast because converting NaN or an out-of-range double to an
    // integer is undefined. For example, 2.9 becomes 2.
    if (std::isnan(n) || n <= 0)
        count = 0;
    else if (n >= 18446744073709551616.0)
        count = UINT64_MAX;
    else
        count = static_cast<std::uint64_t>(std::floor(n));
    return fill_slot(std::string(tr(templ, language)), "{n}", std::to_string(count));
}

std::string recent_age_text(const RecentFileInfo* info, double now_seconds, std::uint8_t language) {
    if (!info) return {};
    if (info->missing) return std::string(tr("Not available", language));
    double age = now_seconds - info->modified;
    // A file dated in the future, or a difference that is not finite, reads "Just now".
    if (!std::isfinite(age) || age < 0) age = 0;
    for (const AgeStep& step : kAgeSteps) {
        if (age >= step.below) continue;
        // Unit 0 has to be handled before the division below. An age of 90 s passes the first step
        // and gives 90 / 60 = 1.5, shown as "1 min ago".
        if (step.unit == 0) return std::string(tr(step.text, language));
        return tr_count(language, step.text, age / step.unit);
    }
    return tr_count(language, "{n} years ago", age / 31'557'600);
}

void recent_list(PageFrame& f, std::optional<std::size_t> limit) {
    const std::vector<std::string>& recent = f.view.settings.recent;
    if (recent.empty()) {
        ui_text_label(f, "No recent workbooks yet.");
        return;
    }
    if (!f.state.recent_info) f.state.recent_info = std::make_shared<RecentInfoTable>();
    start_recent_check(recent, f.state.recent_checked, f.state.recent_info, f.examine);
    // The flag is read before the table is copied. If it reads false, the copy below holds every
    // result; read afterwards, it could hide a result stored in between and no further frame would
    // be asked for.
    if (recent_check_running().load()) f.context.repaint().request_after(kCheckPollMs);
    std::map<std::string, RecentFileInfo, std::less<>> info;
    {
        // The lock covers the copy only, so the worker is not held up while the rows are drawn.
        std::lock_guard lock(f.state.recent_info->mutex);
        info = f.state.recent_info->entries;
    }

    const float width = std::min(ImGui::GetContentRegionAvail().x, kPageMaxWidth);
    const bool modified_shown = modified_column_width(width) > 0;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const TextFont name_font = family_font("ui", 13.5f);
    const TextFont folder_font = family_font("ui", 11.5f);
    const TextFont age_font = family_font("ui", 12);
    if (modified_shown) {
        const TextFont header = family_font("ui", 11.5f);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(width, 20));
        const std::string_view text = tr("Modified", f.language);
        paint_text(painter, header,
                   ImVec2(at.x + width - kModifiedWidth, at.y + 10 - text_size(header, text).y / 2),
                   f.colors.text_secondary, text);
    }
    const double now = utc_now_seconds();
    const std::size_t shown = std::min(recent.size(), limit.value_or(recent.size()));
    for (std::size_t i = 0; i < shown; ++i) {
        // A copy, not a reference: open_file below may reorder the recent list, and the path is
        // still compared after it.
        const std::string path = recent[i];
        const std::filesystem::path p(path);
        std::string name = p.filename().string();
        // A path that ends in a slash has no file name, so the row shows the whole path.
        if (name.empty()) name = path;
        const std::string folder = p.parent_path().string();

        // The rows share the id "recent_row"; the index keeps them apart.
        ImGui::PushID(static_cast<int>(i));
        const Response row = interact("recent_row", ImVec2(width, kRowHeight));
        ImGui::PopID();
        announce(f, name, row);
        if (row.hovered) painter.AddRectFilled(row.min, row.max, f.colors.hover.packed(), 4);
        const float mid = (row.min.y + row.max.y) * 0.5f;
        paint_icon(painter, ImVec2(row.min.x + 10, mid - 10), ImVec2(row.min.x + 30, mid + 10),
                   kIconWorkbook, f.colors.text, f.palette);
        // Names and folders are cut 14 before the ages begin: in a row 600 wide the ages start at
        // 450 and the text ends at 436.
        const float text_right = modified_shown ? row.max.x - kModifiedWidth - 14 : row.max.x;
        painter.PushClipRect(row.min, ImVec2(text_right, row.max.y), true);
        paint_text(painter, name_font,
                   ImVec2(row.min.x + 42, mid - 8 - text_size(name_font, name).y / 2),
                   f.colors.text, name);
        paint_text(painter, folder_font,
                   ImVec2(row.min.x + 42, mid + 9 - text_size(folder_font, folder).y / 2),
                   f.colors.text_secondary, folder);
        painter.PopClipRect();
        if (modified_shown) {
            const auto it = info.find(path);
            const std::string age =
                recent_age_text(it == info.end() ? nullptr : &it->second, now, f.language);
            paint_text(painter, age_font,
                       ImVec2(row.max.x - kModifiedWidth, mid - text_size(age_font, age).y / 2),
                       f.colors.text_secondary, age);
        }
        if (row.clicked) {
            f.view.services.open_file(path);
            auto doc = f.view.engine.active_document();
            // The view closes only if the clicked file is now the active document, so a failed
            // open leaves it on screen.
            if (doc && (*doc)->path && *(*doc)->path == path) f.request.close = true;
            // The list may have changed under the loop (the path moved first).
            break;
        }
    }
}

}  // namespace calvix::ui::backstage
