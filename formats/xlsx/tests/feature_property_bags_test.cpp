// formats/xlsx/tests/feature_property_bags_test.cpp — checkbox flags from the bag
// chain, the flag limit, cell formats naming a complement, and a package
// whose checkbox format reads into the checkbox number format.
#include "formats/xlsx/feature_property_bags.h"

#include <gtest/gtest.h>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

using testing::tree;

// Bag 0 Checkbox; bag 1 XFControls -> 0; bag 2 XFComplement -> 1; bag 3 the
// complements array with the given bagId children.
std::string bags_xml(std::string_view complements, std::string_view checkbox_type = "Checkbox") {
    // A bag is named by its zero-based position among the bags, so the order of the elements here
    // is the numbering. An entry of 2 is followed to bag 2, whose link 1 leads to the controls
    // bag, whose link 0 leads to the checkbox bag. Moving or inserting a bag breaks these numbers
    // and the ones the tests pass in.
    return "<FeaturePropertyBags><bag type='" + std::string(checkbox_type) +
           "'/><bag type='XFControls'><bagId k='CellControl'>0</bagId></bag>"
           "<bag type='XFComplement'><bagId k='XFControls'>1</bagId></bag>"
           "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'>" +
           std::string(complements) + "</a></bag></FeaturePropertyBags>";
}

// Gives one flag for each bagId entry of the complements array, in document order.
std::vector<bool> flags_of(std::string_view text) {
    return read_feature_property_bags(tree(text));
}

TEST(FeaturePropertyBags, TheFourBagChainGivesOneCheckbox) {
    const std::vector<bool> flags = flags_of(bags_xml("<bagId>2</bagId>"));
    EXPECT_EQ(flags, std::vector<bool>{true});
    // The leading ext with uri '{0}' is a decoy: the lookup has to match the uri and not take the
    // first ext it meets. The prefix is bound to an arbitrary namespace, so a true result also
    // shows that xfComplement is found without the namespace deciding.
    const auto xf = [](std::string_view uri, std::string_view i) {
        return tree("<xf><extLst><ext uri='{0}'/><ext uri='" + std::string(uri) +
                    "'><xfpb:xfComplement xmlns:xfpb='urn:x' i='" + std::string(i) +
                    "'/></ext></extLst></xf>");
    };
    EXPECT_TRUE(xf_has_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "0"), flags));
    // The uri matches whatever the case of its hex digits.
    EXPECT_TRUE(xf_has_checkbox(xf("{c7286773-470a-42a8-94c5-96b5cb345126}", "0"), flags));
    // The index i selects a flag. With a single flag, 0 is the only index in range, so 1 gives
    // false and does not read past the end.
    EXPECT_FALSE(xf_has_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "1"), flags));
    EXPECT_FALSE(xf_has_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345127}", "0"), flags));
    EXPECT_FALSE(xf_has_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "-1"), flags));
    EXPECT_FALSE(xf_has_checkbox(tree("<xf/>"), flags));
    // With no flags even index 0 is out of range.
    EXPECT_FALSE(xf_has_checkbox(xf("{C7286773-470A-42A8-94C5-96B5CB345126}", "0"), {}));
}

TEST(FeaturePropertyBags, EachFlagStandsAlone) {
    // A bad entry still takes a slot, which keeps later indexes in step with the i of the cell
    // formats. Spaces and a plus sign are accepted around 2. Then -2, x, the empty entry and the
    // out-of-range 9 give false, as do 0 and 1, which exist but are not XFComplement bags. The
    // element named other takes no slot, so nine flags come from ten children.
    EXPECT_EQ(flags_of(bags_xml("<bagId> 2 </bagId><bagId>+2</bagId><bagId>-2</bagId>"
                                "<bagId>x</bagId><bagId></bagId><bagId>9</bagId><bagId>0</bagId>"
                                "<bagId>1</bagId><other>2</other><bagId>2</bagId>")),
              (std::vector<bool>{true, true, false, false, false, false, false, false, true}));
    // The type is compared exactly.
    EXPECT_EQ(flags_of(bags_xml("<bagId>2</bagId>", "checkbox")), std::vector<bool>{false});
}

