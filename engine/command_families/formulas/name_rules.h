// engine/command_families/formulas/name_rules.h — the rules every defined-name command
// shares: valid names, R1C1-like texts, the identity comparison, the
// program's own data names and scope texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Whether `text` may be a defined name: not empty; a letter, "_" or "\"
// first; at most 255 characters; not a whole A1 cell reference nor R1C1-like;
// only letters, digits, ".", "?", "\" and "_" (letters and digits in the
// Unicode sense); and not a name the xlsx file keeps for itself.
bool is_valid_defined_name(std::string_view text);

// R, C, R<digits>, R<digits>C<digits>, C<digits> and the like (either case),
// as a whole.
bool looks_like_r1c1(std::string_view text);

// The identity of names: equal after ASCII lower-casing, other bytes exact.
bool same_name(std::string_view a, std::string_view b) noexcept;

// Whether the workbook holds a workbook-level name equal to `text` that keeps
// the program's own data (a `_qv_` slot, or a hidden `_cx_` chunk).
bool is_program_data_name(const model::Workbook& workbook, std::string_view text);

// A scope text: "Workbook" is the workbook level (none inside), any other
// text a sheet matched ASCII case-insensitively; none outside when no sheet
// has that name.
std::optional<std::optional<std::uint64_t>> scope_from_text(const model::Workbook& workbook,
                                                            std::string_view text);

// One name the active sheet sees, with "=" and its formula.
struct ScopedName {
    std::string name;
    std::string refers_to;
};

// The names the active sheet sees: its own visible names, then the visible
// workbook names it doesn't hide with one of the same (Unicode lower-cased)
// spelling, sorted by the lower-cased names, ties in that order.
std::vector<ScopedName> names_in_scope(const model::Workbook& workbook);

// The name a label gives: trimmed, every character but letters, digits and
// "." made "_", an "_" put first when that alone makes it valid; none when
// it still is no valid name.
std::optional<std::string> label_to_name(std::string_view label);

}  // namespace calvix::engine
