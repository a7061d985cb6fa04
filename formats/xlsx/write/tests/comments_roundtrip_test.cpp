// formats/xlsx/write/tests/comments_roundtrip_test.cpp — notes and threaded comments
// written to a package and read back, with replies, persons, dates,
// visibility and note boxes; and the parts' own texts where the reader does
// not look (ids, authors, the VML shapes).
#include <gtest/gtest.h>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/comments_reader.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/comments_writer.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/comment.h"

namespace calvix::xlsx {
namespace {

// Checks how notes and threaded comments are written to a package and read back.
// book_with_comments builds the common workbook from note and thread: a visible note with its own
// box and an open thread on the first sheet, a resolved thread on the second. One test compares
// the comments before and after a package trip, and the others call the part writers directly and
// search their text. The ids from thread_ids must be made first, because the legacy comments part
// and the threaded part both take them and have to agree.
model::Comment note(std::string author, std::string text) {
    model::Comment c;
    c.author = std::move(author);
    c.text = model::SharedText(text);
    return c;
}

// The dates run parallel to the thread: entry 0 belongs to the opening comment, entries 1 and 2 to
// the replies. The middle one has a space where a timestamp has a T, and so tests a stamp that is
// not written. The blank at the end of the last reply must survive the trip.
model::Comment thread() {
    model::Comment c = note("Ann", "Is this right?");
    c.threaded = true;
    c.replies = {{"Bob", model::SharedText("Yes")}, {"Ann", model::SharedText("Thanks ")}};
    c.dates = {"2024-05-01T10:20:30.00", "2024-05-01 10:20:30", "2024-05-02T08:00:00.00"};
    return c;
}

model::Workbook book_with_comments() {
    model::Workbook wb = model::Workbook::without_sheets();
    EXPECT_TRUE(wb.add_sheet("One"));
    EXPECT_TRUE(wb.add_sheet("Two"));
    auto& first = wb.sheet_mut(0).comments.write();
    model::Comment plain = note("Zoe", "Plain note\nsecond line ");
    plain.visible = true;
    model::NoteBox box;
    // The row in a corner is relative to the note's cell. The note is in row 1 counted from 0, so
    // -1 puts the top of the box in row 0, still on the sheet.
    box.from = model::NoteCorner{2, 5, -1, 7};
    box.to = model::NoteCorner{5, 0, 6, 3};
    box.size_pt = std::pair<double, double>{150.5, 80};
    plain.note_box = box;
    first.emplace(CellRef{1, 0}, plain);  // the box starts a row above
    first.emplace(CellRef{2, 1}, thread());
    model::Comment done = thread();
    done.resolved = true;
    done.replies.clear();
    // With the replies gone, one stamp is left for the one comment, so that dates and comments
    // stay in step.
    done.dates.resize(1);
    wb.sheet_mut(1).comments.write().emplace(CellRef{4, 3}, done);
    return wb;
}

TEST(CommentsRoundTrip, NotesAndThreadsComeBackTheSame) {
    const model::Workbook wb = book_with_comments();
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "c.xlsx");
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->left_out.empty());
    auto read = read_xlsx_package(written->bytes);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    for (std::size_t s = 0; s < 2; ++s) {
        const auto& want = *wb.sheet(s).comments;
        const auto& got = *read->workbook.sheet(s).comments;
        ASSERT_EQ(got.size(), want.size()) << s;
        for (const auto& [at, comment] : want) {
            // Checked before at() is called below, which would throw for a cell that is missing.
            ASSERT_TRUE(got.contains(at));
            model::Comment expected = comment;
            const model::Comment& back = got.at(at);
            // A stamp that is not a timestamp is not written.
            if (expected.threaded) {
                for (std::string& d : expected.dates)
                    if (d.find('T') == std::string::npos) d.clear();
                expected.dates = back.dates;  // compared below
                // The opening comment's stamp has its T and must come back character for
                // character.
                EXPECT_EQ(back.dates.front(), comment.dates.front());
            }
            // Comments set up without a box take the one that was read, so a default box does not
            // count as a difference. The box of Zoe's note is set and is therefore compared in
            // full.
            if (!expected.note_box) expected.note_box = back.note_box;
            EXPECT_EQ(back, expected) << at.to_a1();
        }
    }
}

