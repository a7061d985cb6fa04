// Tests of the element-tree XML reader: byte preparation, the lenient
// tokenising rules, text and attribute handling, streaming and the limits.
#include "formats/shared/xml/xml_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::xlsx {
namespace {

// A failed parse is recorded without ending the test and yields an empty element. Callers
// therefore assert the number of children before they index into them.
XmlElement parse_ok(std::string_view xml) {
    auto r = parse_xml_tree(xml);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message);
    return r ? std::move(*r) : XmlElement{};
}

// The message of a failed parse, which must be of `kind`: invalid XML, or
// well-formed XML past a bound of the reader.
std::string parse_error(std::string_view xml, const XmlLimits& limits = {},
                        XlsxError::Kind kind = XlsxError::Kind::Xml) {
    // With an empty name list no element is streamed; discard_element is passed just to reach the
    // limits argument.
    auto r = parse_xml_tree(xml, {}, discard_element, limits);
    EXPECT_FALSE(r.has_value());
    if (r) return {};
    EXPECT_EQ(r.error().kind, kind);
    return r.error().message;
}

// Works for ASCII alone, where the upper byte of each 16-bit unit is zero. The text gets a byte
// order mark when `mark` is set.
std::string utf16(std::string_view ascii, bool little, bool mark) {
    std::string out;
    if (mark) out += little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        if (little) {
            out.push_back(c);
            // Pushed as a character, because appending "\0" as a C string would add nothing.
            out.push_back('\0');
        } else {
            out.push_back('\0');
            out.push_back(c);
        }
    }
    return out;
}

TEST(XmlTree, ByteOrderMarksAndUtf16ReadLikeUtf8) {
    const std::string doc = R"(<a x="1"><b>hi</b></a>)";
    const XmlElement plain = parse_ok(doc);
    // The last two variants have no mark, so the encoding has to be told from the bytes
    // themselves: '<' shows up as 3C 00 in little-endian order and as 00 3C in big-endian order.
    for (const std::string& variant :
         {"\xEF\xBB\xBF" + doc, utf16(doc, true, true), utf16(doc, false, true),
          utf16(doc, true, false), utf16(doc, false, false)}) {
        const XmlElement e = parse_ok(variant);
        EXPECT_EQ(e.name, plain.name);
        EXPECT_EQ(e.attributes, plain.attributes);
        ASSERT_EQ(e.children.size(), 1u);
        EXPECT_EQ(e.children[0].text, "hi");
    }
}

TEST(XmlTree, Utf16SurrogatesDecodeAndLoneOnesBecomeReplacement) {
    // <a>😀 then a lone high surrogate followed by 'b'</a>, little-endian.
    std::string bytes = utf16("<a>", true, true);
    // The units are D83D and DE00, which combine to 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
    // explicit lengths here and below keep the zero bytes in the strings.
    bytes += std::string("\x3D\xD8\x00\xDE", 4);
    bytes += std::string("\x3D\xD8", 2) + std::string("b\0", 2);
    bytes += utf16("</a>", true, false) + "x";  // odd trailing byte ignored
    // The lone surrogate becomes U+FFFD and the 'b' after it is not swallowed. The literal is
    // split because a 'b' directly after \xBD would be read as one more hex digit.
    EXPECT_EQ(parse_ok(bytes).text,
              "\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "b");
}

TEST(XmlTree, PrefixesDroppedAndNamespaceDeclarationsLeftOut) {
    const XmlElement e = parse_ok(R"(<x:sst xmlns:x="urn:a" xmlns="urn:b"><x:si/></x:sst>)");
    EXPECT_EQ(e.name, "sst");
    EXPECT_TRUE(e.attributes.empty());
    ASSERT_EQ(e.children.size(), 1u);
    EXPECT_EQ(e.children[0].name, "si");
}

// The list keeps both r attributes, while attr gives the first one. Code that needs the later
// value has to walk the list.
TEST(XmlTree, DuplicateAttributesKeptInOrder) {
    const XmlElement e = parse_ok(R"(<c r="A1" t="s" r="B2"/>)");
    ASSERT_EQ(e.attributes.size(), 3u);
    EXPECT_EQ(e.attributes[2].second, "B2");
    EXPECT_EQ(e.attr("r"), "A1");
}

// Raw tabs and line ends become spaces, with \r\n counting as one, whereas the same characters
// written as references survive. Decoding is all or nothing: one bad reference leaves the whole
// value raw, which is why "x&unknown;\ny" keeps its line feed.
TEST(XmlTree, AttributeValueNormalisation) {
    struct Case {
        const char* raw;
        const char* value;
    } cases[] = {
        {"a&#10;b&#9;c", "a\nb\tc"},
        {"a\nb\tc", "a b c"},
        {"a\r\nb\rc", "a b c"},
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"x&unknown;\ny", "x&unknown;\ny"},  // failure keeps the whole raw value
        {"a & b", "a & b"},
        {"&#0;", "&#0;"},
        {"&#X41;", "&#X41;"},
        {"&#x41;&#65;", "AA"},
    };
    for (const Case& c : cases) {
        const XmlElement e = parse_ok(std::string("<a v=\"") + c.raw + "\"/>");
        EXPECT_EQ(e.attr("v"), c.value) << c.raw;
    }
    EXPECT_EQ(parse_ok("<a v='it\"s'/>").attr("v"), "it\"s");
}

