// model/tests/scenario_test.cpp — the hidden name that stores the scenario
// list, and comparing scenarios by their values.
#include "model/scenario.h"

#include <gtest/gtest.h>

namespace calvix::model {
namespace {

TEST(ScenarioTest, StoreNameAndComment) {
    EXPECT_EQ(kScenarioStoreName, "_qv_scenarios");
    EXPECT_EQ(kScenarioStoreComment, "Tessary Scenario Manager data");
}

TEST(ScenarioTest, ValuesCompareByKindAndContent) {
    const Scenario base{"Best", "Plan", "B2:B3", {Value::number(1), Value::text_from_str("x")}, ""};
    Scenario same = base;
    same.values[1] = Value::text_from_str("x");  // equal text in other storage
    EXPECT_EQ(base, same);

    Scenario text_one = base;
    text_one.values[0] = Value::text_from_str("1");
    EXPECT_NE(base, text_one);
    Scenario shorter = base;
    shorter.values.pop_back();
    EXPECT_NE(base, shorter);
    Scenario blank = base;
    blank.values[1] = Value();
    EXPECT_NE(base, blank);
    Scenario other_comment = base;
    other_comment.comment = "why";
    EXPECT_NE(base, other_comment);
}

}  // namespace
}  // namespace calvix::model
