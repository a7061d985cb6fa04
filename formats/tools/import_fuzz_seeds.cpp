// formats/tools/import_fuzz_seeds.cpp — writes the seed inputs of the import fuzz targets
// (fuzz/corpus/cfb, encrypted, xlsb, xls, biff_formula, delimited, ods) from the test builders and
// the encrypted-package fixtures. Run from the source root.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/cfb/cfb_builder.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xlsb/tests/xlsb_builder.h"
namespace fs = std::filesystem;
using namespace calvix::xlsx;
// Builds the seed inputs in memory as byte strings and writes each to its fuzz target's directory
// under fuzz/corpus. main calls the builders of the test suites, or spells the bytes out, and
// hands the result to put; the encrypted seeds start from fixture files that rd loads whole. Paths
// are relative, so the working directory decides where files are read and written. Outside cfb and
// encrypted, each seed carries one lead byte before its payload, and that byte is part of the
// input format the seeds follow.
std::string rd(const std::string& p) {
    std::ifstream i(p, std::ios::binary);
    std::ostringstream o;
    o << i.rdbuf();
    return o.str();
}
// Creates missing parent directories and replaces a seed of the same name, so a second run
// rewrites the set. Binary mode matters: text mode on Windows would turn each line feed into two
// bytes and change the seed.
void put(const std::string& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}
int main() {
    const std::string D = "formats/encrypted/tests/data/";
    // The compound file format keeps streams under 4096 bytes in the mini stream, so 5000 bytes
    // and 3 bytes fall on either side of that cutoff.
    put("fuzz/corpus/cfb", "streams",
        cfb_builder::build(
            {{"Workbook", std::string(5000, 'w')}, {"small", "abc"}, {"Inner", "x", true}})
            .bytes);
    cfb_builder::Options big;
    // The shift is a power of two: 1 << 12 gives 4096-byte sectors, the size that goes with major
    // version 4. The 9000-byte stream then needs three sectors, the last one partly filled.
    big.sector_shift = 12;
    big.major_version = 4;
    put("fuzz/corpus/cfb", "sectors4096",
        cfb_builder::build({{"Workbook", std::string(9000, 'w')}}, big).bytes);
    for (const char* n : {"standard_aes128", "agile_sha512_aes256", "agile_salt8_sha512_aes128"}) {
        std::string info = rd(D + n + ".info"), pkg = rd(D + n + ".package");
        // Spin counts above the fuzz limit would only test the refusal.
        std::string len = {char(info.size()), char(info.size() >> 8), char(info.size() >> 16),
                           char(info.size() >> 24)};
        // The four length bytes, lowest first, mark where the info part ends and the package
        // begins. The package is cut to its first 600 bytes to keep the seed small.
        put("fuzz/corpus/encrypted", n, len + info + pkg.substr(0, 600));
    }
    using namespace xlsb_test;
    const std::string wb = workbook_part({sheet_entry(0, 1, "rId1", "S")});
    const std::string sst = sst_part({"a", "b"});
    // One row with four kinds of cell: shared text 1 (the "b" of sst), the double 2, an RK number
    // and a formula with the cached value 1. In the RK value 0x192 (402) the low two bits are 2,
    // meaning an integer, and 402 >> 2 gives 100.
    const std::string sheet =
        sheet_part(row(0) + cell(7, 0, u32(1)) + cell(5, 1, f64(2)) + cell(2, 2, u32(0x192)) +
                       cell(9, 3, f64(1) + formula_tail()),
                   rec(176, u32(0) + u32(1) + u32(0) + u32(1)));
    // The zero lead byte is built by count, because a plain "\0" literal would end at once and add
    // nothing.
    put("fuzz/corpus/xlsb", "package",
        std::string(1, '\0') + package(wb, {{"worksheet", sheet}}, &sst));
    put("fuzz/corpus/xlsb", "workbook", "\x01" + wb);
    put("fuzz/corpus/xlsb", "strings", "\x02" + sst);
    put("fuzz/corpus/xlsb", "sheet", "\x03" + sheet + rec(35, u32(0)) + rec(36));
    // Mixes a number, a date, a percentage, a boolean and a formula-like text, with both line feed
    // and CR LF row ends. The quoted field reads as q,"x" once its doubled quotes are undone.
    put("fuzz/corpus/delimited", "typed",
        std::string("\x01") + "n,1,2024-01-31,12%,TRUE\n\"q,\"\"x\"\"\",=A1\r\n");
    put("fuzz/corpus/delimited", "semicolons", std::string("\x00", 1) + "a;b;c\n1;2;3\n");
    // The length 10 is needed because the text holds zero bytes: two for the byte order mark and
    // two for each of the four characters. The literal is split after \xFE because the letter a
    // would otherwise be read as another hex digit.
    put("fuzz/corpus/delimited", "utf16",
        std::string("\x05") + std::string("\xFF\xFE"
                                          "a\0,\0b\0\n\0",
                                          10));
    // The bytes above 0x7F do not form valid UTF-8 here: \xE9 is followed by a comma, not a
    // continuation byte. The lead byte stands in its own literal since the c of "caf" is a hex
    // digit.
    put("fuzz/corpus/delimited", "cp1252", std::string("\x01") + "caf\xE9,\xC7\xE1\xD3\n");
    // A text past a cell's limit: 42,000 characters, every third of two bytes.
    std::string long_text;
    for (int i = 0; i < 14000; ++i) long_text += "ab\xC3\xA9";
    // The same long text comes once quoted and once bare, so both ways of reading a field meet it.
    put("fuzz/corpus/delimited", "long_field",
        std::string("\x00", 1) + "a,\"" + long_text + "\",b\n" + long_text + ",c\n");
    const std::string content =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:"
        "spreadsheet><table:table table:name=\"T\"><table:table-row "
        "table:number-rows-repeated=\"2\"><table:table-cell office:value-type=\"float\" "
        "office:value=\"1\"/><table:table-cell table:number-columns-spanned=\"2\"><text:p>a "
        "<text:s text:c=\"2\"/>b</text:p></table:table-cell><table:table-cell "
        "office:value-type=\"date\" office:date-value=\"2024-01-31T12:00:00\"/><table:table-cell "
        "table:number-columns-repeated=\"100\"/></table:table-row></table:table></"
        "office:spreadsheet></office:body></office:document-content>";
    put("fuzz/corpus/ods", "content", "\x07" + content);
    // A long text, and between the cells a comment and an attribute that
    // span thousands of the 7-byte pieces the content is read in.
    const std::string long_cell =
        "<table:table-cell><text:p>" + long_text + "</text:p></table:table-cell>";
    std::string long_content = content;
    // Replacing zero characters inserts the new row before the existing one. The search text ends
    // in a space, so it matches the row tag that has attributes. The edit is made on a copy, as
    // the package seed below still needs the short content.
    long_content.replace(long_content.find("<table:table-row "), 0,
                         "<table:table-row>" + long_cell + "<!--" + std::string(65536, 'x') +
                             "--><table:unknown table:note=\"" + std::string(65536, 'y') + "\"/>" +
                             long_cell + "</table:table-row>");
    put("fuzz/corpus/ods", "long_token", "\x07" + long_content);
    // The mimetype entry comes first, as the OpenDocument package format asks.
    put("fuzz/corpus/ods", "package",
        std::string(1, '\0') +
            testing::build_zip(
                {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
                 {"META-INF/manifest.xml",
                  "<manifest:manifest "
                  "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"},
                 {"content.xml", content}}));
    {
        using namespace xls_builder;
        Book book;
        // The records depend on each other: number format 164 is defined as 0.00 before the 0x00E0
        // record refers to it by that number.
        book.globals = {record(0x00FC, Data().u32(1).u32(1).str16("s").s),
                        record(0x041E, Data().u16(164).u16(4).u8(0).raw("0.00").s),
                        record(0x00E0, Data().u16(0).u16(164).zeros(16).s),
                        record(0x01AE, Data().u16(1).u16(0x0401).s),
                        record(0x0017, Data().u16(1).u16(0).u16(0).u16(0).s),
                        name("\x06", tok_area3d(0, 0, 9, 0, 2), 1, 0x0020)};
        // The RK value 0x16 (22) is the integer 5, by the same low-bit rule as above. The two
        // formulas in rows 3 and 4 both point at row 3, column 0, and the shared definition
        // follows the first of them directly. The last record merges rows 5 to 6 over columns 0 to
        // 1.
        book.sheets.push_back(
            {"S",
             {number(0, 0, 1.5, 0), rk(0, 1, 0x16), label(1, 0, "t"),
              record(0x00FD, Data().u16(1).u16(1).u16(0).u32(0).s),
              formula(2, 0, 3, tok_ref(0, 0) + tok_int(2) + "\x03"),
              formula(3, 0, 4, shared_ref(3, 0)), shrfmla(tok_ref(0, 0) + tok_int(1) + "\x05"),
              formula(4, 0, 4, shared_ref(3, 0)),
              record(0x00E5, Data().u16(1).u16(5).u16(6).u16(0).u16(1).s)}});
        put("fuzz/corpus/xls", "file", std::string(1, '\0') + book.file());
        put("fuzz/corpus/xls", "stream", "\x01" + book.stream());
        // Mode 0 with the tokens up to the middle, mode 2 (names), and an
        // array constant with its extra bytes.
        put("fuzz/corpus/biff_formula", "cell",
            std::string(1, static_cast<char>(63 << 2)) + tok_ref(0, 0) + tok_int(2) + "\x03");
        // The low two bits of the lead byte hold the mode and the upper six the split, so (63 <<
        // 2) | 2 is 254: the highest split with mode 2.
        put("fuzz/corpus/biff_formula", "name",
            std::string(1, static_cast<char>((63 << 2) | 2)) + tok_area3d(1, 0, 65535, 0, 1));
        // Eight token bytes come before 17 extra bytes, which describe one row of two values, the
        // number 1 and the text x. The split of 21 out of 63 is one third, close to 8 of 25 bytes.
        put("fuzz/corpus/biff_formula", "array",
            std::string(1, static_cast<char>(21 << 2)) + Data().u8(0x20).zeros(7).s +
                Data().u8(1).u16(0).u8(1).f64(1).u8(2).u16(1).u8(0).u8('x').s);
    }
}
