// formats/xlsb/tests/xlsb_builder.h — writes XLSB records and packages for the
// tests: the readers are checked against parts whose every byte is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/shared/tests/zip_builder.h"

namespace calvix::xlsx::xlsb_test {

// Builds small XLSB inputs from the bytes up: little-endian numbers and counted UTF-16 strings
// become payloads, rec frames them with a type and size, and the framed records are joined into
// workbook, shared-string and sheet streams. package then zips finished streams with the content
// types and relationships that lead a reader to them. Arguments are written unchecked, so a test
// can frame an out-of-range row or state correctly.
inline std::string u32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

// Writes the low half of the bit pattern first, so 1.0 (0x3FF0000000000000) ends in the bytes F0
// 3F.
inline std::string f64(double x) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof x);
    __builtin_memcpy(&bits, &x, sizeof x);
    return u32(static_cast<std::uint32_t>(bits)) + u32(static_cast<std::uint32_t>(bits >> 32));
}

// XLWideString of ASCII or UTF-16 units.
inline std::string wide(std::u16string_view text) {
    // The prefix counts UTF-16 units, not bytes: abc gives 3 and then six bytes.
    std::string out = u32(static_cast<std::uint32_t>(text.size()));
    for (const char16_t u : text)
        out += static_cast<char>(u & 0xFF), out += static_cast<char>(u >> 8);
    return out;
}
// Widens char by char without decoding, so text beyond ASCII must use the UTF-16 overload.
inline std::string wide(std::string_view ascii) {
    return wide(std::u16string(ascii.begin(), ascii.end()));
}

// A record: its type (one or two bytes) and size (7 bits a byte), then the payload.
inline std::string rec(std::uint16_t type, std::string_view payload = {}) {
    std::string out;
    // A type of 128 or more puts its low seven bits first with the high bit set, then the rest:
    // 156 becomes 9C 01.
    if (type < 128) {
        out += static_cast<char>(type);
    } else {
        out += static_cast<char>((type & 0x7F) | 0x80);
        out += static_cast<char>(type >> 7);
    }
    std::size_t size = payload.size();
    // Runs at least once, so an empty payload still gets a size byte of 0. The high bit announces
    // another byte: 300 becomes AC 02.
    do {
        char b = static_cast<char>(size & 0x7F);
        size >>= 7;
        if (size) b = static_cast<char>(b | 0x80);
        out += b;
    } while (size);
    out += payload;
    return out;
}

// Even an empty rel_id is written as a string of length 0. A null one has the length 0xFFFFFFFF
// and must be framed with rec directly.
inline std::string sheet_entry(std::uint32_t state, std::uint32_t tab, std::string_view rel_id,
                               std::string_view name) {
    return rec(156, u32(state) + u32(tab) + wide(rel_id) + wide(name));
}

// Entries must already be framed records, as they are joined unchanged. The first field of record
// 153 carries the 1904 date switch in bit 0.
inline std::string workbook_part(const std::vector<std::string>& entries, bool date_1904 = false) {
    std::string out = rec(131) + rec(153, u32(date_1904 ? 1 : 0) + u32(0) + wide("")) + rec(143);
    for (const std::string& e : entries) out += e;
    return out + rec(144) + rec(132);
}

// Total and unique count are the same number and repeated texts are not merged, so a cell's string
// index is the position in texts.
inline std::string sst_part(const std::vector<std::string>& texts) {
    std::string out = rec(159, u32(static_cast<std::uint32_t>(texts.size())) +
                                   u32(static_cast<std::uint32_t>(texts.size())));
    for (const std::string& t : texts) out += rec(19, std::string(1, '\0') + wide(t));
    return out + rec(160);
}

// The last field counts the column spans. It is 0, so no span data follows; each span would add
// eight bytes.
inline std::string row(std::uint32_t r) {
    return rec(0, u32(r) + std::string(9, '\0') + u32(0));
}
// A value beginning with a zero byte needs a string of explicit length, since a plain literal
// would end there.
inline std::string cell(std::uint16_t type, std::uint32_t col, std::string_view value) {
    return rec(type, u32(col) + u32(0) + std::string(value));
}
// Goes behind the kept value of a formula cell: two flag bytes, token length 1, that one token
// byte and an extra-data length of 0, 11 bytes in total.
inline std::string formula_tail() {
    return std::string(2, '\0') + u32(1) + "\x1E" + u32(0);
}

// Merges belong in after_data, behind the end of the cell data (146) but before the end of the
// sheet (130).
inline std::string sheet_part(std::string_view data, std::string_view after_data = {}) {
    return rec(129) + rec(145) + std::string(data) + rec(146) + std::string(after_data) + rec(130);
}

struct SheetPart {
    std::string rel_type = "worksheet";
    std::string bytes;
};

// A package: the workbook part, shared strings when given, and one part per
// sheet, with their content types and relationships.
inline std::string package(const std::string& workbook, const std::vector<SheetPart>& sheets,
                           const std::string* sst = nullptr) {
    constexpr std::string_view kRel =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string types =
        "<?xml version=\"1.0\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/xl/workbook.bin\" "
        "ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>";
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<testing::TestEntry> entries;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Numbering starts at 1, so workbook entries must refer to the first sheet as rId1. The
        // target is relative to xl/ and takes no leading slash.
        const std::string name = "worksheets/sheet" + std::to_string(i + 1) + ".bin";
        types += "<Override PartName=\"/xl/" + name +
                 "\" ContentType=\"application/vnd.ms-excel.worksheet\"/>";
        rels += "<Relationship Id=\"rId" + std::to_string(i + 1) + "\" Type=\"" +
                std::string(kRel) + sheets[i].rel_type + "\" Target=\"" + name + "\"/>";
        entries.emplace_back("xl/" + name, sheets[i].bytes);
    }
    if (sst) {
        types +=
            "<Override PartName=\"/xl/sharedStrings.bin\" "
            "ContentType=\"application/vnd.ms-excel.sharedStrings\"/>";
        rels += "<Relationship Id=\"rIdS\" Type=\"" + std::string(kRel) +
                "sharedStrings\" Target=\"sharedStrings.bin\"/>";
        entries.emplace_back("xl/sharedStrings.bin", *sst);
    }
    entries.emplace_back("[Content_Types].xml", types + "</Types>");
    entries.emplace_back("_rels/.rels",
                         "<?xml version=\"1.0\"?><Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" +
                             std::string(kRel) +
                             "officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>");
    entries.emplace_back("xl/workbook.bin", workbook);
    entries.emplace_back("xl/_rels/workbook.bin.rels", rels + "</Relationships>");
    return testing::build_zip(entries);
}

}  // namespace calvix::xlsx::xlsb_test
