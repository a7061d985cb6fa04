// model/tests/sparkline_test.cpp — the names of the sparkline kinds.
#include "model/objects/sparkline.h"

#include <gtest/gtest.h>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

TEST(SparklineTest, KindNames) {
    testing::expect_enum_names<SparklineKind>({"Line", "Column", "WinLoss"});
}

}  // namespace
}  // namespace calvix::model
