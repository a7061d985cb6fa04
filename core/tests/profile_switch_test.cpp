// core/tests/profile_switch_test.cpp — the kept answer changes only when the
// environment is read again.
#include "core/profile_switch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace calvix {
namespace {

TEST(ProfileSwitch, KeepsItsAnswerUntilTheEnvironmentIsReadAgain) {
    ::unsetenv("CALVIX_PROFILE");
    reread_profile_switch();
    EXPECT_FALSE(profiling_enabled());

    // Set to the empty text still counts as set.
    ::setenv("CALVIX_PROFILE", "", 1);
    EXPECT_FALSE(profiling_enabled());
    reread_profile_switch();
    EXPECT_TRUE(profiling_enabled());

    ::unsetenv("CALVIX_PROFILE");
    EXPECT_TRUE(profiling_enabled());
    reread_profile_switch();
    EXPECT_FALSE(profiling_enabled());
}

}  // namespace
}  // namespace calvix
