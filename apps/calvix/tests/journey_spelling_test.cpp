// apps/calvix/tests/journey_spelling_test.cpp — the Spelling dialog driven
// as a person does: a slip typed into a cell, the dialog opened from the
// Review tab, a suggestion clicked once and Change.
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

class SpellingJourney : public testing::Journey {};

TEST_F(SpellingJourney, TransposedLettersAreChangedWithOneClick) {
    ASSERT_TRUE(begin());
    const auto a1 = cell_point("A1");
    ASSERT_TRUE(a1);
    click_at(a1->first, a1->second);
    type("teh");
    press("Return");
    ASSERT_EQ(cell("A1"), "teh");
    ASSERT_TRUE(click("tab:Review"));
    ASSERT_TRUE(click("ribbon:Spelling (F7)"));
    ASSERT_TRUE(wait_dialog("spelling"));
    // Change is offered from the start, on the first suggestion.
    EXPECT_TRUE(wait_widget("button:Change")) << "no Change before a pick";
    EXPECT_NE(dialog_value("pick"), "");
    keep_screenshot("opened");
    ASSERT_TRUE(wait_widget("item:pick=the")) << dialog().dump();
    ASSERT_TRUE(click("item:pick=the"));
    EXPECT_EQ(dialog_value("pick"), "the");
    ASSERT_TRUE(click("button:Change"));
    EXPECT_TRUE(until([&] { return cell("A1"); }, [](const Json& v) { return v == "the"; }) ==
                "the");
    EXPECT_EQ(cell("A1"), "the");
}

}  // namespace
}  // namespace calvix::app
#endif
