// formats/cfb/compound_file.cpp — header, allocation tables, directory and
// stream chains of compound files, and the two recognisers built on them.
#include "formats/cfb/compound_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/huge_pages.h"
#include "formats/shared/utf16_text.h"

namespace calvix::xlsx {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv;
// Sector numbers from here up are markers, never sectors.
constexpr std::uint32_t kFirstMarker = 0xFFFFFFFA;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::uint64_t kMiniSectorSize = 64;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kHeaderDifatSlots = 109;

std::string damaged(std::string_view what) {
    return "damaged compound file: " + std::string(what);
}

std::uint16_t u16_at(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t u32_at(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The byte offset of sector `id`, or none when it overflows.
std::optional<std::uint64_t> sector_file_offset(std::uint32_t id,
                                                std::uint64_t sector_size) noexcept {
    const std::uint64_t offset = (std::uint64_t{id} + 1) * sector_size;
    if (offset > UINT64_MAX - sector_size) return std::nullopt;
    return offset;
}

// Whether sector `id` lies wholly inside the file.
bool sector_inside(std::uint32_t id, std::uint64_t sector_size, std::size_t length) noexcept {
    const std::optional<std::uint64_t> offset = sector_file_offset(id, sector_size);
    return offset && *offset + sector_size <= length;
}

// The sectors the file can hold after its header.
std::uint64_t sector_count(std::size_t length, std::uint64_t sector_size) noexcept {
    const std::uint64_t whole = length / sector_size;
    return whole == 0 ? 0 : whole - 1;
}

// The FAT sector numbers of the header's 109 slots that lie inside the file,
// markers skipped.
std::vector<std::uint32_t> header_difat(std::string_view bytes) {
    std::vector<std::uint32_t> sectors;
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i) {
        const std::size_t at = 0x4C + 4 * i;
        if (at + 4 > bytes.size()) break;
        const std::uint32_t value = u32_at(bytes, at);
        if (value < kFirstMarker) sectors.push_back(value);
    }
    return sectors;
}

// The first DIFAT sector. Some writers leave 0 there, not the end-of-chain
// marker, when the file has no DIFAT sector: a file whose header lists fewer
// than 109 FAT sectors needs none, so with a DIFAT count of 0 as well the
// value is no sector. Read as one, it turns the first FAT sector into FAT
// sector numbers and the file into a damaged one.
std::uint32_t first_difat_sector(std::string_view bytes) noexcept {
    if (bytes.size() < 0x48) return kEndOfChain;
    const std::uint32_t first = u32_at(bytes, 0x44);
    if (bytes.size() < 0x4C) return first;
    if (u32_at(bytes, 0x48) != 0) return first;
    // A slot the file ends before is free too.
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i) {
        const std::size_t at = 0x4C + 4 * i;
        if (at + 4 > bytes.size() || u32_at(bytes, at) >= kFirstMarker) return kEndOfChain;
    }
    return first;
}

bool same_name(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The name of a 128-byte directory entry: the UTF-16 units of its name
// field before the terminating NUL, at most 31. The declared length only
// tells whether there is a name: writers get it wrong (characters counted
// for bytes, a value past the field), and a name read to a wrong length
// ("Wor", or "Workbook" with NULs after it) would hide the stream it names.
std::string entry_name(std::string_view entry) {
    std::string name;
    if (u16_at(entry, 0x40) <= 2) return name;
    std::size_t units = 0;
    while (units < 31 && u16_at(entry, 2 * units) != 0) ++units;
    decode_utf16_lossy(entry.substr(0, 2 * units), true, name);
    return name;
}

// Flags of the entries in the trees of the storages below the root: the
// streams inside them, which a lookup of top-level streams never takes.
std::vector<bool> inside_storages(const std::vector<DirEntry>& entries) {
    std::vector<bool> inside(entries.size());
    std::vector<std::uint32_t> stack;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].type == 1) stack.push_back(entries[i].child);
    // Each entry is marked once and pushes at most three ids.
    while (!stack.empty()) {
        const std::uint32_t id = stack.back();
        stack.pop_back();
        if (id >= entries.size() || inside[id]) continue;
        inside[id] = true;
        const DirEntry& entry = entries[id];
        stack.push_back(entry.left);
        stack.push_back(entry.right);
        if (entry.type == 1) stack.push_back(entry.child);
    }
    return inside;
}

// The messages of one kind of chain.
struct ChainTexts {
    std::string_view out_of_range, broken, missing, loops;
};

constexpr ChainTexts kSectorTexts{"sector out of range (the file may be truncated)",
                                  "broken sector chain", "sector missing from the FAT",
                                  "sector chain loops"};
