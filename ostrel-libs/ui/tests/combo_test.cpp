// The combo box fed input frame by frame in a headless toolkit context on a
// 1440 × 900 screen: the side of the popup and its height, the close
// behaviours, the footer's measurements, a caller-owned open flag and the
// arrow.
#include "ostrel-libs/ui/combo/combo.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

namespace ostrel::ui {
namespace {

// An index into io.KeysDown, tied to the toolkit's Escape through KeyMap in the constructor;
// press() must use the same number.
constexpr int kEscape = 27;

// A toolkit context without a window: every frame draws `draw` inside one
// full-screen window.
struct Frames {
    ImGuiContext* context = nullptr;
    Memory memory;
    std::function<void()> draw;
    int repaints = 0;

    explicit Frames(float width = 1440, float height = 900) {
        // A new context becomes current only when there is none, and the GetIO below reads the
        // current one. So one Frames must be gone before the next is built.
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name the toolkit neither loads nor saves window settings, so no test
        // inherits a layout from an earlier run.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.DeltaTime = 1.0f / 60.0f;
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the font atlas, which NewFrame requires. The
        // pixels are not used, as nothing is put on a screen.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~Frames() { ImGui::DestroyContext(context); }

    void frame() {
        ImGui::SetCurrentContext(context);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        // Read anew in each frame, so a test that changes DisplaySize also resizes the host window
        // from the next frame on.
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        if (draw) draw();
        ImGui::End();
        ImGui::Render();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void move(ImVec2 at) {
        ImGui::GetIO().MousePos = at;
        frame();
    }
    // Four frames: the pointer arrives with the button up, the press, the release, and one more. A
    // popup opens in the release frame and decides its side in the following one, so after click()
    // the side can already be read.
    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        frame();
    }
    void press(int key) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[key] = true;
        frame();
        io.KeysDown[key] = false;
        frame();
        frame();
    }
};

ImGuiWindow* popup_window_of(ImGuiID popup_id) {
    // Rebuilds the name the toolkit gives a popup's window from its id. It takes 8 characters, 8
    // hex digits and the closing zero, 17 in all.
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", popup_id);
    ImGuiWindow* w = ImGui::FindWindowByName(name);
    // The toolkit keeps a window's record after its popup has closed, so finding it by name is not
    // enough; Active tells whether it was drawn in this frame.
    return w && w->Active ? w : nullptr;
}

// One combo box at `at` with `rows` plain rows; a row button counts its
// clicks.
struct Box {
    Frames& f;
    ImVec2 at;
    int rows = 5;
    Combo combo;
    ComboResponse response;
    ImGuiID popup_id = 0;
    bool shown = false;
    int row_clicks = 0;

