// Comments, notes, hyperlinks, floating pictures and slicers: the address
// maps, exact text, round trips in every form and the refusals.
#include "engine/json_format/comment_records.h"

#include <gtest/gtest.h>

#include "engine/json_format/picture_records.h"
#include "engine/json_format/tests/object_test_util.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {
namespace {

using testing::expect_round_trip;
using testing::failure;
using testing::read_back;
using testing::written;
using testing::written_value;

// Single comments are read directly just to test refusals. The other reads of notes go through the
// map, where the cell address is the key and not part of the note.
constexpr auto kReadComment = [](JsonReader& r) { return read_comment(r); };
constexpr auto kReadLink = [](JsonReader& r) { return read_hyperlink(r); };
constexpr auto kReadComments = [](JsonReader& r) { return read_comment_map(r); };
constexpr auto kReadLinks = [](JsonReader& r) { return read_hyperlink_map(r); };
constexpr auto kReadImage = [](JsonReader& r) { return read_image(r); };
constexpr auto kReadSlicer = [](JsonReader& r) { return read_slicer(r); };
constexpr auto kWriteComments = [](auto& w, const model::CommentMap& m) {
    write_comment_map(w, m);
};
constexpr auto kWriteLinks = [](auto& w, const model::HyperlinkMap& m) {
    write_hyperlink_map(w, m);
};
constexpr auto kWriteImage = [](auto& w, const model::Image& i) { write_image(w, i); };
constexpr auto kWriteSlicer = [](auto& w, const model::Slicer& s) { write_slicer(w, s); };

// Sets an author and a fixed text and leaves the rest at its defaults, so each test states just
// the fields it is about.
model::Comment note(std::string author) {
    model::Comment comment;
    comment.author = std::move(author);
    comment.text = model::SharedText("text");
    return comment;
}

TEST(CommentRecords, MapsRoundTripAndKeepCellOrder) {
    model::Comment thread = note("Ann");
    thread.threaded = thread.resolved = true;
    // The second reply has empty text, which must come back as a reply and not be dropped.
    thread.replies = {{"Bob", model::SharedText("yes")}, {"Cy", model::SharedText("")}};
    thread.dates = {"2024-01-02T03:04:05Z", "2024-01-03T00:00:00Z"};
    model::Comment boxed = note("Dee");
    boxed.visible = true;
    // A box corner lists col, col_px, row and row_px in that order. The column of -1 checks that
    // cell positions are signed, whereas pixel offsets are u32 and refuse a negative. The last
    // member is the optional size.
    boxed.note_box = model::NoteBox{{-1, 15, 2, 0}, {4, 0, 9, 7}, std::pair{144.0, 72.5}};
    model::Comment no_size = note("Eve");
    no_size.note_box = model::NoteBox{{0, 0, 0, 0}, {1, 1, 1, 1}, std::nullopt};
    model::Comment read_bare = note("Fay");
    read_bare.author_line = false;
    // CellRef holds row then column, both from zero: {1, 0} is A2, {9, 0} is A10 and {9, 27} is
    // AB10, as column 26 is AA. The last entry is the far corner of the grid, XFD1048576, with an
    // empty author.
    const model::CommentMap comments{{CellRef{1, 0}, thread},
                                     {CellRef{9, 0}, boxed},
                                     {CellRef{9, 27}, no_size},
                                     {CellRef{10, 0}, read_bare},
                                     {CellRef{kLastRow, kLastCol}, note("")}};
    expect_round_trip(comments, kReadComments, kWriteComments, false);
    // Cell order in the file text, byte order in a value.
    const std::string text = written(comments, kWriteComments);
    // The two orders disagree on this pair, which is why it is used: row 2 precedes row 10 by
    // cell, but "A10" precedes "A2" by bytes because '1' sorts before '2'.
    EXPECT_LT(text.find("\"A2\""), text.find("\"A10\""));
    EXPECT_LT(text.find("\"A10\""), text.find("\"AB10\""));
    EXPECT_NE(text.find("\"XFD1048576\""), std::string::npos);
    const std::string value = written_value(comments, kWriteComments);
    EXPECT_LT(value.find("\"A10\""), value.find("\"A2\""));

    // B3 is listed ahead of A1, and one link has a tip while the other has none, so both states of
    // the optional text make the trip.
    const model::HyperlinkMap links{{CellRef{2, 1}, {"https://example.com", "tip", true}},
                                    {CellRef{0, 0}, {"Sheet2!A1", std::nullopt, false}}};
    expect_round_trip(links, kReadLinks, kWriteLinks, false);
}

TEST(CommentRecords, NoteWithoutBoxOrDatesLeavesThemOut) {
    // Compares the whole text, so an added key, a changed order or a different indent fails.
    // Unlike a chart's empty titles, an absent note_box, dates or author_line gets no key at all,
    // not a null.
    EXPECT_EQ(written(model::CommentMap{{CellRef{2, 1}, note("Ann")}}, kWriteComments), R"({
  "B3": {
    "author": "Ann",
    "text": "text",
    "replies": [],
    "threaded": false,
    "resolved": false,
    "visible": false
  }
})");
    model::Comment boxed = note("Ann");
    // The eight numbers all differ, so two swapped members would show: from takes 0 to 3 and to
    // takes 4 to 7, each as col, col_px, row, row_px.
    boxed.note_box = model::NoteBox{{0, 1, 2, 3}, {4, 5, 6, 7}, std::nullopt};
    // The value form is compact and sorts its keys by bytes, so note_box lands between author and
    // replies. With no size given, size_pt is left out of the box.
    EXPECT_EQ(written_value(model::CommentMap{{CellRef{0, 0}, boxed}}, kWriteComments),
              R"({"A1":{"author":"Ann","note_box":{"from":{"col":0,"col_px":1,"row":2,"row_px":3},)"
              R"("to":{"col":4,"col_px":5,"row":6,"row_px":7}},"replies":[],"resolved":false,)"
              R"("text":"text","threaded":false,"visible":false}})");
}

