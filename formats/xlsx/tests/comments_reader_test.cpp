// Tests of the comment readers: notes with their author prefix, threaded
// comments with replies and dates, note shapes of the VML drawing, and the
// comment parts a worksheet names.
#include "formats/xlsx/comments_reader.h"

#include <gtest/gtest.h>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/style_length.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/worksheet_part.h"
#include "model/objects/comment.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {
namespace {

using testing::tree;

// The author list is fixed: authorId 0 is Ann and 1 is Bob, so an authorId of 2 points past its
// end and a test can use it for a note whose author is not found.
std::string note_part(const std::string& comments) {
    return "<comments><authors><author>Ann</author><author>Bob</author></authors><commentList>" +
           comments + "</commentList></comments>";
}

// The prefix goes only when the text opens with the note's own author and a colon. One line break
// after the colon goes with it and no more, so "Ann:\n\nmore" becomes "\nmore". "Ann" without a
// colon stays, and so does "Ann:" in a note by Bob or by an author past the list. The cases also
// cover an escape (_x0041_ reads as "A"), phonetic text in rPh, which is left out, and a comment
// without any text, which is still kept.
TEST(CommentsReader, NotesLoseTheirAuthorPrefix) {
    // `line`: whether the note keeps that its text stood under its author's
    // line, so that a save writes the line again, or not.
    struct Case {
        const char* comment;
        const char* author;
        const char* text;
        // True even for "Ann:words", where no line break follows the colon: what counts is that a
        // prefix was removed.
        bool line;
    } cases[] = {
        {"<comment ref='A1' authorId='0'><text><r><t>Ann:</t></r><r><t>\nsee here</t></r></text>"
         "</comment>",
         "Ann", "see here", true},
        {"<comment ref='A1' authorId='0'><text><t>Ann:words</t></text></comment>", "Ann", "words",
         true},
        {"<comment ref='A1' authorId='0'><text><t>Ann:\n\nmore</t></text></comment>", "Ann",
         "\nmore", true},
        {"<comment ref='A1' authorId='0'><text><t>Note text</t></text></comment>", "Ann",
         "Note text", false},
        {"<comment ref='A1' authorId='0'><text><t>Ann</t></text></comment>", "Ann", "Ann", false},
        {"<comment ref='A1' authorId='1'><text><t>Ann:\nwords</t></text></comment>", "Bob",
         "Ann:\nwords", false},
        {"<comment ref='A1' authorId='2'><text><t>Ann:x</t></text></comment>", "", "Ann:x", false},
        {"<comment ref='A1'><text><t>plain_x0041_</t><rPh><t>no</t></rPh></text></comment>", "",
         "plainA", false},
        {"<comment ref='A1' authorId='0'/>", "Ann", "", false},
    };
    for (const Case& c : cases) {
        // A fresh sheet for each case, since every case puts its note on A1 and a shared sheet
        // would mix them.
        model::Sheet sheet{"S"};
        read_comments_part(tree(note_part(c.comment)), sheet);
        ASSERT_EQ(sheet.comments->size(), 1u) << c.comment;
        // CellRef takes the row first and then the column, both from 0, so {0, 0} is A1.
        const model::Comment& note = sheet.comments->at(CellRef{0, 0});
        EXPECT_EQ(note.author, c.author) << c.comment;
        EXPECT_EQ(note.text.view(), c.text) << c.comment;
        EXPECT_EQ(note.author_line, c.line) << c.comment;
        EXPECT_FALSE(note.threaded || note.visible || note.resolved);
    }
}

// Of five elements one note is left. A range, a reference with a space before it and a missing
// reference are dropped without stopping the read. "$D$4" and "D4" name the same cell, and the one
// listed later replaces the earlier.
TEST(CommentsReader, NoteRefsMustNameOneCell) {
    model::Sheet sheet{"S"};
    read_comments_part(tree(note_part("<comment ref='A1:B2'><text><t>r</t></text></comment>"
                                      "<comment ref=' C3'><text><t>s</t></text></comment>"
                                      "<comment><text><t>n</t></text></comment>"
                                      "<comment ref='$D$4'><text><t>d</t></text></comment>"
                                      "<comment ref='D4'><text><t>later</t></text></comment>")),
                       sheet);
    ASSERT_EQ(sheet.comments->size(), 1u);
    EXPECT_EQ(sheet.comments->at(CellRef{3, 3}).text.view(), "later");
}

// Person ids keep their braces, in the form the personId attributes use. A test that needs an
// unknown author uses an id that is not here, such as {P9}.
XlsxReadContext context_with_persons() {
    XlsxReadContext ctx = testing::context_of({});
    ctx.persons = {{"{P1}", "Ann Lee"}, {"{P2}", "Bob Ray"}};
    return ctx;
}

TEST(CommentsReader, ThreadedCommentsWithRepliesAndDates) {
    const XlsxReadContext ctx = context_with_persons();
    model::Sheet sheet{"S"};
    // A note on B2 that the threaded comment replaces.
    read_comments_part(tree(note_part("<comment ref='B2'><text><t>old</t></text></comment>")),
                       sheet);
    read_threaded_comments(
        ctx,
        tree("<ThreadedComments>"
             "<threadedComment ref='C3' id='{R0}' parentId='{C2}' personId='{P2}' "
             "dT='2024-01-01T09:00:00.00'><text>early reply</text></threadedComment>"
             "<threadedComment ref='B2' id='{C1}' personId='{P1}' dT='2024-01-02T10:00:00.00' "
             "done='1'><text>first</text></threadedComment>"
             "<threadedComment ref='B2' id='{R1}' parentId='{C1}' personId='{P2}'>"
             "<text>no date</text></threadedComment>"
             "<threadedComment ref='B2' id='{R2}' parentId='{C1}' personId='{P9}' "
             "dT='2024-01-03T11:00:00.00'><text>dated</text></threadedComment>"
             "<threadedComment ref='C3' id='{C2}' personId='{P2}'><text>second</text>"
             "</threadedComment>"
             "<threadedComment ref='D4' id='{R3}' parentId='{nobody}'><text>lost</text>"
             "</threadedComment>"
             "<threadedComment ref='E5' id='{C3}' done='yes'/>"
             "</ThreadedComments>"),
        sheet);
    // B2, C3 and E5. The reply on D4 names a parent that does not exist, so it is dropped and
    // makes no comment of its own.
    ASSERT_EQ(sheet.comments->size(), 3u);
    const model::Comment& first = sheet.comments->at(CellRef{1, 1});
    EXPECT_TRUE(first.threaded && first.resolved);
    EXPECT_EQ(first.author, "Ann Lee");
    EXPECT_EQ(first.text.view(), "first");
    // Replies keep the order of the file. The second one's person {P9} is unknown, which empties
    // its author but does not drop the reply.
    ASSERT_EQ(first.replies.size(), 2u);
    EXPECT_EQ(first.replies[0].first, "Bob Ray");
    EXPECT_EQ(first.replies[0].second.view(), "no date");
    EXPECT_EQ(first.replies[1].first, "");
    // The dates run beside the comment and its replies: index 0 is the comment's own and index i +
    // 1 belongs to reply i. The undated first reply therefore holds its place with an empty
    // string; without it the date of the second reply would slide onto the first.
    EXPECT_EQ(first.dates,
              (std::vector<std::string>{"2024-01-02T10:00:00.00", "", "2024-01-03T11:00:00.00"}));

    // A reply listed before its parent is attached; the parent has no date.
    const model::Comment& second = sheet.comments->at(CellRef{2, 2});
    EXPECT_FALSE(second.resolved);
    ASSERT_EQ(second.replies.size(), 1u);
    EXPECT_EQ(second.replies[0].second.view(), "early reply");
    EXPECT_EQ(second.dates, (std::vector<std::string>{"", "2024-01-01T09:00:00.00"}));

    const model::Comment& bare = sheet.comments->at(CellRef{4, 4});
    // A thread with neither text nor person nor date is still a comment. Its done='yes' is not
    // read as true, and with no date anywhere the list stays empty instead of holding one empty
    // string.
    EXPECT_EQ(bare.text.view(), "");
    EXPECT_FALSE(bare.resolved);
    EXPECT_TRUE(bare.dates.empty());
    EXPECT_FALSE(sheet.comments->contains(CellRef{3, 3}));
}

// Names are matched without regard to case or to the spaces around them, but the unit must be a
// lower-case "pt", so "WIDTH : 96pt" reads and "96PT" does not. Zero, negative, infinite and very
// large lengths give no value, the same answer as for a name that is absent.
TEST(CommentsReader, StyleLengthInPoints) {
    const std::string_view style = "position:absolute; WIDTH : 96pt;height:55.5pt;top:x";
    EXPECT_EQ(style_length_pt(style, "width"), 96.0);
    EXPECT_EQ(style_length_pt(style, "height"), 55.5);
    EXPECT_EQ(style_length_pt(style, "top"), std::nullopt);
    EXPECT_EQ(style_length_pt(style, "left"), std::nullopt);
    for (const char* bad : {"width:96px", "width:0pt", "width:1000000pt", "width:-3pt",
                            "width:96PT", "width:infpt"}) {
        EXPECT_EQ(style_length_pt(bad, "width"), std::nullopt) << bad;
    }
    // The first item of the name decides, even when a later one would read.
    EXPECT_EQ(style_length_pt("width:1px;width:5pt", "width"), std::nullopt);
    // Spaces are allowed around the number, also between it and its unit.
    EXPECT_EQ(style_length_pt("w;width: 7 pt ", "width"), 7.0);
    // An item without a colon is skipped, not taken as the name.
    EXPECT_EQ(style_length_pt("width;width:5pt", "width"), 5.0);
}

// The default size matters to the anchor cases: with the anchor 1,15,0,2,3,15,4,16 on A1, a height
// of 59.25pt leaves the note without a box of its own, while 60pt gives it one.
std::string note_shape(const std::string& client,
                       const std::string& style = "width:108pt;height:59.25pt") {
    return "<v:shape style='" + style + "'><x:ClientData ObjectType='Note'>" + client +
           "</x:ClientData></v:shape>";
}

std::string vml(const std::string& shapes) {
    return "<xml xmlns:v='urn:schemas-microsoft-com:vml' "
           "xmlns:x='urn:schemas-microsoft-com:office:excel'>" +
           shapes + "</xml>";
}

// Two notes, hidden and without a box, so that whatever a shape sets can be seen. C5 lies away
// from the edges of the grid, which leaves room for an anchor above its row.
model::Sheet sheet_with_notes() {
    model::Sheet sheet{"S"};
    read_comments_part(tree(note_part("<comment ref='A1'><text><t>a</t></text></comment>"
                                      "<comment ref='C5'><text><t>c</t></text></comment>")),
                       sheet);
    return sheet;
}

// An anchor is eight numbers: column, offset, row, offset for the top left corner, then the same
// for the bottom right. One with seven numbers, a negative row, column 16384 or row 1048576 (each
// one past the last) gives no box. The visible flag does not depend on that: the second case has a
// bad anchor and is shown all the same. The Visible element counts by being there, whatever its
// text says.
TEST(CommentsReader, NoteAnchorsPlaceAndShowNotes) {
    using Box = std::optional<model::NoteBox>;
    // The box expected for C5 (row 4, column 2) from the anchor 4,10,3,0,6,15,9,16. Columns lose 2
    // and rows lose 4, so 4 and 3 become 2 and -1, and 6 and 9 become 4 and 5; the offsets stay as
    // they are.
    const model::NoteBox moved{{2, 10, -1, 0}, {4, 15, 5, 16}, {{108.0, 60.0}}};
    struct Case {
        std::string shape;
        bool visible;
        // No value means that the note keeps no place of its own. When only the width or the
        // height is missing from the style, the box is kept and just its size is left out.
        Box box;
    } cases[] = {
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Anchor>1, 15, 0, 2, 3, 15, 4, "
                    "16</x:Anchor>"),
         false, std::nullopt},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/><x:Anchor>2,10,-1,0,4,15,"
                    "5,16</x:Anchor>",
                    "height:60pt;width:108pt"),
         true, std::nullopt},
        {note_shape("<x:Row> +0 </x:Row><x:Column>0</x:Column><x:Anchor>1,15,0,2,3,15,4,16"
                    "</x:Anchor>",
                    "width:108pt;height:60pt"),
         false, model::NoteBox{{1, 15, 0, 2}, {3, 15, 4, 16}, {{108.0, 60.0}}}},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Anchor>1,15,0,2,3,15,4,16"
                    "</x:Anchor>",
                    "width:108pt"),
         false, model::NoteBox{{1, 15, 0, 2}, {3, 15, 4, 16}, std::nullopt}},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Anchor>1,15,0,2,3,15,4</x:Anchor>"),
         false, std::nullopt},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Anchor>16384,0,0,0,1,0,1,0"
                    "</x:Anchor>"),
         false, std::nullopt},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Anchor>0,0,1048576,0,1,0,1,0"
                    "</x:Anchor>"),
         false, std::nullopt},
        {note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible>false</x:Visible>"), true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        model::Sheet sheet = sheet_with_notes();
        // The notes must be on the sheet before this call, because shapes only alter comments that
        // exist and add none.
        read_vml_note_anchors(tree(vml(c.shape)), sheet);
        const model::Comment& note = sheet.comments->at(CellRef{0, 0});
        EXPECT_EQ(note.visible, c.visible) << c.shape;
        EXPECT_EQ(note.note_box, c.box) << c.shape;
    }
    // Relative to the note's own cell (C5): columns and rows may be negative.
    model::Sheet sheet = sheet_with_notes();
    // The shape sits inside a group here, so the search has to go down through elements that are
    // not shapes themselves.
    read_vml_note_anchors(
        tree(vml("<o:group><v:shape style='width:108pt;height:60pt'><x:ClientData "
                 "ObjectType='Note'><x:Row>4</x:Row><x:Column>2</x:Column><x:Anchor>4,10,3,0,6,"
                 "15,9,16</x:Anchor></x:ClientData></v:shape></o:group>")),
        sheet);
    EXPECT_EQ(sheet.comments->at(CellRef{4, 2}).note_box, moved);
}