// A name without a value, an unquoted value and a stray equals sign are each passed over, and
// reading goes on within the same tag, so c and d still arrive.
TEST(XmlTree, MalformedAttributesAreSkipped) {
    const XmlElement e = parse_ok(R"(<a flag b=unquoted c="3" = d="4"/>)");
    ASSERT_EQ(e.attributes.size(), 2u);
    EXPECT_EQ(e.attr("c"), "3");
    EXPECT_EQ(e.attr("d"), "4");
}

// All text directly inside an element is joined into one string, so its position relative to the
// children is lost. The <c/> inside the comment makes no child.
TEST(XmlTree, TextAroundChildrenJoinsWithoutComments) {
    const XmlElement e = parse_ok("<a>one<b/>two<!-- <c/> -->three</a>");
    ASSERT_EQ(e.children.size(), 1u);
    EXPECT_EQ(e.text, "onetwothree");
    EXPECT_EQ(parse_ok("<a>  </a>").text, "  ");
    EXPECT_EQ(parse_ok("<a>x\r\ny\rz</a>").text, "x\ny\nz");
    // Line ends are normalised in CDATA as in text, but markup and references stay literal.
    EXPECT_EQ(parse_ok("<a><![CDATA[<b>\r\n&amp;]]></a>").text, "<b>\r\n&amp;");
}

// In content each reference stands on its own: &lt; is decoded although &foo; beside it is not,
// unlike in attribute values. &#0; and the surrogate &#xD800; name no valid character and stay as
// text, as does the form with a capital X.
TEST(XmlTree, ReferencesInContent) {
    EXPECT_EQ(parse_ok("<a>&lt;&foo;&#65;&#x42;&#X43;&#0;&#xD800;</a>").text,
              "<&foo;AB&#X43;&#0;&#xD800;");
    EXPECT_EQ(parse_ok("<a>Q&A; R & D &</a>").text, "Q&A; R & D &");
}

// The "] >" within the comment must not end the declaration early. Entity declarations have no
// effect, so a reference to one comes out as its own text, and the external one brings in no file
// content.
TEST(XmlTree, DocumentTypeIsSkippedAndNothingExpands) {
    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n"
        " <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
        " <!-- ] > inside a comment -->\n"
        " <!ENTITY lol9 \"&lol1;&lol1;\">\n"
        "]>\n<lolz>&lol9;</lolz>";
    EXPECT_EQ(parse_ok(laughs).text, "&lol9;");
    const std::string external =
        "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><r>&xxe;</r>";
    EXPECT_EQ(parse_ok(external).text, "&xxe;");
}

