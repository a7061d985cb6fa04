// ostrel-libs/update/src/self_update.cpp — the record, the helper's launch
// and its finishing side on POSIX systems.
#include "ostrel-libs/update/src/self_update.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>
#include <utility>

#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/src/sha256.h"
#include "ostrel-libs/update/update_log.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {
namespace fs = std::filesystem;
namespace {

std::string errno_text(int e) {
    return std::generic_category().message(e);
}

std::string random_suffix() {
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 12; ++i) out += hex[rd() & 15];
    return out;
}

// An archive name that could land outside the staging folder, or is a
// folder marker only.
bool unsafe_entry_name(std::string_view name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != name.npos ||
        name.find('\0') != name.npos)
        return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == name.npos ? name.npos : slash - start);
        if (part == "..") return true;
        if (slash == name.npos) break;
        start = slash + 1;
    }
    return false;
}

// A descriptor closed when it goes out of scope.
class OwnedFd {
  public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    OwnedFd(OwnedFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&&) = delete;
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

const char* const mismatch_text =
    "the download doesn't match its published checksum, so it wasn't installed";

// Reads the archive once, hashing each byte as it is copied into a file
// that no name leads to (made in a folder only this user can enter, then
// unlinked), so what was checked is what gets unpacked, whatever replaces
// the archive's name meanwhile.
calvix::Expected<OwnedFd, std::string> read_verified_archive(const fs::path& archive,
                                                             std::string_view sha256,
                                                             const fs::path& near) {
    OwnedFd in(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return std::unexpected(fill("couldn't open the update archive ({})", errno_text(errno)));
    std::error_code ec;
    fs::create_directories(near, ec);
    std::string holder = (near / ".update-archive-XXXXXX").string();
    if (!::mkdtemp(holder.data()))
        return std::unexpected(
            fill("couldn't create a temporary file in {} ({})", near.string(), errno_text(errno)));
    const std::string copy_name = holder + "/archive";
    OwnedFd copy(::open(copy_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const int open_error = errno;
    ::unlink(copy_name.c_str());
    ::rmdir(holder.c_str());
    if (!copy)
        return std::unexpected(fill("couldn't create a temporary file in {} ({})", near.string(),
                                    errno_text(open_error)));
    Sha256 hash;
    std::vector<char> buffer(262144);
    while (true) {
        ssize_t n = ::read(in.fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return std::unexpected(
                fill("couldn't read the update archive ({})", errno_text(errno)));
        if (n == 0) break;
        std::span<const char> bytes(buffer.data(), static_cast<std::size_t>(n));
        hash.update(bytes);
        for (std::span<const char> rest = bytes; !rest.empty();) {
            ssize_t w = ::write(copy.fd(), rest.data(), rest.size());
            if (w < 0 && errno == EINTR) continue;
            if (w < 0)
                return std::unexpected(
                    fill("couldn't write a copy of the update archive ({})", errno_text(errno)));
            rest = rest.subspan(static_cast<std::size_t>(w));
        }
    }
    if (hash.finish_hex() != sha256) return std::unexpected(std::string(mismatch_text));
    return copy;
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

calvix::Expected<void, std::string> write_file_replacing(const fs::path& path,
                                                         std::string_view bytes) {
    fs::path parent = path.parent_path();
    if (parent.empty()) return std::unexpected(std::string("no parent folder"));
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return std::unexpected(fill("couldn't create {} ({})", parent.string(), ec.message()));
    fs::path temp = parent / ("." + path.filename().string() + "." + random_suffix() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(fill("couldn't create a temporary file in {} ({})", parent.string(),
                                    errno_text(errno)));
    auto fail = [&](std::string text) {
        ::close(fd);
        fs::remove(temp, ec);
        return std::unexpected(std::move(text));
    };
    for (std::string_view rest = bytes; !rest.empty();) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(fill("couldn't write {} ({})", temp.string(), errno_text(errno)));
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd) != 0)
        return fail(fill("couldn't sync {} ({})", temp.string(), errno_text(errno)));
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        fs::remove(temp, ec);
        return std::unexpected(fill("couldn't replace {} ({})", path.string(), errno_text(e)));
    }
    return {};
}

void record_self_update(const fs::path& data_folder, const Release& release) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::string content = release.tag + "\n" + std::to_string(seconds < 0 ? 0 : seconds) + "\n";
    if (auto r = write_file_replacing(data_folder / self_update_record_name, content); !r)
        log_line(LogLevel::Warn, "ostrel_update::self_update",
                 fill("couldn't record the self-update: {}", r.error()));
}

calvix::Expected<void, std::string> discard_self_update_record(
    const fs::path& data_folder, calvix::Expected<void, std::string> outcome) {
    if (!outcome) {
        std::error_code ec;
        fs::remove(data_folder / self_update_record_name, ec);
    }
    return outcome;
}

calvix::Expected<void, std::string> unpack_portable_archive(const fs::path& archive,
                                                            const fs::path& staging,
                                                            const UnpackCaps& caps) {
    OwnedFd in(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return std::unexpected(fill("couldn't open the update archive ({})", errno_text(errno)));
    return unpack_portable_archive(in.fd(), staging, caps);
}

calvix::Expected<void, std::string> unpack_portable_archive(int archive, const fs::path& staging,
                                                            const UnpackCaps& caps) {
    // The archive reader takes a descriptor of its own, read from the start.
    OwnedFd own(::fcntl(archive, F_DUPFD_CLOEXEC, 0));
    if (!own || ::lseek(own.fd(), 0, SEEK_SET) != 0)
        return std::unexpected(fill("couldn't open the update archive ({})", errno_text(errno)));
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_fdopen(own.fd(), ZIP_CHECKCONS, &err));
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string text = fill("couldn't open the update archive ({})", zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return std::unexpected(text);
    }
    own.release();
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directories(staging, ec);
    if (ec) return std::unexpected(fill("couldn't create {} ({})", staging.string(), ec.message()));
    auto refuse = [&](std::string text) {
        fs::remove_all(staging, ec);
        return std::unexpected(std::move(text));
    };
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > caps.max_entries)
        return refuse("the update archive holds too many files");
    std::uint64_t total = 0;
    std::vector<char> buffer(262144);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip_get_name(zip.get(), i, ZIP_FL_ENC_GUESS);
        std::string name = raw ? raw : "";
        if (unsafe_entry_name(name))
            return refuse(fill("the update archive has an unsafe entry '{}'", name));
        zip_uint8_t os = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.get(), i, 0, &os, &attributes) == 0 &&
            os == ZIP_OPSYS_UNIX) {
            mode_t mode = attributes >> 16;
            if (S_ISLNK(mode) || (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode)))
                return refuse(fill("the update archive has an unsafe entry '{}'", name));
        }
        fs::path target = staging / name;
        if (name.ends_with("/")) {
            fs::create_directories(target, ec);
            if (ec) return refuse(fill("couldn't create {} ({})", target.string(), ec.message()));
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip.get(), i, 0));
        if (!in)
            return refuse(fill("couldn't read '{}' in the update archive ({})", name,
                               zip_strerror(zip.get())));
        bool executable = false;
        if (os == ZIP_OPSYS_UNIX) executable = ((attributes >> 16) & 0111) != 0;
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        executable ? 0755 : 0644);
        if (fd < 0)
            return refuse(fill("couldn't write {} ({})", target.string(), errno_text(errno)));
        std::uint64_t entry_bytes = 0;
        while (true) {
            zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                ::close(fd);
                return refuse(fill("couldn't read '{}' in the update archive ({})", name,
                                   zip_file_strerror(in.get())));
            }
            if (n == 0) break;
            entry_bytes += static_cast<std::uint64_t>(n);
            total += static_cast<std::uint64_t>(n);
            // Sizes in the archive's directory can lie: the count is what was read.
            if (entry_bytes > caps.max_entry_bytes || total > caps.max_total_bytes) {
                ::close(fd);
                return refuse(fill("the update archive's '{}' is larger than permitted", name));
            }
            if (::write(fd, buffer.data(), static_cast<std::size_t>(n)) != n) {
                int e = errno;
                ::close(fd);
                return refuse(fill("couldn't write {} ({})", target.string(), errno_text(e)));
            }
        }
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            return refuse(fill("couldn't write {} ({})", target.string(), errno_text(errno)));
    }
    return {};
}

