// engine/command_families/file/notes_message.cpp — the paragraphs of an open's or a
// save's message.
#include "engine/command_families/file/notes_message.h"

#include <vector>

#include "engine/files/workbook_loading.h"

namespace calvix::engine {

// Seven notes give five paragraphs and a last one starting with "2"; `more` follows the number
// directly, so it must bring its own leading space. No notes give an empty string.
std::string notes_text(std::span<const std::string_view> notes, std::string_view more) {
    std::string text;
    for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i) {
        if (i > 0) text += "\n\n";
        text += notes[i];
    }
    if (notes.size() > kShownNotes)
        text += "\n\n" + std::to_string(notes.size() - kShownNotes) + std::string(more);
    return text;
}

std::optional<std::string> open_notes_message(std::span<const std::string> notes) {
    std::vector<std::string_view> shown;
    // The password note is dropped before counting, so it takes none of the five places. The views
    // point into `notes`, which outlives them here.
    for (const std::string& note : notes)
        if (note != kPasswordNote) shown.push_back(note);
    if (shown.empty()) return std::nullopt;
    return notes_text(shown, " additional import warnings.");
}

}  // namespace calvix::engine