TEST(XmlTree, EndTagsCloseTheInnermostWhateverTheirName) {
    // The stray end tag before the root is ignored. Then </a> closes b and </b> closes a, since an
    // end tag is not checked against the open name.
    const XmlElement e = parse_ok("</stray><a><b></a></b>");
    EXPECT_EQ(e.name, "a");
    ASSERT_EQ(e.children.size(), 1u);
    EXPECT_EQ(e.children[0].name, "b");
    // Elements still open when the input ends are closed there, without an error.
    const XmlElement open = parse_ok("<a><b>text");
    ASSERT_EQ(open.children.size(), 1u);
    EXPECT_EQ(open.children[0].text, "text");
    EXPECT_EQ(parse_ok("<first/><second/>").name, "first");
}

// Offsets count from zero. For unfinished constructs they give the end of the input, 12 for the
// twelve bytes of "<a><!-- open"; for a bad character they give its own place, 4 for the space
// after the '<' at 3.
TEST(XmlTree, Errors) {
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"", "no root element"},
        {"<?xml version=\"1.0\"?>", "no root element"},
        {"just text", "no root element"},
        {"<a><!-- open", "unexpected end of input inside a comment at byte 12"},
        {"<a><![CDATA[x", "unexpected end of input inside a CDATA section at byte 13"},
        {"<a x=\"1", "unexpected end of input inside a start tag at byte 7"},
        {"<a>< b</a>", "invalid character after '<' at byte 4"},
        {"<!DOCTYPE a [", "unexpected end of input inside a document type declaration at byte 13"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.xml), c.message) << c.xml;
    // The first 31 characters are just the fixed part of the message; what follows is left open.
    EXPECT_EQ(parse_error("<a>ok \xC3(</a>").substr(0, 31), "cannot decode input using UTF-8");
}

// A stray byte in a name, an attribute value or CDATA becomes U+FFFD, whereas in plain text it
// fails the parse, as the end of the Errors test shows.
TEST(XmlTree, InvalidUtf8InNamesAndCDataIsReplaced) {
    const XmlElement e = parse_ok("<a\xFF v=\"\xFE\"><![CDATA[\xC3]]></a\xFF>");
    EXPECT_EQ(e.name, "a\xEF\xBF\xBD");
    EXPECT_EQ(e.attr("v"), "\xEF\xBF\xBD");
    EXPECT_EQ(e.text, "\xEF\xBF\xBD");
}

// The d elements are left open on purpose, relying on the end of input to close them. The leaf
// sits one level below the given depth.
std::string nested(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += "<d>";
    return s + "<leaf/>";
}

TEST(XmlTree, DepthLimit) {
    EXPECT_TRUE(parse_xml_tree(nested(256)).has_value());
    // parse_error expects the kind Xml by default, so passing the depth limit is reported as
    // invalid XML and not as Bound, unlike the element count.
    EXPECT_EQ(parse_error(nested(257)), "XML nested too deeply");
}

TEST(XmlTree, ElementCountLimit) {
    const XmlLimits limits{.max_depth = 256, .max_elements = 10};
    std::string ten = "<r>";
    for (int i = 0; i < 10; ++i) ten += "<c/>";
    // The root is not counted: ten children pass under a limit of ten, and the eleventh fails.
    EXPECT_TRUE(parse_xml_tree(ten + "</r>", {}, discard_element, limits).has_value());
    EXPECT_EQ(parse_error(ten + "<c/></r>", limits, XlsxError::Kind::Bound),
              "the part holds more than 10 elements");
    // display() puts a general sentence before the message, and message alone has just the second
    // part.
    EXPECT_EQ(parse_xml_tree(ten + "<c/></r>", {}, discard_element, limits).error().display(),
              "a part of the file is larger than the reader takes: the part holds more than 10 "
              "elements");
    // Nested elements count too.
    EXPECT_EQ(parse_error("<r><a><b><c><d><e><f><g><h><i><j><k/></j></i></h></g></f></e></d>"
                          "</c></b></a></r>",
                          limits, XlsxError::Kind::Bound),
              "the part holds more than 10 elements");
}

