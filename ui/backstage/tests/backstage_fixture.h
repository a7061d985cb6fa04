// A headless App with the File view installed, whose recent-files worker
// examines files through the test's function; helpers to click, type and
// wait for the worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/backstage_context.h"
#include "ui/backstage/app_backstage_services.h"
#include "ui/backstage/backstage_view.h"
#include "ui/backstage/recent_list.h"

namespace calvix::ui::test {

// Waits (at most 30 s, for a sanitizer build on a busy machine) until no
// recent-files check runs.
inline void wait_for_recent_check() {
    for (int i = 0; i < 3000 && backstage::recent_check_running().load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(backstage::recent_check_running().load());
}

// An examiner that blocks every file until the gate opens; the files then
// read as written at `modified`.
struct Gate {
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    double modified = 0;

    backstage::ExamineFile examiner() const {
        return [s = shared, m = modified](const std::string&) -> std::optional<double> {
            std::unique_lock lock(s->mutex);
            s->cv.wait(lock, [&] { return s->open; });
            return m;
        };
    }
    void open() {
        {
            std::lock_guard lock(shared->mutex);
            shared->open = true;
        }
        shared->cv.notify_all();
    }
    ~Gate() { open(); }
};

struct BackstageFixture : AppFixture {
    std::vector<std::pair<std::string, Json>> dispatched;
    AppBackstageServices services{app};

    explicit BackstageFixture(backstage::ExamineFile examine = {}) {
        if (!examine)
            examine = [](const std::string&) -> std::optional<double> { return std::nullopt; };
        backstage::install_backstage(app, std::move(examine));
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            dispatched.emplace_back(id, params);
        };
    }
    ~BackstageFixture() { wait_for_recent_check(); }

    // The File view's parts of the App, as its installed panel hands them.
    BackstageContext view() { return backstage_context(app, services); }

    void open(BackstagePage page) {
        app.open_backstage(page);
        frames(2);
    }
    // The File view's button (or field) labelled `label` in the last frame.
    // `nth` counts entries of the same label from 0 (the navigation row
    // "Print" comes before the Print page's tile).
    std::optional<backstage::AccessEntry> find(std::string_view label, int nth = 0) const {
        for (const backstage::AccessEntry& e : backstage::backstage_access_entries(context))
            if (e.label == label && nth-- == 0) return e;
        return std::nullopt;
    }
    ImVec2 centre_of(std::string_view label, int nth = 0) const {
        const auto e = find(label, nth);
        EXPECT_TRUE(e) << "no " << label;
        if (!e) return ImVec2(-100, -100);
        return ImVec2((e->min.x + e->max.x) / 2, (e->min.y + e->max.y) / 2);
    }
    void click_on(std::string_view label, int nth = 0) { click(centre_of(label, nth)); }
    void press(Key k) {
        frame(key(k));
        frame();
    }
    void type(const std::string& text) {
        frame(typed(text));
        frame();
    }
    bool sent(std::string_view id) const {
        for (const auto& [d, p] : dispatched)
            if (d == id) return true;
        return false;
    }
    std::size_t count(std::string_view id) const {
        std::size_t n = 0;
        for (const auto& [d, p] : dispatched) n += d == id;
        return n;
    }
};

}  // namespace calvix::ui::test
