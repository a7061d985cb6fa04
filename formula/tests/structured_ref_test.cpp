// Tests of structured references: parse_structured_ref, unescape_struct_name
// and struct_special.
#include "formula/structured_ref.h"

#include <gtest/gtest.h>

namespace calvix::formula {
namespace {

using S = StructSpecial;

// An empty first means no column was named, and last is set just for a pair of columns. Specials
// are expected in written order, with duplicates kept.
struct Case {
    const char* table;
    const char* bracket;  // the text between the outer brackets
    std::vector<StructSpecial> specials;
    std::optional<std::string> first;
    std::optional<std::string> last;
};

TEST(StructuredRefTest, Records) {
    // A comma, a colon or a space between two bracketed columns gives the same pair. Spaces around
    // a bare name count as part of it, but after @ or a comma they are trimmed. "#This  Row" with
    // two inner spaces is no special and is read as a column name. An apostrophe takes the next
    // character literally, so Q1'[old'] names Q1[old].
    const Case cases[] = {
        {"Sales", "Amount", {}, "Amount", {}},
        {"Sales", "[#Headers],[Q1]:[Q4]", {S::Headers}, "Q1", "Q4"},
        {"Sales", "[#Data],[#Totals],[Q1]", {S::Data, S::Totals}, "Q1", {}},
        {"Sales", "#ALL", {S::All}, {}, {}},
        {"Sales", " #all ", {S::All}, {}, {}},
        {"Sales", "#This Row", {S::ThisRow}, {}, {}},
        {"Sales", "#This  Row", {}, "#This  Row", {}},
        {"", "@Amount", {S::ThisRow}, "Amount", {}},
        {"", "@[Unit Price]", {S::ThisRow}, "Unit Price", {}},
        {"Sales", "@", {S::ThisRow}, {}, {}},
        {"Sales", "@[]", {S::ThisRow}, {}, {}},
        {"Sales", "@ Amount ", {S::ThisRow}, "Amount", {}},
        {"Sales", "[#This Row],Amount", {S::ThisRow}, "Amount", {}},
        {"Sales", "[#This Row], Amount ", {S::ThisRow}, "Amount", {}},
        {"Sales", "[A] [B]", {}, "A", "B"},
        {"Sales", "[A],[B]", {}, "A", "B"},
        {"Sales", "[A]:[B]", {}, "A", "B"},
        {"Sales", "[#All],[#All]", {S::All, S::All}, {}, {}},
        {"Sales", "Q1'[old']", {}, "Q1[old]", {}},
        {"Sales", " Amount ", {}, " Amount ", {}},
        {"Sales", "[it''s '#1]", {}, "it's #1", {}},
        {"Sales", "", {}, {}, {}},
        {"Sales", "  ", {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto r = parse_structured_ref(c.table, c.bracket);
        // The streamed message is evaluated when the assertion fails, so error() is read just when
        // there is no value.
        ASSERT_TRUE(r.has_value()) << c.bracket << ": " << r.error();
        EXPECT_EQ(r->table, c.table) << c.bracket;
        EXPECT_EQ(r->specials, c.specials) << c.bracket;
        EXPECT_EQ(r->first_col, c.first) << c.bracket;
        EXPECT_EQ(r->last_col, c.last) << c.bracket;
    }
}

TEST(StructuredRefTest, Failures) {
    // The messages quote the text that could not be used, including a leading comma. In "@[A]:[B]"
    // the outermost brackets after @ are taken as one pair, which leaves A]:[B with stray brackets
    // inside.
    const std::pair<const char*, const char*> cases[] = {
        {"[A],[B],[C]", "a structured reference names at most two columns"},
        {"[#Headers],Amount", "unexpected `,Amount` in structured reference"},
        {"[A];[B]", "unexpected `;` in structured reference"},
        {"[A]]", "unexpected `]` in structured reference"},
        {"[A],[B", "unclosed `[` in structured reference"},
        {"@[A]:[B]", "unexpected `A]:[B` in structured reference"},
        {"[a[b]c]", "unexpected `a[b]c` in structured reference"},
        {"[A] x [B]", "unexpected `x` in structured reference"},
        {"[#This Row],[A],B", "unexpected `,B` in structured reference"},
        {"[#This Row],A:B", "unexpected `,A:B` in structured reference"},
        {"[A] junk", "unexpected `junk` in structured reference"},
    };
    for (const auto& [bracket, message] : cases) {
        const auto r = parse_structured_ref("Sales", bracket);
        ASSERT_FALSE(r.has_value()) << bracket;
        EXPECT_EQ(r.error(), message) << bracket;
    }
}

TEST(StructuredRefTest, Unescape) {
    EXPECT_EQ(*unescape_struct_name("Q1'[old']"), "Q1[old]");
    EXPECT_EQ(*unescape_struct_name("it''s"), "it's");
    EXPECT_EQ(*unescape_struct_name("'#1"), "#1");
    // An apostrophe at the very end has nothing to escape and is dropped.
    EXPECT_EQ(*unescape_struct_name("end'"), "end");
    EXPECT_EQ(*unescape_struct_name(""), "");
    // A bare bracket fails the whole name, and the message quotes all of it, not just the bracket.
    EXPECT_EQ(unescape_struct_name("a]b").error(), "unexpected `a]b` in structured reference");
    EXPECT_EQ(unescape_struct_name("[x").error(), "unexpected `[x` in structured reference");
}

TEST(StructuredRefTest, Specials) {
    // Letter case and outer spaces are ignored, but the # and the space inside "#This Row" are
    // required.
    const std::pair<const char*, std::optional<StructSpecial>> cases[] = {
        {"#All", S::All},       {"#DATA", S::Data},        {" #headers ", S::Headers},
        {"#Totals", S::Totals}, {"#this row", S::ThisRow}, {"#ThisRow", std::nullopt},
        {"All", std::nullopt},  {"#All!", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(struct_special(text), expected) << text;
    // Printing uses one fixed spelling, so a special read from "#DATA" is written back as "#Data".
    EXPECT_EQ(struct_special_text(S::All), "#All");
    EXPECT_EQ(struct_special_text(S::Data), "#Data");
    EXPECT_EQ(struct_special_text(S::Headers), "#Headers");
    EXPECT_EQ(struct_special_text(S::Totals), "#Totals");
    EXPECT_EQ(struct_special_text(S::ThisRow), "#This Row");
}

}  // namespace
}  // namespace calvix::formula