TEST(XmlTree, DefaultElementLimitIsOneMillion) {
    std::string doc = "<r>";
    doc.reserve(5'000'010);
    for (int i = 0; i < 1'000'000; ++i) doc += "<c/>";
    EXPECT_TRUE(parse_xml_tree(doc + "</r>").has_value());
    EXPECT_EQ(parse_error(doc + "<c/></r>", {}, XlsxError::Kind::Bound),
              "the part holds more than 1000000 elements");
}

TEST(XmlTree, StreamedElementsGoToTheSinkAndAreCountedApart) {
    const std::string_view names[] = {"row"};
    std::vector<XmlElement> rows;
    auto sink = [&](XmlElement&& e) -> calvix::Expected<void, XlsxError> {
        rows.push_back(std::move(e));
        return {};
    };
    // Three rows of four cells each: twelve cells in all, more than the limit
    // of ten, but each row alone stays within it.
    std::string doc = "<worksheet><sheetData>";
    for (int r = 0; r < 3; ++r) doc += "<row><c/><c/><c>x</c><c/></row>";
    doc += "</sheetData></worksheet>";
    const XmlLimits limits{.max_depth = 256, .max_elements = 10};
    auto root = parse_xml_tree(doc, names, sink, limits);
    ASSERT_TRUE(root.has_value()) << root.error().message;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].children.size(), 4u);
    EXPECT_EQ(rows[1].children[2].text, "x");
    ASSERT_EQ(root->children.size(), 1u);
    // The rows have left the tree through the sink, so sheetData stays in the result but is empty.
    EXPECT_TRUE(root->children[0].children.empty());

    // One row over the limit fails.
    std::string big = "<w><row>";
    for (int i = 0; i < 11; ++i) big += "<c/>";
    big += "</row></w>";
    EXPECT_FALSE(parse_xml_tree(big, names, sink, limits).has_value());

    // A top-level row is the root, never streamed.
    rows.clear();
    auto top = parse_xml_tree("<row><c/></row>", names, sink);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->name, "row");
    EXPECT_TRUE(rows.empty());
}

TEST(XmlTree, StreamedElementsReadAsTheirOwnTreesWhateverCameBefore) {
    // Rows of shrinking and growing shapes, read by a sink that copies them
    // (as the worksheet reader only reads its row): nothing of a wider row
    // before (cells, children, attributes, text) shows in a later one.
    const std::string_view names[] = {"row"};
    // The widest row comes first, then a single cell, then nothing at all, then growing again.
    // Should the parser reuse storage between rows, leftovers would show most plainly in <row/>.
    const std::vector<std::string> rows = {
        R"(<row r="1" spans="1:3"><c r="A1" t="s"><v>0</v></c><c r="B1"><f>A1*2</f><v>2</v></c><c r="C1"><is><t>x</t></is></c></row>)",
        R"(<row r="2"><c r="A2"/></row>)",
        R"(<row/>)",
        R"(<row r="4"><c r="A4" s="3"><v>1.5</v></c><c r="B4"><f t="shared" si="0">A4</f></c></row>)",
        R"(<row r="5">text<c r="A5"><v>7</v></c></row>)",
    };
    std::vector<XmlElement> seen;
    auto sink = [&](XmlElement&& e) -> calvix::Expected<void, XlsxError> {
        // Copying leaves the element full when control returns to the parser, where a move would
        // have emptied it and hidden leftovers.
        seen.push_back(e);
        return {};
    };
    std::string doc = "<worksheet><sheetData>";
    for (const std::string& row : rows) doc += row;
    doc += "</sheetData></worksheet>";
    ASSERT_TRUE(parse_xml_tree(doc, names, sink).has_value());
    ASSERT_EQ(seen.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row parsed alone, as a root, is the reference for the same row streamed out of the
        // sheet.
        auto alone = parse_xml_tree(rows[i]);
        ASSERT_TRUE(alone.has_value());
        EXPECT_TRUE(seen[i] == *alone) << rows[i];
    }
}

