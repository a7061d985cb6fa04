// formats/xlsx/write/tests/dump_file_read_test.cpp — the dump tool opens files as the
// program does: the formats the program refuses by their bytes are refused
// with its sentence, not read as a sheet of text.
#include "formats/tools/dump_file_read.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::xlsx {
namespace {

using namespace std::string_view_literals;

// The bytes are handed over together with a path, so no file is needed on disk; the path serves
// for its extension and for the name quoted in the sentence.
TEST(DumpFileRead, RefusesWhatTheProgramRefuses) {
    const std::string fods =
        "<?xml version=\"1.0\"?><office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"></office:document>";
    struct Case {
        std::string path;
        std::string bytes;
        std::string sentence;
    };
    // The first case has a .csv name over gzip bytes, so it can be refused only by its content.
    // The binary strings are given their length of 12 because they contain zero bytes, at which a
    // plain C string would end.
    const Case cases[] = {
        {"a.csv", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00", 12),
         "'a.csv' is a gzip-compressed file, which Tessary can't open. Decompress it first, then "
         "open the file inside."},
        {"old.xls", std::string("\x09\x00\x04\x00\x02\x00\x10\x00\x0A\x00\x00\x00", 12),
         "'old.xls' is an .xls file in the older BIFF2 format, which Tessary can't open. Save it "
         "as .xlsx in the program that made it and try again."},
        {"data.fods", fods,
         "'data.fods' is a flat OpenDocument spreadsheet (.fods), which Tessary can't open. Save "
         "it as .ods or .xlsx in the program that made it and try again."},
    };
    for (const Case& c : cases) {
        const auto read = read_file_for_dump(c.path, c.bytes, std::nullopt);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(read.error(), c.sentence);
    }
    // The same name with real text is read, giving one cell for x and one for 1. This shows the
    // refusal above was due to the bytes and not to the name.
    const auto text = read_file_for_dump("a.csv", "x,1\n"sv, std::nullopt);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(text->workbook.sheet(0).cells().len(), 2u);
}

}  // namespace
}  // namespace calvix::xlsx