// Each shape fails one condition for being matched to a note, and the whole set of comments must
// come out as it went in.
TEST(CommentsReader, ShapesThatChangeNothing) {
    // Asks for both a visible note and a box, so a shape matched by mistake could not go
    // unnoticed.
    const std::string anchor = "<x:Visible/><x:Anchor>5,5,5,5,6,6,6,6</x:Anchor>";
    const std::string shapes[] = {
        // no comment at B2
        note_shape("<x:Row>1</x:Row><x:Column>1</x:Column>" + anchor),
        // not a note
        "<v:shape><x:ClientData ObjectType='Button'><x:Row>0</x:Row><x:Column>0</x:Column>" +
            anchor + "</x:ClientData></v:shape>",
        // no row, a bad column, a row with a sign
        note_shape("<x:Column>0</x:Column>" + anchor),
        note_shape("<x:Row>0</x:Row><x:Column>A</x:Column>" + anchor),
        note_shape("<x:Row>-0</x:Row><x:Column>0</x:Column>" + anchor),
        // a shape inside a shape is not looked at
        "<v:shape><v:shape><x:ClientData ObjectType='Note'><x:Row>0</x:Row><x:Column>0"
        "</x:Column>" +
            anchor + "</x:ClientData></v:shape></v:shape>",
    };
    // The row "-0" is refused although its value would be 0, whereas the anchor test takes " +0 ":
    // a plus sign and spaces are allowed, a minus sign is not.
    for (const std::string& shape : shapes) {
        model::Sheet sheet = sheet_with_notes();
        const model::Sheet before = sheet;
        read_vml_note_anchors(tree(vml(shape)), sheet);
        // Compares all comments and not just A1, so a shape that changed C5 or added a comment at
        // B2 would fail as well.
        EXPECT_EQ(*sheet.comments, *before.comments) << shape;
    }
}