// Moves a file or folder; across file systems it copies and then removes.
std::error_code move_entry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec.value() != EXDEV) return ec;
    ec.clear();
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove_all(to, ignore);
        return ec;
    }
    fs::remove_all(from, ec);
    return {};
}

calvix::Expected<void, std::string> check_staged_layout(const fs::path& staging,
                                                        const fs::path& program) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(staging / program, ec);
    if (ec || !fs::is_regular_file(st) ||
        (st.permissions() & fs::perms::owner_exec) == fs::perms::none)
        return std::unexpected(
            fill("the update archive has no program '{}' to start", program.string()));
    return {};
}

calvix::Expected<void, std::string> swap_in_staged(const fs::path& staging,
                                                   const fs::path& install_dir, EntryMover move,
                                                   const StartNew& start) {
    std::error_code ec;
    // The old files wait beside the installation, on its file system, so
    // putting them back is a rename that cannot fail for want of space.
    fs::path aside = install_dir / (".update-old-" + random_suffix());
    fs::create_directory(aside, ec);
    if (ec)
        return std::unexpected(
            fill("couldn't prepare {} ({})", install_dir.string(), ec.message()));
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(staging, ec))
        names.push_back(entry.path().filename());
    if (ec) return std::unexpected(fill("couldn't read {} ({})", staging.string(), ec.message()));
    std::vector<std::pair<fs::path, bool>> done;  // name, whether an old one was set aside
    auto roll_back = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            std::error_code ignore;
            fs::remove_all(install_dir / it->first, ignore);
            if (it->second) fs::rename(aside / it->first, install_dir / it->first, ignore);
        }
    };
    for (const auto& name : names) {
        bool had_old = fs::exists(fs::symlink_status(install_dir / name));
        if (had_old) {
            fs::rename(install_dir / name, aside / name, ec);
            if (ec) {
                roll_back();
                fs::remove_all(aside, ec);
                return std::unexpected(fill("couldn't move {} aside ({})",
                                            (install_dir / name).string(), ec.message()));
            }
        }
        done.emplace_back(name, had_old);
        if (auto e = move(staging / name, install_dir / name)) {
            roll_back();
            std::error_code ignore;
            fs::remove_all(aside, ignore);
            return std::unexpected(
                fill("couldn't put {} in place ({})", (install_dir / name).string(), e.message()));
        }
    }
    if (start) {
        if (auto started = start(); !started) {
            roll_back();
            fs::remove_all(aside, ec);
            return started;
        }
    }
    fs::remove_all(aside, ec);
    return {};
}

