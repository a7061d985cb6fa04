// Tests of the _xHHHH_ escapes and of reading string items.
#include "formats/shared/xml/string_item.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/shared/xml/x_escapes.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// An escape is read when it has a lowercase x, four hex digits in either case and a closing
// underscore; anything else stays as written. Two adjacent surrogate halves join into one
// character, here U+1F600, while a lone half is left alone. Decoded output is not scanned again,
// so _x005F_x0041_ gives the text _x0041_ and not A.
TEST(XEscapes, Decode) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"no_escape_here", "no_escape_here"},
        {"_x0041_", "A"},
        {"_x0041", "_x0041"},
        {"_X0041_", "_X0041_"},
        {"_x004G_", "_x004G_"},
        {"a_x000d_b", "a\rb"},
        {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"_xD83D_", "_xD83D_"},
        {"_xDE00_", "_xDE00_"},
        {"_xD83D_x", "_xD83D_x"},
        {"_x005F_x0041_", "_x0041_"},
        {"__x0041_", "_A"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_x_escapes(c.in), c.out) << c.in;
    // This case stands outside the table because a const char* expectation would end at the NUL
    // and compare as an empty string.
    EXPECT_EQ(decode_x_escapes("_x0000_"), std::string(1, '\0'));
}

// Carriage return, NUL, DEL, U+009F and U+FFFF are written as escapes, while tab and newline stay.
// Text that already looks like an escape gets its first underscore escaped, since decoding would
// otherwise turn it into another character; the unfinished _x00 needs no such guard.
TEST(XEscapes, EncodeRoundTrips) {
    struct Case {
        // A std::string with a stated length, so that the NUL in the third case is part of the
        // input.
        std::string in;
        const char* out;
    } cases[] = {
        {"a\rb", "a_x000D_b"},
        {"tab\tline\n", "tab\tline\n"},
        {std::string("nul\0", 4), "nul_x0000_"},
        {"\x7F\xC2\x9F", "_x007F__x009F_"},
        {"\xEF\xBF\xBF", "_xFFFF_"},
        {"_x0041_", "_x005F_x0041_"},
        {"_x00", "_x00"},
        {"\xC3\xA9_", "\xC3\xA9_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode_x_escapes(c.in), c.out) << c.in;
        EXPECT_EQ(decode_x_escapes(encode_x_escapes(c.in)), c.in) << c.in;
    }
}

// The second argument is the offset of the underscore. Seven characters must follow from there,
// but the seventh is not checked: _x00410 still gives 0x41, so a caller has to test for the
// closing underscore itself. An offset past the end yields nullopt.
TEST(XEscapes, DigitsNeedSevenCharacters) {
    EXPECT_EQ(parse_x_escape_digits("_x00410", 0), 0x41);
    EXPECT_EQ(parse_x_escape_digits("_x0041", 0), std::nullopt);
    EXPECT_EQ(parse_x_escape_digits("ab_x00ff_", 2), 0xFF);
    EXPECT_EQ(parse_x_escape_digits("ab", 5), std::nullopt);
}

// EXPECT is used because gtest's ASSERT macros need a void function. After a failed parse the
// empty element lets the calling test run on.
XmlElement item(std::string_view xml) {
    auto r = parse_xml_tree(xml);
    EXPECT_TRUE(r.has_value());
    return r ? std::move(*r) : XmlElement{};
}

// The t texts of the item and of its r runs are joined in document order before escapes are
// decoded, so _x00 and 41_ from two runs give A. Texts inside rPh are readings and stay out of the
// result.
TEST(StringItem, PlainText) {
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<si><t>plain</t></si>", "plain"},
        {"<si><r><t>_x00</t></r><r><rPr/><t>41_</t></r></si>", "A"},
        {"<si><t>a</t><r><t>b</t><t>c</t></r><rPh sb='0' eb='1'><t>x</t></rPh></si>", "abc"},
        {"<si><phoneticPr fontId='1'/></si>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(string_item_text(item(c.xml)), c.text) << c.xml;
}

// The base text ab is two units long, so eb 5 is cut to 2. Of the seven runs two survive: the
// others have an empty or reversed span, no text, or an sb that is not a number.
TEST(StringItem, PhoneticRunsClipToTheBaseText) {
    const XmlElement si = item(
        "<si><t>ab</t>"
        "<rPh sb='0' eb='5'><t>long</t></rPh>"
        "<rPh sb='2' eb='2'><t>empty span</t></rPh>"
        "<rPh sb='1' eb='0'><t>backwards</t></rPh>"
        "<rPh sb='0' eb='1'><t></t></rPh>"
        "<rPh sb='0' eb='1'><x/></rPh>"
        "<rPh sb='x' eb='1'><t>bad</t></rPh>"
        "<rPh sb='1' eb='2'><t>_x0041_</t></rPh>"
        "<phoneticPr fontId='n' type='katakana' alignment=' center '/></si>");
    const PhoneticReading p = read_phonetic_runs(si, string_item_text(si));
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0], (model::PhoneticRun{0, 2, "long"}));
    EXPECT_EQ(p.runs[1], (model::PhoneticRun{1, 2, "A"}));
    ASSERT_TRUE(p.props.has_value());
    // A fontId that is not a number reads as 0, an unknown type leaves kind unset, and the
    // alignment is trimmed. None of these discards the properties as a whole.
    EXPECT_EQ(p.props->font_id, 0u);
    EXPECT_EQ(p.props->kind, std::nullopt);
    EXPECT_EQ(p.props->alignment, "center");
}

