// mcp/control_auth.cpp — the token file, token text and the first-line check.
#include "mcp/control_auth.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "core/unicode.h"
#include "mcp/control_json.h"

namespace calvix::mcp {

namespace {

constexpr const char* kTokenFolder = ".calvix";

std::string system_text(int error) {
    return std::system_category().message(error);
}

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }
    int release() noexcept { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::optional<std::string> home_folder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return std::string(home);
}

// Creates `path` (mode 0700) and the parents it lacks; gives whether `path`
// itself was created here.
[[nodiscard]] calvix::Expected<bool, std::string> make_folders(const std::string& path) {
    std::size_t pos = 0;
    bool created_last = false;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0700) == 0) {
            created_last = (pos == std::string::npos);
        } else if (errno != EEXIST) {
            return std::unexpected("could not create the folder " + part + ": " +
                                   system_text(errno));
        } else {
            created_last = false;
        }
    }
    return created_last;
}

// Opens the token folder and checks that it can hold a secret: a real
// directory (not a link to one), owned by this user, readable by nobody else.
[[nodiscard]] calvix::Expected<int, std::string> open_token_folder(const std::string& folder,
                                                                   bool created) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            return std::unexpected("the token folder " + folder + " is not a real directory");
        }
        return std::unexpected("could not open the token folder " + folder + ": " +
                               system_text(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return std::unexpected("could not read the token folder " + folder + ": " +
                               system_text(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return std::unexpected("the token folder " + folder + " is not a real directory");
    }
    if (st.st_uid != ::geteuid()) {
        return std::unexpected("the token folder " + folder + " belongs to another user");
    }
    // A folder made here may have lost bits to the umask; make it exact.
    if (created && (st.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) == 0) {
        st.st_mode = (st.st_mode & ~07777u) | 0700;
    }
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::unexpected("the token folder " + folder + " has mode " + mode +
                               "; it must be 0700");
    }
    return fd.release();
}

// A token file this process wrote: its path and a descriptor that holds
// the file's lock for as long as the process runs.
struct HeldTokenFile {
    std::string path;
    int fd;
};

std::mutex held_mutex;
std::vector<HeldTokenFile> held_files;

// Removes this process's token files at exit, each only while the name
// still leads to the file written here.
void remove_held_token_files() {
    const std::lock_guard lock(held_mutex);
    for (const HeldTokenFile& held : held_files) {
        struct stat mine {};
        struct stat named {};
        if (::fstat(held.fd, &mine) == 0 && ::lstat(held.path.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
            ::unlink(held.path.c_str());
        }
    }
    held_files.clear();
}

void hold_token_file(std::string path, int fd) {
    const std::lock_guard lock(held_mutex);
    static const bool registered = std::atexit(remove_held_token_files) == 0;
    (void)registered;
    held_files.push_back({std::move(path), fd});
}

}  // namespace

bool is_held_token_file(const std::string& path) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return false;
    const std::lock_guard lock(held_mutex);
    for (const HeldTokenFile& held : held_files) {
        struct stat mine {};
        if (::fstat(held.fd, &mine) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino)
            return true;
    }
    return false;
}

namespace {

bool is_token_file_name(std::string_view name) {
    return name.starts_with("control-") && name.ends_with(".token");
}

// Every running program holds a lock on its token file; a token file that
// nobody holds was left by a program that no longer runs (killed, or one
// that predates the lock) and is removed.
void remove_stale_token_files(int dir_fd) {
    const int list_fd = ::dup(dir_fd);
    if (list_fd < 0) return;
    DIR* dir = ::fdopendir(list_fd);
    if (dir == nullptr) {
        ::close(list_fd);
        return;
    }
    ::rewinddir(dir);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_token_file_name(entry->d_name)) continue;
        Fd file(::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.get() < 0) continue;
        struct stat st {};
        if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlinkat(dir_fd, name.c_str(), 0);
}

}  // namespace

std::optional<std::string> token_file_path(std::uint16_t port) {
    auto home = home_folder();
    if (!home) return std::nullopt;
    while (home->size() > 1 && home->back() == '/') home->pop_back();
    if (*home == "/") home->clear();
    return *home + "/" + kTokenFolder + "/control-" + std::to_string(port) + ".token";
}

