// formats/shared/package.cpp — opening a package and reading its parts under limits.
#include "formats/shared/package.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/usable_processors.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {

namespace {

// Pieces read ahead at most: what the reading thread may hold beyond the
// piece being parsed.
constexpr std::size_t kReadAheadPieces = 4;

// The reads of one entry, in order, each of at most `piece` bytes and never
// past `limit` bytes in all. Ahead, a thread makes the reads while the
// caller parses the pieces before, so inflating and parsing overlap; the
// pieces, their order and the errors are the same either way, and all the
// counting stays with the caller.
class EntryReads {
  public:
    EntryReads(ZipEntryStream& stream, std::size_t piece, std::uint64_t limit, bool ahead)
        : stream_(stream), piece_(piece), limit_(limit) {
        if (!ahead) return;
        // Room for every buffer there can be, so that handing one back never
        // allocates.
        spare_.reserve(kReadAheadPieces + 2);
        // The pieces are parsed as they come, so making them one by one
        // beats making them all before the first.
        stream_.inflate_in_pieces();
        try {
            worker_ = std::thread([this] { read_ahead(); });
        } catch (const std::system_error&) {
            // No thread to be had: the reads are made in turn.
            stream_.inflate_in_pieces(false);
        }
    }
    ~EntryReads() {
        if (!worker_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    EntryReads(const EntryReads&) = delete;
    EntryReads& operator=(const EntryReads&) = delete;

    // The bytes of the next read, empty at the end of the entry, or the
    // stream's error. The view lasts until the next call.
    calvix::Expected<std::string_view, std::string> next() {
        if (!worker_.joinable()) {
            current_.resize(take());
            auto got = stream_.read(std::span<char>(current_.data(), current_.size()));
            if (!got) return std::unexpected(std::move(got.error()));
            produced_ += *got;
            return std::string_view(current_.data(), *got);
        }
        Slot slot;
        {
            std::unique_lock lock(mutex_);
            if (!current_.empty() || current_.capacity() != 0)
                spare_.push_back(std::move(current_));
            changed_.wait(lock, [&] { return count_ != 0; });
            slot = std::move(ready_[head_]);
            head_ = (head_ + 1) % ready_.size();
            --count_;
        }
        changed_.notify_all();
        if (slot.failure) std::rethrow_exception(slot.failure);
        if (slot.error) return std::unexpected(std::move(*slot.error));
        current_ = std::move(slot.bytes);
        return std::string_view(current_.data(), slot.size);
    }

  private:
    struct Slot {
        std::string bytes;
        std::size_t size = 0;
        std::optional<std::string> error;
        std::exception_ptr failure;
    };

    std::size_t take() const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(limit_ - produced_, piece_));
    }

    // The thread's loop: reads until the end, an error, the limit or a stop.
    void read_ahead() {
        while (true) {
            Slot slot;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || count_ < ready_.size(); });
                if (stop_) return;
                if (!spare_.empty()) {
                    slot.bytes = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            bool last = false;
            try {
                slot.bytes.resize(take());
                auto got = stream_.read(std::span<char>(slot.bytes.data(), slot.bytes.size()));
                if (got) {
                    slot.size = *got;
                    produced_ += *got;
                    last = *got == 0 || produced_ >= limit_;
                } else {
                    slot.error = std::move(got.error());
                    last = true;
                }
            } catch (...) {
                slot.failure = std::current_exception();
                last = true;
            }
            {
                // Into the ring, which has room: nothing here can throw.
                const std::lock_guard lock(mutex_);
                ready_[(head_ + count_) % ready_.size()] = std::move(slot);
                ++count_;
            }
            changed_.notify_all();
            if (last) return;
        }
    }

