// ui/control/tests/interface_methods_test.cpp — the methods that work the
// interface: settings, the window, dialogs, the cell editor and queued
// synthetic input, and the state description that reads them back.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/app_state/backstage_state.h"
#include "ui/control/interface_state.h"
#include "ui/control/synthetic_input.h"
#include "ui/control/tests/headless_app.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;
using testing::HeadlessApp;

// Runs control methods by name on a windowless App and checks both the reply and the App state
// behind it. result() and error() already check the reply's ok flag, so a bare call to either is a
// test step of its own. The steps of one test share an app and a context, so each starts from what
// the one before left behind. Synthetic input gathers in app.control.queued_input, which the tests
// clear before they count batches from 0 again. Key names, modifiers and accepts_reference are
// tested by direct calls, without an App.
class InterfaceMethods : public ::testing::Test, public HeadlessApp {
  protected:
    // Counts events across the batches, whereas queued_input.size() counts batches: one key adds
    // one batch but two events, its press and its release.
    std::size_t queued_events() const { return synthetic_queue_usage(app.control).events; }
};

TEST_F(InterfaceMethods, SetAppliesBooleansOnlyAndReportsTheState) {
    app.ui_state.system_theme = true;
    // A text is not a boolean, so `dark` is ignored and systemTheme keeps the true set above.
    Json state = result("ui.set", {{"dark", "yes"}});
    EXPECT_EQ(state["dark"], false);
    EXPECT_EQ(state["systemTheme"], true);
    // Choosing `dark` explicitly also turns systemTheme off, though the request doesn't name it.
    state = result("ui.set", {{"dark", true}, {"ribbonCollapsed", true}, {"animations", false}});
    EXPECT_EQ(state["dark"], true);
    EXPECT_EQ(state["systemTheme"], false);
    EXPECT_EQ(state["ribbonCollapsed"], true);
    EXPECT_EQ(state["animations"], false);
    EXPECT_TRUE(state.contains("formulaBar"));
    EXPECT_TRUE(state.contains("recent"));
}

TEST_F(InterfaceMethods, RibbonAndResize) {
    // Starting collapsed and on another tab makes both effects of ui.ribbon visible.
    app.ui_state.ribbon_collapsed = true;
    app.ui_state.ribbon_tab = "Data";
    // A `tab` that is not text falls back to "Home", and the call still succeeds and expands the
    // ribbon.
    EXPECT_EQ(call("ui.ribbon", {{"tab", 3}}), Json({{"ok", true}, {"result", nullptr}}));
    EXPECT_EQ(app.ui_state.ribbon_tab, "Home");
    EXPECT_FALSE(app.ui_state.ribbon_collapsed);
    // An empty text is still text, so it is stored as given and doesn't fall back to "Home".
    result("ui.ribbon", {{"tab", ""}});
    EXPECT_EQ(app.ui_state.ribbon_tab, "");
    // Each side is raised to its own minimum, so 100 by 100 becomes 400 by 300. The size is read
    // from the context's pending commands, as there is no window to resize.
    result("ui.resize", {{"width", 100}, {"height", 100}});
    EXPECT_EQ(context.commands().inner_size, std::pair(400.0f, 300.0f));
    // The two sides are handled apart: 1000.5 passes unrounded while the unusable height ends at
    // 300.
    result("ui.resize", {{"width", 1000.5}, {"height", "tall"}});
    EXPECT_EQ(context.commands().inner_size, std::pair(1000.5f, 300.0f));
    result("ui.focus");
    EXPECT_TRUE(context.commands().focus);
}

