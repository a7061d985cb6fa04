// ostrel-libs/print/pdf/parse_budget.h — ParseBudget: the document-wide
// limits of one read of a print-ready PDF. Every stage checks and charges
// it; once a limit is passed its flag stays set and every later stage
// fails, so a hostile file costs at most these amounts.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ostrel::print {

struct ParseBudget {
    static constexpr std::uint64_t kMaxLocationEntries = 500'000;
    static constexpr std::uint64_t kMaxDecodedBytes = 33'554'432;
    static constexpr std::uint64_t kMaxObjectsParsed = 250'000;
    static constexpr std::uint64_t kMaxParserMemory = 16'777'216;
    // What one cursor may produce at most.
    static constexpr std::uint64_t kCursorObjects = 32'000;
    static constexpr std::uint64_t kCursorMemory = 1'048'576;

    std::uint64_t location_entries = 0;
    std::uint64_t decoded_bytes = 0;
    std::uint64_t objects_parsed = 0;
    std::uint64_t parser_memory = 0;
    bool exceeded = false;

    std::uint64_t cursor_object_limit() const {
        return std::min(kCursorObjects,
                        kMaxObjectsParsed - std::min(objects_parsed, kMaxObjectsParsed));
    }
    std::uint64_t cursor_memory_limit() const {
        return std::min(kCursorMemory,
                        kMaxParserMemory - std::min(parser_memory, kMaxParserMemory));
    }
    // The two totals a stage does not charge are still within their limits.
    bool entries_and_decoded_within() const {
        return location_entries <= kMaxLocationEntries && decoded_bytes <= kMaxDecodedBytes;
    }
    // Adds a cursor's objects and memory; sets the flag instead when a total
    // would pass its limit. False when the flag is (or becomes) set.
    bool charge_cursor(std::uint64_t objects, std::uint64_t memory) {
        if (exceeded) return false;
        if (!entries_and_decoded_within() || objects_parsed + objects > kMaxObjectsParsed ||
            parser_memory + memory > kMaxParserMemory) {
            exceeded = true;
            return false;
        }
        objects_parsed += objects;
        parser_memory += memory;
        return true;
    }
    // Adds announced location entries under the same rule.
    bool charge_entries(std::uint64_t count) {
        if (exceeded) return false;
        if (count > kMaxLocationEntries - std::min(location_entries, kMaxLocationEntries) ||
            decoded_bytes > kMaxDecodedBytes || objects_parsed > kMaxObjectsParsed ||
            parser_memory > kMaxParserMemory) {
            exceeded = true;
            return false;
        }
        location_entries += count;
        return true;
    }
};

}  // namespace ostrel::print
