// The rich-value parts a save does not write back (web pictures, linked
// data types, their types, arrays, property bags and styles) are each named
// in the save's list of what it leaves out; pictures in cells come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using testing::kMainNs;
using testing::kPkgRelNs;
using testing::kRelNs;

// Default namespace of the values and structures parts and of the parts from add_part();
// metadata.xml binds it to the xlrd prefix.
const std::string kRichNs = "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata";
// Ends in a slash because callers append the last segment: kRd + "rdArray" is a whole relationship
// type.
const std::string kRd = "http://schemas.microsoft.com/office/2017/06/relationships/";

// A Relationship element.
std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    // Values are pasted in unescaped between single quotes, so an argument must hold no quote,
    // ampersand or angle bracket.
    return "<Relationship Id='" + id + "' Type='" + type + "' Target='" + target + "'/>";
}

// A package whose A1 names rich value 0 through value metadata 1: the
// rich value is of `structure` (a picture in a cell for "_localImage"),
// with the relationships and parts added by the case.
struct RichPackage {
    // Becomes the t attribute of the one structure and also picks its keys: "_localImage" declares
    // two integer keys, any other name a single string key, Address.
    std::string structure;
    // One v for each key of the structure, in the same order: "<v>0</v><v>5</v>" gives
    // LocalImageIdentifier 0 and CalcOrigin 5.
    std::string value;  // the rv element's v elements
    testing::PackageParts def;

    // The body reads the members, since s and v have been moved from. The parts form a chain:
    // vm='1' on A1 is the first valueMetadata bk (counted from 1), its rc takes metadata type 1
    // and future bk 0 (counted from 0), whose rvb i='0' is the first rv, and that rv's s='0' is
    // the first structure. Adding an entry anywhere means renumbering the links that point past
    // it.
    explicit RichPackage(std::string s, std::string v)
        : structure(std::move(s)), value(std::move(v)) {
        // A1 carries an error as its plain value beside the metadata index; B1 is an ordinary
        // number that shows the neighbouring cell survives the round trip.
        def.sheets = {{"Data", testing::worksheet_xml("<row r='1'><c r='A1' vm='1' t='e'>"
                                                      "<v>#VALUE!</v></c><c r='B1'><v>2</v></c>"
                                                      "</row>")}};
        // Targets are relative to xl/, while the names in def.extra are counted from the package
        // root.
        def.workbook_rels =
            relationship("rIdM", kRelNs + "/sheetMetadata", "metadata.xml") +
            relationship("rIdV", kRd + "rdRichValue", "richData/rdrichvalue.xml") +
            relationship("rIdS", kRd + "rdRichValueStructure", "richData/rdrichvaluestructure.xml");
        def.extra = {
            {"xl/metadata.xml",
             "<metadata xmlns='" + kMainNs + "' xmlns:xlrd='" + kRichNs +
                 "'><metadataTypes count='1'><metadataType name='XLRICHVALUE'/></metadataTypes>"
                 "<futureMetadata name='XLRICHVALUE' count='1'><bk><extLst><ext "
                 "uri='{3e2802c4-a4d2-4d8b-9148-e3be6c30e623}'><xlrd:rvb i='0'/></ext></extLst>"
                 "</bk></futureMetadata><valueMetadata count='1'><bk><rc t='1' v='0'/></bk>"
                 "</valueMetadata></metadata>"},
            {"xl/richData/rdrichvalue.xml",
             "<rvData xmlns='" + kRichNs + "' count='1'><rv s='0'>" + value + "</rv></rvData>"},
            {"xl/richData/rdrichvaluestructure.xml",
             "<rvStructures xmlns='" + kRichNs + "' count='1'><s t='" + structure + "'>" +
                 (structure == "_localImage"
                      ? "<k n='_rvRel:LocalImageIdentifier' t='i'/><k n='CalcOrigin' t='i'/>"
                      : "<k n='Address' t='s'/>") +
                 "</s></rvStructures>"}};
    }
    // One more rich-value part, linked from the workbook part.
    void add_part(const std::string& type, const std::string& file, const std::string& root) {
        // The file name makes the id unique, such as "rIdrdarray.xml", so adding the same file
        // twice would repeat an id. The part itself is an empty root element: the test needs its
        // presence, not its content.
        def.workbook_rels += relationship("rId" + file, type, "richData/" + file);
        def.extra.emplace_back("xl/richData/" + file, "<" + root + " xmlns='" + kRichNs + "'/>");
    }
    // The image list of pictures in cells, with the one image.
    void add_image_list() {
        // The picture is found in steps: the rich value's LocalImageIdentifier 0 is the first rel
        // in richValueRel.xml, its rId1 is looked up in that part's own .rels, and
        // "../media/image1.png" resolved from xl/richData/ gives xl/media/image1.png. A change to
        // one of these names has to be made in the others.
        def.workbook_rels += relationship(
            "rIdR", "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel",
            "richData/richValueRel.xml");
        def.extra.emplace_back("xl/richData/richValueRel.xml",
                               "<richValueRels xmlns='http://schemas.microsoft.com/office/"
                               "spreadsheetml/2022/richvaluerel' xmlns:r='" +
                                   kRelNs + "'><rel r:id='rId1'/></richValueRels>");
        def.extra.emplace_back("xl/richData/_rels/richValueRel.xml.rels",
                               "<Relationships xmlns='" + kPkgRelNs + "'>" +
                                   relationship("rId1", kRelNs + "/image", "../media/image1.png") +
                                   "</Relationships>");
        def.extra.emplace_back("xl/media/image1.png", testing::png(4, 3));
    }
};

