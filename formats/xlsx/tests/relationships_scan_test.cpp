// formats/xlsx/tests/relationships_scan_test.cpp — a .rels part read from its bytes
// must list exactly the relationships its element tree lists, or be left to
// the tree; the tree's element limit holds for it too.
#include "formats/shared/relationships_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

constexpr std::string_view kImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// One random attribute list of a Relationship: mostly the usual three,
// sometimes with a mode, a missing or doubled attribute, odd quoting,
// prefixes, namespace declarations, references, tabs or a stray byte.
std::string random_attributes(std::mt19937& rng, int n) {
    const auto pick = [&rng](std::uint32_t k) { return rng() % k; };
    std::vector<std::string> attrs;
    const std::string q = pick(6) == 0 ? "'" : "\"";
    const auto attr = [&](const std::string& name, const std::string& value) {
        const std::string eq = pick(12) == 0 ? " = " : "=";
        attrs.push_back(name + eq + q + value + q);
    };
    if (pick(20) != 0) attr(pick(15) == 0 ? "r:Id" : "Id", "rId" + std::to_string(n));
    if (pick(20) != 0) attr("Type", pick(10) == 0 ? "image" : std::string(kImage));
    const char* targets[] = {"../media/image1.png",
                             "../media/image2.png",
                             "/xl/media/a.png",
                             "..\\media\\b.png",
                             "../media/c.png#frag",
                             "../../up.png",
                             "",
                             "http://example.com/x",
                             "../media/caf\xC3\xA9.png",
                             "../media/bad\xFF.png"};
    if (pick(20) != 0) attr("Target", targets[pick(30) == 0 ? 9 : pick(9)]);
    switch (pick(24)) {
        case 0:
            attr("TargetMode", "External");
            break;
        case 1:
            attr("TargetMode", "eXternal");
            break;
        case 2:
            attr("TargetMode", "Internal");
            break;
        case 3:
            attr("Id", "second");
            break;
        case 4:
            attr("Target", "../media/second.png");
            break;
        case 5:
            attr("xmlns:r", "urn:r");
            break;
        case 6:
            attr("Tooltip", pick(2) ? "a &amp; b" : "tab\there");
            break;
        case 7:
            attr("Note", pick(2) ? "caf\xC3\xA9" : "bad\xFF");
            break;
        default:
            break;
    }
    std::shuffle(attrs.begin(), attrs.end(), rng);
    std::string out;
    for (const std::string& a : attrs) out += (pick(10) == 0 ? "\n  " : " ") + a;
    return out;
}

std::string random_part(std::mt19937& rng) {
    const auto pick = [&rng](std::uint32_t k) { return rng() % k; };
    std::string part;
    switch (pick(10)) {
        case 0:
            break;
        case 1:
            part += "\xEF\xBB\xBF";
            break;
        case 2:
            part += "<?xml version=\"1.0\"?>";
            break;
        case 3:
            part += " ";
            break;
        default:
            part += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    }
    const char* roots[] = {
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">",
        "<Relationships>", "<r:Relationships xmlns:r=\"urn:r\">", "<Root>", "<Relationships/>"};
    const std::size_t root = pick(12) < 9 ? 0 : pick(5);
    part += roots[root];
    const int children = static_cast<int>(pick(9));
    for (int i = 0; i < children; ++i) {
        const char* spaces[] = {"", " ", "\n", "\r\n", "\t"};
        part += spaces[pick(5)];
        const std::string attrs = random_attributes(rng, i + 1);
        switch (pick(40)) {
            case 0:
                part += "<r:Relationship" + attrs + "/>";
                break;
            case 1:
                part += "<Relationship" + attrs + "></Relationship>";
                break;
            case 2:
                part += "<Relationship" + attrs + "><x/></Relationship>";
                break;
            case 3:
                part += "<!-- a note -->";
                break;
            case 4:
                part += "<Other" + attrs + "/>";
                break;
            case 5:
                part += "text";
                break;
            case 6:
                part += "<Relationship" + attrs + " />";
                break;
            case 7:
                part += "<Wrap><Relationship" + attrs + "/></Wrap>";
                break;
            default:
                part += "<Relationship" + attrs + "/>";
        }
    }
    if (root == 4) return part;
    switch (pick(12)) {
        case 0:
            break;  // cut short
        case 1:
            part += "</Relationships >";
            break;
        case 2:
            part += "</Relationships>junk";
            break;
        case 3:
            part += "</Relationships>\n<!-- end -->";
            break;
        default:
            part += root == 2 ? "</r:Relationships>" : root == 3 ? "</Root>" : "</Relationships>";
            if (pick(3) == 0) part += "\r\n";
    }
    return part;
}

