// ostrel-libs/update/download.cpp — the attempt loop, the judging of each
// answer, and the verification that alone moves a file into place.
#include "ostrel-libs/update/download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <thread>

#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/src/sha256.h"
#include "ostrel-libs/update/update_log.h"

namespace ostrel::update {
namespace fs = std::filesystem;
namespace {

// Downloads a file into a partial file beside its destination and renames it into place once its
// SHA-256 matches. download_checked vets the request, accepts a destination that is already right,
// and otherwise hands over to Downloader::run, which loops over attempt(), one HTTP request each,
// with growing pauses. What carries over between attempts, and between calls, is the partial file:
// its size is where the next request resumes. The control byte is polled before attempts, during
// pauses, for each piece of the body and before each rename. The error text "cancelled" is
// compared by value, so its wording matters.
constexpr std::string_view log_target = "ostrel_update::http";

std::string errno_text(int e) {
    return std::generic_category().message(e);
}

// Reads a whole header value as a number. "12a", an empty string and a value too large for 64 bits
// all give nullopt, so callers treat them like a missing header.
std::optional<std::uint64_t> decimal(std::string_view s) {
    if (s.starts_with("+")) s.remove_prefix(1);
    if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
    std::uint64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return n;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Owns a file descriptor and closes it once: a moved-from File holds -1, which close() skips.
// Declaring the moves also rules out copies, which would close the same descriptor twice.
class File {
  public:
    explicit File(int fd = -1) : fd_(fd) {}
    File(File&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    File& operator=(File&& o) noexcept {
        if (this != &o) {
            close();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~File() { close(); }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // 0 or the errno of the failed write.
    int write_all(const char* p, std::size_t n) {
        // write may accept fewer bytes than asked. If it takes 4 of 10, the loop goes on with the
        // other 6. An interrupted call wrote nothing and is simply repeated.
        while (n > 0) {
            ssize_t w = ::write(fd_, p, n);
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return 0;
    }
    int sync() { return ::fsync(fd_) == 0 ? 0 : errno; }

  private:
    int fd_;
};

// What run() does next: Complete goes on to the hash check, Retry makes another attempt, Stop
// answers the control byte, and Fail ends this call.
enum class End { Complete, Retry, Stop, Fail };

struct AttemptResult {
    End end = End::Retry;
    std::string text;
    // Set when the attempt brought new bytes; run() then starts its count of fruitless attempts
    // afresh.
    bool wrote = false;
    bool oversized = false;  // refused for its size: the partial file goes too
};

std::string exceeds_text(std::uint64_t permitted) {
    return fill("the download exceeds the permitted size of {} bytes", permitted);
}

// A missing or unreadable file counts as 0 bytes, which makes the attempt ask for the whole
// download.
std::uint64_t file_size_or_zero(const fs::path& p) {
    std::error_code ec;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// Lives for one download_checked call. It refers to the request without copying it, so the request
// must outlast it.
struct Downloader {
    const DownloadRequest& r;
    fs::path part;

    // Kind 0 reports bytes on their way, kind 1 a pause before a retry.
    void progress(std::uint64_t kind, std::uint64_t done, std::uint64_t total) const {
        if (r.progress) r.progress(DownloadProgress{kind, done, total});
    }

    std::optional<std::string_view> stop_asked() const {
        // Relaxed order is enough, as the byte is a lone signal and no other data is read on the
        // strength of it.
        return control_stop_message(r.control.load(std::memory_order_relaxed));
    }

    // Waits the pause on the monotonic clock, looking at the control byte
    // every 100 ms.
    std::optional<std::string_view> wait(std::chrono::seconds pause) const {
        auto until = r.clock.now() + pause;
        while (true) {
            if (auto stop = stop_asked()) return stop;
            auto now = r.clock.now();
            if (now >= until) return std::nullopt;
            // Rounding down to whole milliseconds can give 0 just before the end; the loop then
            // goes round once more until the deadline has truly passed.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            r.clock.sleep(std::min(left, std::chrono::milliseconds(100)));
        }
    }

    // Makes one request from byte p on and appends what arrives to the partial file. The head
    // callback settles the total, the bound and how the file is opened; the body callback writes.
    // Either can end the attempt through decide().
    AttemptResult attempt(std::uint64_t p) const {
        // Asks for the raw bytes: the hash, the listed size and the resume offsets all refer to
        // the file as published, not to a compressed form.
        std::vector<std::pair<std::string, std::string>> headers{{"Accept-Encoding", "identity"}};
        // With 1000 bytes on disk this asks for "bytes=1000-", everything from the 1001st byte on.
        if (p > 0) headers.emplace_back("Range", fill("bytes={}-", p));
        AttemptResult result;
        bool decided = false;  // the head settled the attempt without a body
        File out;
        std::uint64_t start = 0, done = 0, total = 0, permitted = 0;
        // Returns false so that a callback can store the outcome and refuse to go on in one
        // statement.
        auto decide = [&](End end, std::string text) {
            result.end = end;
            result.text = std::move(text);
            decided = true;
            return false;
        };
        // For refusals over size, after which run() also deletes the partial file.
        auto refuse_size = [&](std::string text) {
            result.oversized = true;
            return decide(End::Fail, std::move(text));
        };
        auto on_head = [&](const HttpHead& head) -> bool {
            long status = head.status;
            if (status == 200) {
                auto length = printable_header(head.header("content-length"));
                auto n = length ? decimal(*length) : std::nullopt;
                // A length that is missing, unreadable or 0 leaves the total to the release's
                // listed size. A stated one must equal that size when the release gives one.
                if (n && *n != 0) {
                    total = *n;
                    if (r.expected_size != 0 && total != r.expected_size)
                        return decide(End::Fail,
                                      fill("the server offered {} bytes, but the release lists {}",
                                           total, r.expected_size));
                } else {
                    total = r.expected_size;
                }
                // A 200 carries the whole file even if a range was asked for, so writing starts
                // over at the beginning.
                start = 0;
            } else if (status == 206) {
                auto range = printable_header(head.header("content-range"));
                std::optional<std::uint64_t> first, complete;
                bool star = false;
                // "bytes 1000-4999/5000" gives first = 1000 and complete = 5000. With "*" after
                // the slash the server doesn't know the total, and the listed size stands in.
                if (range && range->starts_with("bytes ")) {
                    std::string_view rest = range->substr(6);
                    std::size_t slash = rest.find('/');
                    if (slash != rest.npos) {
                        std::string_view span = rest.substr(0, slash),
                                         len = trim(rest.substr(slash + 1));
                        first = decimal(trim(span.substr(0, span.find('-'))));
                        if (len == "*")
                            star = true;
                        else
                            complete = decimal(len);
                    }
                }
                if (!first || (!star && !complete))
                    return decide(End::Retry, "the server sent an unreadable partial response");
                total = star ? r.expected_size : *complete;
                if (complete && r.expected_size != 0 && *complete != r.expected_size)
                    return decide(End::Fail,
                                  fill("the server offered {} bytes, but the release lists {}",
                                       *complete, r.expected_size));
                start = *first;
            } else if (status == 401 || status == 403) {
                // Worth another try, unlike 404 and 410 below, which say the file is gone.
                return decide(End::Retry,
                              fill("the server refused the download (HTTP {})", status));
            } else if (status == 404 || status == 410) {
                return decide(End::Fail, "the file is no longer on the release page");
            } else if (status == 416 && p > 0) {
                // The server has nothing past byte p, so the partial file may already be whole.
                // The hash check decides; on a mismatch the file is dropped and fetched from the
                // start.
                return decide(End::Complete, "");
            } else {
                return decide(End::Retry, fill("HTTP {}", status));
            }
            if (auto enc = head.header("content-encoding")) {
                bool printable = true;
                for (char c : *enc) printable = printable && ((c >= ' ' && c <= '~') || c == '\t');
                if (printable && !is_identity_encoding(trim(*enc)))
                    return decide(
                        End::Fail,
                        fill("unexpected Content-Encoding '{}' on binary artifact download",
                             trim(*enc)));
            }
            // A total the server states can only lower the bound, never
            // raise it past what signed data allows.
            if (total > r.size_limit) return refuse_size(exceeds_text(r.size_limit));
            // A total of 0 means that neither server nor release named a size, leaving the general
            // limit as the bound.
            permitted = total == 0 ? r.size_limit : total;
            // Appending is right just when the server's first byte is the one after the last byte
            // on disk.
            if (status == 206 && start == p) {
                if (permitted < p) return refuse_size(exceeds_text(permitted));
                out = File(::open(part.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
            } else {
                start = 0;
                // O_TRUNC discards older bytes, so a fresh start can't leave the tail of an
                // earlier, longer attempt behind.
                out = File(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            }
            // errno still belongs to the open: out was empty before, so assigning to it made no
            // close call that could overwrite the value.
            if (!out)
                return decide(End::Fail,
                              fill("couldn't save the download ({})", errno_text(errno)));
            // done is a position in the file, not a count for this attempt. Resuming at 1000, the
            // first progress report already says 1000.
            done = start;
            progress(0, done, total);
            return true;
        };
        auto on_body = [&](std::span<const char> bytes) -> bool {
            if (auto stop = stop_asked()) return decide(End::Stop, std::string(*stop));
            if (bytes.size() > 262144) return decide(End::Fail, "read past the buffer");
            // Checked before the write, so the partial file doesn't grow past the bound even by
            // one piece.
            if (done + bytes.size() > permitted)
                return refuse_size(
                    fill("the server sent more than the permitted size of {} bytes", permitted));
            done += bytes.size();
            if (int e = out.write_all(bytes.data(), bytes.size()))
                return decide(End::Fail, fill("couldn't save the download ({}). Is the disk full?",
                                              errno_text(e)));
            progress(0, done, total);
            return true;
        };
        HttpClient::HeadFn head_fn = on_head;
        HttpClient::BodyFn body_fn = on_body;
        Agent agent = is_loopback_http_url(r.url) ? Agent::DirectDownload : Agent::Download;
        HttpOutcome outcome = r.client.get(agent, r.url, headers, head_fn, body_fn);
        // Looked at before the outcome, so that the reason a callback recorded wins over whatever
        // the client says about the transfer being cut short.
        if (decided) {
            if (result.end == End::Retry || result.end == End::Fail) result.wrote = done > start;
            return result;
        }
        // No head means no byte was written, so this counts as an attempt without progress.
        if (!outcome.head) return {End::Retry, fill("couldn't connect: {}", outcome.error), false};
        if (!outcome.error.empty()) {
            (void)out.sync();
            return {End::Retry, fill("the connection dropped: {}", outcome.error), done > start};
        }
        // The bytes must reach the disk before the file is hashed and renamed, or a crash could
        // leave a finished name on unfinished data.
        if (int e = out.sync())
            return {End::Fail, fill("couldn't save the download ({})", errno_text(e)), false};
        // Having 3000 of 5000 bytes leads to a retry that resumes at 3000. With no known total an
        // early end can't be seen here, and the hash has to catch it.
        if (total != 0 && done < total)
            return {End::Retry, fill("the connection closed early ({} of {} bytes)", done, total),
                    done > start};
        return {End::Complete, "", false};
    }

    // Moves a verified partial file into place, retrying a busy destination.
    calvix::Expected<void, std::string> move_into_place() const {
        // The waits double from 100 ms to 3.2 s. After six of them, 6.3 s in all, the delay stands
        // at 6.4 s, and a seventh busy answer is final.
        auto delay = std::chrono::milliseconds(100);
        while (true) {
            if (auto stop = stop_asked()) {
                // A cancel throws the verified file away; a pause keeps it for a later call.
                if (*stop == "cancelled") remove_quietly(part);
                return std::unexpected(std::string(*stop));
            }
            std::error_code ec;
            // The partial file is in the destination's own folder, so this is a rename within one
            // directory that replaces an older file in one step.
            fs::rename(part, r.destination, ec);
            if (!ec) return {};
            // Only a file held open by another program is worth waiting for;
            // POSIX renames over open files, so "busy" here is ETXTBSY or EBUSY.
            bool busy = ec.value() == ETXTBSY || ec.value() == EBUSY;
            if (!busy || delay > std::chrono::seconds(4))
                return std::unexpected(fill("couldn't save the download ({})", ec.message()));
            log_line(
                LogLevel::Info, log_target,
                fill("{} is busy ({}); retrying the rename", r.destination.string(), ec.message()));
            r.clock.sleep(delay);
            delay *= 2;
        }
    }

    calvix::Expected<void, std::string> run() {
        bool mismatched_once = false;
        // Counts attempts since bytes last arrived, not attempts overall, so a slow but moving
        // download may go on through many dropped connections.
        int n = 0;
        while (true) {
            if (auto stop = stop_asked()) return std::unexpected(std::string(*stop));
            // Measured anew each round, because an attempt may have appended to the file, cut it
            // or seen it removed.
            std::uint64_t p = file_size_or_zero(part);
            if (n >= attempts_before_pause) {
                log_line(LogLevel::Warn, log_target,
                         fill("{}: no progress after {} attempts; pausing", r.url, n));
                // The same text as a pause asked for by the user. The partial file stays, so a
                // later call can resume.
                return std::unexpected(std::string("paused"));
            }
            if (n >= 1) {
                progress(1, p, r.expected_size);
                if (auto stop = wait(retry_pause(n))) return std::unexpected(std::string(*stop));
            }
            bool complete = false;
            // An earlier call may have fetched everything and stopped before the rename. Such a
            // file goes straight to the hash check without a request.
            if (r.expected_size != 0 && p == r.expected_size) {
                complete = true;
            } else if (r.expected_size != 0 && p > r.expected_size) {
                std::error_code ec;
                fs::remove(part, ec);
                // Giving up here matters: if the oversized file stayed, the loop would find it
                // again each round and never end.
                if (ec)
                    return std::unexpected(fill("couldn't save the download ({})", ec.message()));
                continue;
            }
            if (!complete) {
                AttemptResult a = attempt(p);
                switch (a.end) {
                    case End::Complete:
                        // Leaves the switch, not the loop, and so falls through to the hash check.
                        break;
                    case End::Stop:
                        return std::unexpected(a.text);
                    case End::Fail:
                        log_line(LogLevel::Warn, log_target,
                                 fill("download of {} failed: {}", r.url, a.text));
                        // Bytes of a file too large to be the release's are
                        // worth nothing to a later call.
                        if (a.oversized) remove_quietly(part);
                        return std::unexpected(a.text);
                    case End::Retry:
                        log_line(LogLevel::Info, log_target,
                                 fill("{}: {}; retrying", r.url, a.text));
                        // Progress sets the count to 1, so the next pause is 1 s again. Without
                        // progress it climbs 1, 2, 3 and the pauses run 1, 2, 4 s.
                        n = a.wrote ? 1 : n + 1;
                        continue;
                }
            }
            if (file_matches_sha256(part, r.expected_sha256)) return move_into_place();
            // Wrong bytes can't be mended by resuming, so the file goes. One full download from
            // the start is allowed, as the bad part may stem from an earlier run; a second
            // mismatch ends the call.
            remove_quietly(part);
            if (mismatched_once)
                return std::unexpected(std::string(
                    "the download doesn't match its published checksum, so it wasn't installed"));
            mismatched_once = true;
            log_line(LogLevel::Warn, log_target,
                     fill("checksum mismatch for {}; downloading again from the start", r.url));
            // Zero lets the fresh download begin at once, with no pause before it.
            n = 0;
        }
    }
};

}  // namespace

// The steady clock doesn't jump when the system time is changed, so pauses keep their length.
DownloadClock DownloadClock::real() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }};
}

// "app.msi" with 5000 bytes becomes "app.msi.5000.part". The size in the name keeps a partial file
// from being resumed for a release that lists another size.
fs::path partial_path(const fs::path& destination, std::uint64_t expected_size) {
    fs::path p = destination;
    p += fill(".{}.part", expected_size);
    return p;
}

// Gives 1, 2, 4, 8 and 16 s for attempts 1 to 5, then 30 s. The early returns also keep the shift
// within the range of int.
std::chrono::seconds retry_pause(int attempt) {
    if (attempt <= 1) return std::chrono::seconds(1);
    if (attempt >= 6) return std::chrono::seconds(30);
    return std::chrono::seconds(std::min(30, 1 << (attempt - 1)));
}

// Reads in blocks, so memory use doesn't grow with the file. Nullopt means that the file couldn't
// be opened, read or hashed; an empty file does have a digest.
std::optional<std::string> sha256_file_hex(const fs::path& path) {
    File in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) return std::nullopt;
    Sha256 hash;
    std::vector<char> buffer(262144);
    while (true) {
        ssize_t n = ::read(in.fd(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (!hash.update(std::span(buffer.data(), static_cast<std::size_t>(n))))
            return std::nullopt;
    }
    return hash.finish_hex();
}

// A file that can't be read counts as a mismatch, so an error can't pass for a match.
bool file_matches_sha256(const fs::path& path, std::string_view expected) {
    auto actual = sha256_file_hex(path);
    return actual && *actual == expected;
}

// Values other than 1 and 2 mean carry on. The views point to string literals and stay valid.
std::optional<std::string_view> control_stop_message(std::uint8_t control) {
    if (control == 1) return "paused";
    if (control == 2) return "cancelled";
    return std::nullopt;
}

bool is_identity_encoding(std::string_view value) {
    static constexpr std::string_view identity = "identity";
    if (value.size() != identity.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != identity[i]) return false;
    }
    return true;
}

calvix::Expected<void, std::string> download_checked(const DownloadRequest& request) {
    // Checked before anything touches disk or network: without a usable digest the file could
    // never be verified, so fetching it would be pointless.
    bool hex = request.expected_sha256.size() == 64;
    for (char c : request.expected_sha256)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!hex)
        return std::unexpected(std::string(
            "the release publishes no valid checksum for this file, so it wasn't downloaded"));
    fs::path folder = request.destination.parent_path();
    // A destination without a folder part has an empty parent, and there is nothing to create.
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return std::unexpected(fill("couldn't create {} ({})", folder.string(), ec.message()));
    }
    std::error_code ec;
    // symlink_status looks at the entry itself, so a symbolic link is not taken for a finished
    // file; the rename later replaces the link.
    if (fs::is_regular_file(fs::symlink_status(request.destination, ec))) {
        // Touch it first: a file kept because it is already right must not
        // look stale to whatever cleans the downloads folder.
        File touched(::open(request.destination.c_str(), O_WRONLY | O_CLOEXEC));
        // Null times mean now. If the file can't be opened, touched or matched, the normal
        // download follows and replaces it.
        if (touched && ::futimens(touched.fd(), nullptr) == 0 &&
            file_matches_sha256(request.destination, request.expected_sha256)) {
            // Nothing was fetched, but the caller still gets one report of a full bar.
            if (request.progress)
                request.progress(DownloadProgress{0, request.expected_size, request.expected_size});
            return {};
        }
    }
    Downloader d{request, partial_path(request.destination, request.expected_size)};
    // A listed size past the bound is refused before a byte is fetched; what
    // an earlier run kept under that size's name goes with it.
    if (request.expected_size > request.size_limit) {
        remove_quietly(d.part);
        std::string text = exceeds_text(request.size_limit);
        log_line(LogLevel::Warn, log_target, fill("download of {} failed: {}", request.url, text));
        return std::unexpected(text);
    }
    auto result = d.run();
    // Cancelling gives up the bytes already fetched. After a pause or a failed connection they
    // stay for the next call to resume.
    if (!result && result.error() == "cancelled") remove_quietly(d.part);
    return result;
}

}  // namespace ostrel::update
