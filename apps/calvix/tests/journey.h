// apps/calvix/tests/journey.h — journeys: the real program on a virtual
// display of its own, driven only as a person drives it.
//
// A journey types key by key and clicks button by button through the X
// server (x_person.h), at a person's pace (kKeyGap between keys), aiming at
// the rectangles where the program laid its widgets out in its last frame
// (the "widgets" list of "ui.inspect": "field:KEY", "button:OK",
// "option:KEY=VALUE", "ribbon:COMMAND", …). The control channel only
// reads: "ui.inspect", "cell.get", "ui.cell.point", screenshots, and
// commands that set up or check the workbook. It never puts text into a
// field or a key into the program ("ui.dialog.set", "ui.text", "ui.key",
// "ui.click" are for other tests).
//
// Waiting never guesses: after each X event the journey asks the program
// for its state, and the channel answers only once the program has fed
// every input event it holds (so the reply describes a frame that saw the
// event); `until` polls a state with a deadline for what takes longer.
//
//     class MyJourney : public testing::Journey {};
//     TEST_F(MyJourney, DefineANameByTyping) {
//         ASSERT_TRUE(begin());
//         open_dialog_by_keys("ctrl+F3");   // or click("ribbon:…")
//         click("field:name");
//         type("Total");
//         press("Return");
//         EXPECT_EQ(...);
//     }
//
// Journeys run in parallel (ctest -j), each program on its own display.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "apps/calvix/tests/control_program.h"
#include "apps/calvix/tests/x_person.h"
#include "apps/calvix/tests/x_windows.h"

namespace calvix::app::testing {

// Time between two keys or two clicks: a quick typist's pace.
inline constexpr auto kKeyGap = std::chrono::milliseconds(60);
// Between the two clicks of a double click.
inline constexpr auto kClickGap = std::chrono::milliseconds(90);

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float mid_x() const { return x + width / 2; }
    float mid_y() const { return y + height / 2; }
};

class Journey : public ControlProgram {
  protected:
    // Starts the program (opening `files`), connects, waits for its first
    // grid and gives its window the keyboard focus. False, with the reason
    // recorded as a test failure, when any step fails; a journey skips
    // itself when the machine has no virtual display. `screen` is the
    // virtual screen's "WxHxDepth" (room for a second window needs more).
    bool begin(const std::vector<std::string>& files = {},
               const std::string& screen = "1440x900x24") {
        start(files, screen);
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return false;
        agent_ = connect();
        if (!agent_) {
            ADD_FAILURE() << "no control channel: " << slurp(out_);
            return false;
        }
        const Json grid =
            until([&] { return inspect(); },
                  [](const Json& s) { return s.contains("grid") && !s["grid"].is_null(); });
        if (grid["grid"].is_null()) {
            ADD_FAILURE() << "no grid drawn";
            return false;
        }
        const auto [name, authority] = display();
        person_ = std::make_unique<XPerson>(name, authority);
        if (!person_->ready()) {
            ADD_FAILURE() << "the display " << name << " has no XTest extension";
            return false;
        }
        return focus_window();
    }
    void TearDown() override {
        // The X connections go before the display does.
        person_.reset();
        agent_.reset();
        ControlProgram::TearDown();
    }

    // -- The desktop's file picker -------------------------------------------

