// model/tests/comment_test.cpp — copying comments shares their texts; the
// replies carry their own authors.
#include "model/objects/comment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

namespace calvix::model {
namespace {

static_assert(std::is_signed_v<decltype(NoteCorner::col)> &&
                  std::is_signed_v<decltype(NoteCorner::row)>,
              "note corners keep negative cells as given");

// Builds new SharedText objects on each call, so comments from two calls are equal but share
// nothing. The three dates match one opening text and two replies.
Comment thread() {
    Comment c;
    c.author = "Ana";
    c.text = SharedText("Is this final?");
    c.replies = {{"Ben", SharedText("Not yet.")}, {"Cy", SharedText("Now it is.")}};
    c.threaded = true;
    c.dates = {"2024-01-02T10:00:00", "2024-01-02T11:00:00", "2024-01-03T09:30:00"};
    return c;
}

TEST(CommentTest, ACopySharesTheTexts) {
    const Comment a = thread();
    const Comment b = a;
    EXPECT_TRUE(b.text.same(a.text));
    for (std::size_t i = 0; i < a.replies.size(); ++i) {
        // Each reply holds its own SharedText, so sharing has to be checked reply by reply as well
        // as for the main text.
        EXPECT_TRUE(b.replies[i].second.same(a.replies[i].second));
    }
    EXPECT_EQ(a, b);
    // Equal texts in separate storage are still equal comments.
    Comment c = a;
    // Assigning replaces only the text held by c; a keeps its own, which the comparisons after
    // this rely on.
    c.text = SharedText("Is this final?");
    EXPECT_FALSE(c.text.same(a.text));
    EXPECT_EQ(a, c);
    // One changed character in the last reply is enough, so equality must reach into the replies.
    c.replies[1].second = SharedText("Now it is!");
    EXPECT_NE(a, c);
}

TEST(CommentTest, AThreadWithTwoRepliesHasThreeAuthors) {
    const Comment c = thread();
    // A set drops duplicates, so three entries mean three different authors.
    std::set<std::string> authors{c.author};
    for (const CommentReply& reply : c.replies) authors.insert(reply.first);
    EXPECT_EQ(authors, (std::set<std::string>{"Ana", "Ben", "Cy"}));
}

}  // namespace
}  // namespace calvix::model
