// ui/i18n/table_data.h — the form of a generated language table and its
// lookup; private to ui/i18n.
//
// A table is a static array of entries sorted by key length, then by key
// bytes, and a length index: the entries whose key is L bytes long are
// by_length[L] to by_length[L + 1] - 1. A lookup reads the text's length,
// leaves at once when no key has it, and searches that run by comparing
// whole keys. Keys live once in kKeyBytes, shared by all tables; a text
// several keys share is stored once in the table's own bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace calvix::ui::tables {

struct Entry {
    std::uint32_t key;   // offset in kKeyBytes
    std::uint32_t text;  // offset in the table's texts
    std::uint32_t text_size;
};

struct Table {
    const Entry* entries;
    const std::uint16_t* by_length;  // max_length + 2 bounds
    std::size_t max_length;
    const char* texts;
    std::size_t rodata_bytes;  // entries, index and texts
};

extern const char kKeyBytes[];
extern const std::size_t kKeyBytesSize;

extern const Table kTable_es, kTable_el, kTable_zh, kTable_ja, kTable_ko, kTable_ru, kTable_pt,
    kTable_de, kTable_cs, kTable_fr, kTable_sr, kTable_tr, kTable_pl, kTable_it, kTable_uk,
    kTable_vi, kTable_nl, kTable_ro;

inline std::optional<std::string_view> lookup(const Table& table, std::string_view text) noexcept {
    const std::size_t n = text.size();
    if (n > table.max_length) return std::nullopt;
    std::size_t lo = table.by_length[n];
    std::size_t hi = table.by_length[n + 1];
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const Entry& e = table.entries[mid];
        const int c = std::memcmp(kKeyBytes + e.key, text.data(), n);
        if (c == 0) return std::string_view(table.texts + e.text, e.text_size);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::nullopt;
}

}  // namespace calvix::ui::tables
