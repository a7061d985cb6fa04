// engine/files/tests/unreadable_format_test.cpp — gzip, BIFF2 to BIFF4 and
// flat OpenDocument files are refused by name instead of being opened as
// delimited text.
#include "engine/files/unreadable_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/crc32.h"
#include "engine/files/sniff.h"
#include "engine/files/workbook_loading.h"

namespace calvix::engine {
namespace {

using namespace std::string_view_literals;

void put_u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8);
}
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

void record(std::string& out, std::uint16_t type, std::string_view body) {
    put_u16(out, type);
    put_u16(out, static_cast<std::uint16_t>(body.size()));
    out += body;
}

// A one-cell sheet as a bare BIFF2, BIFF3 or BIFF4 record stream: a BOF of
// the version's record type, an INTEGER (BIFF2) or NUMBER cell, an EOF.
std::string biff_sheet(int version, std::uint16_t substream) {
    std::string bof;
    put_u16(bof, version == 2 ? 0x0002 : 0x0000);
    put_u16(bof, substream);
    if (version > 2) put_u16(bof, 0);  // build
    std::string out;
    record(out, version == 2 ? 0x0009 : version == 3 ? 0x0209 : 0x0409, bof);
    std::string cell;
    put_u16(cell, 0), put_u16(cell, 0);  // row, column
    if (version == 2) {
        cell += std::string(3, '\0');  // cell attributes
        put_u16(cell, 42);
        record(out, 0x0002, cell);
    } else {
        put_u16(cell, 15);  // XF
        const double v = 42;
        cell.append(reinterpret_cast<const char*>(&v), 8);
        record(out, 0x0203, cell);
    }
    record(out, 0x000A, {});
    return out;
}

