// apps/calvix/tests/journey_windows_test.cpp — journeys that open document
// after document at a person's pace: each new workbook or opened file gets
// an X window of its own, and the keys typed next land in it.
#if CALVIX_TEST_X11
#include <fstream>
#include <set>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;
namespace fs = std::filesystem;

class WindowsJourney : public testing::Journey {
  protected:
    // Where the X focus is and which windows there are, for a failure.
    std::string focus_report() {
        const auto [name, authority] = display();
        const unsigned long focus = testing::XDisplay(name, authority).input_focus();
        std::ostringstream out;
        out << " focus=0x" << std::hex << focus << " windows:";
        for (const testing::XWindow& w : testing::top_level_windows(name, authority))
            out << " 0x" << w.id << "=" << w.name << "(" << std::dec << w.width << "x" << w.height
                << "+" << w.x << "+" << w.y << ")" << std::hex;
        out << "\n" << inspect()["windows"].dump();
        return out.str();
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
        // The channel's answer waits for the input of the main window only;
        // another window handles its keys when it draws, just after.
        const Json a1 = until([&] { return cell("A1"); }, [&](const Json& v) { return v == text; });
        EXPECT_EQ(a1, text) << "the keys went to another window" << focus_report();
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

// A second workbook's window takes typing at a person's pace: the cell
// clicked in it gets every key of a 30-character text, in order.
TEST_F(WindowsJourney, ASecondWindowTakesEveryKeyTypedIntoIt) {
    ASSERT_TRUE(begin());
    std::set<unsigned long> known = window_ids();
    press("ctrl+n");
    const auto made = new_window(known);
    ASSERT_TRUE(made) << "the second workbook got no window";
    ASSERT_TRUE(newest_active(2)) << inspect().dump();
    next_frame();
    ASSERT_TRUE(aim_at_window(*made)) << focus_report();
    const auto c3 = cell_point("C3");
    ASSERT_TRUE(c3) << focus_report();
    click_at(c3->first, c3->second);
    ASSERT_EQ(
        until([&] { return command("document.inspect")["result"].value("activeCell", Json()); },
              [](const Json& a) { return a == "C3"; }),
        "C3")
        << focus_report();
    const std::string text = "thirty keys typed one by one..";
    ASSERT_EQ(text.size(), 30u);
    type(text);
    press("Return");
    EXPECT_EQ(inspect().value("activeDocument", Json()), 1) << focus_report();
    const Json c3_value =
        until([&] { return cell("C3"); }, [&](const Json& v) { return v == text; });
    EXPECT_EQ(c3_value, text) << focus_report();
}

// Four files named on the command line: four X windows, one per file.
TEST_F(WindowsJourney, EveryFileOpenedAtStartGetsAWindow) {
    make_home();
    std::vector<std::string> files;
    for (int i = 1; i <= 4; ++i) {
        const fs::path path = home_ / ("part" + std::to_string(i) + ".csv");
        std::ofstream(path) << i << "\n";
        files.push_back(path.string());
    }
    ASSERT_TRUE(begin(files));
    const auto [name, authority] = display();
    std::set<std::string> titles;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (titles.size() < 4 && std::chrono::steady_clock::now() < end) {
        titles.clear();
        for (const testing::XWindow& w : testing::top_level_windows(name, authority))
            if (w.width > 200 && w.height > 200 && w.name.starts_with("part"))
                titles.insert(w.name);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(titles, (std::set<std::string>{"part1.csv", "part2.csv", "part3.csv", "part4.csv"}))
        << inspect()["windows"].dump();
}

// Closing the last workbook, by Ctrl+W or by File > Close, leaves a blank
// workbook in the same window, which takes the keys typed next; the
// program goes on.
TEST_F(WindowsJourney, ClosingTheLastWorkbookLeavesABlankOneInItsWindow) {
    ASSERT_TRUE(begin());
    const std::set<unsigned long> start = window_ids();
    ASSERT_EQ(start.size(), 1u);
    // The open documents' titles; a text when the program does not answer.
    const auto titles = [&] {
        const Json r = agent_->request("ui.inspect");
        if (!r.is_object() || !r.value("ok", false)) return Json("no answer");
        Json out = Json::array();
        for (const Json& d : r["result"].value("documents", Json::array()))
            out.push_back(d.is_object() ? d.value("title", Json()) : d);
        return out;
    };
    const auto close_by = [&](const std::string& how) {
        // Saved first, so that the workbook closes without a question and
        // its name tells it from the blank one.
        const std::string saved = how + ".json";
        ASSERT_TRUE(
            command("file.saveAs", {{"path", (home_ / saved).string()}}).value("ok", false));
        ASSERT_EQ(titles(), Json::array({saved}));
        if (how == "keys") {
            press("ctrl+w");
        } else {
            ASSERT_TRUE(click("tab:File"));
            ASSERT_TRUE(click("file:Close"));
        }
        const Json after = until([&] { return titles(); },
                                 [&](const Json& t) { return t != Json::array({saved}); });
        ASSERT_EQ(wait_exit(1s), -1) << how << ": the program ended";
        EXPECT_EQ(after, Json::array({"Book1"})) << how;
        EXPECT_EQ(window_ids(), start) << how << focus_report();
        keep_screenshot("after_" + how);
        const std::string text = "typed after " + how;
        type(text);
        press("Return");
        EXPECT_EQ(until([&] { return cell("A1"); }, [&](const Json& v) { return v == text; }), text)
            << how << focus_report();
    };
    close_by("keys");
    if (HasFatalFailure()) return;
    close_by("menu");
}

}  // namespace
}  // namespace calvix::app
#endif
