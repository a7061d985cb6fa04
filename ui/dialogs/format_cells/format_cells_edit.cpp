// ui/dialogs/format_cells/format_cells_edit.cpp — the typed style Format
// Cells edits: read once from its JSON form, written back to JSON only for
// an agent who looks and for the patch of what the user changed.
#include "ui/dialogs/format_cells/format_cells_edit.h"

#include <algorithm>

#include "engine/json_format/style_values.h"

namespace calvix::ui::dialogs {

namespace {

// Keeps a cell style in typed form beside the JSON it was read from, and turns the user's changes
// back into JSON on request. Pages write through style() and report the paths they touched to
// note_moved; edited_json lays just those members over the source JSON. command_params then diffs
// the result against the opened style with style_patch. A change whose path was not noted
// therefore does not reach the patch, unless the source JSON could not be read.
bool is_whole_colour_member(const std::string& key) {
    return key == "color" || key == "fg" || key == "bg";
}

}  // namespace

// Walks `edited` alone, so a member found only in `opened` adds nothing. If font was {bold: false,
// size: 11} and only bold becomes true, the patch is {font: {bold: true}}.
Json style_patch(const Json& opened, const Json& edited) {
    Json patch = Json::object();
    if (!edited.is_object()) return patch;
    for (const auto& [key, value] : edited.items()) {
        const Json* before = opened.is_object() && opened.contains(key) ? &opened[key] : nullptr;
        if (before && *before == value) continue;
        if (before && before->is_object() && value.is_object() && !is_whole_colour_member(key)) {
            Json inner = style_patch(*before, value);
            if (!inner.empty()) patch[key] = std::move(inner);
        } else {
            patch[key] = value;
        }
    }
    return patch;
}

FormatCellsEdit::FormatCellsEdit(Json opened) {
    take("style", opened);
    // Both sides start from the same default JSON, so an untouched dialog still yields an empty
    // patch.
    if (!readable_) {
        opened = engine::style_to_json_value(style_);
        read_from_ = opened;
        readable_ = true;
    }
    opened_ = std::move(opened);
}

void FormatCellsEdit::note_moved(std::span<const MemberPath> moved) {
    for (const MemberPath& path : moved)
        if (std::find(moved_.begin(), moved_.end(), path) == moved_.end()) moved_.push_back(path);
}

Json FormatCellsEdit::edited_json() const {
    if (moved_.empty()) return read_from_;
    const Json full = engine::style_to_json_value(style_);
    // JSON that could not be read as a style is no base for an overlay, so the full typed style
    // takes its place.
    Json edited = read_from_.is_object() && readable_ ? read_from_ : full;
    for (const MemberPath& path : moved_) {
        const std::string a(path[0]);
        if (path[1].empty()) {
            edited[a] = full[a];
        } else {
            const std::string b(path[1]);
            edited[a][b] = full[a][b];
        }
    }
    return edited;
}

std::optional<Json> FormatCellsEdit::command_params() const {
    Json patch = style_patch(opened_, edited_json());
    // Nothing changed: nothing runs, so no cell takes another's style.
    if (patch.empty()) return std::nullopt;
    return Json{{"style", std::move(patch)}};
}

void FormatCellsEdit::show(Json& shown) const {
    if (!moved_.empty()) shown["style"] = edited_json();
}

void FormatCellsEdit::take(const std::string& key, const Json& value) {
    if (key != "style") return;
    read_from_ = value;
    readable_ = false;
    style_ = model::Style{};
    if (!value.is_null())
        if (auto read = engine::style_from_json_value(value)) {
            style_ = std::move(*read);
            readable_ = true;
        }
    // Paths noted against the previous style must not be laid over the new one.
    moved_.clear();
}

}  // namespace calvix::ui::dialogs