// A note read from a file without its author's line says so; a note that
// has the line, and a file written before the key was known, leave it out.
TEST(CommentRecords, ANoteWithoutItsAuthorsLineSaysSo) {
    model::Comment bare = note("Ann");
    bare.author_line = false;
    const std::string text = written(model::CommentMap{{CellRef{0, 0}, bare}}, kWriteComments);
    // The newline right after false, with no comma, shows that author_line is the last key of the
    // note.
    EXPECT_NE(text.find("\"visible\": false,\n    \"author_line\": false\n"), std::string::npos)
        << text;
    EXPECT_FALSE(read_back(text, kReadComments).at(CellRef{0, 0}).author_line);
    // Six elements end at visible, so dates, note_box and author_line take their defaults, and the
    // default for author_line is true. The nine-element row below fills the first two with an
    // empty list and null to reach the flag.
    EXPECT_TRUE(read_back(R"({"A1": ["x", "t", [], false, false, false]})", kReadComments)
                    .at(CellRef{0, 0})
                    .author_line);
    EXPECT_FALSE(
        read_back(R"({"A1": ["x", "t", [], false, false, false, [], null, false]})", kReadComments)
            .at(CellRef{0, 0})
            .author_line);
    // All the required fields are present, so the number given for a boolean is the one thing left
    // to refuse. Any failure passes, as the wording is not checked.
    EXPECT_FALSE(failure(R"({"author": "x", "text": "t", "replies": [], "threaded": false,)"
                         R"( "resolved": false, "visible": false, "author_line": 1})",
                         kReadComment)
                     .empty());
}

