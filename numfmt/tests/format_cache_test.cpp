// Tests of the per-thread cache of compiled formats: hits share one format,
// the cache empties whole when full, long codes bypass it, each thread has
// its own, and a thread that is tearing down still compiles.
#include "numfmt/format_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "numfmt/limits.h"

namespace calvix::numfmt {
namespace {

// Runs `body` on a new thread, which starts with an empty cache.
template <typename F>
void on_fresh_thread(F body) {
    std::thread t(body);
    t.join();
}

std::string code_number(int i) {
    return "0 \"" + std::to_string(i) + "\"";
}

TEST(FormatCacheTest, SameCodeSameFormat) {
    const NumberFormatPtr a = compile_number_format_cached("0.00 \"same\"");
    const NumberFormatPtr b = compile_number_format_cached("0.00 \"same\"");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->code, "0.00 \"same\"");
    // Exact bytes: letter case and white space make another entry.
    EXPECT_NE(compile_number_format_cached("General").get(),
              compile_number_format_cached("general").get());
    EXPECT_NE(compile_number_format_cached("0").get(), compile_number_format_cached(" 0").get());
}

TEST(FormatCacheTest, EmptiesWholeWhenFull) {
    on_fresh_thread([] {
        std::vector<NumberFormatPtr> first;
        for (int i = 0; i < static_cast<int>(kFormatCacheCapacity); ++i) {
            first.push_back(compile_number_format_cached(code_number(i)));
        }
        // 64 entries: all of them still hits.
        for (int i = 0; i < static_cast<int>(kFormatCacheCapacity); ++i) {
            EXPECT_EQ(compile_number_format_cached(code_number(i)).get(),
                      first[static_cast<std::size_t>(i)].get());
        }
        // The 65th distinct code empties the cache before it is stored.
        const NumberFormatPtr f65 = compile_number_format_cached(code_number(64));
        EXPECT_EQ(compile_number_format_cached(code_number(64)).get(), f65.get());
        EXPECT_NE(compile_number_format_cached(code_number(0)).get(), first[0].get());
        EXPECT_NE(compile_number_format_cached(code_number(63)).get(), first[63].get());
    });
}

TEST(FormatCacheTest, LongCodesBypassTheCache) {
    const std::string at_limit(kMaxCachedCodeBytes, '#');
    EXPECT_EQ(compile_number_format_cached(at_limit).get(),
              compile_number_format_cached(at_limit).get());
    const std::string over(kMaxCachedCodeBytes + 1, '#');
    const NumberFormatPtr a = compile_number_format_cached(over);
    EXPECT_NE(a.get(), compile_number_format_cached(over).get());
    EXPECT_TRUE(a->is_general);
    EXPECT_EQ(a->code, over);
}

TEST(FormatCacheTest, EachThreadHasItsOwn) {
    const NumberFormatPtr here = compile_number_format_cached("0.0 \"thread\"");
    NumberFormatPtr there_first, there_second;
    std::thread t([&] {
        there_first = compile_number_format_cached("0.0 \"thread\"");
        there_second = compile_number_format_cached("0.0 \"thread\"");
    });
    t.join();
    EXPECT_EQ(there_first.get(), there_second.get());
    EXPECT_NE(there_first.get(), here.get());
    // The thread's cache released its entries when the thread ended.
    EXPECT_EQ(there_first.use_count(), 2);
}

// A thread local whose destructor compiles through the cache after the
// thread's cache has gone.
std::atomic<bool> g_compiled_at_exit{false};
struct CompilesAtExit {
    ~CompilesAtExit() {
        const NumberFormatPtr f = compile_number_format_cached("0.000");
        g_compiled_at_exit = f && f->sections.size() == 1;
    }
};

TEST(FormatCacheTest, CompilesWhileTheThreadTearsDown) {
    std::thread t([] {
        thread_local CompilesAtExit probe;  // constructed first, destroyed last
        (void)&probe;
        compile_number_format_cached("0.000");
    });
    t.join();
    EXPECT_TRUE(g_compiled_at_exit);
}

}  // namespace
}  // namespace calvix::numfmt
