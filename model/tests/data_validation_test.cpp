// model/tests/data_validation_test.cpp — the names and numbers of the
// validation kinds, rule operators and error styles.
#include "model/rules/data_validation.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

static_assert(std::is_same_v<CfOperator, RuleOperator>,
              "validation and conditional formats share one operator");

TEST(DataValidationTest, EnumerationNames) {
    testing::expect_enum_names<ValidationKind>(
        {"Any", "Whole", "Decimal", "List", "Date", "Time", "TextLength", "Custom"});
    testing::expect_enum_names<RuleOperator>({"Between", "NotBetween", "Equal", "NotEqual",
                                              "Greater", "Less", "GreaterOrEqual", "LessOrEqual"});
    testing::expect_enum_names<ErrorStyle>({"Stop", "Warning", "Information"});
}

}  // namespace
}  // namespace calvix::model
