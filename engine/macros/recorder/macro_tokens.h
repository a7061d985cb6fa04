// engine/macros/recorder/macro_tokens.h — macro tokens: short expressions
// that name a range relative to the macro (a declared input, the Repeat row
// or column, the output anchor, or "name:" and a defined name or table)
// followed by methods that narrow or move it, such as
// "Input.rows(2..).col(3)" or "output.right(2)". Evaluation only reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/macros/recorder/macro_refs.h"

namespace calvix::engine {

// True when `text` is a token for `context`'s inputs: "name:…", or a leading
// word "row", "column", "output" or an input's name that isn't followed by
// '!' (a sheet-qualified reference).
bool is_macro_token(std::string_view text, const StepContext& context);
// The same test against a plain list of input names.
bool is_macro_token_among(std::string_view text, std::span<const std::string> input_names);

// The range a token names, or why it names none.
[[nodiscard]] calvix::Expected<SheetRange, ResolveError> eval_macro_token(
    std::string_view text, const StepContext& context);

// The range of a defined name (scoped to `sheet` first, then workbook-wide)
// or else of a table's data rows.
[[nodiscard]] calvix::Expected<SheetRange, ResolveError> resolve_name_or_table(
    std::string_view text, const model::Workbook& workbook, std::size_t sheet);

// 1-based spans of rows and columns; a missing end runs to the last one.
struct TokenSpan {
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
};

// Rows and columns of `range` picked by 1-based spans (none: all of them);
// refused when a span leaves the range. `token` names the token in messages.
[[nodiscard]] calvix::Expected<RangeRef, ResolveError> pick_sub_range(const RangeRef& range,
                                                                      std::optional<TokenSpan> rows,
                                                                      std::optional<TokenSpan> cols,
                                                                      std::string_view token);

}  // namespace calvix::engine