TEST_F(InterfaceMethods, CellEditorBeginTextCommitAndCancel) {
    result("ui.edit.begin", {{"text", "12"}});
    // ASSERT rather than EXPECT, because the next line dereferences the optional edit.
    ASSERT_TRUE(app.cell_edit);
    EXPECT_EQ(app.cell_edit->text, "12");
    // The caret counts characters: "né" is three bytes, two characters.
    result("ui.edit.text", {{"text", "n\xC3\xA9"}});
    EXPECT_EQ(app.cell_edit->caret, 2u);
    result("ui.edit.text", {{"text", "=6*7"}});
    result("ui.edit.commit", {{"move", "sideways"}});  // any other text moves down
    EXPECT_FALSE(app.cell_edit);
    // The formula went into A1, where the edit began; cell.get without a cell then reads the
    // active cell, which the commit moved to A2.
    EXPECT_EQ(result("cell.get", {{"cell", "A1"}})["value"], 42);
    EXPECT_EQ(result("cell.get")["cell"], "A2");
    // Without an edit: commit does nothing, text refuses, cancel resets the mode.
    EXPECT_EQ(result("ui.edit.commit"), nullptr);
    // Still A2: a commit that moved down without an edit would have reached A3.
    EXPECT_EQ(result("cell.get")["cell"], "A2");
    EXPECT_EQ(error("ui.edit.text", {{"text", "x"}}), "not editing");
    // The mode is set by hand with no edit open, so only the cancel itself can bring it back to
    // Ready.
    app.status_mode = engine::InputMode::Edit;
    result("ui.edit.cancel");
    EXPECT_EQ(app.status_mode, engine::InputMode::Ready);
}

TEST_F(InterfaceMethods, RefusedEntryKeepsTheEditAndReportsTheMessage) {
    // The unclosed call can't be entered as a formula, which makes the commit fail.
    result("ui.edit.begin", {{"text", "=SUM("}});
    const std::string text = error("ui.edit.commit");
    EXPECT_FALSE(text.empty());
    ASSERT_TRUE(app.message_box);
    EXPECT_EQ(text, app.message_box->text);
    // The edit survives the refusal, so the typed text can be corrected and committed again.
    EXPECT_TRUE(app.cell_edit);
}

TEST_F(InterfaceMethods, DialogsAndTheMessageBox) {
    EXPECT_EQ(error("ui.dialog.set", {{"field", "x"}}), "no dialog is open");
    EXPECT_EQ(error("ui.dialog.confirm"), "no dialog is open");
    // Unlike set and confirm, cancel succeeds when no dialog is open, so a caller may send it
    // without checking first.
    EXPECT_EQ(result("ui.dialog.cancel"), nullptr);
    result("ui.dialog", {{"name", "openPassword"}});
    ASSERT_TRUE(app.dialog);
    // With a dialog open the same method gets past the first check and complains about the field
    // instead.
    EXPECT_EQ(error("ui.dialog.set"), "missing `field`");
    const Json values = result("ui.dialog.set", {{"field", "password"}, {"value", "pw"}});
    // A typed password never leaves the dialog in clear.
    EXPECT_EQ(values["password"], kMaskedPassword);
    // Only the reply is masked; the dialog keeps the real text in its values.
    EXPECT_EQ((*app.dialog->values)["password"], "pw");
    EXPECT_EQ(error("ui.dialog.confirm"),
              "this dialog has no OK command; drive it with its own commands");
    EXPECT_TRUE(app.dialog);  // put back unchanged
    result("ui.dialog.cancel");
    EXPECT_FALSE(app.dialog);
    app.message_box = MessageBox{"Tessary", "hello"};
    result("ui.message.dismiss");
    EXPECT_FALSE(app.message_box);
}

