// formula/tests/out_of_memory_test.cpp — printing a formula into a text that
// cannot grow: the allocation failure reaches the caller as std::bad_alloc,
// and the printer's buffer does not try the failed append again while the
// stack unwinds (which would end the process). Memory is taken away by an
// address-space limit in a child process, which the sanitizers' shadow
// memory defeats, so this runs in builds without them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/sanitizer_build.h"
#include "core/tests/address_space_cap.h"
#include "formula/printer.h"
#include "formula/tests/parse_or_fail.h"

namespace calvix::formula {
namespace {

// In a child process: a text of 64 MiB, full to its capacity, has no room
// to double in 16 MiB of address space; printing a formula after it fails
// at the printer's flush.
[[noreturn]] void print_into_full_text() {
    const Expr tree = testing::parse_or_fail("SUM(A1:B2,\"text\")*2");
    std::string out(std::size_t{64} << 20, 'x');
    out.shrink_to_fit();
    if (!calvix::memory_limit::cap_address_space(std::uint64_t{16} << 20)) std::exit(2);
    try {
        write_formula(out, tree);
        std::fprintf(stderr, "printed\n");
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "ran out of memory\n");
    }
    std::exit(0);
}

TEST(OutOfMemoryTest, PrintingIntoATextThatCannotGrowThrowsBadAlloc) {
#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
    GTEST_SKIP() << "an address-space limit means nothing under the sanitizers";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(print_into_full_text(), ::testing::ExitedWithCode(0), "ran out of memory");
}

}  // namespace
}  // namespace calvix::formula
