// ui/macro_editor/reference_tokens.h — reference texts as tokens: the
// context a reference parameter's text is read against (the active sheet
// and the declared inputs at their example ranges), the token menu's
// suggestions, and turning a reference into a token on the first input
// (Rel) or a token back into plain cells (Abs).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macros/recorder/macro_refs.h"
#include "model/macros/macro.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui {

struct MacroEditorState;

// The context: `workbook` and its active sheet; each declared input whose
// example (its default reference, or for the first one the editor's
// example text) reads as a range, at that range; the others are left out.
engine::StepContext reference_context(const model::Workbook& workbook, std::size_t active_sheet,
                                      const model::Macro& macro, std::string_view example);

// The token menu's entries, in order: each input's own tokens, the output's
// when it has an anchor, Row and Row.right when `row_tokens`, then "Name:"
// for the workbook's first 20 defined names.
std::vector<std::string> token_suggestions(const model::Workbook& workbook,
                                           const model::Macro& macro, std::string_view example,
                                           bool row_tokens);

// Whether the trimmed text is a token of the context.
bool reads_as_token(std::string_view text, const engine::StepContext& context);

// Rel: the token naming the text's range relative to the first resolved
// input, when the text resolves to a range on that input's sheet.
std::optional<std::string> relative_reference(std::string_view text,
                                              const engine::StepContext& context);
// Abs: the token's cells as plain reference text (the sheet named when it
// is not the active one); none when it does not resolve.
std::optional<std::string> absolute_reference(std::string_view text,
                                              const engine::StepContext& context);

}  // namespace calvix::ui