TEST(FeaturePropertyBags, BrokenChainsGiveFalse) {
    // In the last chain, link 3 leads to the XFComplements bag itself, which is the wrong type,
    // and the good link 1 after it is not tried.
    const char* chains[] = {
        // The controls link has the wrong key, the wrong target type, or
        // points out of range.
        "<r><bag type='Checkbox'/><bag type='XFControls'><bagId k='Other'>0</bagId></bag>"
        "<bag type='XFComplement'><bagId k='XFControls'>1</bagId></bag>"
        "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>2</bagId></a></bag></r>",
        "<r><bag type='Checkbox'/><bag type='XFControls'><bagId k='CellControl'>0</bagId></bag>"
        "<bag type='XFComplement'><bagId k='XFControls'>0</bagId></bag>"
        "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>2</bagId></a></bag></r>",
        "<r><bag type='Checkbox'/><bag type='XFControls'><bagId k='CellControl'>7</bagId></bag>"
        "<bag type='XFComplement'><bagId k='XFControls'>1</bagId></bag>"
        "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>2</bagId></a></bag></r>",
        // The first XFControls link counts even when a later one would lead
        // to a checkbox.
        "<r><bag type='Checkbox'/><bag type='XFControls'><bagId k='CellControl'>0</bagId></bag>"
        "<bag type='XFComplement'><bagId k='XFControls'>3</bagId><bagId k='XFControls'>1</bagId>"
        "</bag><bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>2</bagId></a>"
        "</bag></r>",
    };
    // One false is expected, not an empty list: the entry was read and only its chain failed.
    for (const char* chain : chains) EXPECT_EQ(flags_of(chain), std::vector<bool>{false}) << chain;
}

TEST(FeaturePropertyBags, NoComplementsArrayGivesNoFlags) {
    // In the last text the first XFComplements bag lacks the mapped array and a second one has it.
    // The result is still empty, so only the first such bag is consulted.
    for (const char* text :
         {"<r/>", "<r><bag type='Checkbox'/></r>", "<r><bag type='XFComplements'/></r>",
          "<r><bag type='XFComplements'><a k='Other'><bagId>0</bagId></a></bag>"
          "<bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>0"
          "</bagId></a></bag></r>"})
        EXPECT_TRUE(flags_of(text).empty()) << text;
}

TEST(FeaturePropertyBags, AtMostOneHundredThousandFlags) {
    std::string ids;
    for (int i = 0; i < 150000; ++i) ids += "<bagId>2</bagId>";
    const std::vector<bool> flags = flags_of(bags_xml(ids));
    EXPECT_EQ(flags.size(), kMaxCheckboxFlags);
    // The last flag kept is a resolved one, not a false used as filler.
    EXPECT_TRUE(flags.back());
    // At the limit exactly nothing is cut.
    std::string exact;
    // Entries of 0 point at the checkbox bag directly and resolve to false, which does not matter
    // here because only the count is checked.
    for (std::size_t i = 0; i < kMaxCheckboxFlags; ++i) exact += "<bagId>0</bagId>";
    EXPECT_EQ(flags_of(bags_xml(exact)).size(), kMaxCheckboxFlags);
}

std::string styles_with_checkbox() {
    // Format 0 is plain and format 1 carries the complement with index 0. Neither names a number
    // format, so a checkbox format can come only from the bags.
    return "<styleSheet xmlns='" + testing::kMainNs +
           "'><fonts count='1'><font><sz val='11'/><name val='Calibri'/></font></fonts>"
           "<fills count='1'><fill/></fills><borders count='1'><border/></borders>"
           "<cellXfs count='2'><xf/><xf><extLst><ext uri='{C7286773-470A-42A8-94C5-96B5CB345126}'>"
           "<xfComplement i='0'/></ext></extLst></xf></cellXfs></styleSheet>";
}

// Reads back the number format of A1, which uses cell format 1. A failed read or a missing cell
// gives an empty string, which matches neither expected name.
std::string checkbox_format_of_package(bool with_bags) {
    testing::PackageParts parts;
    parts.sheets.emplace_back("S", testing::worksheet_xml("<row r='1'><c r='A1' s='1' t='b'><v>1"
                                                          "</v></c></row>"));
    parts.styles = styles_with_checkbox();
    if (with_bags) {
        // The target is relative to the workbook's folder, so it must keep matching the part name
        // added below, without its xl/ prefix.
        parts.workbook_rels =
            "<Relationship Id='rIdF' Type='http://schemas.microsoft.com/office/2022/11/"
            "relationships/FeaturePropertyBag' "
            "Target='featurePropertyBag/featurePropertyBag.xml'/>";
        parts.extra.emplace_back("xl/featurePropertyBag/featurePropertyBag.xml",
                                 bags_xml("<bagId>2</bagId>"));
    }
    auto read = read_xlsx_package(testing::build_package(parts));
    EXPECT_TRUE(read.has_value());
    // EXPECT_TRUE does not leave the function, so this return keeps the missing result from being
    // dereferenced.
    if (!read) return {};
    const model::Workbook& wb = read->workbook;
    model::CellPtr cell = wb.sheet(0).cells().get(0, 0);
    if (!cell) return {};
    // Copied into a string because the workbook is destroyed when this function returns.
    return std::string(wb.styles->get(cell->style).num_fmt.view());
}

TEST(FeaturePropertyBags, PackageCheckboxFormatsNeedTheBagsPart) {
    EXPECT_EQ(checkbox_format_of_package(true), "checkbox");
    // The styles are the same as in the line above; only the bags part and its relationship are
    // left out.
    EXPECT_EQ(checkbox_format_of_package(false), "General");
}

}  // namespace
}  // namespace calvix::xlsx