    // Puts a stand-in for the desktop's file picker first on the PATH of the
    // program started next: a "zenity" running `script` (the body of a shell
    // script) or, without one, a "zenity" that cannot start at all (a link
    // to itself), whether or not the machine has the real one.
    void stand_in_file_picker(std::string_view script = {}) {
        if (home_.empty()) make_home();
        const std::filesystem::path bin = home_ / "bin";
        std::filesystem::create_directories(bin);
        const std::filesystem::path picker = bin / "zenity";
        if (script.empty()) {
            std::filesystem::create_symlink("zenity", picker);
        } else {
            std::ofstream(picker) << "#!/bin/sh\n" << script;
            std::filesystem::permissions(picker, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        env_changes_.push_back({"PATH", bin.string() + ":" + (path ? path : "")});
    }

    // -- The program's OS windows -------------------------------------------

    // The program's large top-level X windows (its document windows).
    std::set<unsigned long> window_ids() {
        const auto [name, authority] = display();
        std::set<unsigned long> ids;
        for (const XWindow& w : top_level_windows(name, authority))
            if (w.width > 200 && w.height > 200) ids.insert(w.id);
        return ids;
    }
    // Clicks from here on aim at the X window `id` (another document
    // window); false when it is not on the display.
    bool aim_at_window(unsigned long id) {
        const auto [name, authority] = display();
        for (const XWindow& w : top_level_windows(name, authority))
            if (w.id == id) {
                origin_x_ = w.x;
                origin_y_ = w.y;
                return true;
            }
        return false;
    }
    // Waits for a large top-level window that is not among `known`.
    std::optional<unsigned long> new_window(const std::set<unsigned long>& known) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            for (unsigned long id : window_ids())
                if (!known.contains(id)) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    // -- Reading the program ----------------------------------------------

    Json inspect() {
        const Json r = agent_->request("ui.inspect");
        return r.value("ok", false) ? r["result"] : Json::object();
    }
    Json dialog() { return inspect().value("dialog", Json()); }
    // The dialog's value of `key` as agents see them (passwords masked).
    Json dialog_value(const std::string& key) {
        const Json d = dialog();
        return d.is_object() && d["values"].contains(key) ? d["values"][key] : Json();
    }
    Json command(const std::string& id, Json params = Json::object()) {
        return agent_->request("command", {{"command", id}, {"params", std::move(params)}});
    }
    // Sets up a cell through the channel (what a journey starts from, not
    // what it checks).
    void set(const std::string& cell, const std::string& input) {
        EXPECT_TRUE(command("cell.set", {{"cell", cell}, {"input", input}}).value("ok", false))
            << cell;
    }
    Json cell(const std::string& ref) {
        return agent_->request("cell.get", {{"cell", ref}})["result"].value("value", Json());
    }
    // Where a named widget was drawn in the last frame; none when it was not.
    std::optional<Rect> widget(std::string_view name) {
        const Json s = inspect();
        for (const Json& w : s.value("widgets", Json::array()))
            if (w.value("name", "") == name) {
                const Json& r = w["rect"];
                return Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                            r[3].get<float>()};
            }
        return std::nullopt;
    }
    // The named widgets of the last frame whose names begin with `prefix`:
    // the rest of each name and where it was drawn, in drawing order.
    std::vector<std::pair<std::string, Rect>> widgets_named(std::string_view prefix) {
        std::vector<std::pair<std::string, Rect>> out;
        for (const Json& w : inspect().value("widgets", Json::array())) {
            const std::string name = w.value("name", "");
            if (!name.starts_with(prefix)) continue;
            const Json& r = w["rect"];
            out.emplace_back(
                name.substr(prefix.size()),
                Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
        }
        return out;
    }
    // Waits until the widget is drawn (a dialog opening, a list filling).
    std::optional<Rect> wait_widget(std::string_view name) {
        // The last frame may have been drawn while the previous click took
        // effect, half with the old state: the places of the next one hold.
        next_frame();
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            if (auto r = widget(name)) return r;
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    // Waits until the program has drawn a frame after this one.
    void next_frame() {
        const std::uint64_t now = inspect().value("frame", std::uint64_t{0});
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end &&
               inspect().value("frame", std::uint64_t{0}) <= now)
            std::this_thread::sleep_for(5ms);
    }
    // Waits until the open dialog is `name` (or, for "", until none is open).
    bool wait_dialog(const std::string& name) {
        const Json s = until([&] { return inspect(); },
                             [&](const Json& j) {
                                 const Json d = j.value("dialog", Json());
                                 return name.empty() ? d.is_null()
                                                     : d.is_object() && d.value("name", "") == name;
                             });
        const Json d = s.value("dialog", Json());
        return name.empty() ? d.is_null() : d.is_object() && d.value("name", "") == name;
    }
    // The centre of a cell on the screen, from the program's own layout.
    std::optional<std::pair<float, float>> cell_point(const std::string& ref) {
        const Json r = agent_->request("ui.cell.point", {{"cell", ref}});
        if (!r.value("ok", false)) return std::nullopt;
        return std::pair{r["result"]["x"].get<float>(), r["result"]["y"].get<float>()};
    }

    // -- Acting as a person -------------------------------------------------

    // One key: "Return", "Escape", "BackSpace", "Home", "End", "Tab", "F5",
    // "a", with modifiers before it: "ctrl+a", "ctrl+shift+Home", "alt+F4".
    void press(std::string_view chord) {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in{std::string(chord)};
        while (std::getline(in, part, '+')) parts.push_back(part);
        if (chord.ends_with("++")) parts.back() = "plus";
        const std::string key = parts.back();
        parts.pop_back();
        std::vector<std::string> held;
        for (const std::string& m : parts) held.push_back(modifier_key(m));
        for (const std::string& m : held) act([&] { person_->key_event(m, true); });
        bool known = false;
        act([&] { known = person_->key_event(key, true); });
        EXPECT_TRUE(known) << "no key " << key;
        act([&] { person_->key_event(key, false); });
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            act([&] { person_->key_event(*it, false); });
        std::this_thread::sleep_for(kKeyGap);
    }
    // Types printable ASCII text key by key (Shift held for the characters
    // that need it), at a person's pace.
    void type(std::string_view text) {
        for (char c : text) {
            const XPerson::Keysym sym = XPerson::keysym_of(c);
            const bool shift = person_->needs_shift(sym);
            if (shift) act([&] { person_->key_event("Shift_L", true); });
            bool known = false;
            act([&] { known = person_->keysym_event(sym, true); });
            EXPECT_TRUE(known) << "no key types '" << c << "'";
            act([&] { person_->keysym_event(sym, false); });
            if (shift) act([&] { person_->key_event("Shift_L", false); });
            std::this_thread::sleep_for(kKeyGap);
        }
    }
    // A click with the primary button (or `button`) at window point (x, y);
    // `count` 2 is a double click.
    void click_at(float x, float y, int count = 1, unsigned button = 1) {
        act([&] { person_->move_to(screen_x(x), screen_y(y)); });
        // The clicks of a double click come a person's gap apart, whatever
        // the program is doing: it counts them by when they arrived.
        for (int i = 0; i < count; ++i) {
            if (i > 0) std::this_thread::sleep_for(kClickGap);
            person_->button_event(button, true);
            person_->button_event(button, false);
        }
        next_frame();
        std::this_thread::sleep_for(kKeyGap);
    }
    // A click in the middle of a named widget; false (and a failure) when
    // the widget is not drawn.
    bool click(std::string_view name, int count = 1) {
        const auto r = wait_widget(name);
        EXPECT_TRUE(r) << "no widget " << name << " drawn";
        if (!r) return false;
        click_at(r->mid_x(), r->mid_y(), count);
        return true;
    }
    // A click (or a double click, `count` 2) in the middle of a cell, where
    // the program drew it; false (and a failure) when it is not on the screen.
    bool click_cell(const std::string& ref, int count = 1) {
        const auto at = cell_point(ref);
        EXPECT_TRUE(at) << "no cell " << ref << " on the screen";
        if (!at) return false;
        click_at(at->first, at->second, count);
        return true;
    }
    // Rests the pointer over the middle of a named widget, as a person does
    // to see its hover text; false (and a failure) when it is not drawn.
    bool hover(std::string_view name) {
        const auto r = wait_widget(name);
        EXPECT_TRUE(r) << "no widget " << name << " drawn";
        if (!r) return false;
        act([&] { person_->move_to(screen_x(r->mid_x()), screen_y(r->mid_y())); });
        return true;
    }
    // Presses on one cell, moves over the cells to another and lets go.
    bool drag_cells(const std::string& from, const std::string& to) {
        const auto a = cell_point(from), b = cell_point(to);
        EXPECT_TRUE(a && b) << "no cell " << (a ? to : from) << " on the screen";
        if (!a || !b) return false;
        act([&] { person_->move_to(screen_x(a->first), screen_y(a->second)); });
        act([&] { person_->button_event(1, true); });
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            act([&] {
                person_->move_to(screen_x(a->first + (b->first - a->first) * t),
                                 screen_y(a->second + (b->second - a->second) * t));
            });
        }
        act([&] { person_->button_event(1, false); });
        std::this_thread::sleep_for(kKeyGap);
        return true;
    }

    // The program's window as it was last drawn, for reading its pixels
    // (screen_pixels.h); empty (and a failure) when none was taken.
    Image screenshot() {
        Image shot;
        const Json reply = screenshot_base64(*agent_, shot);
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump().substr(0, 300);
        return shot;
    }
    // Saves a screenshot under the test's name in JOURNEY_SHOTS (when set),
    // for a person to look at.
    void keep_screenshot(const std::string& tag) {
        const char* folder = std::getenv("JOURNEY_SHOTS");
        if (!folder || !*folder) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = std::string(folder) + "/" + info->test_suite_name() + "." +
                                 info->name() + "." + tag + ".png";
        agent_->request("ui.screenshot", {{"path", path}});
    }

    std::unique_ptr<Agent> agent_;
    std::unique_ptr<XPerson> person_;

  private:
    // One X event, then a round trip through the program's frame (the
    // channel answers once the program has fed and drawn what it received),
    // then one more frame: the frame that handled the event drew part of
    // itself before it, and what a journey reads next (texts and places of
    // widgets) comes from a frame drawn wholly after it.
    template <class F>
    void act(F&& event) {
        event();
        next_frame();
    }
    static std::string modifier_key(const std::string& m) {
        if (m == "ctrl") return "Control_L";
        if (m == "shift") return "Shift_L";
        if (m == "alt") return "Alt_L";
        return m;
    }
    // The program's window: its place on the screen and the keyboard focus.
    bool focus_window() {
        const auto [name, authority] = display();
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (const XWindow& w : top_level_windows(name, authority))
                if (w.width > 200 && w.height > 200) {
                    origin_x_ = w.x;
                    origin_y_ = w.y;
                    person_->focus(w.id);
                    return true;
                }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "the program's window is not on the display";
        return false;
    }
    int screen_x(float x) const { return origin_x_ + static_cast<int>(x); }
    int screen_y(float y) const { return origin_y_ + static_cast<int>(y); }

    int origin_x_ = 0, origin_y_ = 0;
};

}  // namespace calvix::app::testing