std::vector<std::string> helper_environment(std::span<const std::string> environment,
                                            std::string_view app_id) {
    const std::string own = pretend_version_variable(app_id) + "=";
    const std::string launcher = "PELLORA_LAUNCHER_PRETEND_VERSION=";
    std::vector<std::string> out;
    for (const auto& entry : environment)
        if (!entry.starts_with(own) && !entry.starts_with(launcher)) out.push_back(entry);
    return out;
}

calvix::Expected<FinishRequest, std::string> parse_finish_arguments(
    std::span<const std::string> args) {
    if (args.size() != 7 || args[2] != "portable")
        return std::unexpected(std::string("this update can't be finished here"));
    FinishRequest r;
    try {
        r.parent_pid = std::stoi(args[0]);
    } catch (...) {
        return std::unexpected(std::string("this update can't be finished here"));
    }
    r.executable = args[1];
    r.archive = args[3];
    r.staging = args[4];
    r.sha256 = args[5];
    r.data_folder = args[6];
    if (r.parent_pid <= 0 || !is_hex_digest(r.sha256) || r.executable.parent_path().empty())
        return std::unexpected(std::string("this update can't be finished here"));
    return r;
}

calvix::Expected<void, std::string> spawn_detached(const fs::path& program,
                                                   std::span<const std::string> args,
                                                   std::span<const std::string> environment) {
    std::vector<std::string> argv_text{program.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text(environment.begin(), environment.end());
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return std::unexpected(fill("couldn't start it ({})", errno_text(rc)));
    // Nothing waits for the child here; a session of its own outlives us.
    return {};
}

calvix::Expected<fs::path, std::string> running_executable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::unexpected(fill("couldn't find this program ({})", ec.message()));
    return self;
}

