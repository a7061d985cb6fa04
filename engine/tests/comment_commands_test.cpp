// Notes and threaded comments through the registry: the state table of a
// cell's comment, authors, replies, and commands that change nothing.
#include "engine/tests/edit_fixture.h"
#include "model/objects/comment.h"

namespace calvix::engine::test {
namespace {

class CommentsTest : public EditTest {
  protected:
    // Gives the comment of a cell on the fixture's sheet, or null when it has none. The text has
    // to be a valid reference, because the parse result is used unchecked. The pointer leads into
    // the sheet's map, so tests fetch it again after a command that edits comments.
    const model::Comment* at(const char* a1) {
        const auto& map = *sheet().comments;
        const auto it = map.find(*parse_cell_ref(a1));
        return it == map.end() ? nullptr : &it->second;
    }
};

TEST_F(CommentsTest, NotesAndCommentsReplaceEachOtherAsAWhole) {
    // This name becomes the author wherever a command gives none, both for the note in B3 and for
    // the first reply below.
    engine.prefs.user_name = "Ann";
    // The sheet prefix is accepted in the parameter, and the answer names the cell without it.
    EXPECT_EQ(ok("review.newNote", {{"cell", "Sheet1!B3"}}), (Json{{"cell", "B3"}}));
    ASSERT_NE(at("B3"), nullptr);
    EXPECT_EQ(at("B3")->author, "Ann");
    EXPECT_EQ(at("B3")->text.view(), "");
    EXPECT_FALSE(at("B3")->threaded);

    ok("review.newComment", {{"cell", "C1"}, {"text", "first"}, {"author", "Bo"}});
    ok("review.replyComment", {{"cell", "C1"}, {"text", "r1"}});
    // A reply without text is stored as an empty reply, not refused.
    ok("review.replyComment", {{"cell", "C1"}});
    // A new comment over a threaded one changes its text but keeps the two replies and, with no
    // author given, "Bo".
    ok("review.newComment", {{"cell", "C1"}, {"text", "second"}});
    const model::Comment* c = at("C1");
    EXPECT_EQ(c->text.view(), "second");
    EXPECT_EQ(c->author, "Bo") << "kept unless given";
    ASSERT_EQ(c->replies.size(), 2u);
    EXPECT_EQ(c->replies[0].first, "Ann");
    EXPECT_EQ(c->replies[0].second.view(), "r1");
    EXPECT_EQ(c->replies[1].second.view(), "");

    // Resolved first, so that the false expected below shows the note cleared it.
    ok("review.resolveComment", {{"cell", "C1"}});
    ok("review.newNote", {{"cell", "C1"}, {"text", "plain"}});
    c = at("C1");
    EXPECT_FALSE(c->threaded);
    EXPECT_TRUE(c->replies.empty());
    EXPECT_FALSE(c->resolved);
    EXPECT_FALSE(c->visible);
    // Replies are accepted on a plain note too; the count starts again from zero because the note
    // dropped the old thread.
    ok("review.replyComment", {{"cell", "C1"}, {"text", "on a note"}});
    EXPECT_EQ(at("C1")->replies.size(), 1u);
}

// A note read without its author's line keeps that through a new text and
// its undo, so a save still writes it as read; a note made here has the line.
TEST_F(CommentsTest, ANoteReadWithoutItsAuthorsLineKeepsThatThroughAnEdit) {
    model::Comment read;
    read.author = "Ann";
    read.text = model::SharedText("as read");
    read.author_line = false;
    // The record is put straight into the workbook, without a command, so the single undo below
    // takes back only the edit and has to restore exactly this record.
    doc().workbook_mut().sheet_mut(0).comments.write().emplace(CellRef{0, 0}, read);
    ok("review.newNote", {{"cell", "A1"}, {"text", "edited"}, {"author", "Bo"}});
    EXPECT_EQ(at("A1")->text.view(), "edited");
    EXPECT_FALSE(at("A1")->author_line);
    ok("edit.undo");
    EXPECT_EQ(*at("A1"), read);
    ok("review.newNote", {{"cell", "B1"}, {"text", "made here"}});
    EXPECT_TRUE(at("B1")->author_line);
}

TEST_F(CommentsTest, ResolveShowAndDelete) {
    ok("review.newComment", {{"cell", "A1"}, {"text", "t"}});
    // Only a literal false reopens the comment; "no" and 3 both count as true. The second false
    // reopens it, so that the last case has a change to make.
    for (const auto& [given, expected] : {std::pair{Json(false), false},
                                          {Json("no"), true},
                                          {Json(false), false},
                                          {Json(3), true}}) {
        ok("review.resolveComment", {{"cell", "A1"}, {"resolved", given}});
        EXPECT_EQ(at("A1")->resolved, expected) << given;
    }
    // Without a state to set, the command flips visibility, so the second call hides the note
    // again.
    ok("review.showNote", {{"cell", "A1"}});
    EXPECT_TRUE(at("A1")->visible);
    ok("review.showNote", {{"cell", "A1"}});
    EXPECT_FALSE(at("A1")->visible);

    ok("review.newNote", {{"cell", "B2"}});
    ok("review.newNote", {{"cell", "D4"}});
    // The list covers A1 and B2. Z9 holds no comment and is passed over without an error, and D4
    // lies outside.
    ok("review.deleteComment", {{"range", "A1:B2,Z9"}});
    EXPECT_EQ(at("A1"), nullptr);
    EXPECT_EQ(at("B2"), nullptr);
    EXPECT_NE(at("D4"), nullptr);
}

TEST_F(CommentsTest, CommandsThatChangeNothingAddNoStep) {
    // Keeps the version from before the commands; same() below then shows that none of them
    // published a new one.
    const auto version = doc().workbook_ptr();
    ok("review.resolveComment", {{"cell", "E5"}});
    ok("review.showNote", {{"cell", "E5"}});
    ok("review.deleteComment", {{"range", "A1:C3"}});
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_TRUE(doc().workbook_ptr().same(version));
    // Replying is refused on an empty cell, whereas resolving, showing and deleting there succeed
    // and change nothing.
    EXPECT_EQ(fails("review.replyComment", {{"cell", "E5"}}), "There's no comment in this cell.");
    ok("review.newComment", {{"cell", "E5"}});
    // Without "resolved" the comment is marked as resolved, which makes the explicit true below a
    // repeat that adds no undo step.
    ok("review.resolveComment", {{"cell", "E5"}});
    const std::size_t undo = doc().undo.size();
    ok("review.resolveComment", {{"cell", "E5"}, {"resolved", true}});
    EXPECT_EQ(doc().undo.size(), undo) << "already resolved";
    EXPECT_NE(fails("review.newNote", {{"sheet", "Nowhere"}}), "");
}

}  // namespace
}  // namespace calvix::engine::test
