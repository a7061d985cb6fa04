// Tests of the per-thread cache of compiled formats: hits share one format,
// a full cache replaces one code at a time and keeps the codes asked for,
// long codes bypass it, each thread has its own and gets right formats while
// others churn theirs, and a thread that is tearing down still compiles.
#include "numfmt/format_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/value.h"
#include "numfmt/limits.h"
#include "numfmt/rendered_text.h"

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

std::string hot_code(int i) {
    return "0.0 \"hot" + std::to_string(i) + "\"";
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

TEST(FormatCacheTest, ReplacesOneCodeAtATimeSparingThoseAskedFor) {
    on_fresh_thread([] {
        const auto n = static_cast<int>(kFormatCacheCapacity);
        std::vector<NumberFormatPtr> first;
        for (int i = 0; i < n; ++i) first.push_back(compile_number_format_cached(code_number(i)));
        // The first code is asked for again; the next new code then takes
        // the place of the second, the oldest not asked for since.
        (void)compile_number_format_cached(code_number(0));
        const NumberFormatPtr extra = compile_number_format_cached(code_number(n));
        EXPECT_EQ(compile_number_format_cached(code_number(n)).get(), extra.get());
        EXPECT_EQ(compile_number_format_cached(code_number(0)).get(), first[0].get());
        EXPECT_NE(compile_number_format_cached(code_number(1)).get(), first[1].get());
        // Only that code went (asked for again, it took the place of the
        // third): every other is still the format first compiled.
        for (int i = 3; i < n; ++i)
            EXPECT_EQ(compile_number_format_cached(code_number(i)).get(),
                      first[static_cast<std::size_t>(i)].get())
                << i;
    });
}

TEST(FormatCacheTest, CodesInUseSurviveAStreamOfOneOffCodes) {
    on_fresh_thread([] {
        const auto n = static_cast<int>(kFormatCacheCapacity);
        std::vector<NumberFormatPtr> hot;
        for (int i = 0; i < 100; ++i) hot.push_back(compile_number_format_cached(hot_code(i)));
        // Three times the capacity in codes seen once, the hot codes asked
        // for again between every few of them, as a grid frame would.
        for (int k = 0; k < 3 * n; ++k) {
            (void)compile_number_format_cached(code_number(k));
            if (k % 64 != 0) continue;
            for (int i = 0; i < 100; ++i) {
                ASSERT_EQ(compile_number_format_cached(hot_code(i)).get(),
                          hot[static_cast<std::size_t>(i)].get())
                    << k << ' ' << i;
            }
        }
    });
}

// Threads churning their caches (more codes than one holds) at the same
// time, each checking every format it gets against a direct compile, and
// handing formats to each other to render.
TEST(FormatCacheTest, ThreadsChurningTheirCachesGetRightFormats) {
    const int codes = static_cast<int>(kFormatCacheCapacity) + 500;
    std::vector<std::vector<NumberFormatPtr>> kept(4);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 2 * codes; ++k) {
                const std::string code = code_number((k * 7 + t * 131) % codes);
                const NumberFormatPtr f = compile_number_format_cached(code);
                if (f->code != code ||
                    f->render(Value::number(k), false).text !=
                        compile_number_format(code)->render(Value::number(k), false).text)
                    ++wrong;
                if (k % 97 == 0) kept[static_cast<std::size_t>(t)].push_back(f);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    // Formats made on one thread render on another after their caches went.
    for (const auto& list : kept)
        for (const NumberFormatPtr& f : list)
            EXPECT_EQ(f->render(Value::number(2), false).text,
                      compile_number_format(f->code)->render(Value::number(2), false).text);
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
