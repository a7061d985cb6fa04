// ui/app_state/tests/kept_text_test.cpp — a dialog's text value: what agents see
// and commands get after an agent's value of any kind, the dialog's own
// text, and a cleared field.
#include "ui/app_state/kept_text.h"

#include <gtest/gtest.h>

#include "ui/app_state/kept_texts.h"

namespace calvix::ui {
namespace {

TEST(KeptText, AValueOfAnotherKindIsKeptAsItCameUntilTheDialogSetsAText) {
    struct Case {
        Json taken;
        std::string text;  // what the dialog reads
        bool is_text;
    };
    for (const Case& c : {Case{"abc", "abc", true}, Case{"", "", true}, Case{5, "", false},
                          Case{nullptr, "", false}, Case{Json::array({1}), "", false},
                          Case{Json{{"a", 1}}, "", false}}) {
        SCOPED_TRACE(c.taken.dump());
        KeptText field;
        field.take(c.taken);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(field.is_text(), c.is_text);
        Json shown = Json::object();
        field.show(shown, "k");
        EXPECT_EQ(shown.dump(), Json({{"k", c.taken}}).dump()) << "byte for byte";
        field.set("typed");
        EXPECT_EQ(field.value(), "typed");
    }
}

TEST(KeptText, AClearedFieldLeavesTheValues) {
    KeptText field(Json{{"k", 5}}, "k");
    EXPECT_TRUE(field.present());
    field.clear();
    Json shown{{"k", 5}, {"other", 1}};
    field.show(shown, "k");
    EXPECT_EQ(shown, (Json{{"other", 1}}));
    EXPECT_EQ(field.value(), Json());
    EXPECT_FALSE(KeptText(Json{{"other", 1}}, "k").present());
}

TEST(KeptTexts, RoutesEachKeyToItsFieldAndIgnoresOthers) {
    KeptTexts<2> state({"a", "b"}, Json{{"a", "x"}});
    state.take("b", 2);
    state.take("c", "ignored");
    Json shown{{"c", "ignored"}};
    state.show(shown);
    EXPECT_EQ(shown.dump(), R"({"a":"x","b":2,"c":"ignored"})");
}

}  // namespace
}  // namespace calvix::ui
