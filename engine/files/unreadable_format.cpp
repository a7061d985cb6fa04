// engine/files/unreadable_format.cpp — signatures of gzip, BIFF2 to BIFF4
// and flat OpenDocument spreadsheets.
#include "engine/files/unreadable_format.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/wide_text_encoding.h"

namespace calvix::engine {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSaveAsXlsx =
    "Save it as .xlsx in the program that made it and try again.";

constexpr std::string_view kUndamagedCopy = "Open an undamaged copy of it instead.";
constexpr std::string_view kCutBiff2 =
    "a damaged .xls file in the older BIFF2 format, cut short inside its first record";
constexpr std::string_view kCutBiff3 =
    "a damaged .xls file in the older BIFF3 format, cut short inside its first record";
constexpr std::string_view kCutBiff4 =
    "a damaged .xls file in the older BIFF4 format, cut short inside its first record";

std::uint16_t u16_at(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The gzip member header: its magic number and the deflate method, the only
// one gzip defines.
bool is_gzip(std::string_view bytes) noexcept {
    return bytes.starts_with("\x1F\x8B\x08"sv);
}

// The BIFF version a BOF record's type names: 0x0009 in BIFF2, 0x0209 in
// BIFF3, 0x0409 in BIFF4; 0 for any other type.
int bof_biff_version(std::uint16_t type) noexcept {
    return type == 0x0009 ? 2 : type == 0x0209 ? 3 : type == 0x0409 ? 4 : 0;
}

// The BIFF2, BIFF3 or BIFF4 version of a bare record stream, told by its
// first record: a BOF (0x0009, 0x0209 or 0x0409) whose body holds a version
// word and a known substream type (worksheet 0x10, chart 0x20, macro sheet
// 0x40, and the BIFF4 workbook 0x100). 0 for anything else. Only those
// first eight bytes are asked for: a damaged length or a file cut short
// after them is still that format, not text.
int biff_version(std::string_view bytes) noexcept {
    if (bytes.size() < 8) return 0;
    const std::uint16_t type = u16_at(bytes, 0);
    const std::uint16_t length = u16_at(bytes, 2);
    const int version = bof_biff_version(type);
    if (version == 0 || length < 4) return 0;
    const std::uint16_t substream = u16_at(bytes, 6);
    const bool known = substream == 0x0010 || substream == 0x0020 || substream == 0x0040 ||
                       (version == 4 && substream == 0x0100);
    return known ? version : 0;
}

// The BIFF2, BIFF3 or BIFF4 version of a stream cut short inside its first
// record: the BOF's type and a length a BOF can have (4 to 16 bytes), with
// fewer than eight bytes in all. 0 for anything else. Such a file is no
// text either: it is refused as damaged.
int cut_biff_version(std::string_view bytes) noexcept {
    if (bytes.size() < 4 || bytes.size() >= 8) return 0;
    const std::uint16_t type = u16_at(bytes, 0);
    const std::uint16_t length = u16_at(bytes, 2);
    if (length < 4 || length > 16) return 0;
    return bof_biff_version(type);
}

// The ASCII characters of UTF-16 or UTF-32 text, each other unit as 0x80.
std::string ascii_of_wide_text(std::string_view bytes, WideEncoding encoding) {
    const bool little_endian =
        encoding == WideEncoding::Utf16Le || encoding == WideEncoding::Utf32Le;
    const std::size_t unit =
        encoding == WideEncoding::Utf32Le || encoding == WideEncoding::Utf32Be ? 4 : 2;
    std::string out;
    out.reserve(bytes.size() / unit);
    for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < unit; ++k)
            v |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])}
                 << (8 * (little_endian ? k : unit - 1 - k));
        out += v < 0x80 ? static_cast<char>(v) : '\x80';
    }
    return out;
}

// Whether the text's root start tag names the OpenDocument spreadsheet
// type (or its template) as its MIME type: a whole document in one XML
// file. The package form keeps the type in its `mimetype` entry instead.
// A document saved as UTF-16 or UTF-32 is read by its ASCII characters, all
// the test needs; every other character stands as one byte above ASCII.
bool is_flat_spreadsheet(std::string_view bytes) {
    std::string_view head = bytes.substr(0, std::min(bytes.size(), kFlatDocumentHeadBytes));
    std::string narrowed;
    if (const WideTextEncoding wide = detect_wide_text_encoding(head);
        wide.encoding != WideEncoding::None) {
        narrowed = ascii_of_wide_text(head.substr(wide.mark_bytes), wide.encoding);
        head = narrowed;
    }
    if (head.starts_with("\xEF\xBB\xBF"sv)) head.remove_prefix(3);
    // Past the XML declaration, comments and processing instructions.
    std::size_t at = 0;
    while ((at = head.find('<', at)) != std::string_view::npos) {
        if (at + 1 < head.size() && head[at + 1] != '?' && head[at + 1] != '!') break;
        ++at;
    }
    if (at == std::string_view::npos) return false;
    const std::size_t end = head.find('>', at);
    if (end == std::string_view::npos) return false;
    const std::string_view tag = head.substr(at, end - at);
    return tag.find("mimetype=\"application/vnd.oasis.opendocument.spreadsheet"sv) !=
               std::string_view::npos ||
           tag.find("mimetype='application/vnd.oasis.opendocument.spreadsheet"sv) !=
               std::string_view::npos;
}

}  // namespace

std::optional<UnreadableFormat> unreadable_format(std::string_view bytes) {
    if (is_gzip(bytes))
        return UnreadableFormat{"a gzip-compressed file",
                                "Decompress it first, then open the file inside."};
    switch (biff_version(bytes)) {
        case 2:
            return UnreadableFormat{"an .xls file in the older BIFF2 format", kSaveAsXlsx};
        case 3:
            return UnreadableFormat{"an .xls file in the older BIFF3 format", kSaveAsXlsx};
        case 4:
            return UnreadableFormat{"an .xls file in the older BIFF4 format", kSaveAsXlsx};
        default:
            break;
    }
    switch (cut_biff_version(bytes)) {
        case 2:
            return UnreadableFormat{kCutBiff2, kUndamagedCopy};
        case 3:
            return UnreadableFormat{kCutBiff3, kUndamagedCopy};
        case 4:
            return UnreadableFormat{kCutBiff4, kUndamagedCopy};
        default:
            break;
    }
    if (is_flat_spreadsheet(bytes))
        return UnreadableFormat{"a flat OpenDocument spreadsheet (.fods)",
                                "Save it as .ods or .xlsx in the program that made it and try "
                                "again."};
    return std::nullopt;
}

std::optional<std::string> unreadable_format_refusal(std::string_view source,
                                                     std::string_view bytes) {
    const std::optional<UnreadableFormat> unreadable = unreadable_format(bytes);
    if (!unreadable) return std::nullopt;
    return "'" + std::string(source) + "' is " + std::string(unreadable->what) +
           ", which Tessary can't open. " + std::string(unreadable->advice);
}

}  // namespace calvix::engine
