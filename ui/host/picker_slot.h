// ui/host/picker_slot.h — AnswerSlot: where a file picker running on a
// thread of its own leaves its answer for the interface that asked, and
// answer_on_thread, which runs such a picker. The slot is shared by
// reference count; the picker pushes under its mutex, the UI thread takes
// the last answer once per frame. Whoever asks again drops the old slot, so
// a late answer pushed there is never read.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/expected.h"

namespace calvix::ui {

// A picker's answer: what the user picked, nothing when they cancelled, or
// why the picker could not be shown at all (a sentence for the user).
template <class Pick>
using PickerAnswer = calvix::Expected<std::optional<Pick>, std::string>;

template <class Answer>
class AnswerSlot {
  public:
    void push(Answer answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    // The last answer pushed, taken out of the slot; none while the picker
    // has not answered.
    std::optional<Answer> take_last() {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return std::nullopt;
        Answer last = std::move(answers_.back());
        answers_.pop_back();
        return last;
    }

  private:
    std::mutex mutex_;
    std::vector<Answer> answers_;
};

// A path picker's slot (open and save dialogs).
using PathSlot = AnswerSlot<PickerAnswer<std::string>>;

// Runs `ask` (a blocking picker) on a new thread, pushes its answer into
// `slot` and then runs `wake`, so the interface draws the next frame and
// takes it. The thread holds its own reference to the slot: an asker that
// went away meanwhile frees nothing the thread still writes to.
template <class Answer>
void answer_on_thread(std::shared_ptr<AnswerSlot<Answer>> slot, std::function<Answer()> ask,
                      std::function<void()> wake) {
    std::thread([slot = std::move(slot), ask = std::move(ask), wake = std::move(wake)] {
        slot->push(ask());
        if (wake) wake();
    }).detach();
}

}  // namespace calvix::ui
