// xlsx/ods/tests/ods_package_test.cpp — the OpenDocument spreadsheet test:
// the exact entry name, its declared size and its content decide.
#include "xlsx/ods/ods_package.h"

#include <gtest/gtest.h>

#include "xlsx/tests/zip_builder.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

// Each rejected case is stopped at a different point of the test. Extra or foreign text fails on
// the declared size: 47 bytes, or 39 for the text type, against 46. "MimeType" is found by the
// lookup, which ignores case, but fails the exact name comparison. The case that declares 46 bytes
// but holds 47 passes both checks, so reading the part has to reject it.
TEST(IsOdsPackage, TheMimetypeEntryDecides) {
    const std::string type(kOdsMimeType);
    struct Case {
        const char* what;
        std::vector<TestEntry> entries;
        bool ods;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(is_ods_package(testing::build_zip(c.entries)), c.ods) << c.what;
    // Bytes that don't open as a package give false, not an error, even when they begin with a zip
    // signature.
    EXPECT_FALSE(is_ods_package("PK\x05\x06 damaged"));
    EXPECT_FALSE(is_ods_package(""));
}

}  // namespace
}  // namespace calvix::xlsx
