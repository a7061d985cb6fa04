// engine/files/atomic_write.cpp — safe saving through a temporary file.
#include "engine/files/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/files/file_access_block.h"

namespace calvix::engine {

namespace {

std::string failure(std::string_view target, int error) {
    return std::string(target) + ": " + system_error_text(error);
}

// The process's umask, read without changing it where the system reports
// it; else by setting and restoring it (the engine's thread is the only one
// that creates files).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            try {
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (...) {
                break;
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

[[nodiscard]] std::expected<WriteReport, std::string> write_pieces(
    std::string_view target, std::span<const std::string_view> pieces, FileSystem& fs);

// The process that made a temporary file of `file`'s, from its name
// "{file}.{pid}-{n}.qvtmp"; none for any other name.
std::optional<pid_t> temporary_file_owner(std::string_view name, std::string_view file) {
    if (!name.starts_with(file) || !name.ends_with(kTempSuffix)) return std::nullopt;
    name.remove_prefix(file.size());
    name.remove_suffix(kTempSuffix.size());
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    if (ec != std::errc{} || end != name.data() + dash || pid <= 0) return std::nullopt;
    for (const char c : name.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    return pid;
}

// Removes the temporary files of `real` that processes which no longer run
// left behind (a save killed midway); another live process's are its own.
void remove_stale_temporary_files(const std::string& folder, const std::string& real,
                                  FileSystem& fs) {
    const std::size_t slash = real.find_last_of('/');
    const std::string_view file = slash == std::string::npos
                                      ? std::string_view(real)
                                      : std::string_view(real).substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const auto owner = temporary_file_owner(entry->d_name, file);
        if (!owner || *owner == ::getpid()) continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        fs.unlink(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
}

// A temporary file name no other save uses: this process's id and a count.
std::string temporary_file_name(const std::string& real) {
    static std::atomic<unsigned long> count{0};
    return real + "." + std::to_string(::getpid()) + "-" + std::to_string(++count) +
           std::string(kTempSuffix);
}

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

std::expected<WriteReport, std::string> write_file_atomically(std::string_view target,
                                                              std::string_view bytes,
                                                              FileSystem& fs) {
    return write_pieces(target, std::span<const std::string_view>(&bytes, 1), fs);
}

std::expected<WriteReport, std::string> write_file_atomically(std::string_view target,
                                                              std::span<const std::string> pieces,
                                                              FileSystem& fs) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    return write_pieces(target, views, fs);
}

namespace {

[[nodiscard]] std::expected<WriteReport, std::string> write_pieces(
    std::string_view target, std::span<const std::string_view> pieces, FileSystem& fs) {
    if (file_access_block() != 0) return std::unexpected(file_access_blocked_message(target));
    if (target.empty()) return std::unexpected(failure(target, ENOENT));

    // The file the save replaces: the target, or the file its link names.
    std::string real(target);
    std::optional<mode_t> mode;
    struct stat st {};
    if (const int e = fs.lstat(real, st); e != 0 && e != ENOENT) {
        return std::unexpected(failure(target, e));
    } else if (e == 0) {
        if (S_ISLNK(st.st_mode)) {
            auto resolved = fs.real_path(real);
            if (!resolved)
                return std::unexpected(std::string(target) +
                                       ": the link names no file that can be saved over");
            real = std::move(*resolved);
            if (const int e2 = fs.lstat(real, st)) return std::unexpected(failure(target, e2));
        }
        if (!S_ISREG(st.st_mode))
            return std::unexpected(std::string(target) + ": only regular files can be saved over");
        if ((st.st_mode & 0222) == 0)
            return std::unexpected(std::string(target) +
                                   ": the file is read-only, so it was not replaced");
        mode = st.st_mode & 07777;
    }
    const bool mode_from_target = mode.has_value();
    if (!mode) mode = 0666 & ~current_umask();

    remove_stale_temporary_files(parent_folder(real), real, fs);
    // The name is unique per save; a file of that name can only be the
    // leftover of an earlier process that had this id, so the next is tried.
    std::string temp = temporary_file_name(real);
    auto fd = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    for (int attempt = 0; !fd && fd.error() == EEXIST && attempt < 100; ++attempt) {
        temp = temporary_file_name(real);
        fd = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    }
    if (!fd) return std::unexpected(failure(target, fd.error()));
    bool open = true;
    const auto give_up = [&](int error) {
        if (open) fs.close(*fd);
        fs.unlink(temp);
        return std::unexpected(failure(target, error));
    };

    for (const std::string_view bytes : pieces) {
        for (std::size_t done = 0; done < bytes.size();) {
            const auto n = fs.write(*fd, bytes.data() + done, bytes.size() - done);
            if (!n) {
                if (n.error() == EINTR) continue;
                return give_up(n.error());
            }
            if (*n == 0) return give_up(EIO);
            done += *n;
        }
    }
    // The mode is the target's; a failure to set it leaves 0600, which
    // loses nothing.
    fs.fchmod(*fd, *mode);
    WriteReport report;
    const auto flush_start = std::chrono::steady_clock::now();
    if (const int e = fs.fsync(*fd)) return give_up(e);
    report.fsync_ms = ms_since(flush_start);
    open = false;
    if (const int e = fs.close(*fd)) return give_up(e);
    // A hold on the file being replaced: the rename then leaves freeing its
    // storage (long for a large file) to the close of this hold, which need
    // not be waited for.
    std::optional<int> replaced;
    if (mode_from_target) {
        if (const auto held = fs.open(real, O_PATH | O_NOFOLLOW, 0)) replaced = *held;
    }
    if (const int e = fs.rename(temp, real)) {
        if (replaced) fs.close(*replaced);
        return give_up(e);
    }
    if (replaced) fs.close_without_waiting(*replaced);

    // The rename is durable once the folder is flushed. The new content is
    // already in place, so a failure here is not reported as a failed save.
    const auto folder_start = std::chrono::steady_clock::now();
    if (const auto dir = fs.open(parent_folder(real), O_RDONLY | O_DIRECTORY, 0)) {
        fs.fsync(*dir);
        fs.close(*dir);
    }
    report.fsync_ms += ms_since(folder_start);
    return report;
}

}  // namespace

}  // namespace calvix::engine
