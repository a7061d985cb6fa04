// calc/pass/tests/out_of_memory_test.cpp — memory running out inside a formula:
// the formula shows #NUM!, the recalculation finishes, the other cells keep
// their values, and a later recalculation with memory to spare is right
// again. Memory is taken away by an allocation ceiling (every build) and by
// an address-space limit in a child process (builds without sanitizers).
#include "calc/base/out_of_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "calc/pass/eval_formula.h"
#include "calc/pass/tests/allocation_ceiling.h"
#include "calc/tests/recalc_fixture.h"
#include "core/sanitizer_build.h"

namespace calvix::calc {
namespace {

using testing::AllocationCeiling;
using testing::Document;

// An identity matrix of 600 x 600 is 360,000 cells (5.8 MB of values):
// within every size limit, above the ceiling the tests set.
constexpr std::size_t kCeiling = 4u << 20;
constexpr int kHugeSide = 600;

// A sheet where one formula asks for too much: directly (D4, a spilling
// array, its spill clear of the other cells), nested under a cell that reads
// it (A2 reads B3, evaluated inside A2's evaluation), and cells around that
// must not notice.
void put_fixture(Document& doc, int side = kHugeSide) {
    const std::string n = std::to_string(side);
    doc.put("D4", "=MUNIT(" + n + ")");
    doc.put("A1", "=1+1");
    doc.put("B1", "=SUM(A1,5)&\"x\"");
    doc.put("A2", "=B3*2");
    doc.put("B3", "=SUM(MUNIT(" + n + "))");
    doc.put("C1", "={1;2}");
    doc.put("C3", "=C2+A1");
}

TEST(OutOfMemoryTest, FormulaThatRunsOutShowsNumAndThePassCompletes) {
    Document doc;
    put_fixture(doc);
    {
        const AllocationCeiling ceiling(kCeiling);
        doc.recalc_all();
        EXPECT_GT(ceiling.refused(), 0u);
    }
    EXPECT_EQ(doc.shown("D4"), "#NUM!");
    EXPECT_EQ(doc.spill_of("D4"), "");
    EXPECT_EQ(doc.shown("D5"), "<empty>");  // no spill was placed
    EXPECT_EQ(doc.shown("B3"), "#NUM!");
    EXPECT_EQ(doc.shown("A2"), "#NUM!");
    EXPECT_EQ(doc.shown("A1"), "2");
    EXPECT_EQ(doc.shown("B1"), "\"7x\"");
    EXPECT_EQ(doc.spill_of("C1"), "C1:C2");
    EXPECT_EQ(doc.shown("C3"), "4");

    // With memory back, the same workbook recalculates to its true values:
    // nothing of the failed evaluations was left half done.
    doc.recalc_all();
    EXPECT_EQ(doc.spill_of("D4"), "D4:WE603");
    EXPECT_EQ(doc.shown("A2"), "1200");
    EXPECT_EQ(doc.shown("B3"), "600");
}

TEST(OutOfMemoryTest, EditThatRunsOutLeavesTheRestOfTheRecalculationDone) {
    Document doc;
    doc.put("A1", "1");
    doc.put("B1", "=A1*10");
    doc.put("C1", "=SUM(B3#)");
    doc.put("B3", "=MUNIT(A1)");
    doc.recalc_all();
    EXPECT_EQ(doc.shown("C1"), "1");
    {
        const AllocationCeiling ceiling(kCeiling);
        // B3 now asks for 360,000 cells; B1 and the reader of B3's spill
        // are recalculated in the same pass.
        doc.edit("A1", std::to_string(kHugeSide));
    }
    EXPECT_EQ(doc.shown("B1"), "6000");
    EXPECT_EQ(doc.shown("B3"), "#NUM!");
    EXPECT_EQ(doc.shown("C1"), "#REF!");
    doc.edit("A1", "3");
    EXPECT_EQ(doc.shown("C1"), "3");
}

TEST(OutOfMemoryTest, EvaluateOnlyCallGivesNumToo) {
    Document doc;
    const AllocationCeiling ceiling(kCeiling);
    EXPECT_EQ(testing::show(eval_formula_text(doc.wb(), 0, 0, 0, "=MUNIT(600)")), "#NUM!");
}

// The bytes of address space the process holds now.
std::size_t address_space_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// In a child process: caps the address space a little above what the
// process holds, recalculates the fixture, and exits 0 when the formulas
// that ran out show #NUM! and the others their values.
[[noreturn]] void recalc_under_address_space_limit() {
    // 9,000,000 cells, 144 MB: past the address space left.
    Document doc;
    put_fixture(doc, 3000);
    const std::size_t cap = address_space_bytes() + (std::size_t{96} << 20);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
    doc.recalc_all();
    std::fprintf(stderr, "D4 %s, A2 %s, B1 %s, C3 %s\n", doc.shown("D4").c_str(),
                 doc.shown("A2").c_str(), doc.shown("B1").c_str(), doc.shown("C3").c_str());
    std::exit(0);
}

// The real thing: the operating system refuses the memory.
TEST(OutOfMemoryTest, AddressSpaceLimitInAChildProcess) {
#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizer reserves terabytes of shadow address space, so an "
                    "address-space limit cannot be set; the allocation ceiling covers this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(recalc_under_address_space_limit(), ::testing::ExitedWithCode(0),
                "D4 #NUM!, A2 #NUM!, B1 \"7x\", C3 4");
#endif
}

}  // namespace
}  // namespace calvix::calc
