// engine/command_families/file/notes_message.h — the message that tells the user what an
// opened file's readers could not keep, and the list of paragraphs it shares
// with the message of what a save left out.
//
// The interface builds its notice from the same notes and, where it shows
// that notice, leaves out the message this gives, so a note reaches the user
// once.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calvix::engine {

// The "macros" member of the "file.open" reply, present when the file held
// macros the user must hear of: a VBA project kept for the next .xlsm save,
// or macros (a VBA project, macro sheets, macro names) that were dropped.
// The interface's macro notice reads it rather than the notes' wording.
inline constexpr std::string_view kOpenMacrosKept = "kept";
inline constexpr std::string_view kOpenMacrosDropped = "dropped";

// At most this many notes are shown in one message.
inline constexpr std::size_t kShownNotes = 5;

// The first notes, one paragraph each, then how many more there are: the
// count followed by `more`.
std::string notes_text(std::span<const std::string_view> notes, std::string_view more);

// The message an open raises for its import notes: every note but the
// password note, which the reply alone carries; none when no other note is
// left.
std::optional<std::string> open_notes_message(std::span<const std::string> notes);

}  // namespace calvix::engine
