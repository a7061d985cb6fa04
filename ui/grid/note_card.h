// ui/grid/note_card.h — the content of the two small read-only cards shown
// over the grid: a note with its replies, and the input message a
// data-validation rule shows for its cells. The grid decides when and where
// a card shows and opens its area; these fill it.
#pragma once

#include <string>
#include <vector>

namespace calvix::model {
struct Comment;
struct Validation;
}  // namespace calvix::model
namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

// One line of a card: its text, bold or not, after a separator or not.
struct CardLine {
    std::string text;
    bool bold = false;
    bool separator_before = false;
    friend bool operator==(const CardLine&, const CardLine&) = default;
};

inline constexpr float kNoteCardMinWidth = 240;
inline constexpr float kInputCardMinWidth = 220;

// "author:" in bold, the text, then "author: text" per reply after a
// separator.
std::vector<CardLine> note_card_lines(const model::Comment& note);
// The title in bold when there is one, then the message.
std::vector<CardLine> validation_input_lines(const model::Validation& rule);

// Draws the lines in the current toolkit window, at least `min_width` wide.
void card_body(toolkit::Context& context, const std::vector<CardLine>& lines, float min_width);

void note_card_body(toolkit::Context& context, const model::Comment& note);
void validation_input_card_body(toolkit::Context& context, const model::Validation& rule);

}  // namespace calvix::ui::grid
