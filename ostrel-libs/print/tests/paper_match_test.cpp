// ostrel-libs/print/tests/paper_match_test.cpp — the printer's papers
// gathered with their parameters, described, and the one a page goes on.
#include "ostrel-libs/print/paper_match.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ostrel-libs/print/schema/tests/schema_fixtures.h"

namespace ostrel::print {
namespace {

// Builds one paper option. Width and height arrive as ready-made markup, usually from integer(),
// so a case can also pass an empty string for a property without a value, or a value of the wrong
// type. Nothing is escaped here.
std::string paper(const std::string& name, const std::string& display, const std::string& width,
                  const std::string& height) {
    auto scored = [](const char* n, const std::string& v) {
        return std::string("<psf:ScoredProperty name=\"psk:") + n + "\">" + v +
               "</psf:ScoredProperty>";
    };
    std::string o = "<psf:Option name=\"" + name + "\">";
    // An empty display leaves the whole property out, which is a different input from a display
    // name that is present but empty.
    if (!display.empty())
        o += "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">" +
             display + "</psf:Value></psf:Property>";
    return o + scored("MediaSizeWidth", width) + scored("MediaSizeHeight", height) +
           "</psf:Option>";
}
// The type attribute matters: a size is read only from a value typed as an integer, as the broken
// papers further down show.
std::string integer(int v) {
    return "<psf:Value xsi:type=\"xsd:integer\">" + std::to_string(v) + "</psf:Value>";
}
std::string media_feature(const std::string& options) {
    return "<psf:Feature name=\"psk:PageMediaSize\">" + options + "</psf:Feature>";
}

// Runs the whole chain from document text to described papers. The result keeps the order of the
// options, so the index a match returns is the position of the paper() call in the body.
std::vector<MediaEntry> entries_of(const std::string& body) {
    const auto caps = schema::read_schema_document(schema::testing::capabilities(body),
                                                   schema::DocumentKind::PrintCapabilities);
    EXPECT_TRUE(caps) << caps.error();
    return describe_media_options(collect_media_options(*caps));
}

TEST(CollectMediaOptions, ParametersAtAnyDepthWithTheirDefaults) {
    // The option refers to W, then H, then NoDefault, while the definitions come as H, Unused,
    // NoDefault, W. The order of the result therefore tells which of the two lists drives the
    // collecting.
    const std::string body =
        media_feature(
            "<psf:Option name=\"psk:CustomMediaSize\"><psf:ScoredProperty "
            "name=\"psk:MediaSizeWidth\"><psf:ParameterRef name=\"psk:W\"/></psf:ScoredProperty>"
            "<psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:ScoredProperty "
            "name=\"v:Inner\"><psf:ParameterRef name=\"psk:H\"/></psf:ScoredProperty>"
            "</psf:ScoredProperty><psf:ScoredProperty name=\"v:Other\"><psf:ParameterRef "
            "name=\"psk:NoDefault\"/></psf:ScoredProperty></psf:Option>") +
        "<psf:ParameterDef name=\"psk:H\"><psf:Property name=\"psf:DefaultValue\">" +
        integer(150000) + "</psf:Property></psf:ParameterDef>" +
        "<psf:ParameterDef name=\"psk:Unused\"><psf:Property name=\"psf:DefaultValue\">" +
        integer(1) + "</psf:Property></psf:ParameterDef>" +
        "<psf:ParameterDef name=\"psk:NoDefault\"><psf:Property name=\"psf:MaxValue\">" +
        integer(1) + "</psf:Property></psf:ParameterDef>" +
        "<psf:ParameterDef name=\"psk:W\"><psf:Property name=\"psf:DefaultValue\">" +
        integer(100000) + "</psf:Property></psf:ParameterDef>";
    const auto caps = schema::read_schema_document(schema::testing::capabilities(body),
                                                   schema::DocumentKind::PrintCapabilities);
    ASSERT_TRUE(caps) << caps.error();
    const auto options = collect_media_options(*caps);
    ASSERT_EQ(options.size(), 1u);
    // Of the four definitions two drop out: Unused has no reference to it, and NoDefault is
    // referred to but gives just a maximum, so there is no value to start from.
    ASSERT_EQ(options[0].inits.size(), 2u);  // in the order of the definitions
    EXPECT_EQ(options[0].inits[0].name.local, "H");
    EXPECT_EQ(options[0].inits[1].name.local, "W");
    const auto entries = describe_media_options(options);
    EXPECT_EQ(entries[0].width, 100'000u);  // through its parameter
    // Collecting finds a reference at any depth, so H does get its init above, but describing
    // reads a size just from the property itself. The height stays 0, the mark of an unknown size.
    EXPECT_EQ(entries[0].height, 0u);       // the reference is nested one level down
    EXPECT_TRUE(entries[0].standard);
    EXPECT_TRUE(entries_of("").empty());
}

TEST(MatchPaperSize, A4AndItsTurnedTwin) {
    const auto entries = entries_of(
        media_feature(paper("psk:NorthAmericaLetter", "Letter", integer(215900), integer(279400)) +
                      paper("psk:ISOA4", "A4", integer(210000), integer(297000))));
    // In micrometres 595 × 842 points is 209,903 × 297,039, since a point is 25,400 / 72. That is
    // close to A4 without being equal, so the match has to work with a tolerance.
    EXPECT_EQ(match_paper_size(entries, 595, 842), 1u);
    // The same page turned finds the same upright paper, because the match does not depend on
    // which side is called the width.
    EXPECT_EQ(match_paper_size(entries, 842, 595), 1u);
    const auto candidates = paper_candidates(entries, 209'903, 297'039);
    ASSERT_EQ(candidates.size(), 1u);
    // The score adds up how far each side is off: 210,000 − 209,903 = 97 and 297,039 − 297,000 =
    // 39, together 136. Letter is thousands off on both sides and is no candidate at all.
    EXPECT_EQ(candidates[0].score, 136u);
    // A side must be above zero and at most 14,400 points. 14,401 is the first whole number past
    // the limit, and the banner below shows that 14,400 itself is still accepted.
    for (const double bad : {0.0, -10.0, 14'401.0, double(INFINITY)})
        EXPECT_FALSE(match_paper_size(entries, bad, 842)) << bad;
    EXPECT_FALSE(match_paper_size(entries, NAN, NAN));
    // One side that is not a number gives way to the other, so this page is a valid square that
    // simply has no paper. With both sides missing there is nothing to fall back on.
    EXPECT_EQ(match_paper_size(entries, NAN, 842), std::nullopt);  // 842 × 842
    const auto huge =
        entries_of(media_feature(paper("v:Banner", "", integer(5080000), integer(5080000))));
    // 14,400 points are 200 inches, or 5,080,000 micrometres, so the largest accepted page fits
    // this paper exactly.
    EXPECT_EQ(match_paper_size(huge, 14'400, 14'400), 0u);
}

TEST(MatchPaperSize, NamedThenKeywordThenClosest) {
    const auto letters = entries_of(media_feature(
        paper("v:L1", "US Letter", integer(215900), integer(279400)) +
        paper("psk:NorthAmericaLetter", "Letter Plain", integer(215950), integer(279400))));
    // The vendor's paper fits to the micrometre and the second is 50 too wide, yet the second
    // wins: within the tolerance, closeness is the last thing that counts.
    EXPECT_EQ(match_paper_size(letters, 612, 792), 1u);
    const auto unnamed = entries_of(
        media_feature(paper("v:L1", "Brief", integer(215900), integer(279400)) +
                      paper("psk:NorthAmericaLetter", "Plain", integer(215950), integer(279400))));
    // Here neither display name speaks of Letter, so the standard keyword alone decides, again
    // against the exact vendor size.
    EXPECT_EQ(match_paper_size(unnamed, 612, 792), 1u);
    // 300 × 400 points is no known size: the keyword option before a closer vendor one.
    const auto odd =
        entries_of(media_feature(paper("v:Exact", "Mine", integer(105833), integer(141111)) +
                                 paper("psk:Other", "Theirs", integer(105900), integer(141111))));
    // 300 × 400 points are 105,833 × 141,111 micrometres. The vendor option is 0 off and the
    // keyword option 67, and the keyword still comes first.
    EXPECT_EQ(match_paper_size(odd, 300, 400), 1u);
    // No width, or a width that is not an integer: never chosen for a real page.
    const auto broken = entries_of(
        media_feature(paper("psk:A", "A4", "", integer(297000)) +
                      paper("psk:B", "A4", "<psf:Value xsi:type=\"xsd:string\">210000</psf:Value>",
                            integer(297000))));
    // The text 210000 would be the right width, but it is typed as a string, so it counts as no
    // width.
    EXPECT_EQ(broken[1].width, 0u);
    // Both options are displayed as A4 and have the right height. A fitting name does not make up
    // for an unknown side.
    EXPECT_FALSE(match_paper_size(broken, 595, 842));
}

TEST(MatchesPaperAlias, NameBoundaries) {
    // The alias has to stand at the start of the name, in either case, and what follows decides: a
    // letter or digit of any script makes it another name, while a space, a hyphen or a dash ends
    // it.
    const std::pair<const char*, bool> cases[] = {
        {"A4", true},
        {"a4", true},
        {"A4 (210 x 297 mm)", true},
        {"A4-R", true},
        {"A4Small", false},
        {"A44", false},
        {"A", false},
        {"A4\xC3\xA9", false},     // A4é: a letter follows
        {"A4\xE2\x80\x94", true},  // an em dash follows
        {"A4\xD9\xA3", false},     // an Arabic-Indic digit follows
    };
    for (const auto& [name, match] : cases)
        EXPECT_EQ(matches_paper_alias(std::string(name), "A4"), match) << name;
    // An option without a display name matches no alias.
    EXPECT_FALSE(matches_paper_alias(std::nullopt, "A4"));
    // Just the boundary after the alias is checked, not the rest of the name, so a Letter variant
    // set off by a space still counts as Letter.
    EXPECT_TRUE(matches_paper_alias(std::string("Letter Small"), "Letter"));
    // The alias is the first of the two bytes of é. The bytes agree, but the match would end in
    // the middle of a character, so it is refused.
    EXPECT_FALSE(matches_paper_alias(std::string("\xC3\xA9"), "\xC3"));  // inside a character
}

}  // namespace
}  // namespace ostrel::print