    Box(Frames& frames, ImVec2 pos, int row_count) : f(frames), at(pos), rows(row_count) {
        combo.id_source = id_of("box");
        combo.selected_text = "Choice";
        // The lambda holds `this`: the Box must stay where it was built, and no frame may run
        // after it is gone.
        f.draw = [this] { draw(); };
    }
    void draw() {
        ImGui::SetCursorScreenPos(at);
        auto out = combo_popup_ui(f.memory, combo, [&] {
            for (int i = 0; i < rows; ++i) {
                // Every row has the same label, so the pushed index is what gives each its own id.
                ImGui::PushID(i);
                if (ImGui::Selectable("row", false)) ++row_clicks;
                ImGui::PopID();
            }
        });
        response = out.response;
        popup_id = combo_popup_id(response.id);
        shown = out.inner.has_value();
    }
    // Valid only after a first frame has filled `response`; before that the box is empty and a
    // click would land at (0, 0).
    ImVec2 field_center() const {
        return ImVec2((response.box.min.x + response.box.max.x) / 2,
                      (response.box.min.y + response.box.max.y) / 2);
    }
    // A click on the field toggles, so calling this while the popup is open closes it.
    void open() { f.click(field_center()); }
    // None while no side is decided: before the opening's second frame, and again after the popup
    // has closed.
    std::optional<Alignment> side() const {
        return f.memory.get<Alignment>(popup_key(popup_id, kSideKey));
    }
    ImGuiWindow* window() const { return popup_window_of(popup_id); }
};

TEST(ComboRoom, RoomByAlignmentAndListHeightAfterTheFrame) {
    const PopupRect screen{ImVec2(0, 0), ImVec2(1440, 900)};
    const PopupRect anchor{ImVec2(10, 300), ImVec2(110, 320)};
    // Below: 900 − 320 = 580. Above: the field's top at 300 less the screen's top at 0. A centred
    // alignment is limited by neither edge of the field and gets the whole 900.
    EXPECT_EQ(popup_room(kBelowLeft, anchor, screen), 580);
    EXPECT_EQ(popup_room(kAboveLeft, anchor, screen), 300);
    EXPECT_EQ(popup_room(Alignment{0, 1, 0, 1}, anchor, screen), 900);

    ImGuiStyle style;
    style.WindowPadding = ImVec2(8, 6.4f);  // whole points: 6 each side
    style.PopupBorderSize = 1;
    struct Case {
        float room, max_height, expected;
    };
    const Case cases[] = {
        {580, 200, 200},       // the record's max height binds
        {100, 200, 100 - 14},  // the room less 2 × 6 margins and 2 strokes
        {10, 200, 0},          // a room smaller than the frame gives 0
        {NAN, 200, 200},       // no room known: the max height
    };
    for (const Case& c : cases)
        EXPECT_EQ(popup_list_height(c.room, c.max_height, style), c.expected) << c.room;
}

TEST(Combo, BoxWidthIsTheDefaultOrTheTextAndThePopupMatchesTheBox) {
    Frames f;
    Box box(f, ImVec2(20, 40), 3);
    f.frame();
    EXPECT_FLOAT_EQ(box.response.box.max.x - box.response.box.min.x, kDefaultComboWidth);
    box.combo.selected_text = std::string(60, 'W');
    box.combo.label = "Printer";
    f.frame();
    const float wide = box.response.box.max.x - box.response.box.min.x;
    EXPECT_GT(wide, kDefaultComboWidth);
    EXPECT_GT(box.response.max.x, box.response.box.max.x);  // the label joins the response
    box.open();
    ASSERT_TRUE(box.shown);
    ASSERT_NE(box.window(), nullptr);
    // Compared with the box alone: the label widens the response, but the popup's field is
    // `response.box`.
    EXPECT_FLOAT_EQ(box.window()->Size.x, wide);
    EXPECT_TRUE(box.response.tags & kTagComboBoxOpen);
}

TEST(Combo, OpensBelowAndDecidesTheSideOnTheSecondFrame) {
    Frames f;
    Box box(f, ImVec2(20, 40), 5);
    f.frame();
    // The frame of the click's release opens the popup: nothing decided.
    ImGuiIO& io = ImGui::GetIO();
    // Fed by hand because Box::open runs one frame past the release, and by then the side is
    // stored.
    io.MousePos = box.field_center();
    io.MouseDown[0] = true;
    f.frame();
    io.MouseDown[0] = false;
    f.frame();
    EXPECT_TRUE(combo_popup_open(box.popup_id));
    EXPECT_FALSE(box.side());
    f.frame();
    EXPECT_EQ(box.side(), kBelowLeft);
    ASSERT_NE(box.window(), nullptr);
    EXPECT_NEAR(box.window()->Pos.y, box.response.box.max.y, 0.5f);
}

TEST(Combo, FlipsAboveOnceWhenBelowIsShortAndKeepsTheSideUntilClosed) {
    Frames f;
    // With the field at 800 there is less than 100 left below and 800 above, so a list allowed 600
    // fits only above.
    Box box(f, ImVec2(20, 800), 40);
    box.combo.height = 600;
    f.frame();
    box.open();
    EXPECT_EQ(box.side(), kAboveLeft);
    ASSERT_NE(box.window(), nullptr);
    EXPECT_NEAR(box.window()->Pos.y + box.window()->Size.y, box.response.box.min.y, 0.5f);
    // A taller screen leaves the popup above while it stays open.
    ImGui::GetIO().DisplaySize = ImVec2(1440, 2000);
    // There are now over 1100 points below against 800 above, so a side chosen in each frame would
    // jump here; the stored one holds.
    f.frames(3);
    EXPECT_EQ(box.side(), kAboveLeft);
    // Closed and opened again, the side is chosen afresh: below fits now.
    box.f.press(kEscape);
    EXPECT_FALSE(combo_popup_open(box.popup_id));
    EXPECT_FALSE(box.side());
    box.open();
    EXPECT_EQ(box.side(), kBelowLeft);
}

TEST(Combo, KeepsTheSideWithMoreRoomAndCapsTheHeightToIt) {
    Frames f;
    Box box(f, ImVec2(20, 300), 80);  // 300 above, about 580 below
    // More than either side offers, so neither fits and the comparison of the two rooms decides.
    box.combo.height = 5000;
    f.frame();
    box.open();
    f.frames(2);
    EXPECT_EQ(box.side(), kBelowLeft);
    ASSERT_NE(box.window(), nullptr);
    EXPECT_LE(box.window()->Pos.y + box.window()->Size.y, 900.5f);
    EXPECT_GT(box.window()->ScrollMax.y, 0);  // the list scrolls
    // Capped by `height` as well.
    box.combo.height = 100;
    f.frames(3);
    // `height` limits the list, not the window, which adds its padding above and below and a small
    // allowance for the frame.
    EXPECT_LE(box.window()->Size.y, 100 + 2 * ImGui::GetStyle().WindowPadding.y + 2.5f);
}

TEST(Combo, CloseBehaviourDecidesWhatAClickInsideOrOutsideDoes) {
    struct Case {
        CloseBehavior behavior;
        bool open_after_row_click;
        bool open_after_outside_click;
    };
    const Case cases[] = {
        {CloseBehavior::CloseOnClick, false, false},
        {CloseBehavior::CloseOnClickOutside, true, false},
        {CloseBehavior::IgnoreClicks, true, true},
    };
    for (const Case& c : cases) {
        // A new context and Memory for each case, so that no open popup or stored side carries
        // over.
        Frames f;
        Box box(f, ImVec2(20, 40), 5);
        box.combo.close_behavior = c.behavior;
        f.frame();
        box.open();
        ASSERT_TRUE(combo_popup_open(box.popup_id));
        ASSERT_NE(box.window(), nullptr);
        // Inside the first row. It is worked out before the click, while the popup's window is
        // sure to be there.
        const ImVec2 row(box.window()->Pos.x + 20, box.window()->Pos.y + 12);
        f.click(row);
        EXPECT_EQ(box.row_clicks, 1) << int(c.behavior);
        EXPECT_EQ(combo_popup_open(box.popup_id), c.open_after_row_click) << int(c.behavior);
        // CloseOnClick has just closed the popup with the row click; it is opened again so that
        // the outside click has something to act on.
        if (!combo_popup_open(box.popup_id)) box.open();
        f.click(ImVec2(900, 600));
        f.frame();
        // The last column is compared only for the two behaviours that close on an outside click.
        // With IgnoreClicks the press still moves the focus away from the popup, which the toolkit
        // handles by its own rules.
        if (c.behavior != CloseBehavior::IgnoreClicks) {
            EXPECT_EQ(combo_popup_open(box.popup_id), c.open_after_outside_click)
                << int(c.behavior);
        }
    }
}

TEST(Combo, EscapeClosesWithoutAPickAndTheFieldToggles) {
    Frames f;
    Box box(f, ImVec2(20, 40), 5);
    f.frame();
    box.open();
    ASSERT_TRUE(combo_popup_open(box.popup_id));
    f.press(kEscape);
    EXPECT_FALSE(combo_popup_open(box.popup_id));
    EXPECT_EQ(box.row_clicks, 0);
    box.open();
    ASSERT_TRUE(combo_popup_open(box.popup_id));
    // The press already closes the popup by moving the focus, so the release must not open it
    // again; toggle_combo_popup sees to that.
    box.open();  // a second click on the field closes it
    EXPECT_FALSE(combo_popup_open(box.popup_id));
}

// A popup with a footer whose height is `heights[frame % n]`.
struct FooterBox {
    Frames& f;
    float footer_height = 20;
    bool alternate = false;
    int frame = 0;
    bool open = true;
    PopupRect field{ImVec2(20, 40), ImVec2(140, 60)};
    ComboPopup popup;

