// engine/json_format/index_map.h — maps keyed by unsigned 32-bit numbers in
// quotes ("0", "63"): the bands, rows and columns of the cells, and the
// column and row properties of a sheet.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/json_format/json_reader.h"

namespace calvix::engine {

// Reads a JSON object whose keys are the decimal text of unsigned 32-bit
// numbers; `read_entry(key)` reads each value, the reader at the value.
// Entries come in the file's order, a key given twice included.
template <class ReadEntry>
JsonStatus read_index_map(JsonReader& reader, ReadEntry&& read_entry) {
    if (reader.peek() != '{') return std::unexpected(reader.wrong_type(json_type::kMap));
    if (auto opened = reader.open(); !opened) return opened;
    for (bool first = true;; first = false) {
        std::uint64_t key = 0;
        auto more = reader.next_number_key(first, key, std::numeric_limits<std::uint32_t>::max(),
                                           json_type::kU32);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        if (auto ok = reader.colon(); !ok) return ok;
        if (auto ok = read_entry(static_cast<std::uint32_t>(key)); !ok) return ok;
    }
    reader.close();
    return {};
}

}  // namespace calvix::engine