// The shape has a Visible element and matches the comment, yet only its box is taken over. The
// thread is read first, since the shape needs a comment on A1 to act on.
TEST(CommentsReader, ThreadedCommentsAreNeverShown) {
    const XlsxReadContext ctx = context_with_persons();
    model::Sheet sheet{"S"};
    read_threaded_comments(ctx, tree("<t><threadedComment ref='A1' id='1'/></t>"), sheet);
    read_vml_note_anchors(
        tree(vml(note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/><x:Anchor>2,0,0,"
                            "0,4,0,4,0</x:Anchor>"))),
        sheet);
    const model::Comment& comment = sheet.comments->at(CellRef{0, 0});
    EXPECT_FALSE(comment.visible);
    EXPECT_TRUE(comment.note_box.has_value());
}

TEST(CommentsReader, DeepVmlIsWalkedToItsDepthLimit) {
    // Built by hand: the tree reader itself stops at 256 open elements.
    const auto build = [](std::size_t groups) {
        // With no groups the shape is the root, at depth 0. Each turn of the loop puts one more
        // group around it and pushes it one level down.
        XmlElement shape = tree(note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/>"));
        XmlElement node = std::move(shape);
        for (std::size_t i = 0; i < groups; ++i) {
            XmlElement group{"group", {}, {}, ""};
            // The node is moved into its new parent and then replaced by that parent, so the tree
            // built so far is not copied at every level.
            group.children.push_back(std::move(node));
            node = std::move(group);
        }
        return node;
    };
    {
        model::Sheet sheet = sheet_with_notes();
        read_vml_note_anchors(build(257), sheet);  // the shape's group is at depth 256
        EXPECT_TRUE(sheet.comments->at(CellRef{0, 0}).visible);
    }
    {
        model::Sheet sheet = sheet_with_notes();
        // One group more puts the shape's group at depth 257, past the limit. The walk stops there
        // without an error, and the note stays as it was.
        read_vml_note_anchors(build(258), sheet);
        EXPECT_FALSE(sheet.comments->at(CellRef{0, 0}).visible);
    }
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

// The kind is the last segment of the relationship type, such as "comments" or "vmlDrawing".
// Targets are relative to the part that owns the relationships: "../comments1.xml" from
// xl/worksheets is xl/comments1.xml.
std::string rel(const std::string& id, const std::string& kind, const std::string& target) {
    return "<Relationship Id='" + id + "' Type='" + testing::kRelNs + "/" + kind + "' Target='" +
           target + "'/>";
}

std::string rels_of(const std::string& inner) {
    return "<Relationships xmlns='" + testing::kPkgRelNs + "'>" + inner + "</Relationships>";
}

// The drawings and the thread are listed before the notes on purpose. The results hold only if the
// notes are read first: the shape needs the note on A1 to show it, and the thread on B2 has to
// replace a note rather than be replaced by one.
TEST(SheetComments, PartsNamedByTheRelationshipsInTheirOrder) {
    XlsxReadContext ctx = testing::context_of({
        // A damaged worksheet still has its comments read.
        {"xl/worksheets/sheet1.xml", testing::worksheet_xml("<row r='1'>") + "<broken"},
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels_of(rel("v", "vmlDrawing", "../drawings/bad.vml") +
                 rel("v2", "vmlDrawing", "../drawings/vmlDrawing1.vml") +
                 rel("t", "threadedComment", "../threadedComments/threadedComment1.xml") +
                 rel("c", "comments", "../comments1.xml") + rel("m", "comments", "../gone.xml"))},
        {"xl/comments1.xml",
         note_part("<comment ref='A1' authorId='0'><text><t>Ann:\nnote</t></text></comment>"
                   "<comment ref='B2' authorId='1'><text><t>replaced</t></text></comment>")},
        {"xl/threadedComments/threadedComment1.xml",
         "<ThreadedComments><threadedComment ref='B2' id='1'><text>thread</text>"
         "</threadedComment></ThreadedComments>"},
        {"xl/drawings/bad.vml", "<xml><v:shape>"},
        {"xl/drawings/vmlDrawing1.vml",
         vml(note_shape("<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/>"))},
    });
    auto sheet = read_worksheet_part(ctx, "xl/worksheets/sheet1.xml", "S");
    ASSERT_TRUE(sheet.has_value()) << sheet.error().display();
    ASSERT_EQ(sheet->comments->size(), 2u);
    const model::Comment& note = sheet->comments->at(CellRef{0, 0});
    EXPECT_EQ(note.text.view(), "note");
    // The Visible element comes from the second drawing, so the broken one listed before it did
    // not end the reading of drawings.
    EXPECT_TRUE(note.visible);
    EXPECT_TRUE(sheet->comments->at(CellRef{1, 1}).threaded);
    // The damaged sheet and the missing comments part are each noted, in that order. The damaged
    // drawing leaves no note.
    ASSERT_EQ(ctx.notes.size(), 2u);
    EXPECT_TRUE(ctx.notes[0].starts_with("sheet \"S\" is damaged")) << ctx.notes[0];
    EXPECT_EQ(ctx.notes[1], "missing part xl/gone.xml");
}

// A comments part that is missing only leaves a note, but one over the size limit fails the whole
// sheet. The 4000 spaces alone take the part past the 2000 bytes allowed.
TEST(SheetComments, AnOversizedCommentsPartFailsTheSheet) {
    XlsxReadContext ctx = testing::context_of(
        {
            {"s.xml", testing::worksheet_xml("")},
            {"_rels/s.xml.rels", rels_of(rel("c", "comments", "c.xml"))},
            {"c.xml", note_part(std::string(4000, ' '))},
        },
        PackageLimits{.max_part_bytes = 2000});
    auto sheet = read_worksheet_part(ctx, "s.xml", "S");
    ASSERT_FALSE(sheet.has_value());
    EXPECT_EQ(sheet.error().kind, XlsxError::Kind::TooLarge);
}

// Goes through a whole package, because the persons are named by the workbook's relationships and
// the threads by the sheet's. The author's name appears only if the persons were loaded before the
// sheet was read.
TEST(SheetComments, ThreadAuthorsComeFromTheWorkbooksPersons) {
    testing::PackageParts def;
    def.sheets.emplace_back("Notes", testing::worksheet_xml(""));
    def.workbook_rels = rel("rIdP", "person", "persons/person.xml");
    def.extra = {
        {"xl/worksheets/_rels/sheet1.xml.rels",
         rels_of(rel("t", "threadedComment", "../threadedComments/tc1.xml"))},
        {"xl/persons/person.xml",
         "<personList><person displayName='Ann Lee' id='{A}'/></personList>"},
        {"xl/threadedComments/tc1.xml",
         "<ThreadedComments><threadedComment ref='C2' id='{1}' personId='{A}' "
         "dT='2025-03-04T05:06:07.00'><text>Looks right</text></threadedComment>"
         "<threadedComment ref='C2' id='{2}' parentId='{1}' personId='{A}'><text>Done</text>"
         "</threadedComment></ThreadedComments>"},
    };
    auto read = read_xlsx_package(testing::hold_bytes(testing::build_package(def)));
    ASSERT_TRUE(read.has_value()) << read.error().display();
    const model::Comment& c = read->workbook.sheet(0).comments->at(CellRef{1, 2});
    EXPECT_EQ(c.author, "Ann Lee");
    EXPECT_EQ(c.text.view(), "Looks right");
    ASSERT_EQ(c.replies.size(), 1u);
    EXPECT_EQ(c.replies[0].first, "Ann Lee");
    // The reply has no date, and nothing stands in for it at the end of the list. Empty strings
    // only fill gaps before a later date, so the list can be shorter than one entry per comment
    // and reply.
    EXPECT_EQ(c.dates, (std::vector<std::string>{"2025-03-04T05:06:07.00"}));
}

}  // namespace
}  // namespace calvix::xlsx
