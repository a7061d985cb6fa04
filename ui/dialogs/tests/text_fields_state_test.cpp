// ui/dialogs/tests/text_fields_state_test.cpp — TextFieldsState: what agents
// see of a body's text boxes as they are set, drawn, edited and filled.
#include "ui/dialogs/text_fields_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace calvix::ui::dialogs {
namespace {

using State = TextFieldsState<2>;

// The dialog as its body keeps it: the values, and the state agents' sets
// reach through set_field.
struct Fields {
    Dialog dialog;
    // Not owned: `dialog.typed_state` keeps the state alive, and this pointer is good only while
    // it does.
    State* state;
    explicit Fields(Json values)
        : dialog(Dialog::make(DialogId::Journal, "Test", std::move(values))) {
        // The state is built from the dialog's own values, so the dialog has to exist first. The
        // raw pointer is then taken before the move, which leaves `made` null.
        auto made = std::make_shared<State>(State::Names{"a", "b"}, *dialog.values);
        state = made.get();
        dialog.typed_state = std::move(made);
    }
};

TEST(TextFieldsState, ShowsASetValueAsSetUntilDrawnThenAsTheBoxHoldsIt) {
    struct Case {
        const char* what;
        Json opened;
        std::function<void(Fields&)> steps;
        // The whole of what `shown_values` gives, so a surplus or missing key fails the case as a
        // wrong value does.
        Json shown;
    };
    const std::vector<Case> cases = {
        {"opened, undrawn", Json{{"a", "x"}, {"other", 1}}, [](Fields&) {},
         Json{{"a", "x"}, {"other", 1}}},
        {"a key opened without appears when drawn", Json{{"a", "x"}},
         [](Fields& f) { f.state->drawn(); }, Json{{"a", "x"}, {"b", ""}}},
        {"a wrong-typed value opened with is empty once drawn", Json{{"a", 5}},
         [](Fields& f) { f.state->drawn(); }, Json{{"a", ""}, {"b", ""}}},
        {"a wrong-typed value set shows as set before the frame", Json{{"a", "x"}, {"b", "y"}},
         [](Fields& f) {
             // Drawing first matters: the set then comes after the box took "x", and with no later
             // `drawn()` the array [1] still shows as it was set.
             f.state->drawn();
             f.dialog.set_field("a", Json::array({1}));
         },
         Json{{"a", Json::array({1})}, {"b", "y"}}},
        {"and as the empty text after it", Json{{"a", "x"}},
         [](Fields& f) {
             f.state->drawn();
             f.dialog.set_field("a", true);
             // This second draw takes up the set value: `true` is no text, so "a" goes from "x" to
             // "" and does not fall back to "x".
             f.state->drawn();
         },
         Json{{"a", ""}, {"b", ""}}},
        {"a text set is taken whole", Json::object(),
         [](Fields& f) {
             f.dialog.set_field("b", " typed ");
             f.state->drawn();
         },
         Json{{"a", ""}, {"b", " typed "}}},
        {"the box's edit shows", Json{{"a", "x"}},
         [](Fields& f) {
             // Fields are numbered in the order of `Names`, so 0 is "a" and 1 is "b". Appending to
             // the text stands in for typing in the box: "x" becomes "xyz".
             f.state->text(0) += "yz";
             f.state->drawn();
         },
         Json{{"a", "xyz"}, {"b", ""}}},
        {"a put shows at once, undrawn", Json{{"a", "x"}},
         [](Fields& f) { f.state->put(1, "picked"); }, Json{{"a", "x"}, {"b", "picked"}}},
        {"a key of no field stays as set", Json::object(),
         [](Fields& f) {
             // "c" is not among the state's names, so drawing adds "a" and "b" as empty texts and
             // leaves the 3 a number.
             f.dialog.set_field("c", 3);
             f.state->drawn();
         },
         Json{{"a", ""}, {"b", ""}, {"c", 3}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new dialog and state, so no set or edit reaches the next one.
        Fields f(c.opened);
        c.steps(f);
        EXPECT_EQ(f.dialog.shown_values(), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace calvix::ui::dialogs