TEST_F(InterfaceMethods, SyntheticInputIsQueuedInBatches) {
    // Two batches result: the move alone, then press and release twice over, which makes four
    // events.
    result("ui.click", {{"x", 10}, {"y", 20}, {"count", 2}, {"button", "Right"}});
    ASSERT_EQ(app.control.queued_input.size(), 2u);
    EXPECT_EQ(app.control.queued_input[0].size(), 1u);
    ASSERT_EQ(app.control.queued_input[1].size(), 4u);
    const auto& press = std::get<toolkit::PointerButtonEvent>(app.control.queued_input[1][0]);
    EXPECT_EQ(press.button, toolkit::PointerButton::Primary);  // "Right" is not "right"
    EXPECT_TRUE(press.pressed);
    // `press` refers into the queue, so it must not be used after this clear. The same holds for
    // `eighth`, `release` and `key` below.
    app.control.queued_input.clear();
    // A count below one is raised to one: a single press and release.
    result("ui.click", {{"count", -1}, {"button", "right"}});
    EXPECT_EQ(app.control.queued_input[1].size(), 2u);  // one click
    EXPECT_EQ(std::get<toolkit::PointerButtonEvent>(app.control.queued_input[1][0]).button,
              toolkit::PointerButton::Secondary);
    app.control.queued_input.clear();

    // Batch 0 is the move, 1 the press, 2 to 9 the eight steps and 10 the release, so index 9
    // holds the last step.
    result("ui.drag", {{"x", 0}, {"y", 0}, {"toX", 0.3}, {"toY", 9}});
    ASSERT_EQ(app.control.queued_input.size(), 11u);  // 8 steps + move, press, release
    const auto& eighth = std::get<toolkit::PointerMoved>(app.control.queued_input[9][0]);
    // EXPECT_EQ on floats allows no tolerance, so the expected value repeats the interpolation in
    // float arithmetic, with 8/8 = 1 as the last fraction.
    EXPECT_EQ(eighth.x, 0.0f + (0.3f - 0.0f) * 1.0f);
    const auto& release = std::get<toolkit::PointerButtonEvent>(app.control.queued_input[10][0]);
    EXPECT_EQ(release.x, 0.3f);
    EXPECT_FALSE(release.pressed);
    app.control.queued_input.clear();

    EXPECT_EQ(error("ui.key", {{"key", "NoSuchKey"}}), "unknown or missing `key`");
    EXPECT_EQ(error("ui.key"), "unknown or missing `key`");
    result("ui.key", {{"key", "ESC"}, {"cmd", true}, {"ctrl", false}});
    const auto& key = std::get<toolkit::KeyEvent>(app.control.queued_input[0][0]);
    EXPECT_EQ(key.key, toolkit::Key::Escape);
    EXPECT_TRUE(key.modifiers.command);
    EXPECT_FALSE(key.modifiers.ctrl);
    // Press and release share one batch.
    EXPECT_EQ(app.control.queued_input[0].size(), 2u);
    app.control.queued_input.clear();
    // "Alt" is the left Alt key's press and release.
    result("ui.key", {{"key", "Alt"}});
    ASSERT_EQ(app.control.queued_input[0].size(), 2u);
    EXPECT_EQ(std::get<toolkit::KeyEvent>(app.control.queued_input[0][0]).key,
              toolkit::Key::LeftAlt);
    EXPECT_TRUE(std::get<toolkit::KeyEvent>(app.control.queued_input[0][0]).pressed);
    EXPECT_FALSE(std::get<toolkit::KeyEvent>(app.control.queued_input[0][1]).pressed);
    app.control.queued_input.clear();
}

