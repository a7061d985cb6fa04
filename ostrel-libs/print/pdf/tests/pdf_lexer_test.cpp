// ostrel-libs/print/pdf/tests/pdf_lexer_test.cpp — single objects, indirect
// objects with their stream extents, the cursor limits and typed arrays.
#include "ostrel-libs/print/pdf/pdf_lexer.h"

#include <gtest/gtest.h>

#include "ostrel-libs/print/pdf/pdf_arrays.h"

namespace ostrel::print {
namespace {

// Feeds short texts to the object parsers and checks what they accept, keep and refuse. The helper
// starts a fresh lexer on each call, so no position or limit carries over; tests that need the
// lexer's state drive one directly and reset its position whenever the text changes. Indirect
// objects are read against a ParseBudget instead, and typed array readings build on arrays parsed
// by the helper.
std::optional<PdfObject> parse(std::string_view text, std::uint64_t object_limit = 32'000) {
    PdfLexer lexer;
    lexer.data = text;
    lexer.object_limit = object_limit;
    return parse_object(lexer, 0);
}

TEST(PdfObjectParse, AnArrayOfEveryKindKeepsNumbersAndStringsAsWritten) {
    // "4 0 R" is a single element, which makes ten in all. The name's #20 is decoded to a space,
    // while strings keep their delimiters, escapes and hex digits untouched.
    const auto a = parse(R"([1 2.5 -3 +.5 /A#20B (a\)b(c)) <48656C6C6F> true null 4 0 R])");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->kind, PdfKind::Array);
    ASSERT_EQ(a->array.size(), 10u);
    const char* numbers[] = {"1", "2.5", "-3", "+.5"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a->array[i].kind, PdfKind::Number);
        EXPECT_EQ(a->array[i].bytes, numbers[i]);
    }
    EXPECT_TRUE(a->array[4].is_name("A B"));
    EXPECT_EQ(a->array[5].bytes, R"((a\)b(c)))");
    EXPECT_EQ(a->array[6].bytes, "<48656C6C6F>");
    EXPECT_EQ(a->array[7], PdfObject::make_bool(true));
    EXPECT_EQ(a->array[8], PdfObject::null());
    EXPECT_EQ(a->array[9], PdfObject::make_reference({4, 0}));
}

