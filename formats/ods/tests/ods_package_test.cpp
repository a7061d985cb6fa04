// formats/ods/tests/ods_package_test.cpp — the OpenDocument spreadsheet test:
// the exact entry name, its declared size and its content decide.
#include "formats/ods/ods_package.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

// Builds small zip archives in memory and checks whether is_ods_package takes them for
// spreadsheets. The first test varies the mimetype entry; the second varies the manifest, which
// counts only when no mimetype entry exists in any letter case. Both run a table of cases through
// testing::build_zip.
TEST(IsOdsPackage, TheMimetypeEntryDecides) {
    const std::string type(kOdsMimeType);
    struct Case {
        const char* what;
        std::vector<TestEntry> entries;
        bool ods;
    };
    // The third field of an entry chooses deflate over storing, and the optional fourth overrides
    // the declared size. The type is 46 bytes long, so the row declaring 46 while holding 47 shows
    // that a matching declared size alone is not enough.
    const Case cases[] = {
        {"stored first", {{"mimetype", type, false}, {"content.xml", "<x/>"}}, true},
        {"deflated, not first", {{"content.xml", "<x/>"}, {"mimetype", type, true}}, true},
        {"a line feed more (47 bytes)", {{"mimetype", type + "\n", false}}, false},
        {"other letter case", {{"MimeType", type, false}}, false},
        {"in a folder", {{"x/mimetype", type, false}}, false},
        {"the text type", {{"mimetype", "application/vnd.oasis.opendocument.text", false}}, false},
        {"declared 46, holds more",
         {{"mimetype", type + "x", false, static_cast<std::uint32_t>(type.size())}},
         false},
        {"no mimetype", {{"content.xml", "<x/>"}}, false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and c.what names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(is_ods_package(testing::build_zip(c.entries)), c.ods) << c.what;
    // Input that is no readable zip, or is empty, must give false.
    EXPECT_FALSE(is_ods_package("PK\x05\x06 damaged"));
    EXPECT_FALSE(is_ods_package(""));
}

TEST(IsOdsPackage, WithoutAMimetypeEntryTheManifestDecides) {
    const std::string type(kOdsMimeType);
    const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    // The prefix is m and the media type precedes the path in the second entry, so a reader must
    // go by namespace and attribute name, not by prefix or order.
    const auto manifest = [&](std::string_view path, std::string_view media_type) {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE m:manifest PUBLIC \"-//x//DTD Manifest "
               "1.0//EN\" "
               "\"Manifest.dtd\">\n<m:manifest xmlns:m=\"" +
               ns + "\"><m:file-entry m:full-path=\"content.xml\" m:media-type=\"text/xml\"/>" +
               "<m:file-entry m:media-type=\"" + std::string(media_type) + "\" m:full-path=\"" +
               std::string(path) + "\"/></m:manifest>";
    };
    struct Case {
        const char* what;
        std::vector<TestEntry> entries;
        bool ods;
    };
    // A stray "<" after the complete manifest still gives true, whereas one cut off inside its
    // root tag gives false.
    const Case cases[] = {
        {"the package entry has the type",
         {{"content.xml", "<x/>"}, {"META-INF/manifest.xml", manifest("/", type)}},
         true},
        {"the text type", {{"META-INF/manifest.xml", manifest("/", type + "-x")}}, false},
        {"only another entry has the type",
         {{"META-INF/manifest.xml", manifest("Object 1/", type)}},
         false},
        {"a wrong mimetype entry is not overruled",
         {{"mimetype", "application/vnd.oasis.opendocument.text", false},
          {"META-INF/manifest.xml", manifest("/", type)}},
         false},
        {"a mimetype entry in other letters is not overruled",
         {{"MimeType", type, false}, {"META-INF/manifest.xml", manifest("/", type)}},
         false},
        {"damage after the entry", {{"META-INF/manifest.xml", manifest("/", type) + "<"}}, true},
        {"unreadable manifest", {{"META-INF/manifest.xml", "<m:manifest"}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_ods_package(testing::build_zip(c.entries)), c.ods) << c.what;
}

}  // namespace
}  // namespace calvix::xlsx
