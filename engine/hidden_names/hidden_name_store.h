// engine/hidden_names/hidden_name_store.h — the program's own data kept inside
// a workbook as hidden defined names whose formulas are text constants, so
// that it travels with every file format that keeps defined names.
//
// Two forms (data_name.h): single slots holding one compact JSON text in one
// string literal, and chunked texts of any length, split into string
// literals of at most 255 units joined by "&" into formulas of at most 8,192
// UTF-16 units, one hidden name per formula. Characters a formula text cannot
// carry are escaped as U+FDD0 and four hexadecimal digits.
//
// Reading never fails: missing, broken or oversized data reads as none (or
// null). Writing chunked texts checks everything before it removes any name,
// so a refused write leaves the workbook's names as they were. The callers
// work on a copy of the workbook (a command's transaction, a file being
// written); nothing here recalculates or publishes.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/limits.h"

namespace calvix::model {
struct DefinedName;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// One text to store under a key.
struct HiddenText {
    std::string key;
    std::string text;
};

// Closes the open literal `chunk` (begun with its double quote) and joins it
// to the formula `piece` being built, `piece_units` long: with "&" when the
// piece holds something and the literal fits, else after moving the piece
// to `pieces` and starting an empty one. The chunk restarts as a lone double
// quote and `literal_units`, its running size, as 0.
void flush_literal_chunk(std::vector<std::string>& pieces, std::string& chunk,
                         std::size_t& literal_units, std::string& piece, std::size_t& piece_units);

// The chunk formulas of `text` (none for the empty text).
std::vector<std::string> encode_hidden_text(std::string_view text);

// The concatenated values of the string literals of a formula text: "" inside
// a literal is one quote, text outside literals is skipped, a literal left
// open keeps what was read.
std::string literal_contents(std::string_view formula);

// The text stored under `key` (chunks first, else the key's single slot), or
// none.
std::optional<std::string> read_hidden_text(const model::Workbook& workbook, std::string_view key);

// read_hidden_text looking at `names` only.
std::optional<std::string> read_hidden_text_in(std::span<const model::DefinedName> names,
                                               std::string_view key);

// read_hidden_text parsed as JSON; none when there is no text or it is not
// valid JSON.
std::optional<nlohmann::json> read_hidden_json(const model::Workbook& workbook,
                                               std::string_view key);

// Writes every entry in chunks, replacing the keys' earlier chunks and slots,
// in one step. Fails, changing nothing, with the message of the first
// problem: a bad key, a text over 4 MB, a key given twice, or a visible
// workbook name in the way of a new chunk name.
[[nodiscard]] calvix::Expected<void, std::string> store_hidden_texts(
    model::Workbook& workbook, std::span<const HiddenText> entries);

// The JSON value of the single slot named `slot` (the first name of that
// exact text, any scope); null when missing or unreadable.
nlohmann::json load_hidden_json(const model::Workbook& workbook, std::string_view slot);

// The JSON object of the single slot `slot` for an edit that rewrites it:
// an empty object when the workbook holds no name of that exact text, none
// when such a name exists but does not hold a JSON object (not a quoted text,
// not JSON, another JSON type), so that a damaged store is never overwritten
// as if it were empty.
std::optional<nlohmann::json> load_hidden_object(const model::Workbook& workbook,
                                                 std::string_view slot);

// Writes the single slot `slot` holding `value` as compact JSON, replacing
// every name of that exact text, whatever its scope.
void store_hidden_json(model::Workbook& workbook, std::string_view slot,
                       const nlohmann::json& value);

}  // namespace calvix::engine
