// ui/dialogs/lists/dialog_lists.cpp — the dialogs' list lines and field
// values.
#include "ui/dialogs/lists/dialog_lists.h"

#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::ui {
namespace {

using Json = nlohmann::json;

// Turns JSON records and sheet data into the strings and row structs that dialogs list. The JSON
// helpers are tolerant: a missing member or one of the wrong kind reads as empty text or false, so
// a malformed record gives a sparse line instead of an exception. Text is cut by code point
// through first_chars, so no UTF-8 sequence is split.
std::string text_at(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool true_at(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The first `n` characters (code points) of `text`.
std::string_view first_chars(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    // Stops at the end of the text, so a short text comes back whole.
    for (std::size_t i = 0; i < n && pos < text.size(); ++i) next_code_point(text, pos);
    return text.substr(0, pos);
}

}  // namespace

// A range titled "Totals" over B2:B9 with a password reads "Totals: B2:B9 (password)". The
// unlocked flag shows only together with a password.
std::string edit_range_line(const Json& range) {
    if (!range.is_object()) return ": ";
    std::string line = text_at(range, "title") + ": " + text_at(range, "range");
    const bool password = true_at(range, "password");
    if (password && true_at(range, "unlocked"))
        line += " (password, unlocked)";
    else if (password)
        line += " (password)";
    return line;
}

std::vector<ChartChoice> chart_choices_from_json(const Json& choices) {
    std::vector<ChartChoice> out;
    if (!choices.is_array()) return out;
    for (const Json& c : choices) {
        // An entry that is no object still takes a place, so positions in the result match those
        // in the JSON array.
        if (!c.is_object()) {
            out.emplace_back();
            continue;
        }
        out.push_back({text_at(c, "type"), text_at(c, "subtype"), text_at(c, "label")});
    }
    return out;
}

std::string json_item_text(const Json& item) {
    // Strings are returned bare, since dump would put them in quotes; the number 12 becomes "12".
    return item.is_string() ? item.get<std::string>() : item.dump();
}

SortColumn sort_column(const model::Workbook& workbook, const model::Sheet& sheet,
                       std::uint32_t header_row, std::uint32_t column) {
    SortColumn out;
    out.letters = column_letters(column);
    const std::string header = engine::cell_view_text(workbook, sheet, header_row, column);
    // The short label is cut at 24 characters without a mark, while `whole` allows
    // kSortHeaderShown and adds an ellipsis when something was cut. For column C headed "Region"
    // both read "C: Region"; with an empty header both are just "C".
    const std::string_view kept = first_chars(header, 24);
    out.label = kept.empty() ? out.letters : out.letters + ": " + std::string(kept);
    const std::string_view shown = first_chars(header, kSortHeaderShown);
    out.whole = shown.empty() ? out.letters
                              : out.letters + ": " + std::string(shown) +
                                    (shown.size() < header.size() ? "\u2026" : "");
    return out;
}

std::string lower_first(const Json& value) {
    if (!value.is_string()) return {};
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return {};
    std::size_t pos = 0;
    next_code_point(text, pos);
    // Lowercasing may change the byte length of the first character, so the rest is taken from
    // `pos` in the original text: "Sum" gives "sum".
    return lowercase_full(std::string_view(text).substr(0, pos)) + text.substr(pos);
}

std::vector<CommentRow> comment_rows(const model::Sheet& sheet) {
    std::vector<CommentRow> rows;
    for (const auto& [at, comment] : *sheet.comments) {
        CommentRow row;
        // Rows count from zero in the model, so row 0 is shown as 1. Widening first keeps the
        // addition from wrapping at the largest row.
        row.cell = column_letters(at.col) + std::to_string(std::uint64_t{at.row} + 1);
        row.author = comment.author;
        row.text = std::string(comment.text.view());
        for (const auto& [author, text] : comment.replies)
            row.replies.emplace_back(author, std::string(text.view()));
        row.threaded = comment.threaded;
        row.resolved = comment.resolved;
        row.visible = comment.visible;
        row.dates = comment.dates;
        row.note_box = comment.note_box;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace calvix::ui
