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
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/files/file_access_block.h"
#include "engine/json_format/json_writer.h"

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

// The temporary file a save writes into, open, with what the rename needs.
struct TemporaryFile {
    std::string real;  // the file the save replaces
    std::string temp;
    int fd = -1;
    mode_t mode = 0;
    bool mode_from_target = false;
};

// Checks the target and creates its temporary file beside it.
[[nodiscard]] calvix::Expected<TemporaryFile, std::string> create_temporary_file(
    std::string_view target, FileSystem& fs) {
    if (file_access_block() != 0) return std::unexpected(file_access_blocked_message(target));
    if (target.empty()) return std::unexpected(failure(target, ENOENT));

    // The file the save replaces: the target, or the file its link names.
    TemporaryFile file;
    file.real = std::string(target);
    std::optional<mode_t> mode;
    struct stat st {};
    if (const int e = fs.lstat(file.real, st); e != 0 && e != ENOENT) {
        return std::unexpected(failure(target, e));
    } else if (e == 0) {
        if (S_ISLNK(st.st_mode)) {
            auto resolved = fs.real_path(file.real);
            if (!resolved)
                return std::unexpected(std::string(target) +
                                       ": the link names no file that can be saved over");
            file.real = std::move(*resolved);
            if (const int e2 = fs.lstat(file.real, st)) return std::unexpected(failure(target, e2));
        }
        if (!S_ISREG(st.st_mode))
            return std::unexpected(std::string(target) + ": only regular files can be saved over");
        if ((st.st_mode & 0222) == 0)
            return std::unexpected(std::string(target) +
                                   ": the file is read-only, so it was not replaced");
        mode = st.st_mode & 07777;
    }
    file.mode_from_target = mode.has_value();
    file.mode = mode ? *mode : 0666 & ~current_umask();

    remove_stale_temporary_files(parent_folder(file.real), file.real, fs);
    // The name is unique per save; a file of that name can only be the
    // leftover of an earlier process that had this id, so the next is tried.
    file.temp = temporary_file_name(file.real);
    auto fd = fs.open(file.temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    for (int attempt = 0; !fd && fd.error() == EEXIST && attempt < 100; ++attempt) {
        file.temp = temporary_file_name(file.real);
        fd = fs.open(file.temp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    }
    if (!fd) return std::unexpected(failure(target, fd.error()));
    file.fd = *fd;
    return file;
}

// Closes and removes the temporary file of a save that failed.
std::unexpected<std::string> give_up(std::string_view target, const TemporaryFile& file, bool open,
                                     int error, FileSystem& fs) {
    if (open) fs.close(file.fd);
    fs.unlink(file.temp);
    return std::unexpected(failure(target, error));
}

// Writes all of `bytes`; 0 or the errno value of the write that failed.
int write_whole(FileSystem& fs, int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const auto n = fs.write(fd, bytes.data() + done, bytes.size() - done);
        if (!n) {
            if (n.error() == EINTR) continue;
            return n.error();
        }
        if (*n == 0) return EIO;
        done += *n;
    }
    return 0;
}

// Starts the writing to storage of what a save has written so far, a few
// megabytes at a time: the flush at its end then mostly waits for writes
// already under way instead of starting them all.
class Writeback {
  public:
    Writeback(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}

    void written(std::size_t bytes) {
        pending_ += bytes;
        if (pending_ < kBytes) return;
        fs_.start_writeback(fd_, static_cast<off_t>(done_), static_cast<off_t>(pending_));
        done_ += pending_;
        pending_ = 0;
    }

  private:
    static constexpr std::size_t kBytes = std::size_t{4} << 20;

    FileSystem& fs_;
    const int fd_;
    std::size_t done_ = 0;
    std::size_t pending_ = 0;
};

// The written temporary file flushed, given the target's mode and renamed
// over it, and the folder flushed.
[[nodiscard]] calvix::Expected<WriteReport, std::string> replace_with(std::string_view target,
                                                                      const TemporaryFile& file,
                                                                      FileSystem& fs) {
    // The mode is the target's; a failure to set it leaves 0600, which
    // loses nothing.
    fs.fchmod(file.fd, file.mode);
    WriteReport report;
    const auto flush_start = std::chrono::steady_clock::now();
    if (const int e = fs.fsync(file.fd)) return give_up(target, file, true, e, fs);
    report.fsync_ms = ms_since(flush_start);
    if (const int e = fs.close(file.fd)) return give_up(target, file, false, e, fs);
    // A hold on the file being replaced: the rename then leaves freeing its
    // storage (long for a large file) to the close of this hold, which need
    // not be waited for.
    std::optional<int> replaced;
    if (file.mode_from_target) {
        if (const auto held = fs.open(file.real, O_PATH | O_NOFOLLOW, 0)) replaced = *held;
    }
    if (const int e = fs.rename(file.temp, file.real)) {
        if (replaced) fs.close(*replaced);
        return give_up(target, file, false, e, fs);
    }
    if (replaced) fs.close_without_waiting(*replaced);

    // The rename is durable once the folder is flushed. The new content is
    // already in place, so a failure here is not reported as a failed save.
    const auto folder_start = std::chrono::steady_clock::now();
    if (const auto dir = fs.open(parent_folder(file.real), O_RDONLY | O_DIRECTORY, 0)) {
        fs.fsync(*dir);
        fs.close(*dir);
    }
    report.fsync_ms += ms_since(folder_start);
    return report;
}

[[nodiscard]] calvix::Expected<WriteReport, std::string> write_pieces(
    std::string_view target, std::span<const std::string_view> pieces, FileSystem& fs) {
    auto file = create_temporary_file(target, fs);
    if (!file) return std::unexpected(std::move(file.error()));
    Writeback writeback(fs, file->fd);
    for (const std::string_view bytes : pieces) {
        if (const int e = write_whole(fs, file->fd, bytes))
            return give_up(target, *file, true, e, fs);
        writeback.written(bytes.size());
    }
    return replace_with(target, *file, fs);
}

// Writes the pieces handed to it into a file on a thread of its own, in
// order, so that making the next piece and writing the last one overlap.
// Written pieces go back to the text pool for the encoder to fill again.
// After a failed write the pieces still handed over are dropped.
class PieceWriter {
  public:
    PieceWriter(FileSystem& fs, int fd) : fs_(fs), fd_(fd), thread_([this] { run(); }) {}
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;
    ~PieceWriter() { finish(); }

    // Waits while the pieces not yet written fill the queue, so a slow disk
    // holds the encoder back instead of letting the text pile up. The queue
    // is bounded by its bytes too: small pieces (a sheet's slices) then come
    // back to the allocator soon enough for the next ones to reuse their
    // memory instead of faulting in fresh pages.
    void put(std::string&& piece) {
        if (piece.empty()) return;
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] {
            return error_ != 0 || (queue_.size() < kQueuedPieces &&
                                   (queue_.size() < kAlwaysQueued || queued_bytes_ < kQueuedBytes));
        });
        if (error_ != 0) return;
        queued_bytes_ += piece.size();
        queue_.push_back(std::move(piece));
        ready_.notify_one();
    }

    // Waits until every piece is written; 0 or the errno value of the
    // write that failed.
    int finish() {
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                done_ = true;
            }
            ready_.notify_one();
            thread_.join();
        }
        return error_;
    }

  private:
    static constexpr std::size_t kQueuedPieces = 16;
    // Pieces always let in whatever their size, and the bytes past which
    // no more are.
    static constexpr std::size_t kAlwaysQueued = 2;
    static constexpr std::size_t kQueuedBytes = std::size_t{2} << 20;

    void run() {
        std::vector<std::string> written;
        Writeback writeback(fs_, fd_);
        for (;;) {
            std::string piece;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty() || done_; });
                if (queue_.empty()) return;
                piece = std::move(queue_.front());
                queue_.pop_front();
                queued_bytes_ -= piece.size();
            }
            room_.notify_one();
            if (const int e = write_whole(fs_, fd_, piece)) {
                const std::lock_guard lock(mutex_);
                error_ = e;
                queue_.clear();
                queued_bytes_ = 0;
                room_.notify_all();
                return;
            }
            writeback.written(piece.size());
            written.push_back(std::move(piece));
            recycle_text_pieces(written);
        }
    }

    FileSystem& fs_;
    const int fd_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
    std::deque<std::string> queue_;
    std::size_t queued_bytes_ = 0;  // of the pieces in `queue_`
    bool done_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace

