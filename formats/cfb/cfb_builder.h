// formats/cfb/cfb_builder.h — writes small compound files with top-level
// streams, for the tests, the fuzz seeds and the benchmarks of the readers:
// the reader is checked against files whose every sector is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calvix::xlsx::cfb_builder {

struct Stream {
    std::string name;
    std::string data;
    // Put inside the storage (Options::storage_name) instead of under the
    // root.
    bool in_storage = false;
};

struct Options {
    std::uint16_t sector_shift = 9;  // 9: 512-byte sectors, 12: 4,096
    std::uint16_t major_version = 3;
    std::uint32_t mini_cutoff = 4096;
    // How the top-level entries hang under the root: each the right sibling
    // of the one before, or as a balanced binary tree in the format's order
    // of names (shorter first, then by upper-cased letters), as writers keep
    // them, where most entries are reached only through other siblings.
    bool balanced_tree = false;
    // The name of the one storage, made when a stream goes in it (ASCII).
    std::string storage_name = "Sub";
};

// A built file and where its pieces lie, for tests that damage it.
struct Built {
    std::string bytes;
    std::uint64_t sector_size = 512;
    std::vector<std::uint32_t> fat_sectors;  // in FAT order
    std::uint32_t directory_start = 0;
    std::uint32_t mini_fat_start = 0xFFFFFFFE;
    // Per stream: its first sector, or first mini sector for a small one.
    std::vector<std::uint32_t> starts;

    std::size_t sector_offset(std::uint32_t id) const { return (id + 1) * sector_size; }
    // Where the FAT entry of sector `id` is stored.
    std::size_t fat_entry_offset(std::uint32_t id) const {
        const std::uint64_t per = sector_size / 4;
        return sector_offset(fat_sectors[id / per]) + 4 * (id % per);
    }
    // Where directory entry `index` is stored (the directory's first sector).
    std::size_t entry_offset(std::uint32_t index) const {
        return sector_offset(directory_start) + 128 * index;
    }
    void put_u32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    }
    void put_u16(std::size_t at, std::uint16_t value) {
        bytes[at] = static_cast<char>(value), bytes[at + 1] = static_cast<char>(value >> 8);
    }
};

Built build(const std::vector<Stream>& streams, const Options& options = {});

}  // namespace calvix::xlsx::cfb_builder
