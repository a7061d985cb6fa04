// formats/ods/tests/ns_xml_reader_test.cpp — the namespace-resolving pull reader
// the ODS content is read with: prefixes bound, rebound in an inner element
// and restored after it, default namespaces, and attribute values as written
// or normalised.
#include "formats/shared/xml/ns_xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::xlsx {
namespace {

using Event = NsXmlReader::Event;

// Every start tag as "{uri}local" followed by its attributes as
// " {uri}local=value" (the bindings among them, in no namespace), read whole
// or in pieces of `piece` bytes; `rescanned`, when given, receives the
// reader's count of bytes read again.
std::vector<std::string> starts(std::string_view xml, std::size_t piece = 0,
                                std::uint64_t* rescanned = nullptr) {
    NsXmlReader reader(piece ? xml.substr(0, piece) : xml, piece == 0 || piece >= xml.size());
    std::size_t at = piece ? std::min(piece, xml.size()) : xml.size();
    std::vector<std::string> out;
    while (true) {
        auto event = reader.next();
        if (!event) {
            out.push_back("error: " + event.error().display());
            return out;
        }
        if (*event == Event::Done) {
            if (rescanned) *rescanned = reader.rescanned_bytes();
            return out;
        }
        if (*event == Event::NeedMore) {
            const std::string_view next = xml.substr(at, piece);
            at += next.size();
            reader.feed(next, at >= xml.size());
            continue;
        }
        if (*event != Event::Start) continue;
        std::string line = "{" + std::string(reader.uri()) + "}" + std::string(reader.local());
        for (const NsXmlReader::Attribute& a : reader.attributes())
            line += " {" + std::string(a.uri) + "}" + std::string(a.local) + "=" + a.value;
        out.push_back(line);
    }
}

TEST(NsXmlReader, PrefixesResolveToTheInnermostBinding) {
    const std::string xml =
        "<a xmlns='d1' xmlns:p='u1'><p:b p:x='1' y='2'/>"
        "<c xmlns:p='u2'><p:d p:x='3'/><e/></c>"
        "<p:f p:x='4'/><g xmlns='d2'><h/></g><i/></a>";
    const std::vector<std::string> expected = {
        "{d1}a {}xmlns=d1 {}p=u1", "{u1}b {u1}x=1 {}y=2", "{d1}c {}p=u2", "{u2}d {u2}x=3", "{d1}e",
        "{u1}f {u1}x=4",           "{d2}g {}xmlns=d2",    "{d2}h",        "{d1}i",
    };
    for (const std::size_t piece : {0, 1, 5, 13}) EXPECT_EQ(starts(xml, piece), expected) << piece;
}

TEST(NsXmlReader, TheElementAfterADocumentTypeIsNotLost) {
    const std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r a=\"1\"><s/></r>";
    const std::vector<std::string> expected{"{}r {}a=1", "{}s"};
    for (const std::size_t piece : {0, 1, 5, 40}) EXPECT_EQ(starts(xml, piece), expected) << piece;
    NsXmlReader reader(xml);
    EXPECT_EQ(reader.next().value(), Event::Doctype);
    EXPECT_EQ(reader.next().value(), Event::Start);
    EXPECT_EQ(reader.local(), "r");
}

TEST(NsXmlReader, AnUnboundPrefixIsRefusedEvenAfterItsScope) {
    const std::vector<std::string> got = starts("<a><b xmlns:p='u'><p:c/></b><p:d/></a>");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2], "{u}c");
    EXPECT_NE(got[3].find("unbound namespace prefix p"), std::string::npos) << got[3];
}

TEST(NsXmlReader, AttributeValuesAreNormalisedOnlyWhereNeeded) {
    struct Case {
        std::string_view raw, value;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a&amp;b&lt;&#x41;", "a&b<A"},
        {"tab\there\nline", "tab here line"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Two tags, the longer value first, so a kept entry is reused.
        const std::string xml =
            "<r><e v='" + std::string(60, 'x') + "' w='1'/><e v='" + std::string(c.raw) + "'/></r>";
        const std::vector<std::string> got = starts(xml);
        ASSERT_EQ(got.size(), 3u) << c.raw;
        EXPECT_EQ(got[2], "{}e {}v=" + std::string(c.value)) << c.raw;
    }
}

// A comment, an attribute value, a tag name, a processing instruction and a
// CDATA section of a few megabytes, fed in pieces of a few bytes: each is
// read again only as often as the bytes held double, so the work stays a
// small multiple of the input however small the pieces.
TEST(NsXmlReader, ALongConstructSplitAcrossPiecesIsReadInLinearTime) {
    const std::string big(3 << 20, 'x');
    const std::string cases[] = {
        "<a><!--" + big + "--><b/></a>",
        "<a><b v='" + big + "'/></a>",
        "<a><b" + big + "/></a>",
        "<a><?pi " + big + "?><b/></a>",
        "<a><![CDATA[" + big + "]]><b/></a>",
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml.substr(0, 12));
        for (const std::size_t piece : {std::size_t{7}, std::size_t{4096}}) {
            std::uint64_t rescanned = 0;
            const std::vector<std::string> got = starts(xml, piece, &rescanned);
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0], "{}a");
            EXPECT_LE(rescanned, 2 * xml.size()) << piece;
            EXPECT_EQ(got, starts(xml)) << piece;
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