    ZipEntryStream& stream_;
    std::size_t piece_;
    std::uint64_t limit_;
    std::uint64_t produced_ = 0;  // by whichever thread reads
    std::string current_;         // the piece the caller holds
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<Slot, kReadAheadPieces> ready_;  // a ring: count_ slots from head_
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::vector<std::string> spare_;  // buffers the caller is done with
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace

calvix::Expected<Package, XlsxError> Package::open(std::string_view bytes,
                                                   const PackageLimits& limits) {
    auto archive = ZipArchive::open(bytes, limits.max_entries);
    if (!archive) return std::unexpected(std::move(archive.error()));
    Package p;
    p.archive_ = std::move(*archive);
    p.archive_.release_read_pages(limits.pages);
    p.limits_ = limits;
    p.index_.reserve(p.archive_.size());
    for (std::size_t i = 0; i < p.archive_.size(); ++i) {
        // Parts are found in any case and slash style, so two entries with
        // one key would let two readers see two different workbooks in one
        // file: such an archive is refused rather than resolved either way.
        // (The archive has already refused names with control characters.)
        const std::string& name = p.archive_.entry(i).name;
        if (!p.index_.try_emplace(part_key(name), i).second) {
            return std::unexpected(
                XlsxError::zip("invalid Zip archive: duplicate entry `" + name + "`"));
        }
    }
    return p;
}

std::optional<std::size_t> Package::entry_of(std::string_view name) const {
    const auto it = index_.find(part_key(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint64_t> Package::declared_size(std::string_view name) const {
    const auto entry = entry_of(name);
    if (!entry) return std::nullopt;
    return archive_.entry(*entry).uncompressed_size;
}

bool Package::has_part(std::string_view name) const {
    return entry_of(name).has_value();
}

calvix::Expected<bool, XlsxError> Package::stream_part(
    std::string_view name, std::uint64_t limit, FunctionRef<bool(std::string_view)> consume) {
    return stream_within(name, std::min(limit, limits_.max_part_bytes), consume);
}

calvix::Expected<bool, XlsxError> Package::stream_sheet_part(
    std::string_view name, FunctionRef<bool(std::string_view)> consume) {
    const auto index = entry_of(name);
    if (!index) return false;
    // Past the one-part limit, a worksheet may inflate only so far beyond its
    // packed size: real markup packs about ten to one, a crafted part
    // thousands to one. The package's budget bounds it in any case.
    const std::uint64_t packed = archive_.entry(*index).compressed_size;
    const std::uint64_t by_ratio =
        packed > limits_.max_package_bytes /
                     std::max<std::uint64_t>(limits_.max_sheet_inflate_ratio, 1)
            ? limits_.max_package_bytes
            : packed * limits_.max_sheet_inflate_ratio;
    const std::uint64_t effective =
        std::min(limits_.max_package_bytes, std::max(limits_.max_part_bytes, by_ratio));
    return stream_within(name, effective, consume);
}

calvix::Expected<bool, XlsxError> Package::stream_within(
    std::string_view name, std::uint64_t effective, FunctionRef<bool(std::string_view)> consume) {
    const auto index = entry_of(name);
    if (!index) return false;
    auto stream = archive_.stream(*index);
    if (!stream) return std::unexpected(XlsxError::zip(std::string(name) + ": " + stream.error()));
    const ZipEntry& entry = archive_.entry(*index);
    if (entry.uncompressed_size > effective) {
        return std::unexpected(XlsxError::too_large(std::string(name) + " expands to " +
                                                    std::to_string(entry.uncompressed_size) +
                                                    " bytes"));
    }
    const std::uint64_t budget_left =
        used_ >= limits_.max_package_bytes ? 0 : limits_.max_package_bytes - used_;
    const std::uint64_t allowance = std::min(effective, budget_left);
    // Pieces go out as they are produced; the count stops one byte past the
    // allowance: enough to know it was exceeded, never more.
    constexpr std::uint64_t kPiece = 256 * 1024;
    // A small part gets a small buffer: its declared size (the produced bytes
    // are still what counts) with room to notice that it lied.
    const std::uint64_t hint = std::max<std::uint64_t>(entry.uncompressed_size + 1, 4096);
    const auto piece = static_cast<std::size_t>(std::min({kPiece, hint, allowance + 1}));
    std::uint64_t produced = 0;
    std::optional<std::string> read_error;
    bool stopped = false;
    const bool ahead =
        entry.uncompressed_size >= limits_.read_ahead_bytes && usable_processors() > 1;
    EntryReads reads(*stream, piece, allowance + 1, ahead);
    while (produced <= allowance) {
        auto got = reads.next();
        if (!got) {
            read_error = std::move(got.error());
            break;
        }
        if (got->empty()) break;
        produced += got->size();
        if (produced > allowance) break;
        if (!consume(*got)) {
            stopped = true;
            break;
        }
    }
    // The budget is charged with the bytes actually inflated, whatever the
    // part declared or however its reading ended: one part that lies about
    // its size or is damaged does not spend what the others may use.
    used_ = std::min(limits_.max_package_bytes, used_ + produced);
    if (read_error && produced <= allowance)
        return std::unexpected(XlsxError::zip(std::string(name) + ": " + *read_error));
    if (produced <= allowance) {
        (void)stopped;
        return true;
    }
    if (budget_left < effective) {
        return std::unexpected(XlsxError::too_large("package expands to more than 1 GB"));
    }
    return std::unexpected(XlsxError::too_large(std::string(name) + " expands to more than " +
                                                std::to_string(effective) + " bytes"));
}

calvix::Expected<std::optional<std::string>, XlsxError> Package::read_part(std::string_view name,
                                                                           std::uint64_t limit) {
    std::string out;
    bool reserved = false;
    auto found = stream_part(name, limit, [&](std::string_view piece) {
        if (!reserved) {
            // Reserve what the archive declares, but never more than the cap.
            const ZipEntry& entry = archive_.entry(*entry_of(name));
            out.reserve(
                static_cast<std::size_t>(std::min(entry.uncompressed_size, limits_.reserve_cap)));
            reserved = true;
        }
        out.append(piece);
        return true;
    });
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) return std::optional<std::string>{};
    return std::optional<std::string>(std::move(out));
}

calvix::Expected<std::optional<XmlElement>, XlsxError> Package::read_xml_part(
    std::string_view name) {
    auto bytes = read_part(name, limits_.max_part_bytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::optional<XmlElement>{};
    auto root = parse_xml_tree(**bytes);
    if (!root) {
        if (root.error().in_part_xml()) {
            XlsxError named = std::move(root.error());
            named.message.insert(0, std::string(name) + ": ");
            return std::unexpected(std::move(named));
        }
        return std::unexpected(std::move(root.error()));
    }
    return std::optional<XmlElement>(std::move(*root));
}

}  // namespace calvix::xlsx
