// engine/cmd/formulas/name_rules.h — the rules every defined-name command
// shares: valid names, R1C1-like texts, the identity comparison, the
// program's own data names and scope texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/workbook.h"

namespace calvix::engine {

// Whether `text` may be a defined name: not empty; a letter, "_" or "\"
// first; at most 255 characters; not a whole A1 cell reference nor R1C1-like;
// only letters, digits, ".", "?", "\" and "_" (letters and digits in the
// Unicode sense).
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

}  // namespace calvix::engine