TEST(StringItem, PhoneticLengthCountsUtf16Units) {
    // One character above U+FFFF counts two units.
    const XmlElement si = item("<si><t>\xF0\x9F\x98\x80</t><rPh sb='0' eb='9'><t>r</t></rPh></si>");
    const PhoneticReading p = read_phonetic_runs(si, string_item_text(si));
    ASSERT_EQ(p.runs.size(), 1u);
    // The end of 9 is cut to 2, the UTF-16 length, and not to 1 character or 4 UTF-8 bytes.
    EXPECT_EQ(p.runs[0].end, 2u);
    EXPECT_FALSE(p.props.has_value());
}

// The texts of a shared-strings part's items and the parse's error, read
// by the tree alone or with the item scanner, fed in pieces of `piece`
// bytes.
struct ItemReading {
    std::vector<std::string> texts;
    std::string error;
    // Counts the items the scanner read itself; it stays 0 when the tree reads alone.
    std::size_t taken = 0;
};

// Needs a piece of at least 1, as the feeding loop advances by it. Both ways of reading append to
// the same list, so the two results can be compared item by item.
ItemReading read_items(std::string_view xml, bool scanned, std::size_t piece,
                       const XmlLimits& limits = {}) {
    ItemReading out;
    static constexpr std::string_view kNames[] = {"si"};
    auto sink = [&](XmlElement&& si) -> calvix::Expected<void, XlsxError> {
        out.texts.push_back(string_item_text(si));
        return {};
    };
    std::string raw;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        std::string_view text;
        const RawScan scan = scan_string_item(bytes, bounds, raw, text);
        // The view is copied into texts before the lambda returns. For other kinds nothing is
        // appended here, which leaves the item's text to the sink.
        if (scan.kind == RawScan::Taken) {
            out.texts.emplace_back(text);
            ++out.taken;
        }
        return scan;
    };
    std::optional<XmlStreamParser> parser;
    if (scanned) {
        parser.emplace(kNames, sink, scanner, limits);
    } else {
        parser.emplace(kNames, sink, limits);
    }
    // A failed feed ends the loop, and the error is then taken from finish(), so both kinds of
    // failure are reported in one place.
    for (std::size_t at = 0; at < xml.size(); at += piece) {
        if (!parser->feed(xml.substr(at, piece))) break;
    }
    auto root = parser->finish();
    if (!root) out.error = root.error().display();
    return out;
}

