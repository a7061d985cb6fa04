// model/objects/comment.h — Comment (a note or a threaded comment with replies) and
// the NoteBox with its NoteCorners that place a note's box.
//
// The bodies of a comment and its replies are shared, immutable texts: a sheet
// copied on first write copies pointers, not the characters of every note.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/styles/shared_text.h"

namespace calvix::model {

// A corner of a note's box: a signed column and row (kept as given, negative
// ones included; this is not a CellRef) and pixel offsets into that cell.
struct NoteCorner {
    std::int64_t col = 0;
    std::uint32_t col_px = 0;  // from the column's left edge
    std::int64_t row = 0;
    std::uint32_t row_px = 0;  // from the row's top edge

    friend bool operator==(const NoteCorner&, const NoteCorner&) = default;
};

struct NoteBox {
    NoteCorner from;                                   // top-left corner
    NoteCorner to;                                     // bottom-right corner
    std::optional<std::pair<double, double>> size_pt;  // width and height in points

    friend bool operator==(const NoteBox&, const NoteBox&) = default;
};

// One reply of a thread: (author, text).
using CommentReply = std::pair<std::string, SharedText>;

struct Comment {
    std::string author;                 // of the note, or of the comment that opens the thread
    SharedText text;                    // the note's text or the opening comment's
    std::vector<CommentReply> replies;  // in order
    bool threaded = false;              // a threaded comment; false for a note
    bool resolved = false;
    bool visible = false;  // the note's box shows all the time
    // The date-time stamps of the entries as read from a file, the opening
    // comment's first, then the replies'.
    std::vector<std::string> dates;
    std::optional<NoteBox> note_box;
    // The note is saved with its author's name as a line of its own above the
    // text, as the note shows it here. False for a note read from a file whose
    // text held no such line, so a save gives back the text as it was.
    bool author_line = true;

    friend bool operator==(const Comment&, const Comment&) = default;
};

}  // namespace calvix::model