// The text before the part name must stay equal to the prefix the test loop looks for; otherwise
// the loop skips the line and no longer checks that the part is gone.
std::string part_line(const std::string& part) {
    return "the rich-value part " + part +
           " was not saved; this version keeps only pictures in cells";
}

TEST(RichValueParts, EachPartTheSaveDoesNotWriteBackIsNamed) {
    const std::string one_value =
        "a rich value (a linked data type, a web picture\u2026) was saved as its cells' plain "
        "value; this version keeps only pictures in cells";
    const std::string metadata_line =
        "the rich values of the cell metadata part xl/metadata.xml were not saved; this version "
        "keeps only pictures in cells";
    struct Case {
        const char* what;
        RichPackage package;
        // Compared as a whole vector, so order and exact wording both count, and an extra message
        // fails as well as a lacking one.
        std::vector<std::string> left_out;
        bool picture = false;  // A1 holds its picture after the round trip
    };
    std::vector<Case> cases;
    {
        // A linked data type: values, structures and metadata, no image list.
        cases.push_back({"linked data type",
                         RichPackage("_linkedEntity", "<v>Paris</v>"),
                         {one_value, metadata_line, part_line("xl/richData/rdrichvalue.xml"),
                          part_line("xl/richData/rdrichvaluestructure.xml")}});
    }
    {
        // A web picture with every other part such a file holds.
        RichPackage p("_webimage", "<v>0</v>");
        const std::string web = "http://schemas.microsoft.com/office/2020/07/relationships/";
        // The parts are added in the order in which the expected list below names them.
        p.add_part(kRd + "rdRichValueTypes", "rdRichValueTypes.xml", "rvTypesInfo");
        p.add_part(kRd + "rdArray", "rdarray.xml", "arrayData");
        p.add_part(web + "rdRichValueWebImage", "rdRichValueWebImage.xml", "webImagesSrd");
        p.add_part(kRd + "rdSupportingPropertyBag", "rdsupportingpropertybag.xml",
                   "supportingPropertyBags");
        p.add_part(kRd + "rdSupportingPropertyBagStructure", "rdsupportingpropertybagstructure.xml",
                   "spbStructures");
        p.add_part(kRd + "richStyles", "richStyles.xml", "richStyleSheet");
        cases.push_back(
            {"web picture",
             p,
             {one_value, metadata_line, part_line("xl/richData/rdrichvalue.xml"),
              part_line("xl/richData/rdrichvaluestructure.xml"),
              part_line("xl/richData/rdRichValueTypes.xml"), part_line("xl/richData/rdarray.xml"),
              part_line("xl/richData/rdRichValueWebImage.xml"),
              part_line("xl/richData/rdsupportingpropertybag.xml"),
              part_line("xl/richData/rdsupportingpropertybagstructure.xml"),
              part_line("xl/richData/richStyles.xml")}});
    }
    {
        // Pictures in cells keep their parts; the types part goes.
        RichPackage p("_localImage", "<v>0</v><v>5</v>");
        // Both calls must come before p is copied into the case, because the case keeps its own
        // copy.
        p.add_image_list();
        p.add_part(kRd + "rdRichValueTypes", "rdRichValueTypes.xml", "rvTypesInfo");
        cases.push_back({"picture with its types part",
                         p,
                         {part_line("xl/richData/rdRichValueTypes.xml")},
                         true});
    }
    {
        // The control case: with nothing but the picture's own parts, the list must be empty.
        RichPackage p("_localImage", "<v>0</v><v>5</v>");
        p.add_image_list();
        cases.push_back({"picture alone", p, {}, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = read_xlsx_package(testing::build_package(c.package.def));
        // An ASSERT leaves the whole test, so the cases after a failing one do not run.
        ASSERT_TRUE(read) << read.error().display();
        auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
        ASSERT_TRUE(written) << written.error().display();
        EXPECT_EQ(written->left_out, c.left_out) << ::testing::PrintToString(written->left_out);
        auto parts = testing::read_all_parts(written->bytes);
        ASSERT_TRUE(parts) << parts.error();
        // The messages about the value and the metadata name no part to look up in this way, so
        // they lack the prefix and are passed over.
        for (const std::string& line : c.left_out) {
            const std::string prefix = "the rich-value part ";
            if (!line.starts_with(prefix)) continue;
            // Cuts the part name out up to the next space, so names must hold none. The prefix is
            // 20 characters long; for "xl/richData/rdarray.xml" the space is found at 43, which
            // gives a length of 23.
            const std::string part =
                line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
            EXPECT_FALSE(parts->contains(part)) << part;
        }
        auto again = read_xlsx_package(written->bytes);
        ASSERT_TRUE(again) << again.error().display();
        // A1 must hold a picture exactly in the "_localImage" cases; a linked data type or web
        // picture must not turn into one.
        EXPECT_EQ(again->workbook.sheet(0).cell_pictures->contains(CellRef{0, 0}), c.picture);
        EXPECT_EQ(again->workbook.sheet(0).cells().get(0, 1)->value.as_number(), 2);
    }
}

}  // namespace
}  // namespace calvix::xlsx
