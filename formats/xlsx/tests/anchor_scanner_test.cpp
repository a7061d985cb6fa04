// formats/xlsx/tests/anchor_scanner_test.cpp — the anchor scanner against the element
// tree: random drawings, parsed both ways, give the same anchors, the same
// root and the same error, wherever the input is cut into pieces.
#include "formats/xlsx/drawing/anchor_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/shared/xml/raw_scan.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// Names without a prefix, the same list for both ways of parsing, so that both collect the same
// elements.
constexpr std::string_view kAnchorNames[] = {"twoCellAnchor", "oneCellAnchor", "absoluteAnchor"};

// What one parse produced. `root` is set only on success and `error` only on failure. `taken`
// counts the anchors that came from the scanner; it tells how they were read and is not part of
// the comparison.
struct Outcome {
    std::vector<XmlElement> anchors;
    std::optional<XmlElement> root;
    std::string error;
    std::size_t taken = 0;
};

// Feeds `xml` in pieces cut at `cuts`, with the scanner or without it.
Outcome parse(std::string_view xml, const std::vector<std::size_t>& cuts, const XmlLimits& limits,
              bool scan) {
    Outcome out;
    // Receives the anchors the parser builds itself. The scanner below appends to the same vector,
    // so the order in which both kinds arrive is compared too.
    auto sink = [&](XmlElement&& e) -> calvix::Expected<void, XlsxError> {
        out.anchors.push_back(std::move(e));
        return {};
    };
    // One element is used for all scans of a parse, so anything left over from an earlier anchor
    // would show up as a difference from the tree.
    XmlElement scratch;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        const RawScan r = scan_anchor_element(bytes, bounds, scratch);
        if (r.kind == RawScan::Taken) {
            // Copied, not moved, because `scratch` is filled again by the next scan. An anchor
            // that is not taken must arrive through the sink, or the comparison fails.
            out.anchors.push_back(scratch);
            ++out.taken;
        }
        return r;
    };
    std::optional<XmlStreamParser> parser;
    if (scan) {
        parser.emplace(kAnchorNames, sink, scanner, limits);
    } else {
        parser.emplace(kAnchorNames, sink, limits);
    }
    std::size_t from = 0;
    // `cuts` must be in ascending order and within the text, or cut - from would wrap. Two equal
    // cuts simply feed an empty piece.
    for (const std::size_t cut : cuts) {
        if (!parser->feed(xml.substr(from, cut - from))) break;
        from = cut;
    }
    if (from < xml.size()) parser->feed(xml.substr(from));
    // The error is read from finish() alone, also when a feed has already reported failure.
    auto root = parser->finish();
    if (root) {
        out.root = std::move(*root);
    } else {
        out.error = root.error().message;
    }
    return out;
}

// Random drawings: mostly the forms writers make, with every form the
// scanner must leave to the tree mixed in now and then.
class DrawingMaker {
  public:
    // The text depends on nothing but the seed, so a drawing that fails can be made again from its
    // seed.
    explicit DrawingMaker(unsigned seed) : rng_(seed) {}