// A gzip member holding `data` in one stored deflate block.
std::string gzip_of(std::string_view data) {
    std::string out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += '\x01';  // final block, stored
    put_u16(out, static_cast<std::uint16_t>(data.size()));
    put_u16(out, static_cast<std::uint16_t>(~data.size()));
    out += data;
    put_u32(out, crc32(0, data));
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

// The BIFF record stream with its BOF's length field set to `length`.
std::string with_bof_length(std::string bytes, std::uint16_t length) {
    bytes[2] = static_cast<char>(length & 0xFF), bytes[3] = static_cast<char>(length >> 8);
    return bytes;
}

// The UTF-8 text as UTF-16 or UTF-32 code units (it holds ASCII only),
// behind a byte-order mark when `mark`.
std::string widened(std::string_view text, std::size_t unit, bool little_endian, bool mark) {
    std::string out;
    const auto put = [&](std::uint32_t v) {
        for (std::size_t k = 0; k < unit; ++k)
            out += static_cast<char>(v >> (8 * (little_endian ? k : unit - 1 - k)));
    };
    if (mark) put(0xFEFF);
    for (const char c : text) put(static_cast<unsigned char>(c));
    return out;
}

// A flat OpenDocument document of the given MIME type with one cell.
std::string flat_document(std::string_view mime_type, char quote = '"') {
    std::string out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n";
    out += "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" ";
    out += "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" ";
    out += "office:version=\"1.3\" office:mimetype=";
    out += quote;
    out += mime_type;
    out += quote;
    out +=
        "><office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"42\"/>"
        "</table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document>\n";
    return out;
}

TEST(UnreadableFormat, EachIsRefusedNamingWhatItIs) {
    constexpr std::string_view kSaveAsXlsx =
        "Save it as .xlsx in the program that made it and try again.";
    constexpr std::string_view kSaveAsOds =
        "Save it as .ods or .xlsx in the program that made it and try again.";
    const std::string fods = flat_document("application/vnd.oasis.opendocument.spreadsheet")
                                 .substr(3);  // without its UTF-8 mark
    struct Case {
        std::string source, bytes;
        std::string what;
        std::string_view advice;
    };
    const Case cases[] = {
        {"old.xls", biff_sheet(2, 0x0010), "an .xls file in the older BIFF2 format", kSaveAsXlsx},
        {"old.xls", biff_sheet(3, 0x0010), "an .xls file in the older BIFF3 format", kSaveAsXlsx},
        {"old.xls", biff_sheet(4, 0x0010), "an .xls file in the older BIFF4 format", kSaveAsXlsx},
        {"book.xlw", biff_sheet(4, 0x0100), "an .xls file in the older BIFF4 format", kSaveAsXlsx},
        {"chart.xlc", biff_sheet(3, 0x0020), "an .xls file in the older BIFF3 format", kSaveAsXlsx},
        {"report.xls", gzip_of(biff_sheet(4, 0x0010)), "a gzip-compressed file",
         "Decompress it first, then open the file inside."},
        {"report.xlsx", gzip_of("a,b\n"), "a gzip-compressed file",
         "Decompress it first, then open the file inside."},
        {"data.fods", flat_document("application/vnd.oasis.opendocument.spreadsheet"),
         "a flat OpenDocument spreadsheet (.fods)",
         "Save it as .ods or .xlsx in the program that made it and try again."},
        {"data.xml", flat_document("application/vnd.oasis.opendocument.spreadsheet-template", '\''),
         "a flat OpenDocument spreadsheet (.fods)",
         "Save it as .ods or .xlsx in the program that made it and try again."},
        // A damaged BOF length, or a file cut short inside the BOF's body:
        // the first eight bytes still tell the format.
        {"old.xls", with_bof_length(biff_sheet(4, 0x0010), 0xFFFF),
         "an .xls file in the older BIFF4 format", kSaveAsXlsx},
        {"old.xls", with_bof_length(biff_sheet(2, 0x0010), 6).substr(0, 8),
         "an .xls file in the older BIFF2 format", kSaveAsXlsx},
        {"old.xls", biff_sheet(3, 0x0010).substr(0, 9), "an .xls file in the older BIFF3 format",
         kSaveAsXlsx},
        // Cut short inside the first record, before its substream type.
        {"old.xls", biff_sheet(4, 0x0010).substr(0, 7),
         "a damaged .xls file in the older BIFF4 format, cut short inside its first record",
         "Open an undamaged copy of it instead."},
        {"old.xls", biff_sheet(2, 0x0010).substr(0, 5),
         "a damaged .xls file in the older BIFF2 format, cut short inside its first record",
         "Open an undamaged copy of it instead."},
        {"old.xls", biff_sheet(3, 0x0010).substr(0, 4),
         "a damaged .xls file in the older BIFF3 format, cut short inside its first record",
         "Open an undamaged copy of it instead."},
        // Saved as UTF-16 or UTF-32, with its mark or without.
        {"data.fods", widened(fods, 2, true, true), "a flat OpenDocument spreadsheet (.fods)",
         kSaveAsOds},
        {"data.fods", widened(fods, 2, false, false), "a flat OpenDocument spreadsheet (.fods)",
         kSaveAsOds},
        {"data.fods", widened(fods, 4, true, false), "a flat OpenDocument spreadsheet (.fods)",
         kSaveAsOds},
        {"data.fods", widened(fods, 4, false, true), "a flat OpenDocument spreadsheet (.fods)",
         kSaveAsOds},
    };
    for (const Case& c : cases) {
        const SniffedFormat kind = sniff_file_format(c.bytes);
        EXPECT_TRUE(kind == SniffedFormat::Text || kind == SniffedFormat::Unrecognized);
        auto loaded = load_workbook_bytes(c.source, SniffedBytes(c.bytes), false);
        ASSERT_FALSE(loaded) << c.what;
        EXPECT_EQ(loaded.error(), "'" + c.source + "' is " + c.what +
                                      ", which Tessary can't open. " + std::string(c.advice));
    }
}

TEST(UnreadableFormat, OtherFilesAreNotTakenForThem) {
    std::string biff5 = biff_sheet(4, 0x0010);
    biff5[1] = '\x08';  // a BIFF5/8 BOF, 0x0809, outside a compound file
    std::string unknown_substream = biff_sheet(3, 0x0010);
    unknown_substream[6] = '\x11';
    const std::string cases[] = {
        "a,b\n1,2\n",
        "<table><tr><td>1</td></tr></table>",
        // An ODS manifest names the type on an entry, not on its root.
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "</manifest:manifest>",
        flat_document("application/vnd.oasis.opendocument.text"),
        biff5,
        unknown_substream,
        with_bof_length(biff_sheet(3, 0x0010), 2),
        with_bof_length(biff_sheet(3, 0x0010), 2).substr(0, 6),
        with_bof_length(biff_sheet(3, 0x0010), 17).substr(0, 6),
        biff_sheet(3, 0x0010).substr(0, 3),
        widened(flat_document("application/vnd.oasis.opendocument.text"), 2, true, true),
        "\x1F\x8B",
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(unreadable_format(bytes)) << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace calvix::engine
