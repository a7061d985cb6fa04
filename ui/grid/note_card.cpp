// ui/grid/note_card.cpp — the note card and the validation input message.
#include "ui/grid/note_card.h"

#include <imgui.h>

#include <algorithm>

#include "model/objects/comment.h"
#include "model/rules/data_validation.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::grid {

// Turns a note or a validation rule into a list of card lines, then draws that list in the current
// window. Both kinds of card share card_body and differ only in their lines and minimum width, so
// the content can be compared without drawing anything.
std::vector<CardLine> note_card_lines(const model::Comment& note) {
    std::vector<CardLine> lines;
    lines.push_back({note.author + ":", true, false});
    lines.push_back({std::string(note.text.view()), false, false});
    for (const auto& [author, text] : note.replies)
        lines.push_back({author + ": " + std::string(text.view()), false, true});
    return lines;
}

std::vector<CardLine> validation_input_lines(const model::Validation& rule) {
    std::vector<CardLine> lines;
    // Without a title the card holds the message alone, not an empty bold line.
    if (!rule.input_title.empty()) lines.push_back({rule.input_title, true, false});
    lines.push_back({rule.input_message, false, false});
    return lines;
}

void card_body(toolkit::Context&, const std::vector<CardLine>& lines, float min_width) {
    // The card keeps its width; longer lines wrap inside it.
    ImGui::Dummy(ImVec2(min_width, 0));
    // The wrap position is measured in the window's own coordinates, so the width is added to the
    // cursor's x. It stays in force until the matching pop.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + min_width);
    for (const CardLine& line : lines) {
        if (line.separator_before) ImGui::Separator();
        // Plain text is passed by its two ends and not as a format, so a percent sign in a note
        // prints as typed.
        if (line.bold)
            strong_label(line.text);
        else
            ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
    }
    ImGui::PopTextWrapPos();
}

void note_card_body(toolkit::Context& context, const model::Comment& note) {
    card_body(context, note_card_lines(note), kNoteCardMinWidth);
}

void validation_input_card_body(toolkit::Context& context, const model::Validation& rule) {
    card_body(context, validation_input_lines(rule), kInputCardMinWidth);
}

}  // namespace calvix::ui::grid
