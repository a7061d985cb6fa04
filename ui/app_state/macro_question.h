// ui/app_state/macro_question.h — MacroQuestion, the question with buttons
// the App keeps while a macro command waits for the user's answer: a
// confirmation, an approval, an output conflict or a deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json_box.h"

namespace calvix::ui {

// One answer: its label and the keys it merges into the command's
// parameters (replacing keys already there), a JSON object.
struct QuestionButton {
    std::string label;
    JsonBox patch = JsonBox::object();
    friend bool operator==(const QuestionButton&, const QuestionButton&) = default;
};

struct MacroQuestion {
    // The window's heading, and the title of a later failure's message box.
    std::string title;
    std::string message;
    // The command run again with the chosen button's patch.
    std::string command;
    // In the order they read, left to right.
    std::vector<QuestionButton> buttons;
    // The parameters the command first ran with, a JSON object.
    JsonBox params = JsonBox::object();
    // The engine document active when the question was asked.
    std::optional<std::uint64_t> document;
    friend bool operator==(const MacroQuestion&, const MacroQuestion&) = default;
};

}  // namespace calvix::ui
