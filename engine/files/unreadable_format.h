// engine/files/unreadable_format.h — files that people open as workbooks but
// that no reader here reads: a gzip-compressed file, a legacy .xls sheet
// or workbook older than BIFF8 (BIFF2 to BIFF4: a bare record stream rather
// than a compound file) and a flat OpenDocument spreadsheet (one XML document).
//
// Their content sniffs as text or as unrecognised binary, which the open
// path would otherwise hand to delimited-text import by extension: a sheet
// of XML lines or of binary garbage, opened as if it had worked. Telling
// them apart lets the open path refuse each with a sentence saying what the
// file is. Pure and cheap: only the first bytes are looked at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::engine {

struct UnreadableFormat {
    // What the file is, as the middle of a sentence: "a gzip-compressed file".
    std::string_view what;
    // What the user can do instead, a whole sentence.
    std::string_view advice;
};

// The recognised kind, or none for every other file. Only bytes that sniff
// as text or as unrecognised are asked about.
std::optional<UnreadableFormat> unreadable_format(std::string_view bytes);

// The sentence refusing such a file opened as `source`: "'old.xls' is an
// .xls file in the older BIFF2 format, which Tessary can't open. Save it
// ...", or none for every other file. Every tool that opens files as the
// program does refuses with it.
std::optional<std::string> unreadable_format_refusal(std::string_view source,
                                                     std::string_view bytes);

// How many bytes the flat OpenDocument test reads for the root start tag.
inline constexpr std::size_t kFlatDocumentHeadBytes = 65536;

}  // namespace calvix::engine