constexpr ChainTexts kMiniTexts{"mini sector out of range", "broken mini sector chain",
                                "mini sector missing from the mini FAT", "mini sector chain loops"};

// The walk shared by regular and mini chains: `area` holds sector n at
// n × size + `base`.
calvix::Expected<std::string, std::string> walk_chain(std::string_view area, std::uint64_t base,
                                                      std::uint64_t size,
                                                      const std::vector<std::uint32_t>& table,
                                                      std::uint32_t start, std::uint64_t limit,
                                                      const ChainTexts& texts) {
    const std::uint64_t cap = std::min(limit, kMaxCompoundStreamBytes);
    std::string out;
    // Never more than the area still holds, whatever the stream declares.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cap, area.size())));
    // Filling the stream then faults once per 2 MiB instead of once per
    // 4 KiB, which otherwise costs more than the copy itself.
    advise_huge_pages(out.data(), out.capacity());
    std::vector<bool> visited(table.size());
    bool short_sector = false;
    std::uint32_t id = start;
    while (id != kEndOfChain && out.size() < cap) {
        if (short_sector) return std::unexpected(damaged(texts.out_of_range));
        if (id >= kFirstMarker) return std::unexpected(damaged(texts.broken));
        if (id >= table.size()) return std::unexpected(damaged(texts.missing));
        if (visited[id]) return std::unexpected(damaged(texts.loops));
        visited[id] = true;
        // Neither overflows: id < 2^32 and size is at most 4,096.
        const std::uint64_t offset = std::uint64_t{id} * size + base;
        if (offset > area.size()) return std::unexpected(damaged(texts.out_of_range));
        // Sectors that follow one another in the file are copied as one run;
        // each is still checked and marked as the walk passes it.
        std::uint32_t last = id;
        std::uint64_t run_end = offset + size;
        while (run_end < area.size() && out.size() + (run_end - offset) < cap &&
               table[last] == last + 1 && last + 1 < table.size() && !visited[last + 1]) {
            ++last;
            visited[last] = true;
            run_end += size;
        }
        const std::uint64_t end = std::min<std::uint64_t>(run_end, area.size());
        out.append(
            area.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset)));
        short_sector = end - offset < (std::uint64_t{last - id} + 1) * size;
        id = table[last];
    }
    return out;
}

}  // namespace

calvix::Expected<CompoundFile, std::string> CompoundFile::open(std::string_view bytes) {
    if (bytes.size() < 8 || bytes.substr(0, 8) != kSignature)
        return std::unexpected(damaged("missing signature"));
    if (bytes.size() < 32) return std::unexpected(damaged("truncated header"));
    const std::uint16_t shift = u16_at(bytes, 0x1E);
    if (shift != 9 && shift != 12) return std::unexpected(damaged("unsupported sector size"));
    if (bytes.size() < 34) return std::unexpected(damaged("truncated header"));
    if (u16_at(bytes, 0x20) != 6) return std::unexpected(damaged("unsupported mini sector size"));

    CompoundFile file;
    file.bytes_ = bytes;
    file.sector_size_ = std::uint64_t{1} << shift;
    const std::uint64_t ss = file.sector_size_;
    std::vector<std::uint32_t> fat_sectors = header_difat(bytes);
    if (bytes.size() < 72) return std::unexpected(damaged("truncated header"));

    const std::uint64_t sectors = sector_count(bytes.size(), ss);
    const std::uint64_t max_difat = std::min(sectors, kMaxDifatSectors);
    std::uint64_t difat_seen = 0;
    for (std::uint32_t id = first_difat_sector(bytes); id < kFirstMarker;) {
        if (++difat_seen > max_difat) return std::unexpected(damaged("DIFAT chain loops"));
        if (!sector_inside(id, ss, bytes.size()))
            return std::unexpected(damaged("DIFAT sector out of range"));
        const std::size_t at = static_cast<std::size_t>(*sector_file_offset(id, ss));
        const std::size_t per = static_cast<std::size_t>(ss / 4);
        for (std::size_t i = 0; i + 1 < per; ++i) {
            const std::uint32_t value = u32_at(bytes, at + 4 * i);
            if (value < kFirstMarker) fat_sectors.push_back(value);
        }
        id = u32_at(bytes, at + 4 * (per - 1));
    }
    if (fat_sectors.size() > sectors)
        return std::unexpected(damaged("more FAT sectors than the file holds"));

    file.fat_.reserve(fat_sectors.size() * (ss / 4));
    for (const std::uint32_t id : fat_sectors) {
        if (!sector_inside(id, ss, bytes.size()))
            return std::unexpected(damaged("FAT sector out of range"));
        const std::size_t at = static_cast<std::size_t>(*sector_file_offset(id, ss));
        for (std::size_t i = 0; i < ss / 4; ++i) file.fat_.push_back(u32_at(bytes, at + 4 * i));
    }

    auto directory = file.read_sector_chain(u32_at(bytes, 0x30), kMaxCompoundStreamBytes);
    if (!directory) return std::unexpected(std::move(directory.error()));
    const bool wide_sizes = u16_at(bytes, 0x1A) > 3;
    const std::size_t count = directory->size() / kEntrySize;
    file.entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view entry =
            std::string_view(*directory).substr(i * kEntrySize, kEntrySize);
        DirEntry e;
        e.name = entry_name(entry);
        e.type = static_cast<std::uint8_t>(entry[0x42]);
        e.left = u32_at(entry, 0x44);
        e.right = u32_at(entry, 0x48);
        e.child = u32_at(entry, 0x4C);
        e.start = u32_at(entry, 0x74);
        e.size = u32_at(entry, 0x78);
        if (wide_sizes) e.size |= std::uint64_t{u32_at(entry, 0x7C)} << 32;
        file.entries_.push_back(std::move(e));
    }
    if (file.entries_.empty() || file.entries_[0].type != 5)
        return std::unexpected(damaged("missing root entry"));

    const std::uint32_t mini_start = u32_at(bytes, 0x3C);
    if (mini_start < kFirstMarker) {
        auto mini = file.read_sector_chain(mini_start, kMaxCompoundStreamBytes);
        // As with the DIFAT, writers of files without small streams may
        // leave 0 for the first mini FAT sector: with none counted, a chain
        // that does not read is no mini FAT.
        if (!mini && u32_at(bytes, 0x40) == 0) mini = std::string();
        if (!mini) return std::unexpected(std::move(mini.error()));
        file.mini_fat_.reserve(mini->size() / 4);
        for (std::size_t at = 0; at + 4 <= mini->size(); at += 4)
            file.mini_fat_.push_back(u32_at(*mini, at));
    }
    file.mini_cutoff_ = u32_at(bytes, 0x38);
    return file;
}