TEST(XmlTree, SinkErrorPassesThrough) {
    const std::string_view names[] = {"si"};
    auto sink = [](XmlElement&&) -> calvix::Expected<void, XlsxError> {
        // The error made in the sink has to come back unchanged from parse_xml_tree, in kind and
        // in message.
        return std::unexpected(XlsxError::too_large("too many strings"));
    };
    auto r = parse_xml_tree("<sst><si/></sst>", names, sink);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), XlsxError::too_large("too many strings"));
}

TEST(XmlTree, TokensCutAtEveryOffsetNeverCrash) {
    // Every prefix of a document with each kind of token parses or fails
    // cleanly; none reads past its end.
    const std::string doc =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><x:r xmlns:x=\"u\" "
        "a='1' b=\"&lt;\"><!--c--><c r=\"A1\">t&amp;&#65;<![CDATA[d]]></c><e/></x:r>";
    // The range runs from the empty prefix to the whole document, so cuts fall inside the byte
    // order mark, tags, references and the CDATA markers. The document is far below the limits, so
    // a failure has to be of kind Xml.
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        auto r = parse_xml_tree(std::string_view(doc).substr(0, n));
        if (!r) {
            EXPECT_EQ(r.error().kind, XlsxError::Kind::Xml);
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

// Both halves of one parse are needed for a comparison, since streamed elements are missing from
// the root.
struct TreeOutcome {
    calvix::Expected<XmlElement, XlsxError> root;
    std::vector<XmlElement> streamed;
};

// The reference result, from one call over the whole document. Its names and limits must match
// those in `pieces`, or the two would differ for reasons other than the cuts.
TreeOutcome whole(std::string_view doc) {
    const std::string_view names[] = {"row"};
    TreeOutcome out{XmlElement{}, {}};
    out.root = parse_xml_tree(
        doc, names,
        [&](XmlElement&& e) -> calvix::Expected<void, XlsxError> {
            out.streamed.push_back(std::move(e));
            return {};
        },
        XmlLimits{.max_depth = 8, .max_elements = 50});
    return out;
}

// The cuts are offsets into the whole document in ascending order, and each piece runs from the
// previous cut up to the next. A cut at 0 feeds an empty piece.
TreeOutcome pieces(std::string_view doc, const std::vector<std::size_t>& cuts) {
    const std::string_view names[] = {"row"};
    TreeOutcome out{XmlElement{}, {}};
    // The parser keeps a reference to its sink: the callable must outlive it.
    auto sink = [&](XmlElement&& e) -> calvix::Expected<void, XlsxError> {
        out.streamed.push_back(std::move(e));
        return {};
    };
    XmlStreamParser parser(names, sink, XmlLimits{.max_depth = 8, .max_elements = 50});
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        // After a failed feed `at` stays at the start of the refused piece, and the rest is fed
        // once more below. The result can match `whole` just when the parser holds on to its first
        // error through later calls until finish() returns it.
        if (!parser.feed(doc.substr(at, cut - at))) break;
        at = cut;
    }
    if (at < doc.size()) parser.feed(doc.substr(at));
    out.root = parser.finish();
    return out;
}

// The streamed elements are compared after a failure too, so rows handed out before an error must
// also agree. Messages carry byte offsets, which therefore have to count from the start of the
// document and not of the piece.
void expect_same(const TreeOutcome& a, const TreeOutcome& b, std::string_view what) {
    ASSERT_EQ(a.root.has_value(), b.root.has_value()) << what;
    if (a.root) {
        EXPECT_TRUE(*a.root == *b.root) << what;
    } else {
        EXPECT_EQ(a.root.error().message, b.root.error().message) << what;
    }
    EXPECT_TRUE(a.streamed == b.streamed) << what;
}

TEST(XmlStream, PiecesGiveTheWholeResultAtEveryCut) {
    // The documents put multi-byte characters, a \r\n pair, references and a '>' inside a comment
    // where a cut can split them. Others end unfinished, hold a bad byte, or open eight elements
    // under a depth limit of 8. The last is UTF-16, where an odd cut splits a code unit; its
    // length is given because of the zero bytes.
    const std::string docs[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"<b>\">]><x:w xmlns:x=\"u\">"
        "<sheetData><row r=\"1\"><c r=\"A1\" t='s'><v>1</v></c><c><is><t>a&amp;b&#x263A;\r\nc"
        "</t></is></c></row><!-- note > --><row><c><f>SUM(A1)</f><v>\xC3\xA9\xE2\x82\xAC"
        "\xF0\x9F\x98\x80</v></c></row></sheetData><![CDATA[x]]>&stray &#65;</x:w>",
        "<a>text \xC3(</a>",
        "<a><b c='1",
        "<a><!-- never closed",
        "<r><row>" + std::string(60, 'x') + "</row><row><c/><c/></row></r>",
        "<a><b><c><d><e><f><g><h><i/></h></g></f></e></d></c></b></a>",
        std::string("\xFF\xFE<\0a\0>\0x\0<\0/\0a\0>\0", 18),
    };
    for (const std::string& doc : docs) {
        const TreeOutcome expected = whole(doc);
        for (std::size_t cut = 0; cut <= doc.size(); ++cut) {
            expect_same(expected, pieces(doc, {cut}), "cut at " + std::to_string(cut));
        }
        std::vector<std::size_t> every;
        // Starting at 1 and stopping before the end makes each piece exactly one byte long.
        for (std::size_t i = 1; i < doc.size(); ++i) every.push_back(i);
        expect_same(expected, pieces(doc, every), "one byte at a time");
    }
}

TEST(XmlStream, LongConstructsAcrossManyPiecesStayLinear) {
    // A comment of 8 MiB fed in 4 KiB pieces is scanned a bounded number of
    // times, not once per piece.
    std::string doc = "<a><!--" + std::string(8 << 20, '-') + " --><b/></a>";
    std::vector<std::size_t> cuts;
    for (std::size_t i = 4096; i < doc.size(); i += 4096) cuts.push_back(i);
    const TreeOutcome out = pieces(doc, cuts);
    ASSERT_TRUE(out.root.has_value());
    EXPECT_EQ(out.root->children.size(), 1u);
}

TEST(XmlStream, ManyCommentsDoNotExhaustTheStack) {
    std::string doc = "<a>";
    // An empty comment is the shortest token that yields no node. A parser that called itself
    // again after each one would be 300000 calls deep here.
    for (int i = 0; i < 300000; ++i) doc += "<!---->";
    doc += "<b/></a>";
    auto r = parse_xml_tree(doc);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->children.size(), 1u);
}

TEST(XmlStreamParser, RootChildrenOpenedGivesAStreamedChildsPosition) {
    const std::string_view names[] = {"b"};
    std::vector<std::size_t> positions;
    // The sink has to exist before the parser that refers to it, yet it also asks that parser for
    // its count. The pointer joins the two and must be set before the first feed, which is when
    // the sink can run.
    const XmlStreamParser* parser_view = nullptr;
    auto sink = [&](XmlElement&&) -> calvix::Expected<void, XlsxError> {
        // The count goes up as a child of the root opens and so already includes the streamed
        // child itself: a is 1, the first b of the root 2, c 3 and the last b 4.
        positions.push_back(parser_view->root_children_opened());
        return {};
    };
    XmlStreamParser parser(names, sink);
    parser_view = &parser;
    parser.feed("<r><a><b/></a><b><x/></b><c/><b/></r>");
    ASSERT_TRUE(parser.finish().has_value());
    // The b inside a counts as a's position; the root's own b children as theirs.
    EXPECT_EQ(positions, (std::vector<std::size_t>{1, 2, 4}));
}

}  // namespace
}  // namespace calvix::xlsx