TEST(RelationshipsScan, RandomPartsReadAsTheTreeReadsThem) {
    std::mt19937 rng(73);
    const std::optional<std::string_view> folders[] = {"xl/drawings", "xl", std::nullopt};
    int scanned = 0;
    constexpr int kParts = 3000;
    for (int i = 0; i < kParts; ++i) {
        const std::string part = random_part(rng);
        const auto folder = folders[rng() % 3];
        const auto tree = relationships_from_tree(part, folder);
        if (const auto scan = scan_relationships_part(part, folder)) {
            ++scanned;
            EXPECT_EQ(*scan, tree) << part;
        }
    }
    // Most parts have the common form; the comparison must cover many.
    EXPECT_GT(scanned, kParts / 8);
}

// A common part is taken, its targets resolved against the source's folder
// (the same target twice gives the same part), an external one kept as
// written, and one without an Id or Target passed over.
TEST(RelationshipsScan, ReadsTheCommonForm) {
    const std::string part =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(kImage) +
        "\" Target=\"../media/image1.png\"/>"
        "<Relationship Id=\"rId2\" Type=\"" +
        std::string(kImage) +
        "\" Target=\"../media/image1.png\"/>"
        "<Relationship Id=\"rId3\" Type=\"x/hyperlink\" Target=\"http://a.example/\" "
        "TargetMode=\"External\"/>"
        "<Relationship Type=\"x/image\" Target=\"../media/image2.png\"/>"
        "</Relationships>";
    const auto scan = scan_relationships_part(part, "xl/drawings");
    ASSERT_TRUE(scan.has_value());
    ASSERT_EQ(scan->size(), 3u);
    EXPECT_EQ((*scan)[0].kind, "image");
    EXPECT_EQ((*scan)[0].target, "xl/media/image1.png");
    EXPECT_EQ((*scan)[1].target, "xl/media/image1.png");
    EXPECT_EQ((*scan)[1].written_target, "../media/image1.png");
    EXPECT_TRUE((*scan)[2].external);
    EXPECT_EQ((*scan)[2].target, "http://a.example/");
    EXPECT_EQ(*scan, relationships_from_tree(part, "xl/drawings"));
}

// Both read a part under the tree's element limit unless told otherwise.
TEST(RelationshipsScan, TheElementLimitIsTheTreesOwn) {
    EXPECT_EQ(XmlLimits().max_elements, kMaxXmlElements);
    EXPECT_EQ(kMaxXmlElements, 1'000'000u);
    const std::string part = "<Relationships><Relationship Id=\"a\" Target=\"b\"/></Relationships>";
    EXPECT_EQ(relationships_from_tree(part, "xl").size(), 1u);
    EXPECT_EQ(scan_relationships_part(part, "xl").value().size(), 1u);
}

// The tree holds at most so many children below its root (kMaxXmlElements,
// lowered here to 1,000) and reads a part with more as malformed: the scan
// takes the first and leaves the second to the tree.
TEST(RelationshipsScan, ElementLimitAtItsEdge) {
    constexpr std::size_t kLimit = 1'000;
    for (const std::size_t n : {kLimit, kLimit + 1}) {
        std::string part = "<Relationships>";
        part.reserve(n * 36 + 32);
        for (std::size_t i = 0; i < n; ++i) part += "<Relationship Id=\"a\" Target=\"b\"/>";
        part += "</Relationships>";
        const auto tree = relationships_from_tree(part, "xl", kLimit);
        const auto scan = scan_relationships_part(part, "xl", kLimit);
        if (n == kLimit) {
            EXPECT_EQ(tree.size(), n);
            ASSERT_TRUE(scan.has_value());
            EXPECT_EQ(scan->size(), n);
        } else {
            EXPECT_TRUE(tree.empty());
            EXPECT_FALSE(scan.has_value());
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