calvix::Expected<std::string, std::string> CompoundFile::read_sector_chain(
    std::uint32_t start, std::uint64_t limit) const {
    // Sector n stands at (n + 1) × size: the header comes first.
    return walk_chain(bytes_, sector_size_, sector_size_, fat_, start, limit, kSectorTexts);
}

calvix::Expected<std::string, std::string> CompoundFile::read_mini_chain(
    std::string_view mini_stream, std::uint32_t start, std::uint64_t size) const {
    return walk_chain(mini_stream, 0, kMiniSectorSize, mini_fat_, start, size, kMiniTexts);
}

calvix::Expected<std::optional<DirEntry>, std::string> CompoundFile::find_stream(
    std::string_view name) const {
    if (entries_.empty()) return std::nullopt;
    // Every entry the root's tree reaches is looked at once: a sibling link
    // back into the tree is passed over, so the entries after it are still
    // reached. A link into a storage's own tree is passed over too: what a
    // storage holds is never the root's.
    const std::vector<bool> inside = inside_storages(entries_);
    std::vector<bool> reached(entries_.size());
    bool loops = false;
    std::vector<std::uint32_t> stack{entries_[0].child};
    while (!stack.empty()) {
        const std::uint32_t id = stack.back();
        stack.pop_back();
        if (id >= entries_.size() || inside[id]) continue;  // none of the root's entries
        if (reached[id]) {
            loops = true;
            continue;
        }
        reached[id] = true;
        const DirEntry& entry = entries_[id];
        if (entry.type == 2 && same_name(entry.name, name)) return entry;
        stack.push_back(entry.left);
        stack.push_back(entry.right);
    }
    // A damaged sibling link cuts entries off the tree; a stream the
    // directory names and no sub-storage holds is still the root's.
    for (std::size_t id = 1; id < entries_.size(); ++id) {
        const DirEntry& entry = entries_[id];
        if (!reached[id] && !inside[id] && entry.type == 2 && same_name(entry.name, name))
            return entry;
    }
    if (loops) return std::unexpected(damaged("directory tree loops"));
    return std::nullopt;
}

