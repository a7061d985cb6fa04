// ui/panes/macro_panes.h — the layout pieces the Macros dialog and the macro
// step editor place their contents in, and the bodies they hand to the
// toolkit's containers: the macros list, the editor's regions that may be
// disabled, its steps region and its inspector region, and the step list's
// reference cell. The other contents (step list, command picker, inspector
// sections) belong to the macro editor and come in as callables.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/panes/macro_editor_state.h"
#include "ui/panes/macro_references.h"
#include "ui/theme/palette.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// One row of the Macros dialog's list.
struct MacroListEntry {
    std::string name;
    std::optional<std::string> detail;
    std::uint64_t step_count = 0;
    // 1 for a script, any other value for a macro.
    std::uint8_t kind = 0;
};

struct MacroSelection {
    std::uint8_t kind = 0;
    std::string name;
};

// The text of an entry's row: "name    (script, 3 steps)", "name    detail"
// or the name alone.
std::string macro_row_text(const MacroListEntry& entry);

// Whether the selection names the entry: the same kind, and the selected
// name with white space trimmed at both ends equal to the entry's name
// ignoring the case of ASCII letters.
bool macro_row_selected(const MacroListEntry& entry, const MacroSelection& selection);

// The list's inputs: the entries, the dialog's selection, the colour of the
// note shown without entries, the dialog's open flag, and how an entry runs
// (the confirm and approve flow of the macro runner).
struct MacroListInputs {
    const std::vector<MacroListEntry>* entries = nullptr;
    MacroSelection* selection = nullptr;
    theme::Color empty_note;
    bool* open = nullptr;
    std::function<void(const MacroListEntry&)> run;
};

// The list body: one selectable row per entry (a click selects it, a double
// click closes the dialog and runs the entry), or the note that the
// workbook has none.
void macros_list_body(toolkit::Context& context, const MacroListInputs& inputs);

// The Macros dialog's list area: at least 326 × 200, holding the list body
// in a scroll area at most 200 px tall. Gives the area's size.
ImVec2 macro_list_area(toolkit::Context& context, const MacroListInputs& inputs);

// The step editor's left pane, at least `width` × `height`: the command
// picker while it is open, else the step list.
void macro_editor_left_pane(toolkit::Context& context, float width, float height, bool picker_open,
                            const std::function<void()>& command_picker,
                            const std::function<void()>& step_list);

// The step editor's right pane: a scroll area in both directions that fills
// the pane, holding the inspector body.
void macro_editor_inspector(toolkit::Context& context, const std::function<void()>& inspector);

// One cell of the step list that holds a reference parameter: the
// parameter's reference field (`macro_reference_field`), given the cell's
// inputs as they are.
void macro_reference_cell(toolkit::Context& context, MacroEditorState& state,
                          const MacroStepInputs& step, std::string_view name,
                          std::string_view value);

// A region of the editor: drawn faded and deaf to input while disabled.
void macro_editor_region(bool disabled, const std::function<void()>& body);

// The steps region: the steps view, or while a condition is being edited
// the condition editor (340 px wide) on a copy of its text, handed back to
// the editor after it drew.
void macro_steps_region(const std::optional<std::string>& condition,
                        const std::function<void()>& steps_view,
                        const std::function<void(std::string& text, float width)>& condition_editor,
                        const std::function<void(std::string text)>& apply_condition_text);

// The inspector region by the selected section: 0 the step's parameters,
// 1 the macro's inputs, any other its outputs.
void macro_inspector_region(int section, const std::function<void()>& step_params,
                            const std::function<void()>& inputs,
                            const std::function<void()>& outputs);

}  // namespace calvix::ui