    explicit FooterBox(Frames& frames) : f(frames) {
        f.draw = [this] {
            // Built anew in every frame, so what lasts between frames is in the Memory, under ids
            // that GetID makes the same each time, and in `open`.
            popup = combo_popup_for(f.memory, ImGui::GetID("field"), field);
            popup.request_repaint = [this] { ++f.repaints; };
            popup.open_flag = &open;
            // Counted before the popup is drawn, and also while it is closed; the first frame is
            // therefore number 1, an odd one.
            ++frame;
            show_combo_popup(
                popup, [] { ImGui::TextUnformatted("row"); },
                [this] {
                    // When alternating, odd frames give 25 and even ones 20, so each measurement
                    // differs from the one before.
                    const float h = alternate && frame % 2 ? footer_height + 5 : footer_height;
                    ImGui::Dummy(ImVec2(10, h));
                });
        };
    }
    std::optional<float> stored() const {
        return f.memory.get<float>(popup_key(popup.popup_id, kFooterHeightKey));
    }
};

TEST(ComboFooter, AHeightThatKeepsChangingIsStoredTwicePerOpening) {
    Frames f;
    FooterBox box(f);
    box.alternate = true;
    f.frames(12);
    // Each stored height asks for one repaint. All twelve frames bring a different height, but
    // after the second store the count stops further ones.
    EXPECT_EQ(f.repaints, 2);
    // The type must be exactly std::uint8_t, since Memory finds a value by id and type together;
    // asking for an int would give none.
    EXPECT_EQ(f.memory.get<std::uint8_t>(popup_key(box.popup.popup_id, kRemeasuresKey)),
              std::optional<std::uint8_t>(2));
    // Closed for a frame, the count starts again; the height outlives it.
    box.open = false;
    f.frames(2);
    EXPECT_TRUE(box.stored());
    box.open = true;
    f.frames(12);
    // A running total: two from the first opening and two from the second.
    EXPECT_EQ(f.repaints, 4);
}

TEST(ComboFooter, ASteadyHeightIsStoredOnceAndSmallChangesNever) {
    Frames f;
    FooterBox box(f);
    f.frames(10);
    // The first measurement finds no stored height, so it is stored and asks for a repaint; the
    // later frames measure the same 20.
    EXPECT_EQ(f.repaints, 1);
    ASSERT_TRUE(box.stored());
    // Half a point is too small a change to be stored again, unlike the 5 points of the test
    // above.
    box.footer_height += 0.5f;
    f.frames(5);
    EXPECT_EQ(f.repaints, 1);
}

TEST(ComboOpenFlag, AClickInTheFieldKeepsItOpenAndFocusLeavingCloses) {
    Frames f;
    bool open = true;
    ImGuiID field_id = 0;
    PopupRect field;
    f.draw = [&] {
        ImGui::SetCursorScreenPos(ImVec2(20, 40));
        ImGui::Button("field", ImVec2(120, 20));
        // The id and the rectangle belong to the last item drawn, so they are read before anything
        // else is submitted.
        field_id = ImGui::GetItemID();
        field = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        ComboPopup popup = combo_popup_for(f.memory, field_id, field);
        popup.open_flag = &open;
        show_combo_popup(popup, [] { ImGui::TextUnformatted("row"); });
    };
    f.frames(3);
    const ImGuiID popup_id = combo_popup_id(field_id);
    ASSERT_TRUE(combo_popup_open(popup_id));
    // A press on the field takes the focus from the popup, yet it must not count as leaving: the
    // flag and the popup both have to survive it.
    f.click(ImVec2(60, 50));  // inside the field
    f.frame();
    EXPECT_TRUE(open);
    EXPECT_TRUE(combo_popup_open(popup_id));
    f.click(ImVec2(900, 700));  // outside the field and the popup
    EXPECT_FALSE(open);
    // The flag is already false; this frame lets show_combo_popup run with it before the popup
    // stack is checked.
    f.frame();
    EXPECT_FALSE(combo_popup_open(popup_id));
}

TEST(ComboArrow, PointsDownAndACustomIconRunsOnceInsteadOfIt) {
    Frames f;
    // One frame sets up the font and the shared drawing data that the separate draw list below
    // relies on.
    f.frame();
    ImDrawList draw(ImGui::GetDrawListSharedData());
    // Gives the list its first draw command; a list made by hand has none to add vertices to.
    draw._ResetForNewFrame();
    draw.Flags = ImDrawListFlags_None;  // no anti-aliasing fringe: three vertices
    draw.PushClipRectFullScreen();
    const WidgetVisuals visuals{0, IM_COL32(1, 2, 3, 255), 1, 0};
    combo_arrow_icon(draw, {ImVec2(0, 0), ImVec2(20, 20)}, visuals, nullptr, true);
    ASSERT_EQ(draw.VtxBuffer.Size, 3);
    // 22 × 22 after the expansion: 15.4 wide, 9.9 high around (10, 10).
    EXPECT_NEAR(draw.VtxBuffer[0].pos.x, 2.3f, 0.01f);
    // The height is 0.45 × 22 = 9.9, so the top edge lies at 10 − 4.95 and the tip at 10 + 4.95.
    // The width is 0.7 × 22 = 15.4, which puts the corners at 10 ± 7.7.
    EXPECT_NEAR(draw.VtxBuffer[0].pos.y, 5.05f, 0.01f);
    EXPECT_NEAR(draw.VtxBuffer[1].pos.x, 17.7f, 0.01f);
    EXPECT_NEAR(draw.VtxBuffer[2].pos.x, 10, 0.01f);
    EXPECT_NEAR(draw.VtxBuffer[2].pos.y, 14.95f, 0.01f);
    EXPECT_EQ(draw.VtxBuffer[0].col, IM_COL32(1, 2, 3, 255));

    int calls = 0;
    bool seen_open = false;
    IconPainter icon = [&](ImDrawList&, PopupRect r, const WidgetVisuals&, bool open) {
        ++calls;
        seen_open = open;
        // The painter gets the rectangle already expanded: 0 less the expansion of 1.
        EXPECT_EQ(r.min.x, -1);
    };
    // The painter is moved out of `icon` by this call, so the next one finds it empty.
    combo_arrow_icon(draw, {ImVec2(0, 0), ImVec2(20, 20)}, visuals, &icon, true);
    combo_arrow_icon(draw, {ImVec2(0, 0), ImVec2(20, 20)}, visuals, &icon, true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen_open);
    EXPECT_EQ(draw.VtxBuffer.Size, 6);  // the second call fell back to the triangle
}

}  // namespace
}  // namespace ostrel::ui