calvix::Expected<WriteReport, std::string> write_file_atomically(std::string_view target,
                                                                 std::string_view bytes,
                                                                 FileSystem& fs) {
    return write_pieces(target, std::span<const std::string_view>(&bytes, 1), fs);
}

calvix::Expected<WriteReport, std::string> write_file_atomically(
    std::string_view target, std::span<const std::string> pieces, FileSystem& fs) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    return write_pieces(target, views, fs);
}

calvix::Expected<WriteReport, std::string> write_file_atomically(std::string_view target,
                                                                 const PieceProducer& produce,
                                                                 FileSystem& fs) {
    auto file = create_temporary_file(target, fs);
    if (!file) {
        // Nothing to write into: the encoder still runs so that a workbook
        // it cannot save is told as such, as when it ran first.
        if (auto made = produce([](std::string&&) {}); !made)
            return std::unexpected(std::move(made.error()));
        return std::unexpected(std::move(file.error()));
    }
    calvix::Expected<void, std::string> made;
    int write_error = 0;
    // The writer starts a thread and allocates: a refusal there fails the
    // save too, and the temporary file goes with it (the writer has ended
    // when the handler runs).
    try {
        PieceWriter writer(fs, file->fd);
        made = produce([&writer](std::string&& piece) { writer.put(std::move(piece)); });
        write_error = writer.finish();
    } catch (...) {
        give_up(target, *file, true, 0, fs);
        throw;
    }
    if (!made) {
        give_up(target, *file, true, 0, fs);
        return std::unexpected(std::move(made.error()));
    }
    if (write_error != 0) return give_up(target, *file, true, write_error, fs);
    return replace_with(target, *file, fs);
}

}  // namespace calvix::engine
