// apps/calvix/tests/journey_windows_test.cpp — journeys that open document
// after document at a person's pace: each new workbook or opened file gets
// an X window of its own, and the keys typed next land in it.
#if CALVIX_TEST_X11
#include <set>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;
namespace fs = std::filesystem;

class WindowsJourney : public testing::Journey {
  protected:
    std::set<unsigned long> window_ids() {
        const auto [name, authority] = display();
        std::set<unsigned long> ids;
        for (const testing::XWindow& w : testing::top_level_windows(name, authority))
            if (w.width > 200 && w.height > 200) ids.insert(w.id);
        return ids;
    }
    // Waits for a large top-level window that is not among `known`.
    std::optional<unsigned long> new_window(const std::set<unsigned long>& known) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            for (unsigned long id : window_ids())
                if (!known.contains(id)) return id;
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    // Waits until the program has `count` documents and the newest is the
    // active one.
    bool newest_active(std::size_t count) {
        const Json s = until([&] { return inspect(); },
                             [&](const Json& j) {
                                 return j.value("documents", Json::array()).size() == count &&
                                        j.value("activeDocument", Json()) == count - 1;
                             });
        return s.value("documents", Json::array()).size() == count &&
               s.value("activeDocument", Json()) == count - 1;
    }
    // Types into A1 of the document just opened (its cursor starts there)
    // and checks that the text landed in it, not in another window's.
    void type_into_new(std::size_t count) {
        const std::string text = "w" + std::to_string(count);
        type(text);
        press("Return");
        EXPECT_EQ(inspect().value("activeDocument", Json()), count - 1) << "after " << text;
        EXPECT_EQ(cell("A1"), text) << "the keys went to another window";
    }
};

// Ctrl+N four times, typing into each new workbook as it opens.
TEST_F(WindowsJourney, EveryNewWorkbookGetsAWindowThatTakesTheKeys) {
    ASSERT_TRUE(begin());
    std::set<unsigned long> known = window_ids();
    ASSERT_EQ(known.size(), 1u);
    for (std::size_t count = 2; count <= 5; ++count) {
        press("ctrl+n");
        const auto made = new_window(known);
        ASSERT_TRUE(made) << "workbook " << count << " got no window";
        known.insert(*made);
        ASSERT_TRUE(newest_active(count)) << inspect().dump();
        type_into_new(count);
        keep_screenshot("book" + std::to_string(count));
    }
    EXPECT_EQ(window_ids().size(), 5u);
}

}  // namespace
}  // namespace calvix::app
#endif