TEST(StringItemScanner, RandomItemsReadAsTheTreeReadsThem) {
    static const char* const kItems[] = {
        "<si><t>plain</t></si>",
        "<si><t xml:space=\"preserve\"> spaced </t></si>",
        "<si><t>a &amp; b &lt;&#65;&#x42;&#0;&bogus; &amp</t></si>",
        "<si><t>esc_x0041_ape</t></si>",
        "<si><t>_x00</t><t>41_</t></si>",
        "<si><t>two </t><t>parts</t></si>",
        "<si><t>plain, then</t><t> &amp; a reference</t></si>",
        "<si><t>&lt;a reference&gt;, then</t><t> plain</t></si>",
        "<si><t/><t>after an empty one</t></si>",
        "<si><t/></si>",
        "<si/>",
        "<si count='1'><t>attr</t></si>",
        "<si>\n  <t>indented</t>\n</si>",
        "<si><t>caf\xC3\xA9</t></si>",
        "<si><t>line\r\nend</t></si>",
        "<si><r><t>run</t></r><r><rPr/><t>s</t></r></si>",
        "<si><t>x</t><rPh sb='0' eb='1'><t>ka</t></rPh><phoneticPr fontId='1'/></si>",
        "<si><t><![CDATA[cdata]]></t></si>",
        "<si><!-- c --><t>commented</t></si>",
        "<x:si><x:t>prefixed</x:t></x:si>",
        "<si><t>unclosed</si>",
        "<si><t a=b>unquoted</t></si>",
        "<si><t>tab\there</t></si>",
        "<si><t>bad \xFF byte</t></si>",
        "<si><extLst/><t>other</t></si>",
        "<si><t>one</t></si >",
        // Texts past sixteen bytes, with what must be looked at again on
        // either side of a sixteen-byte step and of the text's end.
        "<si><t>sixteen bytes ok</t></si>",
        "<si><t>a long plain text that runs past sixteen bytes &amp; more</t></si>",
        "<si><t>0123456789abcdef_x0041_ and past it</t></si>",
        "<si><t>an under_score but no escape, long enough</t></si>",
        "<si><t>0123456789abcdefghij caf\xC3\xA9 z\xC3\xBCrich</t></si>",
        "<si><t>0123456789abcdefghij cut \xC3</t></si>",
        "<si><t>0123456789abcde\xFF</t></si>",
        "<si><t>0123456789ab</t><t>_x0041_ in the second text</t></si>",
        "<si><t xml:space='pr\xFF'>a bad byte in the markup</t></si>",
        "<si>\xFF<t>a bad byte between the tags</t></si>",
        "<si><t>short</t>&amp;_x0041_\xC3\xA9</si>",
        // Two-byte letters taken sixteen bytes at a time: one across a
        // step, leads cut by the text's end at and before a step, a lone
        // continuation opening a step, an overlong lead, a letter of three.
        "<si><t>fifteen bytes..\xC3\xA9 across a step</t></si>",
        "<si><t>fifteen bytes..\xC3</t></si>",
        "<si><t>fourteen bytes\xC3</t></si>",
        "<si><t>sixteen bytes ok\x80 opens the second step</t></si>",
        "<si><t>0123456789abcdef\xC0\x80 overlong</t></si>",
        "<si><t>a long text with a euro \xE2\x82\xAC sign past the first step</t></si>",
        "<si><t>caf\xC3\xA9 na\xC3\xAFve Z\xC3\xBCrich, each well formed and long</t></si>",
    };
    // The fixed seed gives the same documents on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::size_t taken = 0;
    for (int doc = 0; doc < 300; ++doc) {
        std::string xml = "<sst xmlns='urn:s'>";
        const int items = 1 + static_cast<int>(rng() % 20);
        // One draw in three picks from the whole list and the rest from its first four entries, so
        // the order of kItems matters to the mix.
        for (int i = 0; i < items; ++i) {
            // Mostly plain items, as writers make them.
            const std::size_t k = rng() % 3 == 0 ? rng() % std::size(kItems) : rng() % 4;
            xml += kItems[k];
        }
        // About one document in fifteen ends inside an item, to compare the errors for cut input.
        xml += rng() % 15 == 0 ? "<si><t>cut" : "</sst>";
        // Every third document is fed whole, the others in pieces of 1 to 40 bytes, so that cuts
        // can fall inside tags, references and multi-byte letters.
        const std::size_t piece = doc % 3 == 0 ? xml.size() : 1 + rng() % 40;
        const ItemReading tree = read_items(xml, false, piece);
        const ItemReading scan = read_items(xml, true, piece);
        EXPECT_EQ(tree.texts, scan.texts) << xml;
        EXPECT_EQ(tree.error, scan.error) << xml;
        taken += scan.taken;
    }
    // Without this floor the test would also pass if the scanner declined every item and left the
    // work to the tree.
    EXPECT_GT(taken, 1000u);
}

// The parse's bounds hold for scanned items: too many t children or too
// deep an item fails as it does in the tree.
TEST(StringItemScanner, TheParseBoundsHold) {
    const std::string xml = "<sst><si><t>a</t><t>b</t><t>c</t></si><si><t>d</t></si></sst>";
    struct Case {
        XmlLimits limits;
        bool fails;
    };
    // The limits are depth, then elements. The first item has three t children, so 3 passes and 2
    // fails; the document holds seven elements in total, so the count is not kept across it. A t
    // lies at depth 3 under sst and si, so depth 3 passes and 2 fails.
    const Case cases[] = {{{256, 3}, false}, {{256, 2}, true}, {{3, 100}, false}, {{2, 100}, true}};
    for (const Case& c : cases) {
        const ItemReading tree = read_items(xml, false, xml.size(), c.limits);
        // The scanner gets 5-byte pieces and the tree the whole text, so texts and error messages
        // must not depend on how the input is cut.
        const ItemReading scan = read_items(xml, true, 5, c.limits);
        EXPECT_EQ(!scan.error.empty(), c.fails)
            << c.limits.max_depth << " " << c.limits.max_elements;
        EXPECT_EQ(tree.texts, scan.texts);
        EXPECT_EQ(tree.error, scan.error);
    }
}

}  // namespace
}  // namespace calvix::xlsx