    std::string drawing() {
        std::string out =
            "<?xml version=\"1.0\"?>\n<xdr:wsDr xmlns:xdr=\"urn:x\" xmlns:a=\"urn:a\">";
        const int n = pick(1, 6);
        for (int i = 0; i < n; ++i) {
            // Elements and blanks between the anchors belong to the root, which is compared as
            // well.
            if (chance(10)) out += "<xdr:other a=\"1\"><a:t>x</a:t></xdr:other>";
            if (chance(15)) out += "\n  ";
            anchor(out);
        }
        // Now and then the end tag is left out, so both ways must report the same error for an
        // unfinished document.
        if (!chance(5)) out += "</xdr:wsDr>";
        return out;
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    void anchor(std::string& out) {
        // The prefixes vary: one known from the root, none, and one the root does not declare. The
        // upper bound given to pick must remain the last index of the table, here and in the
        // functions below.
        static constexpr std::string_view kTags[] = {"xdr:twoCellAnchor", "xdr:oneCellAnchor",
                                                     "absoluteAnchor", "p:twoCellAnchor"};
        const std::string_view tag = kTags[pick(0, 3)];
        out += '<';
        out += tag;
        if (chance(50)) out += " editAs=\"oneCell\"";
        if (chance(10)) out += " xmlns:r=\"urn:r\"";
        out += '>';
        const int children = pick(0, 4);
        for (int i = 0; i < children; ++i) element(out, 1);
        out += "</";
        // A few anchors are closed with the wrong name, which makes the document malformed.
        out += chance(3) ? std::string_view("xdr:wrong") : tag;
        out += '>';
    }

    void text(std::string& out) {
        // Besides plain text and valid references there are ones that cannot be resolved: an
        // unknown entity, a bare ampersand, an unfinished reference, a zero character and a lone
        // surrogate. One entry is a byte that is not valid UTF-8.
        static constexpr std::string_view kTexts[] = {
            "Shape 1",     "  ",       "a &amp; b", "&lt;&gt;&quot;&apos;",
            "&#x41;&#66;", "&bogus;",  "R&D",       "caf\xc3\xa9",
            "line\nnext",  "cr\r\nlf", "\xff",      "x&#0;y",
            "&#xD800;",    "a > b",    "&amp",      "12345"};
        out += kTexts[pick(0, 15)];
    }

    void attribute(std::string& out) {
        // Good and malformed attributes are mixed: no value, no quotes, a "<" inside the value,
        // two colons, nothing after the colon. An element draws each one independently, so the
        // same attribute can also occur twice.
        static constexpr std::string_view kAttrs[] = {
            " id=\"2\"",          " name='Picture 1'",    " r:embed=\"rId1\"",
            " val=\"336699\"",    " descr=\"a &amp; b\"", " x=\"a\tb\"",
            " y = \"1\"",         " prst=\"rect\"",       " w=\"9525\"",
            " lang=\"en-US\"",    " a:b=\"<\"",           " bad",
            " q=\"caf\xc3\xa9\"", " xmlns:c=\"urn:c\"",   " z=\"line\nend\"",
            " u=unquoted",        " p:q:r=\"1\"",         " s:=\"2\""};
        out += kAttrs[pick(0, 17)];
    }

    // Appends one random node. The anchor starts at depth 1 and each nested call adds one.
    void element(std::string& out, int depth) {
        static constexpr std::string_view kNames[] = {
            "xdr:from", "xdr:col", "a:t", "xdr:sp", "a:p", "a:r", "pic", "a:off", "x:y:z"};
        // A comment, a CDATA section or a processing instruction takes the place of the whole
        // element.
        if (chance(4)) {
            out += "<!-- note -->";
            return;
        }
        if (chance(3)) {
            out += "<![CDATA[raw <text>]]>";
            return;
        }
        if (chance(2)) {
            out += "<?pi x?>";
            return;
        }
        const std::string_view name = kNames[pick(0, 8)];
        out += '<';
        out += name;
        const int attrs = pick(0, 3);
        for (int i = 0; i < attrs; ++i) attribute(out);
        // A stray slash inside the start tag is malformed and must fail alike in both ways.
        if (chance(3)) out += " /x";
        // Beyond depth 6 an element always closes itself, which ends the recursion.
        if (chance(25) || depth > 6) {
            out += chance(90) ? "/>" : " />";
            return;
        }
        out += '>';
        const int parts = pick(0, 3);
        for (int i = 0; i < parts; ++i) {
            if (chance(50)) {
                text(out);
            } else {
                element(out, depth + 1);
            }
        }
        out += "</";
        out += name;
        // A blank before the ">" of an end tag is legal XML, so this form must still be accepted.
        out += chance(3) ? " >" : ">";
    }

    std::mt19937 rng_;
};

TEST(AnchorScanner, RandomDrawingsParseAsTheTreeParsesThem) {
    // The cuts have a generator of their own, so the drawings do not depend on how many cuts were
    // drawn.
    std::mt19937 cuts_rng(11);
    std::size_t taken = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        DrawingMaker maker(seed);
        const std::string xml = maker.drawing();
        std::vector<std::size_t> cuts;
        const int pieces = std::uniform_int_distribution<int>(0, 4)(cuts_rng);
        for (int i = 0; i < pieces; ++i) {
            cuts.push_back(std::uniform_int_distribution<std::size_t>(0, xml.size())(cuts_rng));
        }
        // parse needs the cuts in ascending order. Positions 0 and the full length can occur and
        // give empty pieces.
        std::sort(cuts.begin(), cuts.end());
        XmlLimits limits;
        // Every third drawing is read under tight limits, so that going over them is compared too.
        // As the seed is then a multiple of 3, the first limit is 2 or 5 and the second 1, 4 or 7;
        // seed 3 gives 5 and 4.
        if (seed % 3 == 0) limits = {std::size_t(2 + seed % 6), std::size_t(1 + seed % 9)};
        const Outcome tree = parse(xml, cuts, limits, false);
        const Outcome scanned = parse(xml, cuts, limits, true);
        // Each check stops the test at the first drawing that differs and prints it.
        ASSERT_EQ(scanned.error, tree.error) << xml;
        ASSERT_EQ(scanned.anchors, tree.anchors) << xml;
        ASSERT_EQ(scanned.root, tree.root) << xml;
        taken += scanned.taken;
    }
    // The common forms are the scanner's: most anchors never reach the tree.
    EXPECT_GT(taken, 500u);
}

