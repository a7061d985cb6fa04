// ui/macro_editor/reference_tokens.cpp — token context, suggestions and the
// Rel and Abs turns of a reference text.
#include "ui/macro_editor/reference_tokens.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/macros/recorder/macro_recorder.h"
#include "engine/macros/recorder/macro_tokens.h"
#include "engine/macros/recorder/step_templates.h"
#include "model/defined_name.h"
#include "model/workbook.h"
#include "ui/macro_editor/editor_lists.h"

namespace calvix::ui {

namespace {

// The input's example: its default reference, or the editor's example for
// the first input.
std::optional<std::string_view> example_of(const model::Macro& macro, std::size_t index,
                                           std::string_view example) {
    // A default reference wins even for the first input, so the editor's example text counts only
    // when that input has none. The index must be below macro.inputs.size().
    const model::NamedInput& input = macro.inputs[index];
    if (input.defaultRef) return std::string_view(*input.defaultRef);
    if (index == 0) return example;
    return std::nullopt;
}

}  // namespace

engine::StepContext reference_context(const model::Workbook& workbook, std::size_t active_sheet,
                                      const model::Macro& macro, std::string_view example) {
    // The context keeps a bare pointer to the workbook, so it must not outlive it. Inputs that are
    // skipped leave no gap: context.inputs[0] is the first input that resolved, which may be
    // macro.inputs[1] or later.
    engine::StepContext context;
    context.workbook = &workbook;
    context.context_sheet = active_sheet;
    for (std::size_t i = 0; i < macro.inputs.size(); ++i) {
        const std::optional<std::string_view> text = example_of(macro, i, example);
        if (!text) continue;
        const std::vector<SheetRangeRef> refs = parse_reference_list(*text);
        if (refs.empty()) continue;
        // A reference without a sheet name falls on the active sheet. A named sheet the workbook
        // doesn't have turns this empty, and the input is then left out rather than read on the
        // wrong sheet.
        std::optional<std::size_t> sheet = active_sheet;
        if (refs.front().sheet) sheet = workbook.sheet_index(*refs.front().sheet);
        if (!sheet) continue;
        // Just the first range of a list is used: an example listing A1:B5 and D1:D5 stands for
        // A1:B5.
        context.inputs.push_back(engine::ResolvedInput{
            macro.inputs[i].name, engine::SheetRange{*sheet, refs.front().range},
            macro.inputs[i].header});
    }
    return context;
}

std::vector<std::string> token_suggestions(const model::Workbook& workbook,
                                           const model::Macro& macro, std::string_view example,
                                           bool row_tokens) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < macro.inputs.size(); ++i) {
        const model::NamedInput& input = macro.inputs[i];
        const std::string& n = input.name;
        out.push_back(n);
        if (input.header) out.push_back(n + ".data");
        // Three column tokens are offered when the width isn't known, which covers the later
        // inputs and a first example that doesn't read as a range. A first example of A1:D10 gives
        // 3 - 0 + 1 = 4 tokens, .col(1) to .col(4); one of 26 columns is cut to 6.
        std::uint32_t columns = 3;
        if (i == 0) {
            const std::vector<SheetRangeRef> refs =
                parse_reference_list(example_of(macro, 0, example).value_or(""));
            if (!refs.empty())
                columns = std::clamp<std::uint32_t>(
                    refs.front().range.end.col - refs.front().range.start.col + 1, 1, 6);
        }
        for (std::uint32_t c = 1; c <= columns; ++c)
            out.push_back(n + ".col(" + std::to_string(c) + ")");
        for (const char* tail : {".rows(2..)", ".cell(1,1)", ".right", ".below"})
            out.push_back(n + tail);
    }
    if (macro.output.anchor) {
        out.push_back("Output");
        out.push_back("Output.offset(1,0)");
    }
    if (row_tokens) {
        out.push_back("Row");
        out.push_back("Row.right");
    }
    const auto& names = *workbook.names;
    for (std::size_t i = 0; i < names.size() && i < 20; ++i) out.push_back("Name:" + names[i].name);
    return out;
}

bool reads_as_token(std::string_view text, const engine::StepContext& context) {
    const std::string_view trimmed = trim_white_space(text);
    return !trimmed.empty() && engine::is_macro_token(trimmed, context);
}

std::optional<std::string> relative_reference(std::string_view text,
                                              const engine::StepContext& context) {
    // Without a resolved input there is nothing to be relative to, and front() below needs a
    // non-empty list.
    if (context.inputs.empty() || !context.workbook) return std::nullopt;
    const auto resolved = engine::resolve_step_reference(text, context);
    const engine::ResolvedInput& input = context.inputs.front();
    if (!resolved || resolved->sheet != input.range.sheet) return std::nullopt;
    // Set by relativize_params when the token it made leans on the input. If it stays false, the
    // result is refused, so the caller keeps its text instead of storing a reference that follows
    // nothing.
    bool uses_input = false;
    const nlohmann::json token = engine::relativize_params(
        nlohmann::json(resolved->range.to_a1()), input.range.range, {}, true, uses_input, "range");
    if (!uses_input || !token.is_string()) return std::nullopt;
    // The tokens are made on "Input"; the first input may have another name.
    std::string out = token.get<std::string>();
    // "Input" is five characters, so with a first input called Sales, "Input.right" becomes
    // "Sales" plus ".right".
    if (out.starts_with("Input")) out = input.name + out.substr(5);
    return out;
}

// Plain references go through the same resolving as tokens, so this also serves the token menu,
// which shows the cells beside a suggestion.
std::optional<std::string> absolute_reference(std::string_view text,
                                              const engine::StepContext& context) {
    const auto resolved = engine::resolve_step_reference(text, context);
    if (!resolved) return std::nullopt;
    return engine::sheet_range_text(*resolved, context);
}

}  // namespace calvix::ui