calvix::Expected<std::optional<std::string>, std::string> CompoundFile::read_stream(
    std::string_view name) const {
    auto found = find_stream(name);
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) return std::nullopt;
    const DirEntry& entry = **found;
    if (entry.size > kMaxCompoundStreamBytes)
        return std::unexpected(std::string("the workbook stream is larger than 1 GiB"));
    calvix::Expected<std::string, std::string> data;
    if (entry.size < mini_cutoff_) {
        auto mini = read_sector_chain(entries_[0].start, entries_[0].size);
        if (!mini) return std::unexpected(std::move(mini.error()));
        data = read_mini_chain(*mini, entry.start, entry.size);
    } else {
        data = read_sector_chain(entry.start, entry.size);
    }
    if (!data) return std::unexpected(std::move(data.error()));
    if (data->size() < entry.size)
        return std::unexpected(
            damaged("a stream is shorter than its declared size (the file may be truncated)"));
    data->resize(static_cast<std::size_t>(entry.size));
    return std::move(*data);
}

namespace {

// Whether a directory entry names one of `wanted`, by a walk that builds no
// FAT and reads each directory sector once, at most `max_sectors` of them
// and never more than the reader's own bound on the directory (1 GiB);
// none when the walk cannot be made.
std::optional<bool> lenient_directory_names(std::string_view bytes, std::uint64_t max_sectors,
                                            std::span<const std::string_view> wanted) {
    if (bytes.size() < 32 || bytes.substr(0, 8) != kSignature) return std::nullopt;
    const std::uint16_t shift = u16_at(bytes, 0x1E);
    if (shift != 9 && shift != 12) return std::nullopt;
    const std::uint64_t ss = std::uint64_t{1} << shift;
    const std::size_t per = static_cast<std::size_t>(ss / 4);
    std::vector<std::uint32_t> fat_sectors = header_difat(bytes);
    if (bytes.size() < 72) return std::nullopt;
    std::uint32_t id = first_difat_sector(bytes);
    for (std::size_t n = 0; id < kFirstMarker && n < kMaxRecognitionSectors; ++n) {
        if (!sector_inside(id, ss, bytes.size())) return std::nullopt;
        const std::size_t at = static_cast<std::size_t>(*sector_file_offset(id, ss));
        for (std::size_t i = 0; i + 1 < per; ++i) {
            const std::uint32_t value = u32_at(bytes, at + 4 * i);
            if (value < kFirstMarker) fat_sectors.push_back(value);
        }
        id = u32_at(bytes, at + 4 * (per - 1));
    }
    // A chain that comes back to a sector has no more to tell.
    std::vector<bool> seen(static_cast<std::size_t>(sector_count(bytes.size(), ss)));
    const std::uint64_t limit = std::min(max_sectors, kMaxCompoundStreamBytes / ss);
    id = u32_at(bytes, 0x30);
    for (std::uint64_t n = 0; id != kEndOfChain && n < limit; ++n) {
        if (id >= kFirstMarker || !sector_inside(id, ss, bytes.size())) return std::nullopt;
        if (seen[id]) break;
        seen[id] = true;
        const std::size_t at = static_cast<std::size_t>(*sector_file_offset(id, ss));
        for (std::size_t e = 0; e + kEntrySize <= ss; e += kEntrySize) {
            const std::string name = entry_name(bytes.substr(at + e, kEntrySize));
            if (std::ranges::any_of(wanted, [&](std::string_view w) { return same_name(name, w); }))
                return true;
        }
        const std::size_t item = id / per;
        if (item >= fat_sectors.size() || !sector_inside(fat_sectors[item], ss, bytes.size()))
            return std::nullopt;
        id = u32_at(bytes, static_cast<std::size_t>(*sector_file_offset(fat_sectors[item], ss)) +
                               4 * (id % per));
    }
    return false;
}

std::string utf16le_bytes(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) out += c, out += '\0';
    return out;
}

}  // namespace

bool is_xls_compound_file(std::string_view bytes) noexcept {
    constexpr std::array kNames{"Workbook"sv, "Book"sv};
    try {
        auto file = CompoundFile::open(bytes);
        if (!file) {
            // A file the reader refuses but whose directory names a
            // workbook stream is a damaged workbook: the import then says
            // what is damaged, rather than that no workbook is there. The
            // directory is looked through as far as the reader would read
            // it, so that the name is found however long the directory is.
            return lenient_directory_names(bytes, UINT64_MAX, kNames).value_or(false);
        }
        for (const std::string_view name : kNames) {
            auto found = file->find_stream(name);
            if (!found) return false;
            if (*found) return true;
        }
        return false;
    } catch (...) {
        // Out of memory: no answer is a "no".
        return false;
    }
}

bool is_encrypted_package(std::string_view bytes) noexcept {
    try {
        constexpr std::array kNames{"EncryptionInfo"sv, "EncryptedPackage"sv};
        if (const auto found = lenient_directory_names(bytes, kMaxRecognitionSectors, kNames))
            return *found;
        for (const std::string_view wanted : kNames)
            if (bytes.find(utf16le_bytes(wanted)) != std::string_view::npos) return true;
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace calvix::xlsx
