// engine/macros/macro_storage.h — macros travelling inside workbook files.
//
// In memory a workbook holds its macros and, beside them, the kept macros:
// raw definitions of a newer format, carried unchanged. In the xlsx family
// each definition is stored under a key "macro_N" of the hidden-name store
// (hidden names "_cx_macro_N_<chunk>", or one "_qv_macro_N" in older files);
// the JSON workbook file lists them under "macros", which its reader leaves
// in `pending_macros` as their texts. Loading turns both into the two lists under the
// workbook's limits; storing puts both lists into names of a copy that is
// written, never of the document's own workbook.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "core/json_value.h"
#include "engine/limits.h"
#include "model/defined_name.h"
#include "model/macros/macro.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The key of a defined name of the macro store: the key lower-cased and its
// macro number (none when the rest after "macro_" is not a number).
struct MacroNameKey {
    std::string key;
    std::optional<std::uint64_t> number;
};

// The key of a workbook-wide hidden store name whose key starts with
// "macro_", else none.
std::optional<MacroNameKey> parse_macro_name_key(const model::DefinedName& name);

// Appends `value` to `kept` when its compact text fits the size limit and it
// nests no deeper than a macro may, else counts it in `dropped` (saturating).
void keep_newer_macro(std::vector<JsonValue>& kept, JsonValue value, std::uint64_t& dropped);

// Restores the macros of a workbook just read from a file: the JSON file's
// list, then the stored names (which never stay as defined names). Gives the
// notes for the user: kept newer-format macros, and macros that could not be
// opened.
std::vector<std::string> load_macros_from_names(model::Workbook& workbook);

// The workbook to write in the xlsx family: none when it can be written as it
// is, else a copy whose macros live in hidden names; or the first macro's
// problem (rules or size limit) or the store's error.
[[nodiscard]] calvix::Expected<std::optional<model::Workbook>, std::string> store_macros_in_names(
    const model::Workbook& workbook);

}  // namespace calvix::engine