calvix::Expected<std::string, std::string> write_token_file(std::uint16_t port,
                                                            std::string_view token) {
    const auto path = token_file_path(port);
    if (!path) return std::unexpected("no user folder for the control token");
    const std::size_t slash = path->rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return std::unexpected("token path has no folder");
    }
    const std::string folder = path->substr(0, slash);
    const std::string name = path->substr(slash + 1);

    const auto created = make_folders(folder);
    if (!created) return std::unexpected(created.error());
    const auto dir_fd = open_token_folder(folder, *created);
    if (!dir_fd) return std::unexpected(dir_fd.error());
    Fd dir(*dir_fd);

    remove_stale_token_files(dir.get());
    // The old file goes first: the new one is created exclusively, so a file
    // (or link) planted under the name is never written through.
    if (::unlinkat(dir.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
        return std::unexpected("could not remove the old token file " + *path + ": " +
                               system_text(errno));
    }
    Fd file(::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0600));
    if (file.get() < 0) {
        return std::unexpected("could not create the token file " + *path + ": " +
                               system_text(errno));
    }
    ::fchmod(file.get(), 0600);  // exact, whatever the umask took away
    // Held from the start, so another program starting now sees it in use.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    std::string content(token);
    content.push_back('\n');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(file.get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::unlinkat(dir.get(), name.c_str(), 0);  // a partial token helps nobody
            return std::unexpected("could not write the token file " + *path + ": " +
                                   system_text(error));
        }
        done += static_cast<std::size_t>(n);
    }
    // The descriptor stays open: it holds the lock until the process ends,
    // and the file is removed at exit.
    hold_token_file(*path, file.release());
    return *path;
}

std::string hex_lower(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

bool tokens_match(std::string_view given, std::string_view expected) noexcept {
    if (given.size() != expected.size()) return false;
    // Every byte is looked at; the compiler may not stop early on a volatile
    // accumulator.
    volatile unsigned char diff = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        diff = diff | static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return !given.empty() && diff == 0;
}

nlohmann::json auth_required_reply() {
    return nlohmann::json{{"error", "authentication required"}, {"ok", false}};
}

AuthCheck check_auth_request(std::string_view line, std::string_view token) {
    auto parsed = parse_control_json(trim_white_space(line));
    if (!parsed || !parsed->is_object()) return {false, auth_required_reply()};
    const nlohmann::json& request = *parsed;
    const auto method = request.find("method");
    if (method == request.end() || !method->is_string() ||
        method->get_ref<const std::string&>() != "auth") {
        return {false, auth_required_reply()};
    }
    std::string_view given;
    const auto params = request.find("params");
    if (params != request.end() && params->is_object()) {
        const auto t = params->find("token");
        if (t != params->end() && t->is_string()) given = t->get_ref<const std::string&>();
    }
    if (!tokens_match(given, token)) return {false, auth_required_reply()};
    const auto id = request.find("id");
    return {true, nlohmann::json{{"id", id == request.end() ? nlohmann::json() : *id},
                                 {"ok", true},
                                 {"result", "authenticated"}}};
}

std::optional<std::string> take_env_control_token() {
    char* value = std::getenv(kControlTokenVariable);
    if (value == nullptr) return std::nullopt;
    std::string token(value);
    // Removing the variable leaves the environment block the program started
    // with (what /proc/PID/environ shows) as it was: the value is wiped in
    // place first.
    volatile char* wipe = value;
    for (std::size_t i = 0, n = token.size(); i < n; ++i) wipe[i] = '\0';
    ::unsetenv(kControlTokenVariable);
    return token;
}

std::optional<std::string> choose_control_token(std::optional<std::string> from_command_line) {
    auto from_env = take_env_control_token();
    // A blank variable gives no token, so it does not hide the command line's.
    if (from_env && !trim_white_space(*from_env).empty()) return from_env;
    return from_command_line;
}

}  // namespace calvix::mcp