TEST(CommentRecords, KeysInAnyCaseAndLaterKeyWins) {
    // Both keys name B3, since dollar signs and letter case do not matter to the address. The
    // second row has eight elements and stops before author_line, with null for the box.
    const auto comments = read_back(
        R"({"$B$3": ["x", "first", [], false, false, false],
            "b3": ["y", "second", [], false, false, false, [], null]})",
        kReadComments);
    // Stops the test if the two keys were kept as separate notes, before the lookups below rely on
    // the single entry.
    ASSERT_EQ(comments.size(), 1u);
    // "b3" follows "$B$3" in byte order.
    EXPECT_EQ(comments.at(CellRef{2, 1}).author, "y");
    EXPECT_FALSE(comments.at(CellRef{2, 1}).note_box.has_value());
    // A link needs just its target as an object, but as an array it needs at least two of its
    // three elements. The one-element array is among the refusals.
    const auto links = read_back(R"({"A1": {"target": "t"}, "A2": ["u", null]})", kReadLinks);
    EXPECT_EQ(links.at(CellRef{0, 0}), (model::Hyperlink{"t", std::nullopt, false}));
    EXPECT_EQ(links.at(CellRef{1, 0}), (model::Hyperlink{"u", std::nullopt, false}));
    // Byte order decides between texts, not their order in the file; the
    // same text twice keeps the later one.
    const struct {
        // Among spellings of one cell, the text that sorts last by bytes wins. '$' sorts before
        // letters, so "b3" beats "$B$3" though it comes first in the file, and "B3" beats a later
        // "$B$3". In the last map no cell repeats: A1 merely arrives out of order and must not
        // disturb B3.
        std::string_view map;
        std::string_view target;
    } cases[] = {
        {R"({"b3": {"target": "lower"}, "$B$3": {"target": "dollars"}})", "lower"},
        {R"({"B3": {"target": "first"}, "C1": {"target": "c"}, "B3": {"target": "again"}})",
         "again"},
        // Cells in order up to a key that names one of them again, or an
        // earlier cell: the members read before it keep their place.
        {R"({"A1": {"target": "a"}, "B3": {"target": "kept"}, "$B$3": {"target": "dollars"}})",
         "kept"},
        {R"({"C1": {"target": "c"}, "B3": {"target": "later"}, "A1": {"target": "a"}})", "later"},
    };
    for (const auto& c : cases) {
        const auto read = read_back(std::string(c.map), kReadLinks);
        EXPECT_EQ(read.at(CellRef{2, 1}).target, c.target) << c.map;
    }
}

TEST(CommentRecords, PicturesAndSlicersRoundTrip) {
    // The zero byte would cut the data short if it were treated as a C string, and 255 lies
    // outside ASCII.
    const std::vector<std::uint8_t> bytes{'a', 'b', 'c', 0, 255};
    const model::Image image{5, model::Anchor{CellRef{2, 3}, 1, 2, 30, 40},
                             model::SharedBytes(bytes), "image/png", "a logo"};
    expect_round_trip(image, kReadImage, kWriteImage);
    // Three bytes fill exactly four base64 characters, so "abc" becomes YWJj with no padding. The
    // empty braces give a default anchor, equal to the all-zero one in the text below.
    const model::Image abc{
        1, {}, model::SharedBytes(std::vector<std::uint8_t>{'a', 'b', 'c'}), "image/png", ""};
    EXPECT_NE(written_value(abc, kWriteImage).find(R"("data":"YWJj")"), std::string::npos);
    const std::string head = R"({"id": 1, "anchor": [{"row": 0, "col": 0}, 0, 0, 0, 0], "data": )";
    // Decoding skips white space and tolerates surplus padding. The \n stands inside a raw string,
    // so it is a JSON escape that turns into a real newline only when the text is read.
    for (std::string_view data : {R"("YW Jj\n")", R"("YWJj==")"}) {
        EXPECT_EQ(read_back(head + std::string(data) + R"(, "mime": "image/png", "alt": ""})",
                            kReadImage),
                  abc);
    }
    expect_round_trip(model::Slicer{9, "Sales", "Region", "Region", {}, std::nullopt, 1},
                      kReadSlicer, kWriteSlicer);
    // A list that holds an empty string must stay distinct from having no list at all, which the
    // slicer above covers.
    expect_round_trip(
        model::Slicer{9, "Sales", "Region", "Pick", {}, std::vector<std::string>{"East", ""}, 3},
        kReadSlicer, kWriteSlicer);
}

