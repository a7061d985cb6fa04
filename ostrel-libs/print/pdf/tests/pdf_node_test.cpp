// ostrel-libs/print/pdf/tests/pdf_node_test.cpp — the compact nodes: texts
// sliced from the parsed bytes, children that stay put while the arena
// grows, the charges of a parse, and the copies to and from the owned model.
#include "ostrel-libs/print/pdf/pdf_node.h"

#include <gtest/gtest.h>

#include <string>

#include "ostrel-libs/print/pdf/pdf_lexer.h"

namespace ostrel::print {
namespace {

// The test is on addresses, not on characters, so an equal text held in other storage gives false.
// Both ends are inclusive, which lets a text that reaches the last byte of the source pass.
bool inside(std::string_view text, std::string_view source) {
    return text.data() >= source.data() &&
           text.data() + text.size() <= source.data() + source.size();
}

TEST(PdfNodeParse, TextsSliceTheSourceUnlessANameHoldsAnEscape) {
    // The string value keeps its delimiters and its backslash, so it can be a plain slice. The
    // name /A#20B reads as "A B", three characters that stand nowhere in the source, so it needs
    // storage of its own.
    const std::string source = "<</Type /Page /N -1.5 /S (a\\)b) /H <4142> /E /A#20B>>";
    PdfLexer lexer;
    lexer.data = source;
    PdfArena arena;
    PdfNode d;
    ASSERT_TRUE(parse_node(lexer, 0, arena, d));
    ASSERT_EQ(d.kind, PdfKind::Dictionary);
    ASSERT_EQ(d.entries().size(), 5u);
    struct Case {
        const char* key;
        PdfKind kind;
        const char* text;
        bool sliced;
    };
    const Case cases[] = {
        {"Type", PdfKind::Name, "Page", true},   {"N", PdfKind::Number, "-1.5", true},
        {"S", PdfKind::String, "(a\\)b)", true}, {"H", PdfKind::String, "<4142>", true},
        {"E", PdfKind::Name, "A B", false},
    };
    for (const Case& c : cases) {
        const PdfNode* v = node_get(d, c.key);
        ASSERT_TRUE(v) << c.key;
        EXPECT_EQ(v->kind, c.kind) << c.key;
        EXPECT_EQ(v->text(), c.text) << c.key;
        EXPECT_EQ(inside(v->text(), source), c.sliced) << c.key;
    }
    EXPECT_TRUE(inside(d.entries()[0].key, source));
    // The cursor must stop right behind the closing brackets, here the end of the text.
    EXPECT_EQ(lexer.position, source.size());
}

// Thousands of nested containers fill many arena blocks: every child must
// still read as parsed once the whole object is built.
TEST(PdfNodeParse, ChildrenStayInPlaceWhileTheArenaGrows) {
    std::string source = "[";
    for (int i = 0; i < 3'000; ++i)
        source += "<</I " + std::to_string(i) + " /K [" + std::to_string(i) + " 0 R /X#41]>> ";
    source += "]";
    PdfLexer lexer;
    lexer.data = source;
    // Each dictionary makes five objects (itself, the number, the array, the reference and the
    // name), so with the outer array the parse needs 15'001, well within this limit.
    lexer.object_limit = 1'000'000;
    PdfArena arena;
    PdfNode a;
    ASSERT_TRUE(parse_node(lexer, 0, arena, a));
    ASSERT_EQ(a.elements().size(), 3'000u);
    for (int i = 0; i < 3'000; ++i) {
        const PdfNode& d = a.elements()[i];
        ASSERT_EQ(d.entries().size(), 2u) << i;
        EXPECT_EQ(as_integer(*node_get(d, "I")), i);
        const PdfNode* k = node_get(d, "K");
        ASSERT_TRUE(k && k->elements().size() == 2) << i;
        // Object number 0 is included: the first round expects 0 0 R to read as a reference like
        // the others.
        EXPECT_EQ(k->elements()[0].reference(), (PdfObjectId{static_cast<std::uint32_t>(i), 0}));
        EXPECT_TRUE(k->elements()[1].is_name("XA")) << i;
    }
}

TEST(PdfNodeParse, ObjectsAndBytesAreChargedAsForTheOwnedModel) {
    // The dictionary, /Page, the array, 1, the reference and the string:
    // six objects. Memory: /Type 5, /Page 5, /K 2, 1 1 and (ab) 4.
    PdfLexer lexer;
    lexer.data = "<</Type /Page /K [1 2 0 R (ab)]>>";
    PdfArena arena;
    PdfNode node;
    ASSERT_TRUE(parse_node(lexer, 0, arena, node));
    EXPECT_EQ(lexer.object_count, 6u);
    // Keys cost memory but are not counted as objects, while the reference is counted and costs no
    // memory.
    EXPECT_EQ(lexer.memory_used, 17u);
}

TEST(PdfNodeParse, AFailedParseLeavesTheCursorsStacksEmpty) {
    PdfLexer lexer;
    // The text ends inside an array in a dictionary in an array, so the parse fails with three
    // containers still open.
    lexer.data = "[1 <</A [2 3";
    PdfArena arena;
    PdfNode node;
    EXPECT_FALSE(parse_node(lexer, 0, arena, node));
    EXPECT_TRUE(lexer.element_stack.empty());
    EXPECT_TRUE(lexer.entry_stack.empty());
    // The same lexer is used again, with its position set back by hand. Exactly one element shows
    // that nothing of the failed parse slipped into the new array.
    lexer.data = "[4]";
    lexer.position = 0;
    ASSERT_TRUE(parse_node(lexer, 0, arena, node));
    ASSERT_EQ(node.elements().size(), 1u);
    EXPECT_EQ(node.elements()[0].text(), "4");
}

TEST(PdfNodeCopies, ToTheOwnedModelAndBack) {
    const std::string source =
        "<</A [1 2.5 /N#41 (s\\)) <00> true null 7 1 R] /B <</C []>> /D <<>> /E />>";
    PdfLexer lexer;
    lexer.data = source;
    auto owned = parse_object(lexer, 0);
    ASSERT_TRUE(owned);
    const PdfObject& o = *owned;
    EXPECT_TRUE(dict_get(o.dictionary, "A")->array[2].is_name("NA"));
    PdfArena arena;
    const PdfNode node = to_node(o, arena);
    EXPECT_EQ(to_object(node), o);
    // The node's texts must not lean on the source, even for a plain number that a direct parse
    // would have sliced.
    EXPECT_FALSE(inside(node_get(node, "A")->elements()[0].text(), source));
    EXPECT_EQ(node_get(node, "A")->elements()[7].reference(), (PdfObjectId{7, 1}));
    // A slash followed directly by the closing brackets is a valid name with no characters.
    EXPECT_TRUE(node_get(node, "E")->is_name(""));
}

}  // namespace
}  // namespace ostrel::print
