// model/tests/out_of_memory_test.cpp — destroying what memory ran out
// around: a macro step tree whose flattening cannot get the memory for its
// work list is destroyed all the same, and the process goes on. Memory is
// taken away by an address-space limit in a child process, which the
// sanitizers' shadow memory defeats, so this runs in builds without them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/sanitizer_build.h"
#include "core/tests/address_space_cap.h"
#include "model/macros/macro_step.h"

namespace calvix::model {
namespace {

// In a child process: a Repeat step holding one Repeat of 200,000 steps.
// Destroying it moves them onto a work list of some tens of megabytes,
// which 4 MiB of address space cannot hold.
[[noreturn]] void destroy_without_memory() {
    std::optional<Step> tree;
    {
        StepKind::Repeat inner;
        inner.body.assign(200'000, Step(StepKind::Stop{}));
        StepKind::Repeat outer;
        outer.body.emplace_back(std::move(inner));
        tree.emplace(std::move(outer));
    }
    if (!calvix::memory_limit::cap_address_space(std::uint64_t{4} << 20)) std::exit(2);
    tree.reset();
    std::fprintf(stderr, "destroyed\n");
    std::exit(0);
}

TEST(OutOfMemoryTest, AStepTreeIsDestroyedWithoutMemoryForItsWorkList) {
#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
    GTEST_SKIP() << "an address-space limit means nothing under the sanitizers";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(destroy_without_memory(), ::testing::ExitedWithCode(0), "destroyed");
}

}  // namespace
}  // namespace calvix::model
