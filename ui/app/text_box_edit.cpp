// ui/app/text_box_edit.cpp — editing the text of a text box on the sheet.
#include "engine/commands/run_command.h"
#include "ui/app/app.h"

namespace calvix::ui {

bool App::begin_text_box_edit(std::uint32_t shape_id) {
    if (!finish_cell_edit(0, 0, false, false)) return false;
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
    text_box_edit = TextBoxEdit{(*doc)->id, sheet_index, shape_id, text, text};
    return true;
}

std::optional<std::string> App::commit_text_box_edit() {
    if (!text_box_edit) return std::nullopt;
    TextBoxEdit edit = std::move(*text_box_edit);
    text_box_edit.reset();
    auto doc = engine->active_document();
    if (!doc || (*doc)->id != edit.document || (*doc)->active_sheet() != edit.sheet) {
        text_box_edit = std::move(edit);
        return "The text box's worksheet is no longer active.";
    }
    if (edit.draft != edit.initial) {
        auto result = engine::run_command_text(*engine, "shape.setText",
                                               Json{{"id", edit.shape}, {"text", edit.draft}});
        if (!result) {
            text_box_edit = std::move(edit);
            return std::move(result.error());
        }
    }
    drain_ui_requests();
    return std::nullopt;
}

}  // namespace calvix::ui
