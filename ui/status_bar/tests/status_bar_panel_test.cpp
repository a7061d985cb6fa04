// The status bar panel: its strip, the right-click menu that chooses the
// statistics (one key per change), the controls drawn over the right-click
// area, and the statistics the shell's rows place.
#include "ui/status_bar/status_bar_panel.h"

#include <gtest/gtest.h>

#include "model/workbook.h"
#include "ui/grid/tests/tabs_fixture.h"
#include "ui/status_bar/status_bar_rows.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::test {
namespace {

// The statistics are installed before the first frame, and that frame runs in the constructor, so
// `panel` holds the strip's rectangle when a test body starts.
struct PanelFixture : TabsPanelFixture {
    ImRect panel;
    PanelFixture() {
        status_bar::install_status_bar_statistics(app);
        draw = [this] {
            status_bar::show_status_bar_panel(strips(), context);
            // ImGui keeps just the latest item's data, so the rectangle must be read directly
            // after the panel is drawn.
            panel = ImGui::GetCurrentContext()->LastItemData.Rect;
        };
        frame();
    }
    // The centre of the menu's checkbox `index` (the box itself).
    static ImVec2 checkbox(const ImGuiWindow& popup, int index) {
        // Recomputes ImGui's layout: rows one frame height tall with the item spacing between
        // them, each beginning with a square box. `index` follows the order of kStatusStatistics,
        // from 0.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float h = ImGui::GetFrameHeight();
        return ImVec2(
            popup.Pos.x + style.WindowPadding.x + h / 2,
            popup.Pos.y + style.WindowPadding.y + index * (h + style.ItemSpacing.y) + h / 2);
    }
};

// The child window the panel drew into.
ImGuiWindow* strip_window(std::string_view name) {
    // ImGui builds a child window's name from its parent's name, a slash, the child's own name and
    // a hash, so the search is for a part of the name, and windows without a parent are passed
    // over.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->ParentWindow && std::string_view(w->Name).find(name) != std::string_view::npos)
            return w;
    return nullptr;
}

TEST(StatusBarPanel, TheStripIsTwentySixPointsHighFilledInTheBarColourOfTheTheme) {
    for (const bool dark : {false, true}) {
        PanelFixture f;
        f.context.set_theme_preference(dark ? toolkit::ThemePreference::Dark
                                            : toolkit::ThemePreference::Light);
        // The constructor has already drawn a frame before the theme was set, so another one is
        // needed to paint in the chosen colours.
        f.frame();
        EXPECT_EQ(f.panel.GetHeight(), status_bar::kStatusBarHeight);
        ImGuiWindow* strip = strip_window("/status_bar_");
        ASSERT_NE(strip, nullptr);
        ASSERT_GT(strip->DrawList->VtxBuffer.Size, 0);
        const theme::Palette palette = dark ? theme::Palette::dark_set() : theme::Palette::light();
        // The first shape painted is the fill behind the bar's contents.
        EXPECT_EQ(strip->DrawList->VtxBuffer[0].col, palette.background.packed()) << dark;
    }
}

TEST(StatusBarPanel, UntickingAStatisticSendsItsKeyAloneAndKeepsTheMenuOpen) {
    PanelFixture f;
    const ImVec2 inside((f.panel.Min.x + f.panel.Max.x) / 2, f.panel.GetCenter().y);
    f.click(inside, PointerButton::Secondary);
    ImGuiWindow* popup = BarFixture::open_popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_GE(popup->Size.x, 180);
    // Count is the second row; Maximum, off by default, the fifth.
    f.click(PanelFixture::checkbox(*popup, 1));
    // The popup is looked up again after the click, which proves that ticking a box did not close
    // it.
    ASSERT_NE(BarFixture::open_popup(), nullptr);
    f.frames_apart();
    f.click(PanelFixture::checkbox(*BarFixture::open_popup(), 4));
    // Each change is a command of its own holding the new value of one key: Count was on and
    // becomes false, Maximum was off and becomes true.
    EXPECT_EQ(f.take(), Json::parse(R"([["view.statusBar",{"count":false}],
                                        ["view.statusBar",{"maximum":true}]])"));
}

TEST(StatusBarPanel, TheZoomButtonStillWorksOverTheRightClickArea) {
    PanelFixture f;
    // Follows status_bar_right from the right: the percentage, a space of 4, then the 18-point
    // Zoom In button, whose centre lies 9 further left. These numbers must change along with that
    // layout.
    const float right = f.panel.Max.x - 12;
    const float percent =
        text_size(family_font("ui", 12.5f), std::to_string(f.sheet().zoom) + "%").x;
    f.click(ImVec2(right - percent - 4 - 9, f.panel.GetCenter().y));
    EXPECT_EQ(f.take(), Json::parse(R"([["view.zoom",{"percent":110.0}]])"));
}

TEST(StatusBarPanel, TheRowsShowTheStatisticsOfAWideSelection) {
    PanelFixture f;
    (void)f.sheet().set_value(0, 0, Value::number(2));
    (void)f.sheet().set_value(5, 3, Value::number(5));
    // The range spans 1,048,576 rows and 20 columns but holds two stored values, so the average is
    // (2 + 5) / 2 = 3.5. The statistics that are off by default do not appear.
    f.select({range(0, 0, 1048575, 19)}, CellRef{});
    EXPECT_EQ(status_statistics(f.context, f.app),
              (std::vector<std::string>{"Average: 3.5", "Count: 2", "Sum: 7"}));
    // A range whose start equals its end is a single cell, for which no statistics are given.
    f.select({range(0, 0, 0, 0)}, CellRef{});
    EXPECT_TRUE(status_statistics(f.context, f.app).empty());
}

// The macro strip alone; `last` is its last item (its button).
struct StripFixture : TabsPanelFixture {
    ImRect last;
    bool drawn = false;
    StripFixture() {
        draw = [this] {
            // The strip may submit no item at all, so the last item's id is compared before and
            // after. When `drawn` is false, `last` belongs to something else and must not be
            // clicked.
            const ImGuiID before = ImGui::GetCurrentContext()->LastItemData.ID;
            status_bar::show_macro_status_strip(strips(), context);
            drawn = ImGui::GetCurrentContext()->LastItemData.ID != before;
            last = ImGui::GetCurrentContext()->LastItemData.Rect;
        };
        frame();
    }
};

TEST(MacroStatusStrip, ARecordingOfNoStepsOffersStopWhichReportsTheEnginesAnswer) {
    StripFixture f;
    EXPECT_FALSE(f.drawn) << "nothing runs: no strip";
    f.run("macro.record", Json{{"name", "Rec"}});
    f.frame();
    ASSERT_TRUE(f.drawn);
    EXPECT_EQ(status_bar::recording_strip_text(0, 0), "Recording \u00B7 0 steps");
    EXPECT_EQ(status_bar::recording_strip_text(1, 0), "Recording \u00B7 1 step");
    // Stop is the strip's last item, so the centre of `last` hits it.
    f.click(f.last.GetCenter());
    EXPECT_FALSE(f.app.engine->recording_start);
    ASSERT_TRUE(f.app.toast);
    // The engine keeps even an empty recording; the toast says what it saved.
    EXPECT_EQ(f.app.toast->text, "Saved macro \u201CRec\u201D (0 steps)");
    f.frame();
    EXPECT_FALSE(f.drawn);
}

TEST(MacroStatusStrip, ShowOpensTheDebuggedMacroUntilTheEditorIsOpen) {
    StripFixture f;
    Json opened = Json::array();
    // Stands in for the shell's dialog hook: it notes each dialog asked for with its parameters,
    // and the dialog it returns is what makes the editor count as open in the next frame.
    f.app.panels.open_dialog = [&](AppAccess&, std::optional<DialogId> id,
                                   Json params) -> std::optional<Dialog> {
        if (!id) return std::nullopt;
        opened.push_back(Json::array({dialog_wire_name(*id), params}));
        return Dialog::make(*id, std::string(dialog_wire_name(*id)), Json::object());
    };
    // Puts a run straight into the engine, so the strip sees a debugged macro without any code
    // being executed.
    f.app.engine->macro_run.emplace();
    f.app.engine->macro_run->name = "Tidy";
    f.frame();
    ASSERT_TRUE(f.drawn);
    // Copied because the next frames overwrite `last`, and the button's old place is needed for
    // the comparison below.
    const ImRect show = f.last;
    f.click(show.GetCenter());
    EXPECT_EQ(opened, Json::parse(R"([["macroEditor",{"macro":"Tidy"}]])"));
    // With the editor open the label stays and Show goes.
    f.frame();
    EXPECT_TRUE(f.drawn);
    // With Show gone the label is the last item, and it ends to the left of where the button
    // began.
    EXPECT_LT(f.last.Max.x, show.Min.x);
    // A finished run still sits in the engine, yet the strip must treat it as no run.
    f.app.engine->macro_run->finished = true;
    f.frame();
    EXPECT_FALSE(f.drawn);
}

TEST(MacroStatusStrip, RecordingIsTranslatedAndTheCountStaysANumber) {
    // Language 1 changes the leading word, while "steps" stays as it is in English.
    EXPECT_EQ(status_bar::recording_strip_text(2, 1), "Grabando \u00B7 2 steps");
}

}  // namespace
}  // namespace calvix::ui::test