TEST(CommentRecords, Refusals) {
    // Each wrapped reader yields what the read failed with, so readers of different record types
    // fit in one table of refusals.
    const auto comments = testing::failing(kReadComments);
    const auto links = testing::failing(kReadLinks);
    // The list of dates may be left out but not given as null, although the box after it may be
    // null. Five elements are one short of the least a note needs. In a corner, -1 is refused at
    // col_px, which is unsigned, and 3.0 at row, which takes whole numbers only.
    const auto comment = testing::failing(kReadComment);
    // White space in the data is skipped, but a character outside the base64 alphabet such as '*'
    // fails the whole picture.
    const auto image = testing::failing(kReadImage);
    const auto slicer = testing::failing(kReadSlicer);
    // The bad addresses sit just past the limits: row 0, column XFE after the last column XFD, and
    // row 1048577. In the map with "hello" the bad key comes first, yet the message is about the
    // link at A1 that lacks its target, so a fault inside a member is reported ahead of a
    // malformed key.
    const testing::Refusal cases[] = {
        {comments, "[]", "invalid type: sequence, expected a map"},
        {comments, R"({"B3x": ["a", "t", [], false, false, false]})",
         "invalid cell reference `B3x`"},
        {links, R"({"A0": {"target": "t"}})", "invalid cell reference `A0`"},
        {links, R"({"XFE1": {"target": "t"}})", "invalid cell reference `XFE1`"},
        {links, R"({"A1048577": {"target": "t"}})", "invalid cell reference `A1048577`"},
        {links, R"({"A1": {"target": "t"}, "B2": {"target": "t"}, "B0": {"target": "t"}})",
         "invalid cell reference `B0`"},
        {links, R"({"hello": {"target": "t"}, "A1": {}})", "missing field `target`"},
        {links, R"({"A1": ["Sheet2!A1"]})",
         "invalid length 1, expected struct Hyperlink with 3 elements"},
        {comment, R"({"author": "a", "visible": true})", "missing field `text`"},
        {comment, R"(["a", "t", [["b"]], false, false, false])",
         "invalid length 1, expected a tuple of size 2"},
        {comment, R"(["a", "t", [["b", "c", "d"]], false, false, false])", "trailing characters"},
        {comment, R"(["a", "t", {}, false, false, false])",
         "invalid type: map, expected a sequence"},
        {comment, R"(["a", "t", [], false, false, false, null])",
         "invalid type: null, expected a sequence"},
        {comment, R"(["a", "t", [], false, false])",
         "invalid length 5, expected struct Comment with 9 elements"},
        {comment, R"(["a", "t", [], false, false, false, [], {"from": [0, 0, 0, 0],
            "to": [0, 0, 0, 0], "size_pt": [144]}])",
         "invalid length 1, expected a tuple of size 2"},
        {comment, R"(["a", "t", [], false, false, false, [], [[0, -1, 0, 0], [0, 0, 0, 0]]])",
         "invalid value: integer `-1`, expected u32"},
        {comment, R"(["a", "t", [], false, false, false, [], [[0, 0, 3.0, 0], [0, 0, 0, 0]]])",
         "invalid type: floating point `3.0`, expected i64"},
        {image, R"({"id": 1, "anchor": [{"row": 0, "col": 0}, 0, 0, 0, 0], "data": "YW*j",
            "mime": "", "alt": ""})",
         "invalid base64"},
        {image, R"([1, [{"row": 0, "col": 0}, 0, 0, 0, 0], "", ""])",
         "invalid length 4, expected struct Image with 5 elements"},
        {slicer, R"([1, "T", "C", "", [{"row": 0, "col": 0}, 0, 0, 0, 0], 2])",
         "invalid type: integer `2`, expected a sequence"},
    };
    testing::expect_refusals(cases);
}

}  // namespace
}  // namespace calvix::engine