calvix::Expected<void, std::string> spawn_update_helper(std::string_view app_id,
                                                        const fs::path& running,
                                                        const fs::path& cache_folder,
                                                        const FinishRequest& request) {
    fs::path folder = cache_folder / helper_folder_name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(fill("couldn't schedule the update ({})", ec.message()));
    if (running.filename().empty())
        return std::unexpected(std::string("this program has no file name"));
    fs::path helper = folder / running.filename();
    fs::copy_file(running, helper, fs::copy_options::overwrite_existing, ec);
    if (ec) return std::unexpected(fill("couldn't schedule the update ({})", ec.message()));
    std::vector<std::string> args{
        "--finish-update", std::to_string(request.parent_pid), request.executable.string(),
        "portable",        request.archive.string(),           request.staging.string(),
        request.sha256,    request.data_folder.string()};
    std::vector<std::string> env;
    for (char** e = ::environ; *e; ++e) env.emplace_back(*e);
    if (auto r = spawn_detached(helper, args, helper_environment(env, app_id)); !r)
        return std::unexpected(fill("couldn't schedule the update ({})", r.error()));
    return {};
}

namespace {

calvix::Expected<void, std::string> install_update(const FinishRequest& request) {
    // Wait for the program that scheduled the update to exit: its files are
    // about to be replaced.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, request.parent_pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        ::close(pidfd);
    } else if (errno != ESRCH) {
        while (::kill(request.parent_pid, 0) == 0) ::usleep(100'000);
    }
    // The archive waited in a folder others may write: prove it again, and
    // unpack the very bytes that were proved.
    const fs::path near =
        request.staging.has_parent_path() ? request.staging.parent_path() : fs::path(".");
    auto archive = read_verified_archive(request.archive, request.sha256, near);
    if (!archive) return std::unexpected(archive.error());
    if (auto r = unpack_portable_archive(archive->fd(), request.staging); !r) return r;
    std::error_code ec;
    const fs::path program = request.executable.filename();
    if (auto r = check_staged_layout(request.staging, program); !r) {
        fs::remove_all(request.staging, ec);
        return r;
    }
    // The new executable is started while the old files are still kept
    // aside: a copy that cannot start is swapped back out.
    auto start_new = [&]() -> calvix::Expected<void, std::string> {
        std::vector<std::string> env;
        for (char** e = ::environ; *e; ++e) env.emplace_back(*e);
        if (auto r = spawn_detached(request.executable, {}, env); !r)
            return std::unexpected(fill("the new {} didn't start ({}), so the update was undone",
                                        program.string(), r.error()));
        return {};
    };
    auto swapped =
        swap_in_staged(request.staging, request.executable.parent_path(), move_entry, start_new);
    fs::remove_all(request.staging, ec);
    if (!swapped) return swapped;
    if (!request.data_folder.empty()) fs::remove(request.data_folder / self_update_record_name, ec);
    return {};
}

}  // namespace

void remove_helper_copy(const fs::path& copy, const fs::path& image) {
    const fs::path folder = copy.parent_path();
    if (folder.filename() != helper_folder_name) return;
    struct stat own {};
    struct stat at {};
    struct stat holder {};
    if (::stat(image.c_str(), &own) != 0 || ::lstat(copy.c_str(), &at) != 0 ||
        ::lstat(folder.c_str(), &holder) != 0)
        return;
    if (!S_ISREG(at.st_mode) || !S_ISDIR(holder.st_mode) || at.st_dev != own.st_dev ||
        at.st_ino != own.st_ino)
        return;
    // A running program's file may be unlinked: its image stays until it exits.
    if (::unlink(copy.c_str()) != 0) return;
    ::rmdir(folder.c_str());  // refused while anything else lies there
}

calvix::Expected<void, std::string> finish_update(const FinishRequest& request) {
    auto outcome = install_update(request);
    // The copy of the program this helper runs from is never started again:
    // left in the cache it would hold the program's whole size until the
    // next update. A helper started from anywhere else removes nothing.
    if (const auto self = running_executable()) remove_helper_copy(*self, "/proc/self/exe");
    return outcome;
}

}  // namespace ostrel::update
