// ui/app/text_boxes.cpp — the App's text box edits: starting one on a text
// box of the active sheet, entering its text and dropping it.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/objects/shape.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app_state/object_selection.h"

namespace calvix::ui {

// Moves text between a shape and the App's text_box_edit. Beginning first settles any cell edit
// and any earlier text box edit, then copies the shape's text; committing sends changed text to
// the engine, and ending discards it. The status mode follows, Edit while the text is open and
// Ready after a successful commit or an end.
bool App::begin_text_box_edit(std::uint32_t shape_id) {
    if (!finish_cell_edit(0, 0, false, false)) return false;
    // Also applies when the same box is begun again: its pending text is entered first, and the
    // copy below then reads the updated shape.
    if (auto error = commit_text_box_edit()) {
        message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return false;
    }
    auto doc = engine->active_document();
    if (!doc) return false;
    const model::Workbook& workbook = (*doc)->workbook();
    const std::uint64_t sheet_index = (*doc)->active_sheet();
    if (sheet_index >= workbook.sheets.size()) return false;
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    const model::Shape* found = nullptr;
    for (const model::Shape& shape : *sheet.shapes)
        if (shape.id == shape_id && shape.kind == model::ShapeKind::TextBox) {
            found = &shape;
            break;
        }
    if (!found) return false;
    if (sheet.protection->has_value()) {
        message_box = MessageBox{
            "Text Box", "The cell or chart you're trying to change is on a protected sheet."};
        return false;
    }
    const std::string text(found->text.view());
    text_box_edit = TextBoxEdit{text, text, (*doc)->id, sheet_index, std::nullopt, shape_id, true};
    select_object(*this, shape_id);
    grid_drag.reset();
    cell_drag_active = false;
    set_status_mode(engine::InputMode::Edit);
    return true;
}

void App::end_text_box_edit() {
    text_box_edit.reset();
    set_status_mode(engine::InputMode::Ready);
}

std::optional<std::string> App::commit_text_box_edit() {
    if (!text_box_edit) return std::nullopt;
    TextBoxEdit edit = std::move(*text_box_edit);
    text_box_edit.reset();
    auto doc = engine->active_document();
    // The command carries only a shape id, so the document and sheet must still be those the edit
    // began on; otherwise the edit is kept and nothing is sent.
    if (!doc || (*doc)->id != edit.document || (*doc)->active_sheet() != edit.sheet) {
        text_box_edit = std::move(edit);
        return "The text box's worksheet is no longer active.";
    }
    // Unchanged text runs no command, but still closes the edit and returns to Ready.
    if (edit.text != edit.initial_text) {
        auto result = engine::run_command_text(*engine, engine::command_ids::kShapeSetText,
                                               Json{{"id", edit.shape_id}, {"text", edit.text}});
        if (!result) {
            text_box_edit = std::move(edit);
            return std::move(result.error());
        }
    }
    set_status_mode(engine::InputMode::Ready);
    drain_ui_requests();
    return std::nullopt;
}

}  // namespace calvix::ui