TEST(AnchorScanner, TakesTheWritersFormsWhole) {
    const std::string anchor =
        "<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from><xdr:col>2</xdr:col>"
        "<xdr:colOff>0</xdr:colOff></xdr:from><xdr:sp macro=\"\" textlink=\"\"><xdr:txBody>"
        "<a:p><a:r><a:t>Q&amp;A &#x263A;</a:t></a:r></a:p></xdr:txBody></xdr:sp>"
        "<xdr:clientData/></xdr:twoCellAnchor>";
    XmlElement out;
    // The element after the anchor shows that the scan stops at the anchor's own end tag: the
    // length must be the anchor's, not that of the input.
    const RawScan r = scan_anchor_element(anchor + "<xdr:next/>", {64, 1000}, out);
    ASSERT_EQ(r.kind, RawScan::Taken);
    EXPECT_EQ(r.length, anchor.size());
    EXPECT_EQ(out.name, "twoCellAnchor");
    EXPECT_EQ(out.attr("editAs"), "oneCell");
    ASSERT_EQ(out.children.size(), 3u);
    EXPECT_EQ(out.children[0].child("col")->text, "2");
    // The path is written without prefixes, which the scan drops from the names. It also shows
    // that the nesting is kept down to the text.
    const XmlElement* t = out.child_at_path({"sp", "txBody", "p", "r", "t"});
    ASSERT_NE(t, nullptr);
    // Both kinds of reference are resolved: &amp; to one character and &#x263A; to its three UTF-8
    // bytes.
    EXPECT_EQ(t->text, "Q&A \xe2\x98\xba");
    // Reused for a smaller anchor, the element keeps none of the last one.
    const std::string small = "<xdr:oneCellAnchor><xdr:ext cx=\"1\"/></xdr:oneCellAnchor>";
    ASSERT_EQ(scan_anchor_element(small, {64, 1000}, out).kind, RawScan::Taken);
    ASSERT_EQ(out.children.size(), 1u);
    EXPECT_TRUE(out.children[0].children.empty());
    EXPECT_TRUE(out.attributes.empty());
}

TEST(AnchorScanner, BoundsAndCutsAreTheTrees) {
    // Three levels deep with four elements. The cases below show how the bounds count: depth 3 is
    // enough and 2 is not, so <a> counts as a level; 3 elements are enough and 2 are not, so <a>
    // itself is left out of that number.
    const std::string anchor = "<a><b><c/></b><d/></a>";
    XmlElement out;
    struct Case {
        RawElementBounds bounds;
        RawScan::Kind kind;
    };
    const Case cases[] = {
        {{3, 3}, RawScan::Taken},      {{2, 3}, RawScan::Declined},  {{3, 2}, RawScan::Declined},
        {{0, 100}, RawScan::Declined}, {{100, 100}, RawScan::Taken},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan_anchor_element(anchor, c.bounds, out).kind, c.kind)
            << c.bounds.depth_left << " " << c.bounds.max_elements;
    }
    // Cut anywhere, it is short, never taken.
    for (std::size_t n = 1; n < anchor.size(); ++n) {
        // The bounds are wide, so only the cut can decide. Short says that more bytes could
        // complete the anchor, while Declined leaves it to the tree.
        EXPECT_EQ(scan_anchor_element(anchor.substr(0, n), {100, 100}, out).kind, RawScan::Short)
            << n;
    }
    // Past the scanner's window an unfinished anchor is the tree's.
    std::string big = "<a><t>" + std::string(kMaxScannedElementBytes, 'x');
    // The two start tags push the text just past the window. No depth or element bound is reached,
    // so it is the size alone that turns Short into Declined.
    EXPECT_EQ(scan_anchor_element(big, {100, 100}, out).kind, RawScan::Declined);
}

}  // namespace
}  // namespace calvix::xlsx
