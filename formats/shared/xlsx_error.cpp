// formats/shared/xlsx_error.cpp — display texts of XlsxError and the import-note rule.
#include "formats/shared/xlsx_error.h"

#include <algorithm>

namespace calvix::xlsx {

// Builds the text shown for an error and guards what enters the import notes. Both push functions
// ask can_take first, so a full list or a repeated text leaves the notes unchanged, without
// telling the caller.
std::string XlsxError::display() const {
    std::string_view lead;
    switch (kind) {
        case Kind::Zip:
            lead = "the file is not a valid zip package: ";
            break;
        case Kind::Xml:
            lead = "the file contains invalid XML: ";
            break;
        case Kind::Invalid:
            lead = "the file is not a valid spreadsheet: ";
            break;
        case Kind::TooLarge:
            lead = "the file is too large: ";
            break;
        case Kind::Bound:
            lead = "a part of the file is larger than the reader takes: ";
            break;
    }
    // A kind matching no case would leave lead empty, giving the message alone.
    std::string out(lead);
    out += message;
    return out;
}

namespace {

bool can_take(const ImportNotes& notes, std::string_view text) {
    // The size test comes first, so a full list is not searched.
    return notes.size() < kMaxImportNotes &&
           std::find(notes.begin(), notes.end(), text) == notes.end();
}

}  // namespace

void push_import_note(ImportNotes& notes, std::string_view text) {
    if (can_take(notes, text)) notes.emplace_back(text);
}

void push_import_note_owned(ImportNotes& notes, std::string&& text) {
    if (can_take(notes, text)) notes.push_back(std::move(text));
}

}  // namespace calvix::xlsx
