// The recent workbooks: the age texts, the count texts, file times, and the
// check on its own thread that the frame never waits for.
#include "ui/backstage/recent_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>

#include "backstage_fixture.h"
#include "ui/app_state/backstage_state.h"

namespace calvix::ui::test {
namespace {

using backstage::recent_age_text;
using backstage::tr_count;

// Pins the results of the recent-workbook helpers at their edges: texts, column width, file times
// and the background check. The text and time tests call pure lookups with fixed values, so no
// clock affects them. The check tests share one process-wide running flag, so a test that starts a
// worker must wait for it before it ends, and a Gate holds the worker still while a second start
// is tried.
TEST(RecentAge, FollowsTheTableOfSteps) {
    const double now = 2'000'000'000;
    const std::pair<double, std::string> cases[] = {
        {0, "Just now"},
        {59.9, "Just now"},
        {60, "1 min ago"},
        {3'599, "59 min ago"},
        {3'600, "1 h ago"},
        {86'399, "23 h ago"},
        {86'400, "Yesterday"},
        {172'800, "2 days ago"},
        {1'209'600, "2 weeks ago"},
        {5'270'400, "2 months ago"},
        {63'158'400, "2 years ago"},
        // Modified in the future.
        {-5'000, "Just now"},
    };
    for (const auto& [age, text] : cases) {
        // The age is turned back into a file time, so the -5'000 case gives a time later than now.
        const RecentFileInfo info{false, now - age};
        EXPECT_EQ(recent_age_text(&info, now, 0), text) << age;
    }
    // The missing flag decides before the time does: a time of 0 would otherwise read as decades
    // old.
    const RecentFileInfo missing{true, 0};
    EXPECT_EQ(recent_age_text(&missing, now, 0), "Not available");
    EXPECT_EQ(recent_age_text(nullptr, now, 0), "");
    const RecentFileInfo bad{false, std::nan("")};
    EXPECT_EQ(recent_age_text(&bad, now, 0), "Just now");
}

TEST(RecentAge, CountsAreWholeAndBounded) {
    // Fractions are cut, not rounded, and NaN and negatives count as 0. 18446744073709551616 is
    // 2^64, one more than a 64-bit unsigned count holds, so it stops at the maximum.
    const std::pair<double, std::string> cases[] = {
        {2.9, "2 min ago"},
        {-5, "0 min ago"},
        {std::nan(""), "0 min ago"},
        {18446744073709551616.0, "18446744073709551615 min ago"},
        {1e300, "18446744073709551615 min ago"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(tr_count(0, "{n} min ago", n), text) << n;
    EXPECT_EQ(tr_count(0, "Yesterday", 4), "Yesterday");
    EXPECT_EQ(tr_count(0, "{n} and {n}", 3), "3 and 3");
}

TEST(RecentAge, TheTemplateIsTranslatedBeforeTheCountGoesIn) {
    const std::string spanish = tr_count(1, "{n} min ago", 5);
    // Only the difference from English is checked, so the translation can be reworded without
    // breaking the test.
    EXPECT_NE(spanish, "5 min ago");
    EXPECT_NE(spanish.find('5'), std::string::npos);
}

TEST(RecentAge, TheModifiedColumnNeedsAListOf420Points) {
    const std::pair<float, float> cases[] = {{419.9f, 0}, {420, 150}, {760, 150}, {0, 0}};
    for (const auto& [width, column] : cases)
        EXPECT_EQ(backstage::modified_column_width(width), column) << width;
}

TEST(RecentFileTimes, BeforeNineteenSeventyIsNone) {
    // Zero is a real time here, distinct from the empty result for times before 1970.
    EXPECT_EQ(backstage::seconds_since_1970({0, 0}), 0.0);
    EXPECT_EQ(backstage::seconds_since_1970({12, 500'000'000}), 12.5);
    // One second before 1970 plus 999'999'900 ns is still 100 ns too early.
    EXPECT_FALSE(backstage::seconds_since_1970({-1, 999'999'900}));
    EXPECT_FALSE(backstage::file_modified_seconds("/nonexistent/calvix/recent.xlsx"));
    const auto here = backstage::file_modified_seconds("/");
    ASSERT_TRUE(here);
    EXPECT_GT(*here, 0);
}

TEST(RecentCheck, TheWorkerFillsTheTableAndClearsTheFlag) {
    auto table = std::make_shared<RecentInfoTable>();
    // The worker is called directly on this thread, so the flag that a start would set is set by
    // hand; otherwise its clearing would prove nothing.
    backstage::recent_check_running().store(true);
    backstage::recent_check_worker({"/a.xlsx", "/b.xlsx"}, table,
                                   [](const std::string& p) -> std::optional<double> {
                                       if (p == "/a.xlsx") return 100.5;
                                       return std::nullopt;
                                   });
    EXPECT_FALSE(backstage::recent_check_running().load());
    EXPECT_EQ(table->entries.at("/a.xlsx"), (RecentFileInfo{false, 100.5}));
    EXPECT_EQ(table->entries.at("/b.xlsx"), (RecentFileInfo{true, 0}));
}

TEST(RecentCheck, StartsOnlyForAChangedListAndOneAtATime) {
    // A check left running by an earlier test would make the first start fail.
    wait_for_recent_check();
    auto table = std::make_shared<RecentInfoTable>();
    std::vector<std::string> checked;
    Gate gate;
    const std::vector<std::string> paths{"/x.xlsx"};
    EXPECT_TRUE(backstage::start_recent_check(paths, checked, table, gate.examiner()));
    EXPECT_EQ(checked, paths);
    // The same list starts nothing; another list waits for the running one.
    EXPECT_FALSE(backstage::start_recent_check(paths, checked, table, gate.examiner()));
    std::vector<std::string> other_checked;
    EXPECT_FALSE(backstage::start_recent_check({"/y.xlsx"}, other_checked, table, gate.examiner()));
    // A refused start leaves the remembered list alone, so the same list can be tried again later.
    EXPECT_TRUE(other_checked.empty());
    gate.open();
    wait_for_recent_check();
    EXPECT_TRUE(backstage::start_recent_check({"/y.xlsx"}, other_checked, table, gate.examiner()));
    // The worker may still be using the examiner of the local gate, so it must finish before the
    // gate is destroyed.
    wait_for_recent_check();
}

}  // namespace
}  // namespace calvix::ui::test
