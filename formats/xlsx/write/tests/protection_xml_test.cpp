// formats/xlsx/write/tests/protection_xml_test.cpp — password attributes, sheet
// protection and allow-edit ranges.
#include "formats/xlsx/write/protection_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/rules_test_support.h"
#include "model/protection/edit_range.h"

namespace calvix::xlsx {
namespace {

using model::PasswordHash;

// The salt holds a quote so that the tests see it escaped, while the plus, slash and equals sign
// of the hash must pass unchanged.
const PasswordHash kIterated(PasswordHash::Iterated{"SHA-512", "h+a/s=", "s\"alt", 100000});

// The text goes through parse_fragment before it is returned, so the exact comparisons are made on
// output the parser has also been given.
std::string protection_text(const model::SheetProtection& protection) {
    model::Sheet sheet("S");
    sheet.protection.write() = protection;
    std::string out;
    write_sheet_protection(out, sheet);
    testing::parse_fragment(out);
    return out;
}

TEST(PasswordHashAttrs, LegacyAndIteratedUnderBothPrefixes) {
    struct Case {
        PasswordHash hash;
        std::string prefix;
        std::string attrs;
    };
    // A legacy hash is written as four upper-case hex digits, zeros kept: 0x0ABC gives 0ABC, and 0
    // gives 0000 and not a dropped attribute. A prefix capitalises the name after it, as in
    // workbookPassword. Each attribute brings its own leading blank, so it can follow others
    // directly.
    const Case cases[] = {
        {PasswordHash::Legacy{0x0ABC}, "workbook", R"( workbookPassword="0ABC")"},
        {PasswordHash::Legacy{0xCC1A}, "", R"( password="CC1A")"},
        {PasswordHash::Legacy{0}, "", R"( password="0000")"},
        {kIterated, "workbook",
         R"( workbookAlgorithmName="SHA-512" workbookHashValue="h+a/s=" )"
         R"(workbookSaltValue="s&quot;alt" workbookSpinCount="100000")"},
        {kIterated, "",
         R"( algorithmName="SHA-512" hashValue="h+a/s=" saltValue="s&quot;alt" spinCount="100000")"},
    };
    for (const Case& c : cases) {
        std::string out;
        password_hash_attrs(out, c.hash, c.prefix);
        EXPECT_EQ(out, c.attrs);
    }
}

TEST(SheetProtectionXml, AllowedActionsAreWrittenAsTurnedOff) {
    // In the model true means allowed, while in the file 1 means locked, so sort = true is written
    // as sort="0". Attributes that would match the format's default are omitted: allowed selection
    // and the actions left locked write nothing.
    model::SheetProtection only_sort;
    only_sort.select_locked = true;
    only_sort.select_unlocked = true;
    only_sort.sort = true;
    EXPECT_EQ(protection_text(only_sort),
              R"(<sheetProtection sheet="1" objects="1" scenarios="1" sort="0"/>)");

    model::SheetProtection locked_cells_off = only_sort;
    locked_cells_off.select_locked = false;
    EXPECT_EQ(protection_text(locked_cells_off),
              R"(<sheetProtection sheet="1" objects="1" scenarios="1" sort="0" )"
              R"(selectLockedCells="1"/>)");

    // The values are positional and depend on the field order: the two false entries forbid
    // selecting locked and unlocked cells, and the nine true ones allow formatCells through
    // autoFilter.
    model::SheetProtection everything{kIterated, std::nullopt, false, false, true, true, true,
                                      true,      true,         true,  true,  true, true};
    EXPECT_EQ(protection_text(everything),
              R"(<sheetProtection sheet="1" objects="1" scenarios="1" formatCells="0" )"
              R"(formatColumns="0" formatRows="0" insertColumns="0" insertRows="0" )"
              R"(deleteColumns="0" deleteRows="0" sort="0" autoFilter="0" )"
              R"(selectLockedCells="1" selectUnlockedCells="1" algorithmName="SHA-512" )"
              R"(hashValue="h+a/s=" saltValue="s&quot;alt" spinCount="100000"/>)");

    std::string none;
    write_sheet_protection(none, model::Sheet("Open"));
    EXPECT_EQ(none, "");
}

TEST(ProtectedRangesXml, RangesWithoutCellsAreSkipped) {
    model::Sheet sheet("S");
    auto& ranges = sheet.edit_ranges.write();
    ranges.push_back({"Empty", {}, std::nullopt, std::nullopt});
    std::string out;
    write_protected_ranges(out, sheet);
    EXPECT_EQ(out, "") << "no range has cells: no element at all";

    ranges.push_back({"A&B \"x\"",
                      {{{0, 0}, {4, 0}}, {{0, 2}, {0, 2}}},
                      PasswordHash(PasswordHash::Legacy{0x0123}),
                      "O:WDG:WDD:(A;;CC;;;WD)"});
    ranges.push_back({"Plain", {{{1, 1}, {2, 2}}}, std::nullopt, std::nullopt});
    // The writer appends, and out is still empty after the first call. The range without cells is
    // still in the list and must be passed over here too.
    write_protected_ranges(out, sheet);
    // The middle literal needs its own delimiter because the descriptor ends in a parenthesis
    // followed by a quote, which would close a plain raw string.
    EXPECT_EQ(out,
              R"(<protectedRanges><protectedRange name="A&amp;B &quot;x&quot;" sqref="A1:A5 C1" )"
              R"x(password="0123" securityDescriptor="O:WDG:WDD:(A;;CC;;;WD)"/>)x"
              R"(<protectedRange name="Plain" sqref="B2:C3"/></protectedRanges>)");
    testing::parse_fragment(out);
}

}  // namespace
}  // namespace calvix::xlsx
