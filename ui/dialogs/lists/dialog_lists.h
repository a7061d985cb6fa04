// ui/dialogs/lists/dialog_lists.h — what the dialogs and the comments pane
// show from their field maps and the workbook: the lines of the allow-edit
// ranges list, the recommended charts, the solver's constraint lines, the
// sort dialog's column choices, the data validation dialog's field values
// and the comments pane's rows. Pure mappings, run each time the dialog or
// pane is drawn or opened; none fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/objects/comment.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui {

// "Title: A1:C9", then " (password, unlocked)" when both flags are true,
// " (password)" when only the password is; a non-object gives ": ".
std::string edit_range_line(const nlohmann::json& range);

struct ChartChoice {
    std::string type, subtype, label;
    friend bool operator==(const ChartChoice&, const ChartChoice&) = default;
};
// One choice per element (missing or non-text keys empty); a value that is
// not an array gives none.
std::vector<ChartChoice> chart_choices_from_json(const nlohmann::json& choices);

// A JSON string as its text; anything else as compact JSON, keys sorted.
std::string json_item_text(const nlohmann::json& item);

struct SortColumn {
    std::string letters;
    std::string label;
    // The label with the header whole (up to kSortHeaderShown characters,
    // "…" after a longer one): what the closed box shortens to its width
    // and shows on hover.
    std::string whole;
    friend bool operator==(const SortColumn&, const SortColumn&) = default;
};
inline constexpr std::size_t kSortHeaderShown = 255;
// The letters, and "letters: header" with the header cell's shown text cut
// to 24 characters (the bare letters when it is empty).
SortColumn sort_column(const model::Workbook& workbook, const model::Sheet& sheet,
                       std::uint32_t header_row, std::uint32_t column);

// A JSON string with its first character lower-cased by the full mapping;
// anything else, and the empty string, gives the empty text.
std::string lower_first(const nlohmann::json& value);

struct CommentRow {
    std::string cell;  // A1 text of the comment's cell
    std::string author;
    std::string text;
    std::vector<std::pair<std::string, std::string>> replies;
    bool threaded = false, resolved = false, visible = false;
    std::vector<std::string> dates;
    std::optional<model::NoteBox> note_box;
};
// The sheet's comments by row, then column.
std::vector<CommentRow> comment_rows(const model::Sheet& sheet);

}  // namespace calvix::ui