TEST(CommentsParts, IdsAuthorsAndTextOfAThread) {
    const model::Workbook wb = book_with_comments();
    const model::Sheet& sheet = wb.sheet(0);
    const ThreadIds ids = thread_ids(sheet, 0);
    // The sheet has two comments but only the thread gets ids; the plain note has no entry.
    ASSERT_EQ(ids.size(), 1u);
    // One id for the opening comment and one for each reply, numbered from 1 in that order. The
    // first group comes from the second argument: 0 here, and 2 in the next call gives 00000002,
    // although that sheet's index is 1.
    EXPECT_EQ(ids.at(CellRef{2, 1}),
              (std::vector<std::string>{"{00000000-0000-4000-8001-000000000001}",
                                        "{00000000-0000-4000-8001-000000000002}",
                                        "{00000000-0000-4000-8001-000000000003}"}));
    EXPECT_EQ(thread_ids(wb.sheet(1), 2).at(CellRef{4, 3}).front(),
              "{00000002-0000-4000-8001-000000000001}");
    // In the legacy part a thread's author is not Ann but tc= and the id of its opening comment,
    // which links the entry to the threaded part.
    const std::string legacy = write_comments_part(sheet, ids);
    EXPECT_NE(legacy.find("<authors><author>Zoe</author><author>tc={00000000-0000-4000-8001-"
                          "000000000001}</author></authors>"),
              std::string::npos);
    // The whole thread is flattened into one text, each reply on its own line after its author's
    // name. The author's index is 1 because Zoe comes first, and the space attribute is there to
    // keep the final blank.
    EXPECT_NE(legacy.find("<comment ref=\"B3\" authorId=\"1\" shapeId=\"0\" "
                          "xr:uid=\"{00000000-0000-4000-8001-000000000001}\"><text><r><t "
                          "xml:space=\"preserve\">Is this "
                          "right?\nBob: Yes\nAnn: Thanks </t></r></text></comment>"),
              std::string::npos)
        << legacy;
    // A note's text follows its author's line, in bold as the note shows it.
    EXPECT_NE(legacy.find("<text><r><rPr><b/></rPr><t>Zoe:</t></r><r><t xml:space=\"preserve\">"
                          "\nPlain note\nsecond line </t></r></text>"),
              std::string::npos)
        << legacy;

    std::vector<std::string> persons;
    // The call also fills persons, with each author once in order of first use: Ann wrote twice
    // but stays one entry. A person's id ends in the position in this list, counted from 0, so Ann
    // ends in 0 and Bob in 1.
    const std::string threaded = write_threaded_comments_part(sheet, ids, persons);
    EXPECT_EQ(persons, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_NE(threaded.find("dT=\"2024-05-01T10:20:30.00\" personId=\"{00000000-0000-4000-8002-"
                            "000000000000}\""),
              std::string::npos);
    // The person follows the cell reference directly, so Bob's reply has no dT: its stamp was not
    // a timestamp. The parent is the opening comment's id.
    EXPECT_NE(threaded.find("<threadedComment ref=\"B3\" personId=\"{00000000-0000-4000-8002-"
                            "000000000001}\" id=\"{00000000-0000-4000-8001-000000000002}\" "
                            "parentId=\"{00000000-0000-4000-8001-000000000001}\"><text>Yes</text>"),
              std::string::npos)
        << threaded;
    // The thread is open, and an open thread gets no done attribute at all.
    EXPECT_EQ(threaded.find("done="), std::string::npos);
}

// Notes as files keep them: with their author's line as a bold run above a
// run of the text, and with the text alone (by its author, or beginning with
// another name). Saved, each is written as it was read, no author's line
// added where it had none; a note made here has its line. Read back, the
// notes are the same.
TEST(CommentsParts, ANoteIsSavedWithItsAuthorsLineOnlyWhereItHadOne) {
    // A1 has its author's name as a bold run, B2 a bold run that is not the author, C3 plain text,
    // and D4 a plain first line with a name other than its author Carl's.
    const std::string part =
        "<comments xmlns='" + testing::kMainNs +
        "'><authors><author>Ann</author><author>Carl</author></authors><commentList>"
        "<comment ref='A1' authorId='0'><text><r><rPr><b/><sz val='9'/></rPr><t>Ann:</t></r>"
        "<r><rPr><sz val='9'/></rPr><t xml:space='preserve'>\nhello</t></r></text></comment>"
        "<comment ref='B2' authorId='0'><text><r><rPr><b/></rPr><t>Due:</t></r>"
        "<r><t xml:space='preserve'> Friday</t></r></text></comment>"
        "<comment ref='C3' authorId='0'><text><r><t>Note text</t></r></text></comment>"
        "<comment ref='D4' authorId='1'><text><r><t xml:space='preserve'>Bob:\nfrom Carl</t></r>"
        "</text></comment></commentList></comments>";
    const auto root = parse_xml_tree(part);
    ASSERT_TRUE(root.has_value());
    model::Sheet sheet("S");
    read_comments_part(*root, sheet);
    ASSERT_EQ(sheet.comments->size(), 4u);
    // Only A1 loses its first run, because bold Ann: matches the author; the line break after it
    // goes too. In B2 the bold Due: is part of the text and stays.
    EXPECT_EQ(sheet.comments->at(CellRef{0, 0}).text.view(), "hello");
    EXPECT_EQ(sheet.comments->at(CellRef{1, 1}).text.view(), "Due: Friday");
    sheet.comments.write().emplace(CellRef{4, 4}, note("Eve", "made here"));

    // No ids are needed since the sheet has no threads. Eve is new to the sheet and becomes the
    // third author, index 2. The font size in A1 is not written again, only the bold of the
    // author's line.
    const std::string written = write_comments_part(sheet, {});
    for (const std::string_view text :
         {"<comment ref=\"A1\" authorId=\"0\"><text><r><rPr><b/></rPr><t>Ann:</t></r><r><t "
          "xml:space=\"preserve\">\nhello</t></r></text>",
          "<comment ref=\"B2\" authorId=\"0\"><text><r><t>Due: Friday</t></r></text>",
          "<comment ref=\"C3\" authorId=\"0\"><text><r><t>Note text</t></r></text>",
          "<comment ref=\"D4\" authorId=\"1\"><text><r><t xml:space=\"preserve\">Bob:\nfrom "
          "Carl</t></r></text>",
          "<comment ref=\"E5\" authorId=\"2\"><text><r><rPr><b/></rPr><t>Eve:</t></r><r><t "
          "xml:space=\"preserve\">\nmade here</t></r></text>"})
        EXPECT_NE(written.find(text), std::string::npos) << text << "\n" << written;
    // A blank author, as some programs write, has no line of its own.
    model::Sheet blank("S");
    // The text begins with a line that looks like an author's, but the blank author does not match
    // it, so it is written as one plain run with nothing put before it.
    blank.comments.write().emplace(CellRef{0, 0}, note(" ", "Ann:\nhello"));
    EXPECT_NE(write_comments_part(blank, {}).find("<text><r><t xml:space=\"preserve\">Ann:\nhello"
                                                  "</t></r></text>"),
              std::string::npos);
    const auto again = parse_xml_tree(written);
    ASSERT_TRUE(again.has_value());
    model::Sheet back("S");
    read_comments_part(*again, back);
    // Whole comments are compared, not just their texts, across the second read.
    EXPECT_EQ(*back.comments, *sheet.comments);
}

TEST(CommentsParts, NoteShapesNumberedInTheirBlockWithClampedBoxes) {
    model::Sheet sheet("S");
    sheet.comments.write().emplace(CellRef{0, 0}, note("a", "x"));
    // The last row of a sheet, 1048576, counted from 0: a box below this cell would run off the
    // sheet.
    sheet.comments.write().emplace(CellRef{1048575, 25}, note("a", "y"));
    const std::string vml = write_vml_notes_drawing(sheet, 1);
    EXPECT_NE(vml.find("<o:idmap v:ext=\"edit\" data=\"1\"/>"), std::string::npos);
    // The block number is the second argument, and each block has 1024 shape ids: block 1 starts
    // at 1024, so the notes get 1025 and 1026.
    EXPECT_NE(vml.find("id=\"_x0000_s1025\""), std::string::npos);
    EXPECT_NE(vml.find("id=\"_x0000_s1026\""), std::string::npos);
    EXPECT_NE(vml.find("width:108pt;height:59.25pt;z-index:1;visibility:hidden"),
              std::string::npos);
    // The anchor lists column, offset, row, offset for the upper left corner and then the lower
    // right. For A1 the box starts one column to the right and ends in column 3, row 4.
    EXPECT_NE(vml.find("<x:Anchor>1, 15, 0, 2, 3, 15, 4, 16</x:Anchor>"), std::string::npos);
    // Column 25 gives 26 and 28 by the same steps. The lower row would be 1048579 and is held at
    // 1048575, while the offsets inside the cells stay as they were.
    EXPECT_NE(vml.find("<x:Anchor>26, 15, 1048575, 2, 28, 15, 1048575, 16</x:Anchor>"),
              std::string::npos);
    EXPECT_EQ(testing::xml_wellformedness_error(vml), std::nullopt);
}

TEST(CommentsParts, SavingTwiceGivesTheSameBytes) {
    const model::Workbook wb = book_with_comments();
    auto a = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "c.xlsx");
    auto b = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "c.xlsx");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->bytes, b->bytes);
    auto parts = testing::read_all_parts(a->bytes);
    ASSERT_TRUE(parts.has_value());
    const std::string& rels = (*parts)["xl/worksheets/_rels/sheet1.xml.rels"];
    const auto threaded = rels.find("threadedComment1.xml");
    const auto comments = rels.find("comments1.xml");
    const auto vml = rels.find("vmlDrawing1.vml");
    // A name that is not found gives npos, the largest value, so the two comparisons also prove
    // that the first two targets exist. Only the last one needs its own check.
    EXPECT_LT(threaded, comments);
    EXPECT_LT(comments, vml);
    EXPECT_NE(vml, std::string::npos);
    EXPECT_TRUE(parts->contains("xl/persons/person.xml"));
}

}  // namespace
}  // namespace calvix::xlsx
