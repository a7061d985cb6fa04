// formats/xlsx/tests/relationship_lookup_test.cpp — relationships by Id.
#include "formats/shared/relationship_lookup.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Looks ids up in one fixed table and expects copies in the order asked for, or nullopt for the
// whole request when one id fails. The table repeats rId2 and writes one type in capitals to pin
// down duplicates and case.
const std::vector<Relationship> kRels = {
    {"rId1", "http://x/relationships/worksheet", "a.xml", false},
    {"rId2", "http://x/relationships/externalLink", "l.xml", false},
    {"rId2", "http://x/relationships/other", "dup.xml", false},
    {"rId3", "http://x/relationships/EXTERNALLINK", "m.xml", true},
};

TEST(ResolveRelationships, CopiesInIdOrderOrNothing) {
    const auto got = resolve_relationships(std::vector<std::string>{"rId3", "rId2"}, kRels);
    ASSERT_TRUE(got);
    // For the repeated rId2 the earlier entry wins, not dup.xml.
    EXPECT_EQ(*got, (std::vector<Relationship>{kRels[3], kRels[1]}));
    EXPECT_EQ(resolve_relationships(std::vector<std::string>{"rId1", "rId9"}, kRels), std::nullopt);
    // Ids are case-sensitive, unlike the link type EXTERNALLINK below.
    EXPECT_EQ(resolve_relationships(std::vector<std::string>{"RID1"}, kRels), std::nullopt);
}

TEST(ExternalLinkRelationships, OnlyExternalLinkTypesCount) {
    const auto got = external_link_relationships(std::vector<std::string>{"rId2", "rId3"}, kRels);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::vector<Relationship>{kRels[1], kRels[3]}));
    EXPECT_EQ(external_link_relationships(std::vector<std::string>{"rId1"}, kRels), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