TEST(PdfObjectParse, EdgeCases) {
    struct Case {
        const char* text;
        bool parses;
    };
    // An invalid escape such as #G1 stays in the name literally, a lone slash is an empty name and
    // "1.2.3" passes as one number token. A sign or point without a digit is no number, and a
    // dictionary needs a name before each value.
    const Case cases[] = {
        {"/A#G1", true}, {"/", true},       {"<</A 1 2>>", false}, {"<</A>>", false},
        {"(abc", false}, {"<48 65", false}, {"1.2.3", true},       {"+", false},
        {".", false},    {"nul", false},    {"]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text).has_value(), c.parses) << c.text;
    EXPECT_EQ(parse("/A#G1")->bytes, "A#G1");
    EXPECT_EQ(parse("/")->bytes, "");
    EXPECT_EQ(parse("1.2.3")->bytes, "1.2.3");
}

TEST(PdfObjectParse, ARepeatedKeyKeepsTheLaterEntryAtItsPosition) {
    const auto d = parse("<</A 1 /B 2 /A 3>>");
    ASSERT_TRUE(d);
    // The first "A" is dropped rather than overwritten, so "B" moves to the front.
    ASSERT_EQ(d->dictionary.entries.size(), 2u);
    EXPECT_EQ(d->dictionary.entries[0].key, "B");
    EXPECT_EQ(d->dictionary.entries[1].key, "A");
    EXPECT_EQ(d->dictionary.entries[1].value.bytes, "3");
}

TEST(PdfObjectParse, NestingStopsAfterSixtyFiveLevels) {
    // The innermost array of 65 is still accepted; one more level fails the whole parse.
    EXPECT_TRUE(parse(std::string(65, '[') + std::string(65, ']')));
    EXPECT_FALSE(parse(std::string(66, '[') + std::string(66, ']')));
}

TEST(PdfObjectParse, ReferencesNeedASmallGenerationAndTheKeyword) {
    EXPECT_EQ(parse("12 0 R")->kind, PdfKind::Reference);
    PdfLexer lexer;
    // Without the "R" the lookahead is given up and only the first number is returned.
    lexer.data = "12 0";
    EXPECT_EQ(parse_object(lexer, 0)->bytes, "12");
    // 65536 is one more than 16 bits hold, and 4294967296 further down is one more than 32 bits
    // hold. Both texts then read as plain numbers, not as errors.
    lexer.data = "12 65536 R";
    lexer.position = 0;
    EXPECT_EQ(parse_object(lexer, 0)->kind, PdfKind::Number);
    lexer.data = "4294967296 0 R";
    lexer.position = 0;
    EXPECT_EQ(parse_object(lexer, 0)->bytes, "4294967296");
}

TEST(PdfObjectParse, TheObjectLimitCountsNestedElements) {
    PdfLexer lexer;
    lexer.data = "[1 2 3]";
    // The array counts as well as its three elements, so 4 is the smallest limit that passes.
    lexer.object_limit = 3;
    EXPECT_FALSE(parse_object(lexer, 0));
    EXPECT_TRUE(lexer.exceeded);
    EXPECT_TRUE(parse("[1 2 3]", 4));
}

TEST(PdfObjectParse, TheMemoryLimitStopsLongTokens) {
    PdfLexer lexer;
    // The token is 12 bytes long with its parentheses, one more than the limit.
    lexer.data = "(0123456789)";
    lexer.memory_limit = 11;
    EXPECT_FALSE(parse_object(lexer, 0));
    EXPECT_TRUE(lexer.exceeded);
}

TEST(PdfKeywords, AKeywordMustEndAtADelimiterOrWhitespace) {
    PdfLexer lexer;
    lexer.data = "  % comment\nxref\n0 1";
    EXPECT_TRUE(expect_keyword(lexer, "xref"));
    lexer.data = "xrefs";
    lexer.position = 0;
    EXPECT_FALSE(expect_keyword(lexer, "xref"));
    // A failed read leaves the position where it was, so the caller can try something else there.
    lexer.data = "-5";
    lexer.position = 0;
    EXPECT_FALSE(read_unsigned(lexer));
    EXPECT_EQ(lexer.position, 0u);
}

TEST(PdfIndirectObject, StreamExtentsByLengthOrBySearch) {
    struct Case {
        std::string text;
        std::optional<std::string> data;
    };
    // A Length that is too large, or is a reference, falls back to searching for "endstream", and
    // the line end before that keyword is not part of the data. Without a line end after "stream"
    // the object is still returned, but with no stream.
    const Case cases[] = {
        {"5 0 obj\n<</Length 3>>stream\r\nabc\r\nendstream", "abc"},
        {"5 0 obj\n<</Length 99>>stream\r\nabc\r\nendstream", "abc"},
        {"5 0 obj\n<</Length 3>>stream\nabc\nendstream", "abc"},
        {"5 0 obj\n<</Length 1 0 R>>stream\nabc\nendstream", "abc"},
        {"5 0 obj\n<</Length 3>>streamabc\nendstream", std::nullopt},
    };
    for (const Case& c : cases) {
        ParseBudget budget;
        const auto o = parse_indirect_object(c.text, 0, budget);
        ASSERT_TRUE(o) << c.text;
        EXPECT_EQ(o->number, 5u);
        if (c.data) {
            ASSERT_TRUE(o->stream) << c.text;
            EXPECT_EQ(*o->stream, *c.data) << c.text;
        } else {
            EXPECT_FALSE(o->stream) << c.text;
        }
    }
    // With no "endstream" to be found the whole object is refused, not merely its stream.
    ParseBudget budget;
    EXPECT_FALSE(parse_indirect_object("5 0 obj\n<<>>stream\nabc", 0, budget));
}

TEST(PdfIndirectObject, AnExhaustedBudgetRefusesEveryLaterObject) {
    ParseBudget budget;
    // Standing exactly at the limit already leaves no room for another object.
    budget.objects_parsed = ParseBudget::kMaxObjectsParsed;
    EXPECT_FALSE(parse_indirect_object("1 0 obj 5", 0, budget));
    EXPECT_TRUE(budget.exceeded);
}

TEST(PdfArrays, TypedReadings) {
    const auto names = parse("[/FlateDecode]");
    EXPECT_EQ(pdf_array_names(names->array)->size(), 1u);
    EXPECT_FALSE(pdf_array_names(parse("[/A 1]")->array));
    // One unusable element spoils the whole array; a width of 0, as in the next check, is allowed.
    for (const char* bad : {"[9]", "[-1]", "[2.5]"})
        EXPECT_FALSE(pdf_array_widths(parse(bad)->array)) << bad;
    EXPECT_EQ(*pdf_array_widths(parse("[1 2 0]")->array), (std::vector<std::uint64_t>{1, 2, 0}));
    EXPECT_EQ(pdf_array_integers(parse("[0 5 10 2]")->array)->size(), 4u);
    EXPECT_TRUE(pdf_array_integers(parse("[]")->array)->empty());
}

}  // namespace
}  // namespace ostrel::print
