// engine/hidden_names/data_name.h — which defined names hold the program's own
// data, and the filters that remove them before they are written again.
//
// Two forms: a single slot "_qv_" + key (one JSON text), and a chunk
// "_cx_" + key + "_" + number (a piece of a longer text). Only workbook-scoped
// names count; a chunk counts only while hidden, a slot whether hidden or
// not. Keys compare ASCII case-insensitively.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/defined_name.h"

namespace calvix::engine {

struct DataName {
    enum class Kind : std::uint8_t { Ordinary, Chunk, Slot };
    Kind kind = Kind::Ordinary;
    std::string_view key;     // a view into the parsed name; empty when Ordinary
    std::uint32_t chunk = 0;  // Chunk only
};

// Classifies a name text: "_cx_" (any case), a key, "_" and 1 to 9 digits
// without a leading zero (or "0") is a chunk; "_cx_" with any other rest is
// ordinary; "_qv_" (any case) and a non-empty rest is a slot.
DataName parse_data_name(std::string_view name) noexcept;

// Keys compare ASCII case-insensitively; the lengths must agree.
bool same_data_key(std::string_view a, std::string_view b) noexcept;

// True when `names` hold a workbook-scoped name equal to `text` (ASCII
// case-insensitive) that is a counting data name: a slot, or a hidden chunk.
bool is_data_name(const std::vector<model::DefinedName>& names, std::string_view text);

// True when the name holds stored data of one of `keys` (lower-case keys): a
// workbook-scoped slot of such a key, hidden or not, or a hidden chunk.
bool is_store_name_of(const model::DefinedName& name, const std::set<std::string>& keys);

// Removes, keeping order, every name whose text is `key` byte for byte.
void remove_names_named(std::vector<model::DefinedName>& names, std::string_view key);
// Removes, keeping order, every name for which is_store_name_of holds.
void remove_store_names(std::vector<model::DefinedName>& names, const std::set<std::string>& keys);
// Removes, keeping order, every name "_qv_watch".
void remove_watch_name(std::vector<model::DefinedName>& names);

}  // namespace calvix::engine
