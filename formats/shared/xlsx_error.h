// formats/shared/xlsx_error.h — XlsxError, the one error of the xlsx reader and writer,
// and the import-note list that a read fills alongside its result.
//
// Every failure of a package read ends as one XlsxError whose kind says where
// it lies (the zip container, the XML, the spreadsheet structure, a size
// limit, a bound of the reader that well-formed content passed) and whose
// message says what is wrong. Import notes are the non-fatal remarks of a
// read: bounded in number and free of repeats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

struct XlsxError {
    // Bound: the content is well-formed but holds more than the reader takes
    // of it (the elements of one part); unlike TooLarge it ends no read.
    enum class Kind { Zip, Xml, Invalid, TooLarge, Bound };

    Kind kind = Kind::Invalid;
    std::string message;

    static XlsxError zip(std::string message) { return {Kind::Zip, std::move(message)}; }
    static XlsxError xml(std::string message) { return {Kind::Xml, std::move(message)}; }
    static XlsxError invalid(std::string message) { return {Kind::Invalid, std::move(message)}; }
    static XlsxError too_large(std::string message) { return {Kind::TooLarge, std::move(message)}; }
    static XlsxError bound(std::string message) { return {Kind::Bound, std::move(message)}; }

    // Whether the error lies in one part's XML, as text that names it (the
    // XML itself, or a bound its elements passed).
    bool in_part_xml() const noexcept { return kind == Kind::Xml || kind == Kind::Bound; }

    // The text shown to the user: a sentence naming the kind, then the message.
    std::string display() const;

    friend bool operator==(const XlsxError&, const XlsxError&) = default;
};

// The import notes of one read, in the order they were added.
using ImportNotes = std::vector<std::string>;

// Adds a copy of `text` unless the list is full or already holds an equal note.
void push_import_note(ImportNotes& notes, std::string_view text);

// The same rule for a text already built and owned; a refused text is dropped.
void push_import_note_owned(ImportNotes& notes, std::string&& text);

}  // namespace calvix::xlsx
