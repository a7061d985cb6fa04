// ui/app_state/tests/paste_read_test.cpp — the clipboard read ahead of a
// paste key: content that is in at once serves the key's own input; a read
// still under way holds the input from the key on, and the held input comes
// back in order once the content is in or the read's time ran out.
#include "ui/app_state/paste_read.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace calvix::ui {
namespace {

using namespace std::chrono_literals;
using toolkit::InputEvent;
using toolkit::Key;
using toolkit::KeyEvent;
using toolkit::Modifiers;
using toolkit::TextEvent;

constexpr Modifiers kCtrl{.ctrl = true, .command = true};

KeyEvent key(Key k, bool pressed, Modifiers m = {}) {
    return KeyEvent{k, std::nullopt, pressed, false, m};
}

// Ctrl+V as the window layer delivers it.
std::vector<InputEvent> ctrl_v() {
    return {key(Key::LeftControl, true, kCtrl), key(Key::V, true, kCtrl), key(Key::V, false, kCtrl),
            key(Key::LeftControl, false)};
}

std::vector<InputEvent> typed(char c) {
    const Key k = static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    return {key(k, true), TextEvent{std::string(1, c)}, key(k, false)};
}

std::vector<InputEvent> joined(std::initializer_list<std::vector<InputEvent>> parts) {
    std::vector<InputEvent> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Hooks whose every fetch the test answers when it likes.
struct Reads {
    std::vector<std::shared_ptr<ClipboardFetch>> fetches;
    std::chrono::milliseconds limit = 10s;
    HostHooks hooks() {
        HostHooks h;
        h.clipboard_fetch = [this] {
            fetches.push_back(std::make_shared<ClipboardFetch>(limit));
            return fetches.back();
        };
        return h;
    }
};

std::vector<InputEvent> feed(PasteRead& read, const HostHooks& hooks,
                             std::vector<InputEvent> events, bool pending = false) {
    toolkit::RawInput input;
    input.events = std::move(events);
    read_for_paste_keys(read, hooks, input, pending, 0ms);
    return input.events;
}

TEST(PasteRead, ContentInAtOnceServesTheKeyUntilItsInputWasFed) {
    Reads reads;
    const HostHooks hooks = reads.hooks();
    PasteRead read;
    // No paste key: nothing is read.
    EXPECT_EQ(feed(read, hooks, typed('a')), typed('a'));
    EXPECT_TRUE(reads.fetches.empty());
    EXPECT_FALSE(read.now);

    HostHooks answered = hooks;
    answered.clipboard_fetch = [] {
        auto fetch = std::make_shared<ClipboardFetch>(10s);
        fetch->answer({"mine", "<b>mine</b>"});
        return fetch;
    };
    const auto events = joined({typed('a'), ctrl_v(), typed('b')});
    EXPECT_EQ(feed(read, answered, events), events);
    ASSERT_TRUE(read.now);
    EXPECT_EQ(read.now->text, "mine");
    EXPECT_EQ(read.now->html, "<b>mine</b>");
    // While the toolkit still feeds that input (a transition a frame), the
    // key may yet read it; once all is fed, it is gone.
    EXPECT_TRUE(feed(read, answered, {}, true).empty());
    EXPECT_EQ(read.now->text, "mine");
    EXPECT_TRUE(feed(read, answered, {}).empty());
    EXPECT_FALSE(read.now);
}

TEST(PasteRead, InputFromTheKeyOnWaitsForTheContentAndComesBackInOrder) {
    Reads reads;
    const HostHooks hooks = reads.hooks();
    PasteRead read;
    // The key typed before Ctrl+V goes through; Ctrl+V, with the Control
    // pressed before it, and the rest wait.
    EXPECT_EQ(feed(read, hooks, joined({typed('a'), ctrl_v(), typed('b')})), typed('a'));
    ASSERT_EQ(reads.fetches.size(), 1u);
    EXPECT_FALSE(read.now);
    // Frames go on while the read is under way; what comes meanwhile waits
    // behind the paste, and no second read starts.
    EXPECT_TRUE(feed(read, hooks, joined({ctrl_v(), typed('c')})).empty());
    EXPECT_TRUE(feed(read, hooks, {}).empty());
    EXPECT_EQ(reads.fetches.size(), 1u);

    reads.fetches[0]->answer({"pasted", std::nullopt});
    EXPECT_EQ(feed(read, hooks, typed('d')),
              joined({ctrl_v(), typed('b'), ctrl_v(), typed('c'), typed('d')}));
    ASSERT_TRUE(read.now);
    EXPECT_EQ(read.now->text, "pasted");
    EXPECT_TRUE(read.held.empty());
    EXPECT_FALSE(read.waiting);
}

TEST(PasteRead, AReadNeverAnsweredEndsAsAnEmptyClipboardAtItsTimeLimit) {
    Reads reads;
    reads.limit = 0ms;
    const HostHooks hooks = reads.hooks();
    PasteRead read;
    const auto events = joined({ctrl_v(), typed('z')});
    // Past its limit at once: the key's frame pastes nothing and keeps the
    // keys.
    EXPECT_EQ(feed(read, hooks, events), events);
    ASSERT_TRUE(read.now);
    EXPECT_EQ(read.now->text, std::nullopt);
    EXPECT_FALSE(read.waiting);
}

}  // namespace
}  // namespace calvix::ui