TEST_F(InterfaceMethods, TextLimitsAndTheQueueLimits) {
    // The limit is inclusive: exactly kMaxTextEvent bytes pass, and one more is refused.
    EXPECT_TRUE(call("ui.text", {{"text", std::string(kMaxTextEvent, 'a')}})["ok"]);
    EXPECT_EQ(error("ui.text", {{"text", std::string(kMaxTextEvent + 1, 'a')}}),
              "text input is 1048577 bytes, over the 1048576-byte limit for one event");
    app.control.queued_input.clear();
    // 9,999 events queued: a key (two events) is refused, a move fits.
    for (int i = 0; i < 9'999; ++i) ASSERT_TRUE(inject_move(app.control, 1, 1));
    EXPECT_EQ(error("ui.key", {{"key", "A"}}),
              "too many synthetic input events (limit 10000 queued at once)");
    // The key is refused whole, as 9,999 + 2 passes 10,000. Queuing its press alone would fill the
    // limit and leave the key held down.
    EXPECT_EQ(queued_events(), 9'999u);
    result("ui.move", {{"x", 3}});
    // 9,999 + 1 reaches the limit exactly, which is allowed.
    EXPECT_EQ(queued_events(), 10'000u);
    app.control.queued_input.clear();
    // Bytes: eight texts of a megabyte fill 8,388,608 bytes with their events.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(inject_text(app.control, std::string(kMaxTextEvent, 'b')));
    // Seven texts hold 7,340,032 bytes. The eighth brings the text alone to 8,388,608, the limit
    // itself, so what the events add on top tips it over.
    EXPECT_EQ(error("ui.text", {{"text", std::string(kMaxTextEvent, 'c')}}),
              "synthetic input exceeds the 8388608-byte queue limit");
    EXPECT_EQ(queued_events(), 7u);
}

TEST_F(InterfaceMethods, CellPointerMethodsNeedAGrid) {
    // A range is not a single cell, so it counts as a missing `cell`.
    EXPECT_EQ(error("ui.cell.click", {{"cell", "A1:B2"}}), "missing `cell`");
    // The $ signs are accepted: the request gets past the cell check and fails only for want of a
    // grid.
    EXPECT_EQ(error("ui.cell.click", {{"cell", "$B$3"}}), "no grid yet");
    EXPECT_EQ(error("ui.cell.drag", {{"from", "A1"}}), "missing `from`/`to`");
    EXPECT_EQ(error("ui.cell.drag", {{"from", "A1"}, {"to", "C3"}}), "no grid yet");
    // None of the refused calls left a partial batch behind.
    EXPECT_TRUE(app.control.queued_input.empty());
}

TEST_F(InterfaceMethods, ScreenshotIsHandedOnNotAnswered) {
    // Uses outcome() because call() would reduce a ScreenshotAsk to a plain text and lose its
    // path. `this->` is needed as the local variable hides the method of the same name.
    ControlOutcome outcome = this->outcome("ui.screenshot", Json{{"path", "/tmp/x.png"}});
    ASSERT_TRUE(std::holds_alternative<ScreenshotAsk>(outcome));
    EXPECT_EQ(std::get<ScreenshotAsk>(outcome).path, "/tmp/x.png");
    // A path that is not text is dropped, and the ask still goes out without one.
    outcome = this->outcome("ui.screenshot", Json{{"path", 4}});
    EXPECT_EQ(std::get<ScreenshotAsk>(outcome).path, std::nullopt);
}

TEST(SyntheticInput, KeyNamesAndModifiers) {
    for (const char* name : {"ESC", "Esc", "esc", "Escape"}) {
        EXPECT_EQ(key_from_name(name), toolkit::Key::Escape) << name;
    }
    EXPECT_EQ(key_from_name("PageDown"), toolkit::Key::PageDown);
    EXPECT_EQ(key_from_name("pagedown"), toolkit::Key::PageDown);
    EXPECT_EQ(key_from_name("Return"), toolkit::Key::Enter);
    // F2 is reached by counting from F1, which relies on the function keys being consecutive in
    // the enum.
    EXPECT_EQ(key_from_name("f2"),
              static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 1));
    EXPECT_EQ(key_from_name("left arrow"), std::nullopt);
    struct Case {
        Json params;
        bool alt, ctrl, shift, command;
    };
    // `ctrl` sets command as well, even beside an explicit `cmd` of false, while `cmd` never sets
    // ctrl. Values that are not booleans count as off, and params that are not an object give no
    // modifiers at all.
    const Case cases[] = {
        {{{"ctrl", true}}, false, true, false, true},
        {{{"cmd", true}}, false, false, false, true},
        {{{"cmd", true}, {"ctrl", false}}, false, false, false, true},
        {{{"cmd", false}, {"ctrl", true}}, false, true, false, true},
        {{{"ctrl", "yes"}, {"alt", true}, {"shift", true}}, true, false, true, false},
        {Json::array({true}), false, false, false, false},
    };
    for (const Case& c : cases) {
        const toolkit::Modifiers m = parse_modifiers(c.params);
        EXPECT_EQ(m.alt, c.alt) << c.params;
        EXPECT_EQ(m.ctrl, c.ctrl) << c.params;
        EXPECT_EQ(m.shift, c.shift) << c.params;
        EXPECT_EQ(m.command, c.command) << c.params;
        // mac_cmd stays off in every row, including those where `cmd` is true.
        EXPECT_FALSE(m.mac_cmd);
    }
}

class UiInspect : public ::testing::Test, public HeadlessApp {};

TEST_F(UiInspect, DescribesTheStateAsItIs) {
    // `state` is a snapshot. Later checks on it still describe this moment, while changes to the
    // app need a new ui.inspect.
    Json state = result("ui.inspect");
    for (const char* key :
         {"ui", "window", "grid", "scroll", "editor", "dialog", "backstage", "message",
          "selectedChart", "mode", "statusNotes", "documents", "activeDocument", "windows",
          "activeWindow", "widgets", "frame", "perf"}) {
        EXPECT_TRUE(state.contains(key)) << key;
    }
    // Together with the loop this pins the exact set of keys, so a key added to the description
    // must be added to the list too.
    EXPECT_EQ(state.size(), 18u);
    EXPECT_EQ(state["window"], Json::array({1440, 900}));
    EXPECT_EQ(state["grid"], nullptr);
    // The rectangle is reported as a four-number array in this same order. 20.5 is exact in float,
    // so it compares equal after widening to double.
    app.grid_rect = toolkit::Rect{10, 20.5f, 300, 400};
    EXPECT_EQ(result("ui.inspect")["grid"], Json::array({10, 20.5, 300, 400}));
    app.grid_rect.reset();
    EXPECT_EQ(state["editor"], nullptr);
    EXPECT_EQ(state["mode"], "Ready");
    EXPECT_EQ(state["statusNotes"], Json::array());
    result("command", {{"command", "edit.copy"}});
    EXPECT_EQ(result("ui.inspect")["statusNotes"],
              Json::array({"Select destination and press Enter or choose Paste"}));
    result("command", {{"command", "edit.clearClipboard"}});
    EXPECT_EQ(state["documents"], Json::array({{{"dirty", false}, {"title", "Book1"}}}));
    EXPECT_EQ(state["activeDocument"], 0);
    EXPECT_EQ(state["activeWindow"], *app.engine->active_window);
    EXPECT_EQ(state["perf"]["fps"], 0);

    result("ui.edit.begin", {{"text", "=1+"}});
    // JSON has no NaN, so the rate must come out as null, unlike the plain 0 checked above.
    app.frame_times.frame_rate = NAN;
    app.backstage = BackstageState(BackstagePage::Print);
    state = result("ui.inspect");
    // `point` is true because the text ends in an operator, where a reference may follow.
    EXPECT_EQ(state["editor"],
              Json({{"cell", "A1"}, {"formulaBar", false}, {"point", true}, {"text", "=1+"}}));
    EXPECT_EQ(state["perf"]["fps"], nullptr);
    EXPECT_EQ(state["backstage"], "print");
    // "=1+" is incomplete, so it is completed before the commit that makes the workbook dirty.
    result("ui.edit.text", {{"text", "=1+2"}});
    result("ui.edit.commit");
    EXPECT_EQ(result("ui.inspect")["documents"][0]["dirty"], true);
}

// A look at the interface is answered from the frame that served it and
// asks for no other: an agent polling for a state keeps the program drawing
// one frame a poll, not two. What changes the interface still asks for one.
TEST_F(UiInspect, ALookAsksForNoNewFrame) {
    const double now = toolkit::monotonic_ms();
    // Takes whatever repaint the setup had already asked for; otherwise the check after ui.inspect
    // could see that one.
    context.repaint().take_due(now);
    result("ui.inspect");
    EXPECT_FALSE(context.repaint().take_due(now));
    result("ui.set", {{"dark", true}});
    EXPECT_TRUE(context.repaint().take_due(now));
}

TEST(AcceptsReference, AfterAnOperatorOrAtTheEndWhilePointing) {
    struct Case {
        const char* text;
        std::size_t caret;
        bool pointing;
        bool accepts;
    };
    // A reference fits right after "=", an operator or an open parenthesis, and after a finished
    // "=A1" only while pointing. "12+" fails because it is no formula. In the last row caret 3
    // lies after the "&" when counted in characters, but before it when counted in bytes.
    const Case cases[] = {
        {"=1+", 3, false, true},        {"=SUM(", 5, false, true}, {"=A1", 3, false, false},
        {"=A1", 3, true, true},         {"=A1", 1, false, true},   {"12+", 3, false, false},
        {"=\xC3\xA9&", 3, false, true},  // the caret counts characters
    };
    for (const Case& c : cases) {
        CellEditor editor;
        editor.text = c.text;
        editor.caret = c.caret;
        EXPECT_EQ(accepts_reference(editor, c.pointing), c.accepts) << c.text << " " << c.caret;
    }
}

}  // namespace
}  // namespace calvix::ui::control
