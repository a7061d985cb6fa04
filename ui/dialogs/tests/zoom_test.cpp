// ui/dialogs/tests/zoom_test.cpp — the Zoom dialog: its opening values, the
// coupling of preset, percentage and OK command, the custom row's field and
// what OK sends.
#include "ui/dialogs/zoom.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <limits>

#include "model/sheet.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {
namespace {

// Checks that the Zoom dialog keeps its percent, preset and OK command in step, whichever of them
// changes. The fixture installs the dialogs, and set_zoom changes the sheet through the ordinary
// command so that a dialog opened next starts from that zoom. The pointer tests draw frames, work
// out a control's position with radio() and send the events of click_at() or of a drag. The
// remaining tests call the preset helpers or set_field without drawing.
struct Zoom : ::testing::Test {
    test::AppFixture f;
    Json sent = Json::array();
    Zoom() {
        install_dialogs(f.app);
        f.app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
    }
    void set_zoom(int percent) { f.run("view.zoom", {{"percent", percent}}); }
};

TEST_F(Zoom, OpensOnTheSheetsZoomWithTheGridSize) {
    struct Case {
        int zoom;
        std::string_view preset;
    };
    // The cases mix zooms that have a radio button of their own with two, 130 and 90, that have
    // none and so must open on the custom row.
    for (const Case c : {Case{100, "100"}, Case{75, "75"}, Case{130, "custom"}, Case{90, "custom"},
                         Case{25, "25"}}) {
        set_zoom(c.zoom);
        f.app.open_dialog(DialogId::Zoom, {});
        ASSERT_TRUE(f.app.dialog) << c.zoom;
        EXPECT_EQ((*f.app.dialog->values)["percent"], c.zoom);
        EXPECT_EQ((*f.app.dialog->values)["preset"], c.preset) << c.zoom;
        EXPECT_EQ(f.app.dialog->ok_command, "view.zoom");
        // The slot is emptied so that the next case reads a dialog built from its own zoom.
        f.app.dialog.reset();
    }
    // The grid's size is set before opening because the dialog takes it as an opening value, which
    // the fit command is later sent.
    f.app.grid_rect = toolkit::Rect{0, 0, 1000, 600};
    f.app.open_dialog(DialogId::Zoom, {});
    EXPECT_EQ((*f.app.dialog->values)["viewWidth"], 1000.0);
    EXPECT_EQ((*f.app.dialog->values)["viewHeight"], 600.0);
    // With no grid drawn yet there is no size to take, and the dialog falls back to 1200 by 700.
    f.app.grid_rect.reset();
    f.app.open_dialog(DialogId::Zoom, {});
    EXPECT_EQ((*f.app.dialog->values)["viewWidth"], 1200.0);
    EXPECT_EQ((*f.app.dialog->values)["viewHeight"], 700.0);
}

TEST(ZoomPresets, ForPercent) {
    EXPECT_EQ(zoom_preset_for_percent(200), "200");
    EXPECT_EQ(zoom_preset_for_percent(50), "50");
    // A preset must match exactly: 50.5 is not cut down to 50, and NaN, which equals no number,
    // ends up as custom.
    EXPECT_EQ(zoom_preset_for_percent(50.5), "custom");
    EXPECT_EQ(zoom_preset_for_percent(std::nan("")), "custom");
}

TEST(ZoomPresets, ShownPercent) {
    const Json integer = 130, unsigned_big = std::numeric_limits<std::uint64_t>::max();
    const Json rounded = 12.6, nan = std::nan(""), huge = 1e300, text = "75";
    // Numbers are rounded and then kept within the signed 64-bit range: 12.6 gives 13, while 1e300
    // and the largest unsigned value both give the top of the range. NaN gives 0, whereas text or
    // a missing value gives 100.
    EXPECT_EQ(zoom_shown_percent(&integer), 130);
    EXPECT_EQ(zoom_shown_percent(&rounded), 13);
    EXPECT_EQ(zoom_shown_percent(&nan), 0);
    EXPECT_EQ(zoom_shown_percent(&huge), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(zoom_shown_percent(&unsigned_big), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(zoom_shown_percent(&text), 100);
    EXPECT_EQ(zoom_shown_percent(nullptr), 100);
}

std::vector<toolkit::InputEvent> click_at(ImVec2 at) {
    // The move comes first so that the button is hovered when the press arrives. The events go in
    // as one batch, and the callers run settle() afterwards so that the release is handled before
    // they read the values.
    return {toolkit::PointerMoved{at.x, at.y},
            toolkit::PointerButtonEvent{at.x, at.y, toolkit::PointerButton::Primary, true, {}},
            toolkit::PointerButtonEvent{at.x, at.y, toolkit::PointerButton::Primary, false, {}}};
}

// The radio buttons by caption, found in the dialog window's last frame.
ImVec2 radio(std::string_view caption) {
    ImGuiWindow* w = ImGui::FindWindowByName("###dialog");
    // A point outside the window makes a wrong caption or a missing dialog show up as a click that
    // changes nothing.
    if (!w) return ImVec2(-1, -1);
    // The body's rows: caption, five presets, Fit selection, the custom row.
    constexpr std::array<std::string_view, 7> kRows = {"200%", "100%",          "75%",    "50%",
                                                       "25%",  "Fit selection", "Custom:"};
    // Positions are computed from the layout, so the order of kRows and the spacing must follow
    // the dialog's body. For "50%", index 3, the point lies one text line, three rows and half a
    // frame height below the start of the content.
    const float row = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
    const float line = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i] == caption)
            return ImVec2(w->DC.CursorStartPos.x + 8,
                          w->DC.CursorStartPos.y + line + row * i + ImGui::GetFrameHeight() / 2);
    return ImVec2(-1, -1);
}

TEST_F(Zoom, PresetsAndFitSetTheFieldsAndOkSendsTheWholeMap) {
    f.app.open_dialog(DialogId::Zoom, {});
    // The dialog has to be drawn before radio() can find its window and read where the content
    // starts.
    f.frames(3);
    f.frame(click_at(radio("50%")));
    f.settle();
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["percent"], 50);
    EXPECT_EQ((*f.app.dialog->values)["preset"], "50");
    f.frame(click_at(radio("Fit selection")));
    f.settle();
    EXPECT_EQ(f.app.dialog->ok_command, "view.zoomToSelection");
    // Fit changes the command but leaves the percentage alone, so going back to a percentage finds
    // the 50 chosen before.
    EXPECT_EQ((*f.app.dialog->values)["percent"], 50);
    f.frame(click_at(radio("Custom:")));
    f.settle();
    EXPECT_EQ(f.app.dialog->ok_command, "view.zoom");
    // Picking the custom row keeps 50 and still reads as custom, although 50 has a preset of its
    // own. It is a write to the percentage that picks a preset.
    EXPECT_EQ((*f.app.dialog->values)["preset"], "custom");
    EXPECT_EQ((*f.app.dialog->values)["percent"], 50);
    // OK runs its command with the four fields.
    f.app.dialog->set_field("preset", "fit");
    // A preset set through set_field, with no click, must switch the command just as the radio
    // button does.
    EXPECT_EQ(f.app.dialog->ok_command, "view.zoomToSelection");
    const Json params = dialog_params(*f.app.dialog);
    EXPECT_EQ(params["viewWidth"], 1200.0);
    EXPECT_EQ(params["viewHeight"], 700.0);
    EXPECT_EQ(params["preset"], "fit");
    EXPECT_EQ(params["percent"], 50);
}

