// formats/xlsx/tests/protection_reader_test.cpp — sheet protection flags, password
// hashes in both forms, allow-edit ranges and the workbook structure hash.
#include "formats/xlsx/protection_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "model/protection/edit_range.h"

namespace calvix::xlsx {
namespace {

using model::PasswordHash;
using testing::tree;

// With a prefix, a first letter from a to z is raised, so "password" under "workbook" becomes
// "workbookPassword", while "_y", "Already" and a name opening with the UTF-8 byte 0xC3 are
// appended unchanged. An empty prefix leaves the name as written. An empty name gives an empty
// result, not the bare prefix.
TEST(ProtectionAttrName, PrefixRaisesAnAsciiLowerCaseFirstLetter) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* result;
    } cases[] = {
        {"workbook", "algorithmName", "workbookAlgorithmName"},
        {"workbook", "password", "workbookPassword"},
        {"", "spinCount", "spinCount"},
        {"workbook", "", ""},
        {"x", "Already", "xAlready"},
        {"x", "_y", "x_y"},
        {"x", "\xC3\xA9t\xC3\xA9", "x\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protection_attr_name(c.prefix, c.name), c.result) << c.prefix << "/" << c.name;
}

// The result has two levels: nullopt means the element has no password attribute that counts,
// while a PasswordHash may still be one that could not be read. The element's own name plays no
// part.
std::optional<PasswordHash> hash_of(std::string_view attrs, std::string_view prefix = {}) {
    return read_password_hash(tree("<e " + std::string(attrs) + "/>"), prefix);
}

// This is the result for a password that is present but unreadable: empty texts and a spin count
// of 0. It differs from nullopt, so a garbled password is not mistaken for an absent one.
const PasswordHash kEmptyIterated{PasswordHash::Iterated{}};

TEST(ReadPasswordHash, LegacyHexadecimalPassword) {
    // A legacy value is a 16-bit number, from 0 to FFFF. Outer spaces, one plus sign and leading
    // zeros are accepted, so " +000cc1a " reads as 0xCC1A although it has seven digits, but 1CC1A
    // is too large. A '0' is a real hash of zero, not an unreadable one.
    struct Case {
        const char* attrs;
        std::optional<PasswordHash> hash;
    } cases[] = {
        {"password='CC1A'", PasswordHash::Legacy{0xCC1A}},
        {"password='cc1a'", PasswordHash::Legacy{0xCC1A}},
        {"password=' +000cc1a '", PasswordHash::Legacy{0xCC1A}},
        {"password='FFFF'", PasswordHash::Legacy{0xFFFF}},
        {"password='0'", PasswordHash::Legacy{0}},
        // Values that do not read still carry a (matching-nothing) password.
        {"password='-CC1A'", kEmptyIterated},
        {"password='CG1A'", kEmptyIterated},
        {"password='1CC1A'", kEmptyIterated},
        {"password=''", kEmptyIterated},
        {"password='+'", kEmptyIterated},
        {"password='0x1A'", kEmptyIterated},
        {"other='1'", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hash_of(c.attrs), c.hash) << c.attrs;
}

// When both forms are present the iterated one wins, so password='CC1A' is ignored here. The space
// before SHA-512 is kept as part of the text, while the space after 100000 does not stop the
// number from being read.
TEST(ReadPasswordHash, IteratedFormTakesItsTextsAsWritten) {
    EXPECT_EQ(hash_of("algorithmName=' SHA-512' hashValue='aGFzaA==' saltValue='c2FsdA==' "
                      "spinCount='100000 ' password='CC1A'"),
              (PasswordHash::Iterated{" SHA-512", "aGFzaA==", "c2FsdA==", 100000}));
    // A single iterated attribute is enough to choose that form; the absent ones become empty
    // texts and a zero spin count.
    EXPECT_EQ(hash_of("hashValue='aA=='"), (PasswordHash::Iterated{"", "aA==", "", 0}));
    EXPECT_EQ(hash_of("algorithmName='SHA-1' spinCount='-5'"),
              (PasswordHash::Iterated{"SHA-1", "", "", 0}));
    // 4294967296 is 2^32, one more than an unsigned 32-bit integer holds. Like the negative count
    // above, it reads as 0 and is not clamped to the largest value.
    EXPECT_EQ(hash_of("algorithmName='SHA-1' spinCount='4294967296'"),
              (PasswordHash::Iterated{"SHA-1", "", "", 0}));
    // Under a prefix only the prefixed names count.
    EXPECT_EQ(hash_of("workbookAlgorithmName='SHA-512' workbookHashValue='h' "
                      "workbookSaltValue='s' workbookSpinCount='7' hashValue='x'",
                      "workbook"),
              (PasswordHash::Iterated{"SHA-512", "h", "s", 7}));
    // The prefix applies to the legacy form too, and there is no fallback to the plain name: under
    // "workbook" a bare password attribute counts as no password.
    EXPECT_EQ(hash_of("workbookPassword='83AF'", "workbook"), PasswordHash::Legacy{0x83AF});
    EXPECT_EQ(hash_of("password='83AF'", "workbook"), std::nullopt);
}

// Each call starts from a fresh sheet, so nullopt means that this element did not protect it. The
// protection member is a holder around an optional, which is why the tests dereference it once to
// test it and again to reach the fields.
std::optional<model::SheetProtection> protection_of(std::string_view attrs) {
    model::Sheet sheet("S");
    read_sheet_protection(tree("<sheetProtection " + std::string(attrs) + "/>"), sheet);
    return *sheet.protection;
}

// A protected sheet with no attribute but sheet: selecting allowed,
// everything else forbidden.
model::SheetProtection defaults() {
    // Fields not set here keep the struct's own initial values. Changing those initial values
    // therefore changes what the whole-struct comparisons below expect.
    model::SheetProtection p;
    p.select_locked = true;
    p.select_unlocked = true;
    return p;
}

// Without a true sheet attribute the element yields no protection at all, even when it carries
// permission flags. An unrecognised value such as "yes" counts as not protected.
TEST(SheetProtectionReader, SheetAttributeDecidesWhetherTheSheetIsProtected) {
    EXPECT_EQ(protection_of("sheet='1'"), defaults());
    EXPECT_EQ(protection_of("sheet='true'"), defaults());
    for (const char* attrs : {"", "sheet='0'", "sheet='yes'", "formatCells='0' sort='0'"})
        EXPECT_EQ(protection_of(attrs), std::nullopt) << attrs;
}

// In the file a true flag means the action is locked, the reverse of the model's fields, where
// true means allowed. The two select flags default to allowed and the other nine to forbidden, so
// a value that is neither true nor false leaves each at its own default.
TEST(SheetProtectionReader, EachPermissionFlag) {
    using P = model::SheetProtection;
    struct Case {
        const char* name;
        bool P::*field;
        bool allowed_by_false;  // false: a select flag, allowed unless true
    } cases[] = {
        {"selectLockedCells", &P::select_locked, false},
        {"selectUnlockedCells", &P::select_unlocked, false},
        {"formatCells", &P::format_cells, true},
        {"formatColumns", &P::format_columns, true},
        {"formatRows", &P::format_rows, true},
        {"insertColumns", &P::insert_columns, true},
        {"insertRows", &P::insert_rows, true},
        {"deleteColumns", &P::delete_columns, true},
        {"deleteRows", &P::delete_rows, true},
        {"sort", &P::sort, true},
        {"autoFilter", &P::autofilter, true},
    };
    for (const Case& c : cases) {
        // The values cover two spellings of false, two of true, and "yes", which is neither.
        for (const char* value : {"0", "off", "1", "t", "yes"}) {
            const auto read =
                protection_of("sheet='1' " + std::string(c.name) + "='" + value + "'");
            ASSERT_TRUE(read) << c.name;
            // Starting from the defaults and changing one field lets the whole-struct comparison
            // also catch a flag that is read into the wrong field.
            P expected = defaults();
            const bool reads_false =
                value == std::string_view("0") || value == std::string_view("off");
            const bool reads_true =
                value == std::string_view("1") || value == std::string_view("t");
            // For sort='yes' reads_false is false, so sorting stays forbidden; for
            // selectLockedCells='yes' reads_true is false, so selecting stays allowed.
            expected.*c.field = c.allowed_by_false ? reads_false : !reads_true;
            EXPECT_EQ(*read, expected) << c.name << "=" << value;
        }
    }
}

TEST(SheetProtectionReader, PasswordAndLaterElementReplaces) {
    model::Sheet sheet("S");
    read_sheet_protection(tree("<p sheet='1' password='CC1A' sort='0'/>"), sheet);
    ASSERT_TRUE(*sheet.protection);
    EXPECT_EQ((*sheet.protection)->password, PasswordHash::Legacy{0xCC1A});
    // The hash from the element goes into password; password_hash is a separate field and stays
    // unset.
    EXPECT_FALSE((*sheet.protection)->password_hash);
    read_sheet_protection(tree("<p sheet='1' algorithmName='SHA-512' hashValue='h'/>"), sheet);
    EXPECT_EQ((*sheet.protection)->password, (PasswordHash::Iterated{"SHA-512", "h", "", 0}));
    // The first element allowed sorting with sort='0'. The second has no sort attribute, so the
    // flag is back at forbidden: a later element replaces the whole result and is not merged into
    // it.
    EXPECT_FALSE((*sheet.protection)->sort);
    // An element that does not protect leaves the earlier result.
    read_sheet_protection(tree("<p sheet='0'/>"), sheet);
    EXPECT_TRUE(*sheet.protection);
}

TEST(ProtectedRangesReader, RangesTitlesPasswordsAndDroppedEntries) {
    model::Sheet sheet("S");
    read_protected_ranges(
        tree("<protectedRanges>"
             "<protectedRange name='Two parts' sqref='A1:B2 D4' password='83AF'/>"
             "<protectedRange name='bad' sqref='nothing here'/>"
             "<protectedRange name='empty' sqref=''/>"
             "<protectedRange name='none'/>"
             "<other sqref='A1'/>"
             "<protectedRange sqref='$C$3:$C$9' securityDescriptor='O:WDG:WDD:(A;;CC;;;WD)' "
             "algorithmName='SHA-512' hashValue='h' saltValue='s' spinCount='100000'/>"
             "</protectedRanges>"),
        sheet);
    // Two of the six children survive. An sqref that does not parse, is empty or is missing drops
    // its entry, and so does an element of another name even with a valid sqref. Survivors are
    // packed together, so the last child is at index 1.
    ASSERT_EQ(sheet.edit_ranges->size(), 2u);
    const model::EditRange& first = (*sheet.edit_ranges)[0];
    EXPECT_EQ(first.title, "Two parts");
    // The sqref attribute is a space-separated list, and a single cell such as D4 counts as a
    // range.
    EXPECT_EQ(first.ranges,
              (std::vector<RangeRef>{*parse_range_ref("A1:B2"), *parse_range_ref("D4")}));
    EXPECT_EQ(first.password, PasswordHash::Legacy{0x83AF});
    EXPECT_FALSE(first.security_descriptor);
    const model::EditRange& second = (*sheet.edit_ranges)[1];
    // A missing name does not drop the entry; its title is just empty.
    EXPECT_EQ(second.title, "");
    // Dollar signs have no effect on the result: $C$3:$C$9 gives the same range as C3:C9.
    EXPECT_EQ(second.ranges, std::vector<RangeRef>{*parse_range_ref("C3:C9")});
    EXPECT_EQ(second.password, (PasswordHash::Iterated{"SHA-512", "h", "s", 100000}));
    EXPECT_EQ(second.security_descriptor, "O:WDG:WDD:(A;;CC;;;WD)");
}

// A failed read is recorded without ending the test, and an empty workbook stands in for the
// result. The message asks for error() only on failure, because an expected that holds a value has
// no error to give.
model::Workbook read_package(const testing::PackageParts& parts) {
    auto read = read_xlsx_package(testing::build_package(parts));
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().display());
    return read ? std::move(read->workbook) : model::Workbook();
}

TEST(ProtectionInPackage, SheetElementsAndWorkbookStructureHash) {
    testing::PackageParts parts;
    parts.sheets.emplace_back(
        "S", testing::worksheet_xml("",
                                    "<sheetProtection sheet='1' password='CC1A' "
                                    "deleteRows='0'/><protectedRanges><protectedRange "
                                    "name='R' sqref='B2'/></protectedRanges>"));
    parts.workbook_inner =
        "<workbookProtection lockStructure='1' workbookAlgorithmName='SHA-512' "
        "workbookHashValue='h' workbookSaltValue='s' workbookSpinCount='100000'/>";
    const model::Workbook wb = read_package(parts);
    const model::Sheet& sheet = wb.sheet(0);
    ASSERT_TRUE(*sheet.protection);
    // deleteRows='0' turns the lock off, so the model's flag is true.
    EXPECT_TRUE((*sheet.protection)->delete_rows);
    EXPECT_EQ((*sheet.protection)->password, PasswordHash::Legacy{0xCC1A});
    ASSERT_EQ(sheet.edit_ranges->size(), 1u);
    EXPECT_TRUE(wb.protected_structure);
    EXPECT_EQ(wb.structure_password, (PasswordHash::Iterated{"SHA-512", "h", "s", 100000}));

    // Without lockStructure the hash is ignored.
    parts.workbook_inner = "<workbookProtection workbookPassword='CC1A'/>";
    const model::Workbook open = read_package(parts);
    EXPECT_FALSE(open.protected_structure);
    EXPECT_FALSE(open.structure_password);
}

}  // namespace
}  // namespace calvix::xlsx
