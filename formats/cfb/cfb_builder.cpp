// formats/cfb/cfb_builder.cpp — the layout of built compound files: FAT and
// DIFAT sectors first, then the directory, the mini FAT, the mini stream and
// the large streams, so that a large stream ends the file.
#include "formats/cfb/cfb_builder.h"

#include <algorithm>

namespace calvix::xlsx::cfb_builder {

namespace {

// Builds a compound file in memory, packing streams below the cutoff into 64-byte mini sectors and
// giving larger ones sector chains of their own. It settles all the sizes first, then hands out
// sector numbers through `next` while filling the FAT, then links the directory entries, and
// finally writes the bytes. The sectors must be written in the order in which they were numbered,
// because the chains and start fields refer to them by position.
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
// These two mark the sectors that hold the FAT and the DIFAT themselves, which belong to no chain.
constexpr std::uint32_t kFatMark = 0xFFFFFFFD;
constexpr std::uint32_t kDifatMark = 0xFFFFFFFC;

void append_u32(std::string& out, std::uint32_t value) {
    // Low byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

std::uint64_t sectors_for(std::uint64_t bytes, std::uint64_t size) {
    // Rounds up: 513 bytes in 512-byte sectors need 2, and 0 bytes need none.
    return (bytes + size - 1) / size;
}

std::string directory_entry(std::u16string_view name, std::uint8_t type, std::uint32_t left,
                            std::uint32_t right, std::uint32_t child, std::uint32_t start,
                            std::uint64_t size) {
    std::string e(128, '\0');
    // The name field has 32 UTF-16 units; stopping at 31 leaves the zero terminator from the
    // initial fill.
    for (std::size_t i = 0; i < name.size() && i < 31; ++i) {
        e[2 * i] = static_cast<char>(name[i] & 0xFF);
        e[2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    // The length is in bytes and counts the terminator, so "Root Entry" with its 10 characters
    // gives 22.
    const auto length = static_cast<std::uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1));
    e[0x40] = static_cast<char>(length), e[0x41] = static_cast<char>(length >> 8);
    e[0x42] = static_cast<char>(type);
    std::string tail;
    append_u32(tail, left), append_u32(tail, right), append_u32(tail, child);
    e.replace(0x44, 12, tail);
    tail.clear();
    append_u32(tail, start), append_u32(tail, static_cast<std::uint32_t>(size));
    append_u32(tail, static_cast<std::uint32_t>(size >> 32));
    e.replace(0x74, 12, tail);
    return e;
}

std::u16string wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

Built build(const std::vector<Stream>& streams, const Options& options) {
    Built built;
    const std::uint64_t ss = std::uint64_t{1} << options.sector_shift;
    // The number of 32-bit entries in a sector, for example 128 in 512 bytes.
    const std::uint64_t per = ss / 4;
    built.sector_size = ss;

    // The mini stream and the mini FAT.
    std::string mini;
    std::vector<std::uint32_t> mini_fat;
    built.starts.assign(streams.size(), kEnd);
    std::uint64_t large_sectors = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& data = streams[i].data;
        // Large streams are only counted here; their starts wait until the sectors before them are
        // numbered.
        if (data.size() >= options.mini_cutoff) {
            large_sectors += sectors_for(data.size(), ss);
            continue;
        }
        const std::uint64_t n = sectors_for(data.size(), 64);
        // An empty stream takes no mini sector and keeps kEnd as its start.
        if (n == 0) continue;
        built.starts[i] = static_cast<std::uint32_t>(mini_fat.size());
        // Before each push, the size of mini_fat is the number of the sector being added, so size
        // plus one names its successor. With 2 mini sectors in use, a stream of 130 bytes starts
        // at 2 and adds the entries 3, 4 and kEnd.
        for (std::uint64_t k = 0; k < n; ++k)
            mini_fat.push_back(k + 1 < n ? static_cast<std::uint32_t>(mini_fat.size() + 1) : kEnd);
        mini += data;
        // Padding to whole mini sectors keeps each stream at its start number times 64.
        mini.resize(mini_fat.size() * 64, '\0');
    }
    const bool storage =
        std::any_of(streams.begin(), streams.end(), [](const Stream& s) { return s.in_storage; });
    const std::uint64_t entries = 1 + streams.size() + (storage ? 1 : 0);
    const std::uint64_t dir_sectors = sectors_for(entries * 128, ss);
    const std::uint64_t mini_fat_sectors = sectors_for(mini_fat.size() * 4, ss);
    const std::uint64_t mini_sectors = sectors_for(mini.size(), ss);
    const std::uint64_t data_sectors =
        dir_sectors + mini_fat_sectors + mini_sectors + large_sectors;
    // The FAT must also cover its own sectors and the DIFAT's, so it grows until everything fits.
    // With 128 entries per sector, 127 data sectors fit with one FAT sector, but 128 need two. The
    // header lists 109 FAT sectors; each DIFAT sector lists per - 1 more and uses its last entry
    // as a link.
    std::uint64_t fat_n = 1, difat_n = 0;
    for (;;) {
        difat_n = fat_n > 109 ? sectors_for(fat_n - 109, per - 1) : 0;
        if (fat_n * per >= data_sectors + fat_n + difat_n) break;
        ++fat_n;
    }

    std::vector<std::uint32_t> fat(fat_n * per, kFree);
    std::uint32_t next = 0;
    for (std::uint64_t k = 0; k < fat_n; ++k) {
        built.fat_sectors.push_back(next);
        fat[next++] = kFatMark;
    }
    const std::uint32_t difat_start = difat_n ? next : kEnd;
    for (std::uint64_t k = 0; k < difat_n; ++k) fat[next++] = kDifatMark;
    // Claims the next n sectors as one chain and returns the first. With next at 5 and n at 3, the
    // entries 5, 6 and 7 become 6, 7 and kEnd. An empty part claims nothing, and the order of the
    // calls fixes the file's layout.
    const auto chain = [&](std::uint64_t n) {
        if (n == 0) return kEnd;
        const std::uint32_t start = next;
        for (std::uint64_t k = 0; k < n; ++k, ++next) fat[next] = k + 1 < n ? next + 1 : kEnd;
        return start;
    };
    built.directory_start = chain(dir_sectors);
    built.mini_fat_start = chain(mini_fat_sectors);
    const std::uint32_t mini_start = chain(mini_sectors);
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (streams[i].data.size() >= options.mini_cutoff)
            built.starts[i] = chain(sectors_for(streams[i].data.size(), ss));

    // The directory: the root, the storage when there is one, then the
    // streams, hung under the root (or the storage) as the options say.
    std::string dir;
    // Entry numbers are positions in the directory: 0 is the root, 1 the storage when there is
    // one, then the streams in their given order. The entries appended to `dir` below must follow
    // the same numbering.
    const std::uint32_t first_stream = storage ? 2 : 1;
    std::vector<std::uint32_t> top, inner;
    for (std::size_t i = 0; i < streams.size(); ++i)
        (streams[i].in_storage ? inner : top)
            .push_back(first_stream + static_cast<std::uint32_t>(i));
    if (storage) top.insert(top.begin(), 1);
    // Each entry's left and right sibling, and the first entry of each list.
    std::vector<std::uint32_t> left(entries, kFree), right(entries, kFree);
    const auto name_of = [&](std::uint32_t id) {
        return id == 1 && storage ? options.storage_name : streams[id - first_stream].name;
    };
    // Links one list of siblings through `left` and `right` and returns the entry its parent
    // points to. Without balancing, the list becomes a chain of right links in the given order.
    const auto hang = [&](std::vector<std::uint32_t> list) {
        if (list.empty()) return kFree;
        if (!options.balanced_tree) {
            for (std::size_t k = 0; k + 1 < list.size(); ++k) right[list[k]] = list[k + 1];
            return list[0];
        }
        const auto upper = [](std::string text) {
            for (char& c : text)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return text;
        };
        std::sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::string x = name_of(a), y = name_of(b);
            // Siblings are ordered by length first and only then by upper-cased name, so "B" comes
            // before "AA"; readers that search the tree rely on this order.
            return x.size() != y.size() ? x.size() < y.size() : upper(x) < upper(y);
        });
        const auto subtree = [&](auto& self, std::size_t lo, std::size_t hi) -> std::uint32_t {
            if (lo >= hi) return kFree;
            // The middle entry becomes the root of its range: of three entries, the second gets
            // the first as its left and the third as its right.
            const std::size_t mid = lo + (hi - lo) / 2;
            left[list[mid]] = self(self, lo, mid);
            right[list[mid]] = self(self, mid + 1, hi);
            return list[mid];
        };
        return subtree(subtree, 0, list.size());
    };
    // Both lists must be hung before any entry is written, since the entries read their sibling
    // links from the filled vectors.
    const std::uint32_t top_first = hang(top);
    const std::uint32_t inner_first = hang(inner);
    // The root entry carries the start and size of the mini stream. The size is taken here, before
    // `mini` is padded to whole sectors.
    dir += directory_entry(u"Root Entry", 5, kFree, kFree, top_first, mini_start, mini.size());
    if (storage)
        dir += directory_entry(wide(options.storage_name), 1, left[1], right[1], inner_first, 0, 0);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::uint32_t id = first_stream + static_cast<std::uint32_t>(i);
        dir += directory_entry(wide(streams[i].name), 2, left[id], right[id], kFree,
                               built.starts[i], streams[i].data.size());
    }
    while (dir.size() < dir_sectors * ss) dir += directory_entry(u"", 0, kFree, kFree, kFree, 0, 0);

    // The header, then the sectors in order.
    std::string& out = built.bytes;
    out = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0');
    out += '\x3E', out += '\0';
    out += static_cast<char>(options.major_version), out += '\0';
    out += '\xFE', out += '\xFF';
    out += static_cast<char>(options.sector_shift), out += '\0';
    out += '\x06', out += '\0';
    out += std::string(6, '\0');
    // The directory sector count is given only for 4096-byte sectors; otherwise the field is zero.
    append_u32(out, options.sector_shift == 12 ? static_cast<std::uint32_t>(dir_sectors) : 0);
    append_u32(out, static_cast<std::uint32_t>(fat_n));
    append_u32(out, built.directory_start);
    append_u32(out, 0);
    append_u32(out, options.mini_cutoff);
    append_u32(out, built.mini_fat_start);
    append_u32(out, static_cast<std::uint32_t>(mini_fat_sectors));
    append_u32(out, difat_start);
    append_u32(out, static_cast<std::uint32_t>(difat_n));
    for (std::uint64_t k = 0; k < 109; ++k)
        append_u32(out, k < fat_n ? built.fat_sectors[k] : kFree);
    // The header takes up a whole sector, so sector n begins at (n + 1) * ss. Its fields fill
    // exactly 512 bytes, and larger sectors are padded with zeros.
    out.resize(ss, '\0');
    out.reserve(ss * (next + 1));
    for (std::uint64_t k = 0; k < fat_n; ++k)
        for (std::uint64_t e = 0; e < per; ++e) append_u32(out, fat[k * per + e]);
    // The first 109 FAT sectors are already in the header, so the DIFAT continues after them.
    std::uint64_t listed = std::min<std::uint64_t>(fat_n, 109);
    for (std::uint64_t k = 0; k < difat_n; ++k) {
        for (std::uint64_t e = 0; e + 1 < per; ++e)
            append_u32(out, listed < fat_n ? built.fat_sectors[listed++] : kFree);
        append_u32(out, k + 1 < difat_n ? difat_start + static_cast<std::uint32_t>(k) + 1 : kEnd);
    }
    out += dir;
    std::string mini_fat_bytes;
    for (const std::uint32_t v : mini_fat) append_u32(mini_fat_bytes, v);
    // Filling with 0xFF bytes makes the unused entries read as kFree.
    mini_fat_bytes.resize(mini_fat_sectors * ss, '\xFF');
    out += mini_fat_bytes;
    mini.resize(mini_sectors * ss, '\0');
    out += mini;
    // The same cutoff test and order as when the large chains were numbered; a difference would
    // put data in sectors belonging to another stream.
    for (const Stream& s : streams) {
        if (s.data.size() < options.mini_cutoff) continue;
        out += s.data;
        out.resize(out.size() + (sectors_for(s.data.size(), ss) * ss - s.data.size()), '\0');
    }
    return built;
}

}  // namespace calvix::xlsx::cfb_builder
