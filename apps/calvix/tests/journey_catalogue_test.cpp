// apps/calvix/tests/journey_catalogue_test.cpp — every dialog of the
// catalogue, opened and used as a person uses it: each text or number box
// clicked, its text selected with Ctrl+A and replaced key by key; each check
// box clicked; each option clicked; then Esc, or a click on Cancel for every
// other dialog that has one. What the boxes hold afterwards is what was
// typed and clicked, and Esc and Cancel close the dialog.
//
// The catalogue is split into shards that run side by side, each program on
// its own display.
#if CALVIX_TEST_X11
#include <string>
#include <vector>

// clang-format off
// Before the X headers of the harness, whose macros would change it.
#include "ui/dialogs/open.h"
#include "apps/calvix/tests/journey.h"
// clang-format on

namespace calvix::app {
namespace {

using testing::Json;

constexpr int kShards = 4;

class CatalogueJourney : public testing::Journey, public ::testing::WithParamInterface<int> {
  protected:
    // The named widgets of the open dialog's form, as drawn last frame.
    std::vector<std::string> form_widgets() {
        std::vector<std::string> out;
        for (const Json& w : inspect().value("widgets", Json::array())) {
            const std::string name = w.value("name", "");
            if (name.starts_with("field:") || name.starts_with("check:") ||
                name.starts_with("option:"))
                out.push_back(name);
        }
        return out;
    }
    // Uses one widget as a person would and checks the dialog took it.
    void use(const std::string& dialog_name, const std::string& widget) {
        SCOPED_TRACE(dialog_name + " " + widget);
        if (widget.starts_with("field:")) {
            const std::string key = widget.substr(6);
            if (!click(widget)) return;
            press("ctrl+a");
            type("7");
            const Json v = dialog_value(key);
            EXPECT_TRUE(v == "7" || v == 7 || v == "********") << v.dump();
        } else if (widget.starts_with("check:")) {
            const std::string key = widget.substr(6);
            if (key == "showPassword") return;
            const Json before = dialog_value(key);
            if (!click(widget)) return;
            // A check box holds a flag, or one of two texts ("sheet" and
            // "workbook" for Find's Within workbook).
            EXPECT_NE(dialog_value(key), before) << before.dump();
        } else {
            const std::string option = widget.substr(7);
            const std::string key = option.substr(0, option.find('='));
            const std::string value = option.substr(option.find('=') + 1);
            // A body of its own may keep an option elsewhere than under its
            // key (Sort's order, level by level): only a form's is checked.
            const Json values = dialog().value("values", Json::object());
            const bool in_values = values.is_object() && values.contains(key);
            if (!click(widget)) return;
            if (in_values) EXPECT_EQ(dialog_value(key), value);
        }
    }
};

TEST_P(CatalogueJourney, EveryFieldTakesTypingAndEscCloses) {
    ASSERT_TRUE(begin());
    const auto names = ui::dialogs::catalogue_names();
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < names.size(); i += kShards) {
        const std::string name(names[i]);
        SCOPED_TRACE(name);
        const Json opening = agent_->request("ui.dialog", {{"name", name}});
        if (!opening["result"]["dialog"].is_string()) {
            // A name that sets a task pane, or a dialog that needs something
            // first (a chart, a pivot, a macro) and says so in a message,
            // which Esc dismisses.
            if (inspect().value("message", Json()).is_object()) {
                press("Escape");
                until([&] { return inspect(); },
                      [](const Json& j) { return j.value("message", Json()).is_null(); });
            }
            continue;
        }
        // The macro editor is a window of its own, closed by its own
        // buttons; the journeys of the editor use it.
        if (opening["result"]["dialog"] == "macroEditor") {
            (void)agent_->request("ui.dialog.cancel");
            continue;
        }
        // Most dialogs are drawn in the dialog window; a few (the start
        // page, the command search) are drawn by the window itself and have
        // no form to use.
        bool in_dialog_window = false;
        for (int frames = 0; frames < 10 && !in_dialog_window; ++frames)
            in_dialog_window = widget("dialog").has_value();
        const std::string opened = dialog().value("name", "");
        if (in_dialog_window)
            for (const std::string& widget : form_widgets()) use(opened, widget);
        keep_screenshot(name);
        // Esc or Cancel closes the dialog (and any it came back to).
        const bool by_cancel = (i / kShards) % 2 == 1 && widget("button:Cancel").has_value();
        for (int tries = 0; tries < 3 && dialog().is_object(); ++tries) {
            if (by_cancel && tries == 0)
                click("button:Cancel");
            else
                press("Escape");
            until([&] { return inspect(); },
                  [&](const Json& j) {
                      const Json d = j.value("dialog", Json());
                      return d.is_null() || d.value("name", "") != opened;
                  });
        }
        EXPECT_TRUE(dialog().is_null()) << dialog().dump();
        if (dialog().is_object()) (void)agent_->request("ui.dialog.cancel");
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, CatalogueJourney, ::testing::Range(0, kShards));

}  // namespace
}  // namespace calvix::app
#endif