TEST(ZoomField, StaysBetweenTenAndFourHundred) {
    for (const auto& [dx, expected] :
         std::vector<std::pair<float, int>>{{-2000, 10}, {4000, 400}}) {
        // Each direction gets an app of its own, so both drags start from the same opening zoom
        // and not from the limit the other one reached.
        test::AppFixture f;
        install_dialogs(f.app);
        f.app.open_dialog(DialogId::Zoom, {});
        f.frames(3);
        const ImVec2 custom = radio("Custom:");
        // The field sits right of the custom radio button; drag far either way.
        const ImVec2 field(custom.x + 110, custom.y);
        // Hovering, pressing and moving are sent in separate frames because a drag field follows
        // the pointer's movement from one frame to the next.
        f.frame({toolkit::PointerMoved{field.x, field.y}});
        f.frame({toolkit::PointerButtonEvent{
            field.x, field.y, toolkit::PointerButton::Primary, true, {}}});
        // The distance is covered in ten steps, -200 or +400 units a frame, far enough to pass the
        // limit so that the value must stop at 10 or 400.
        for (int i = 1; i <= 10; ++i)
            f.frame({toolkit::PointerMoved{field.x + dx * i / 10, field.y}});
        f.frame({toolkit::PointerButtonEvent{
            field.x + dx, field.y, toolkit::PointerButton::Primary, false, {}}});
        f.settle();
        ASSERT_TRUE(f.app.dialog);
        EXPECT_EQ((*f.app.dialog->values)["percent"], expected);
        EXPECT_EQ((*f.app.dialog->values)["preset"], "custom");
    }
}

TEST_F(Zoom, APercentOfAPresetPicksThePreset) {
    f.app.open_dialog(DialogId::Zoom, {});
    // Set by another writer to a preset's value, the field picks the preset.
    f.app.dialog->set_field("percent", 75);
    EXPECT_EQ((*f.app.dialog->values)["preset"], "75");
    f.app.dialog->set_field("percent", 76);
    // 76 is one off a preset, so the choice must leave "75" and not stay on the last preset that
    // matched.
    EXPECT_EQ((*f.app.dialog->values)["preset"], "custom");
}

}  // namespace
}  // namespace calvix::ui::dialogs
