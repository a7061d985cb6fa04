// The drop-down boxes fed clicks frame by frame: what a pick runs or writes,
// the current row picked again, Escape, the closed texts, the language
// orders and the write-back of column types.
#include "ui/widgets/combo_instances.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/window_focus.h"
#include "ui/widgets/language_order.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui {
namespace {

using Json = nlohmann::json;
using test::WidgetFrame;

// One box drawn at (40, 40) with a recording dispatch and field map.
struct BoxFrame {
    // The callbacks below capture this object's address, so a BoxFrame must stay where it was
    // built: a copy's callbacks would still write into the first one.
    WidgetFrame f{false};
    std::function<void(BoxFrame&)> instance;
    std::vector<std::pair<std::string, Json>> dispatched;
    Json fields = Json::object();
    ImVec2 item_min, item_max;
    // Commands are recorded in the order they arrive and nothing is run, so a test can check the
    // id, the parameters and the number of calls.
    Dispatch dispatch = [this](std::string_view id, const Json& p) {
        dispatched.emplace_back(std::string(id), p);
    };
    SetField set_field = [this](std::string_view key, const Json& v) {
        fields[std::string(key)] = v;
    };

    // Wraps the given drawing so that the box's rectangle is noted after it. The box has to be the
    // last item the drawing leaves behind, or the default click of open() lands elsewhere.
    explicit BoxFrame(std::function<void(BoxFrame&)> draw) : instance(std::move(draw)) {
        f.draw = [this] {
            // The cursor is put back in every frame, which lets tests click at fixed positions
            // such as (50, 50).
            ImGui::SetCursorScreenPos(ImVec2(40, 40));
            instance(*this);
            item_min = ImGui::GetItemRectMin();
            item_max = ImGui::GetItemRectMax();
        };
        // Drawn once here so that the rectangle is known before open() aims at it.
        f.frame();
    }
    // Finds the open list, or null when there is none. ImGui keeps windows that are no longer
    // shown in its list, hence the test for Active as well as for the popup flag.
    ImGuiWindow* popup() const {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active) return w;
        return nullptr;
    }
    // Clicks 8 inside the right edge at half height unless a point is given, then draws one more
    // frame so that the list has been laid out when a test looks for it.
    void open(std::optional<ImVec2> at = std::nullopt) {
        f.click(at.value_or(ImVec2(item_max.x - 8, (item_min.y + item_max.y) / 2)));
        f.frame();
    }
    // Clicks a row, counted from 0, by working out its place from the text height and the item
    // spacing. With a line of 13 and a spacing of 4, row 3 starts 51 below the padding and is
    // clicked at 57.5. This fits lists of plain text rows only. A missing popup fails the test but
    // returns from this helper alone.
    void pick(int row) {
        ImGuiWindow* w = popup();
        ASSERT_NE(w, nullptr);
        const float line = ImGui::GetTextLineHeight();
        const float step = line + ImGui::GetStyle().ItemSpacing.y;
        // Compares the row's bottom edge with the inner height of the list; a row that does not
        // fit whole is scrolled to first.
        if (row * step + line > w->Size.y - 2 * w->WindowPadding.y) {
            ImGui::SetScrollY(w, row * step);  // a row below the fold
            f.frame();
        }
        // The scroll position is read back rather than assumed, since ImGui limits a request near
        // the end of the list and the row then sits lower than the top.
        f.click(ImVec2(w->Pos.x + 20,
                       w->Pos.y + w->WindowPadding.y + row * step - w->Scroll.y + line / 2));
        // One more frame lets the pick take effect and the list disappear before the test looks.
        f.frame();
    }
};

TEST(ComboInstances, PicksRunTheirCommandsAndSizeLanguageThemeRerunTheCurrentRow) {
    struct Case {
        const char* what;
        std::function<void(BoxFrame&)> draw;
        int row;
        std::string command;
        Json params;
    };
    // The rows picked "again" choose the value the box already shows and still expect their
    // command, so a box that skips an unchanged choice fails here.
    const Case cases[] = {
        {"interface size, current Auto picked again",
         [](BoxFrame& b) { interface_size_combo(b.f.context, 100, 0, b.dispatch); }, 0,
         "view.interfaceScale", Json{{"percent", 100}}},
        {"interface size 125%",
         [](BoxFrame& b) { interface_size_combo(b.f.context, 100, 0, b.dispatch); }, 4,
         "view.interfaceScale", Json{{"percent", 125}}},
        {"ribbon language: Turkish is last",
         [](BoxFrame& b) { ribbon_language_combo(b.f.context, 0, b.dispatch); }, 18,
         "app.language.set", Json{{"language", "tr"}}},
        {"ribbon language, current English again",
         [](BoxFrame& b) { ribbon_language_combo(b.f.context, 0, b.dispatch); }, 0,
         "app.language.set", Json{{"language", "en"}}},
        {"backstage language: Deutsch follows Čeština",
         [](BoxFrame& b) { backstage_language_combo(b.f.context, 0, b.dispatch); }, 1,
         "app.language.set", Json{{"language", "de"}}},
        {"display theme, current System again",
         [](BoxFrame& b) { display_theme_combo(b.f.context, "system", 0, b.dispatch); }, 0,
         "view.theme", Json{{"mode", "system"}}},
        {"backstage theme Dark",
         [](BoxFrame& b) { backstage_theme_combo(b.f.context, "light", 0, b.dispatch); }, 2,
         "view.theme", Json{{"mode", "dark"}}},
    };
    for (const Case& c : cases) {
        // A new box for each case starts with an empty record, so the count of one below belongs
        // to this pick.
        BoxFrame b(c.draw);
        b.open();
        ASSERT_NE(b.popup(), nullptr) << c.what;
        b.pick(c.row);
        ASSERT_EQ(b.dispatched.size(), 1u) << c.what;
        EXPECT_EQ(b.dispatched[0].first, c.command) << c.what;
        EXPECT_EQ(b.dispatched[0].second, c.params) << c.what;
        EXPECT_EQ(b.popup(), nullptr) << c.what;  // a pick closes the popup
    }
}

// A box inside a window that asks for the focus every frame, as a dialog
// window does to stay in front, opens on a click above that window and
// takes a pick.
TEST(ComboInstances, BoxInsideAWindowKeepingTheFocusOpensAndPicks) {
    // The choice lives outside the box and is changed through the reference, so it carries over
    // from one pick to the next.
    std::string by = "values";
    ImVec2 box_min, box_max;
    BoxFrame b([&](BoxFrame& b) {
        // Asked for before Begin, as it concerns the next window. Should the window take the focus
        // from its own list, ImGui would close that list again.
        toolkit::focus_next_window_unless_popup();
        ImGui::SetNextWindowPos(ImVec2(300, 200));
        ImGui::Begin("dialog", nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        sort_on_combo(b.f.context, 0, by, 0);
        // Read while the window is still open: BoxFrame notes its own rectangle after End, when
        // the last item is no longer this box.
        box_min = ImGui::GetItemRectMin();
        box_max = ImGui::GetItemRectMax();
        ImGui::End();
    });
    b.f.frame();  // an auto-sized window shows from its second frame
    // The second round shows that the box opens again after a pick; its row 2 leaves the value
    // checked at the end.
    for (const int row : {1, 2}) {
        b.open(ImVec2((box_min.x + box_max.x) / 2, (box_min.y + box_max.y) / 2));
        // The window has asked for the focus once more by now, so a list that was merely open for
        // a moment is caught.
        b.f.frame();
        ImGuiWindow* popup = b.popup();
        ASSERT_NE(popup, nullptr) << "the list stays open the frame after the click";
        // ImGui orders its windows from back to front, so the last one is drawn on top.
        EXPECT_EQ(ImGui::GetCurrentContext()->Windows.back(), popup) << "drawn above the window";
        b.pick(row);
        EXPECT_EQ(b.popup(), nullptr);
    }
    EXPECT_EQ(by, "fontColor");
}

TEST(ComboInstances, SortColumnFaceNamesTheColumnByItsHeaderOverAListWithHeaders) {
    // A choice holds the column letter, the text of its list row and the text for the closed box,
    // in that order.
    const std::vector<SortColumnChoice> columns{
        {"A", "A: Name", "A: Name"}, {"B", "B", "B"}, {"C", "C: Sales", "C: Sales"}};
    struct Case {
        bool headers;
        std::string column, face;
    };
    // The column letter stands in whenever there is no header to show: with headers off, "C" stays
    // "C" although the list holds "C: Sales".
    for (const Case& c : {Case{true, "C", "C: Sales"}, Case{true, "A", "A: Name"},
                          Case{true, "B", "B"},  // an empty header cell
                          Case{true, "F", "F"},  // a column outside the region
                          Case{false, "C", "C"}})
        EXPECT_EQ(sort_column_face(columns, c.headers, c.column), c.face)
            << c.column << (c.headers ? " with headers" : "");
    // With no choices at all the letter given is shown as it is.
    EXPECT_EQ(sort_column_face({}, true, "D"), "D");
    // The box shows the header whole where the list row has it cut.
    const std::vector<SortColumnChoice> cut{
        {"A", "A: Quarterly revenue of the", "A: Quarterly revenue of the north"}};
    EXPECT_EQ(sort_column_face(cut, true, "A"), "A: Quarterly revenue of the north");
}

// A page laid out without padding and with wide gaps (the File view's
// Options page) lends neither to a box's list.
TEST(ComboInstances, ListKeepsTheThemePaddingAndSpacingInsideATightPage) {
    BoxFrame b([](BoxFrame& b) {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(18, 10));
        backstage_theme_combo(b.f.context, "light", 0, b.dispatch);
        // Both values are popped before the drawing ends, so the style pick() measures with is the
        // theme's and not the page's.
        ImGui::PopStyleVar(2);
    });
    b.open();
    ImGuiWindow* popup = b.popup();
    ASSERT_NE(popup, nullptr);
    const ImGuiStyle& theme = b.f.context.current_visuals().style;
    // The page pushes a padding of 0, so a theme padding of 0 would make the comparisons below
    // pass without proving anything.
    ASSERT_GT(theme.WindowPadding.x, 0);
    EXPECT_EQ(popup->WindowPadding.x, theme.WindowPadding.x);
    EXPECT_EQ(popup->WindowPadding.y, theme.WindowPadding.y);
    b.pick(2);  // aimed at rows the theme's spacing apart
    ASSERT_EQ(b.dispatched.size(), 1u);
    EXPECT_EQ(b.dispatched[0].second, (Json{{"mode", "dark"}}));
}

TEST(ComboInstances, ReportLayoutDispatchesEachTimeAndMarksNothing) {
    BoxFrame b([](BoxFrame& b) { report_layout_combo(b.f.context, "Sales", 0, b.dispatch); });
    // The same layout is chosen twice and must be sent twice, since this box keeps no current row
    // that could swallow the repeat.
    for (int i = 0; i < 2; ++i) {
        b.open();
        ASSERT_NE(b.popup(), nullptr);
        // Plain buttons, one frame height apart.
        ImGuiWindow* w = b.popup();
        // The entries are as high as a framed button, not a line of text, so pick() would miss
        // them; the click is aimed 4 below the top edge of the third.
        const float step = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
        b.f.click(ImVec2(w->Pos.x + 12, w->Pos.y + w->WindowPadding.y + 2 * step + 4));
        b.f.frame();
    }
    ASSERT_EQ(b.dispatched.size(), 2u);
    EXPECT_EQ(b.dispatched[1].first, "pivot.layout");
    EXPECT_EQ(b.dispatched[1].second, (Json{{"pivot", "Sales"}, {"layout", "tabular"}}));
}

TEST(ComboInstances, DialogBoxesWriteTheirFields) {
    struct Case {
        const char* what;
        std::function<void(BoxFrame&)> draw;
        int row;
        std::string key;
        Json value;
    };
    const DialogChoices type_choices{
        {"any", "Any value"}, {"whole", "Whole number"}, {"decimal", "Decimal"}, {"list", "List"}};
    // The first two boxes start from a text that matches none of their rows, which must not stop a
    // pick from writing its value.
    const Case cases[] = {
        {"solver operator, empty until the first pick",
         [](BoxFrame& b) { solver_operator_combo(b.f.context, "", b.set_field); }, 3, "newOp",
         Json("int")},
        {"solver method from an unknown text",
         [](BoxFrame& b) { solver_method_combo(b.f.context, "newton", b.set_field); }, 1, "method",
         Json("simplex")},
        {"validation type",
         [&](BoxFrame& b) {
             validation_choice_combo(b.f.context, "type", type_choices, "decimal", 0, b.set_field);
         },
         3, "type", Json("list")},
    };
    for (const Case& c : cases) {
        BoxFrame b(c.draw);
        b.open();
        b.pick(c.row);
        // The whole object is compared, so a box that wrote a second field would fail as well.
        EXPECT_EQ(b.fields, (Json{{c.key, c.value}})) << c.what;
        EXPECT_EQ(b.popup(), nullptr) << c.what;
    }
}

TEST(ComboInstances, ClosedTextsOfTheSolverMethodAndTheValidationBox) {
    EXPECT_EQ(solver_method_label("grg"), "GRG Nonlinear");
    EXPECT_EQ(solver_method_label("simplex"), "Simplex LP");
    EXPECT_EQ(solver_method_label("evolutionary"), "Evolutionary");
    // The method names are matched by exact case, and a text that matches none falls back to the
    // GRG label; the validation box below shows an empty text instead.
    EXPECT_EQ(solver_method_label("Simplex"), "GRG Nonlinear");
    const DialogChoices choices{{"decimal", "Decimal"}, {"list", "List"}};
    EXPECT_EQ(validation_choice_text(choices, "decimal", 0), "Decimal");
    EXPECT_EQ(validation_choice_text(choices, "Decimal", 0), "");  // case matters
    EXPECT_EQ(validation_choice_text(choices, "", 0), "");
    // The first argument wins: while it is true the mode is "system" even though the second one
    // says dark.
    EXPECT_EQ(display_theme_mode(true, true), "system");
    EXPECT_EQ(display_theme_mode(false, true), "dark");
    EXPECT_EQ(display_theme_mode(false, false), "light");
    EXPECT_EQ(condition_operator_text(9), "contains");
    EXPECT_EQ(column_type_text(4), "anything");
    const std::vector<std::string> names{"Name", "", ""};
    EXPECT_EQ(input_column_label(names, 0), "Name");
    // An empty name and an index past the end both give the position counted from 1, so index 2
    // reads "Column 3" and index 6 "Column 7".
    EXPECT_EQ(input_column_label(names, 2), "Column 3");
    EXPECT_EQ(input_column_label(names, 6), "Column 7");
}

TEST(ComboInstances, OwnerValuesChangeOnAPick) {
    bool entire = true;
    std::uint64_t page = 5;
    // The box changes two values of its owner: the scope, and the preview page, which goes back to
    // 0.
    BoxFrame scope([&](BoxFrame& b) { print_scope_combo(b.f.context, entire, page, 0); });
    scope.open();
    scope.pick(1);  // the scope already chosen: the preview still goes back
    EXPECT_TRUE(entire);
    EXPECT_EQ(page, 0u);
    // The page is moved off 0 again, or the reset left by the first pick would hide a second pick
    // that does not reset it.
    page = 3;
    scope.open();
    scope.pick(0);
    EXPECT_FALSE(entire);
    EXPECT_EQ(page, 0u);

    std::string save_type = "docx";
    BoxFrame save([&](BoxFrame& b) { save_type_combo(b.f.context, save_type, 0); });
    save.open();
    save.pick(1);
    EXPECT_EQ(save_type, "csv");

    std::string by = "values";
    BoxFrame sort_on([&](BoxFrame& b) { sort_on_combo(b.f.context, 0, by, 0); });
    sort_on.open();
    sort_on.pick(2);
    EXPECT_EQ(by, "fontColor");

    const std::vector<SortColumnChoice> columns{{"A", "A: Name", "A: Name"},
                                                {"B", "B: Amount", "B: Amount"}};
    std::string column = "A";
    BoxFrame sort_col(
        [&](BoxFrame& b) { sort_column_combo(b.f.context, 1, columns, true, column, 200); });
    sort_col.open();
    sort_col.pick(1);
    EXPECT_EQ(column, "B");

    std::uint8_t op = 0;
    BoxFrame cond([&](BoxFrame& b) { condition_operator_combo(b.f.context, "0/2", op); });
    cond.open();
    // In this box the row number is the stored code, unlike the column types, where row 3 stores
    // 2.
    cond.pick(6);
    EXPECT_EQ(op, 6);

    const std::vector<std::string> fonts{"Aptos", "Arial", "Calibri"};
    std::string font = "Calibri";
    BoxFrame font_box([&](BoxFrame& b) { font_name_combo(b.f.context, fonts, font, 0); });
    font_box.open(ImVec2(50, 50));  // the box is left of its caption
    font_box.pick(1);
    EXPECT_EQ(font, "Arial");
}

TEST(ComboInstances, ColumnTypesArePaddedWithAnyOnlyWhenTheTypeChanges) {
    std::vector<std::uint8_t> types{0, 1};
    std::uint32_t column = 5;
    BoxFrame b([&](BoxFrame& b) { column_type_combo(b.f.context, column, types); });
    b.open();
    b.pick(3);  // "dates"
    // The list held two types and column 5 needs six: indexes 2 to 4 are filled with 4, the code
    // shown as "anything", and index 5 gets the picked 2.
    EXPECT_EQ(types, (std::vector<std::uint8_t>{0, 1, 4, 4, 4, 2}));
    column = 8;  // past the end: shows "anything"; choosing it changes nothing
    b.f.frame();
    b.open();
    b.pick(0);
    // Column 8 has no entry and reads as "anything", so picking that is no change and the list is
    // not padded out to nine.
    EXPECT_EQ(types.size(), 6u);
}

TEST(ComboInstances, EscapeClosesWithoutAPick) {
    BoxFrame b([](BoxFrame& b) { interface_size_combo(b.f.context, 100, 0, b.dispatch); });
    b.open();
    // The list has to be seen open first, or its absence after Escape would prove nothing.
    ASSERT_NE(b.popup(), nullptr);
    b.f.press(test::Key::Escape);
    EXPECT_EQ(b.popup(), nullptr);
    EXPECT_TRUE(b.dispatched.empty());
}

// The View tab lists the languages with Turkish last; the Options page by
// their folded sort keys, as its open list draws the rows.
TEST(ComboInstances, LanguageOrders) {
    const std::vector<std::uint8_t> ribbon = ribbon_language_order();
    // The count is checked before back() and index 12 are read from the list.
    ASSERT_EQ(ribbon.size(), kLanguageCount);
    EXPECT_EQ(language_from_index(ribbon.back()).native_name(), "Türkçe");
    EXPECT_EQ(language_from_index(ribbon[12]).native_name(), "Polski");
    BoxFrame b([](BoxFrame& b) { backstage_language_combo(b.f.context, 0, b.dispatch); });
    b.open();
    b.f.frame();
    std::vector<std::string> rows;
    const std::string_view prefix = "item:backstage_language=";
    // The toolkit records the name of each placed widget; those with this prefix, in the order
    // recorded, give the rows as the open list drew them.
    for (const toolkit::WidgetPlace& w : b.f.context.widgets().last_frame())
        if (w.name.starts_with(prefix)) rows.push_back(w.name.substr(prefix.size()));
    std::vector<std::string> expected;
    for (const std::uint8_t i : sorted_languages())
        expected.emplace_back(language_from_index(i).native_name());
    // Comparing whole lists checks the order and the number of rows together.
    EXPECT_EQ(rows, expected);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Čeština");
}

// Each language's own name in the open lists is drawn with a glyph the atlas
// holds, whatever the interface language: none shows the missing-glyph box.
TEST(ComboInstances, LanguageNamesHaveTheirGlyphsInEveryInterfaceLanguage) {
    // The boxes are plain functions with one shared signature, so a function pointer is enough to
    // choose between them.
    struct Case {
        const char* what;
        std::uint8_t language;
        void (*combo)(toolkit::Context&, std::uint8_t, const Dispatch&);
    };
    const Case cases[] = {
        {"Options page, English", 0, backstage_language_combo},
        {"Options page, German", 8, backstage_language_combo},
        {"View tab, English", 0, ribbon_language_combo},
    };
    for (const Case& c : cases) {
        const toolkit::FontDefinitions fonts = theme::setup_fonts(c.language, nullptr);
        // Without these faces a missing glyph would say something about the machine and not about
        // the lists. The skip ends the whole test, including the cases still to come.
        if (!fonts.contains("sys-ui") || !fonts.contains("sys-cjk-han-zh"))
            GTEST_SKIP() << "the interface and CJK faces are not installed";
        BoxFrame b([&](BoxFrame& b) { c.combo(b.f.context, c.language, b.dispatch); });
        // The fonts go in after the first frame BoxFrame draws, so another frame is drawn with
        // them before open() uses the box's rectangle.
        b.f.context.install_fonts(fonts);
        b.f.frame();
        b.open();
        ASSERT_NE(b.popup(), nullptr) << c.what;
        b.f.frame();  // the atlas rebuilt with what the rows asked for
        std::vector<std::string> boxes;
        for (std::uint8_t i = 0; i < kLanguageCount; ++i) {
            const std::string_view name = language_from_index(i).native_name();
            // The loop has no step of its own because next_code_point moves the position past the
            // character it reads. The start is kept so that a missing character can be reported by
            // its own bytes.
            for (std::size_t at = 0; at < name.size();) {
                const std::size_t from = at;
                const char32_t cp = next_code_point(name, at);
                if (!b.f.context.has_glyph(toolkit::FontFamily{}, cp))
                    boxes.push_back(std::string(name.substr(from, at - from)) + " in " +
                                    std::string(name));
            }
        }
        EXPECT_EQ(boxes.size(), 0u) << c.what << ": " << testing::PrintToString(boxes);
    }
}

TEST(DropDownLists, ACircularReferenceSelectsItsRangeOnItsSheetAndRevealsIt) {
    // An entry holds the range, the index of its sheet and the text of its row.
    const std::vector<CircularReference> entries{{"A1:B2", 0, "Sheet1!A1:B2"},
                                                 {"C3", 2, "Data!C3"}};
    bool reveal = false;
    BoxFrame b([&](BoxFrame& b) { circular_reference_items(entries, b.dispatch, reveal); });
    const float line = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
    // The rows are drawn straight into the frame with no popup, so the second one starts one line
    // and spacing below 40; the click lands 4 inside it.
    b.f.click(ImVec2(60, 40 + line + 4));
    ASSERT_EQ(b.dispatched.size(), 1u);
    EXPECT_EQ(b.dispatched[0].first, "selection.set");
    EXPECT_EQ(b.dispatched[0].second, (Json{{"range", "C3"}, {"sheet", 2}}));
    // The JSON library treats a signed and an unsigned 2 as equal, so the comparison above cannot
    // tell them apart and the number's type is checked separately.
    EXPECT_TRUE(b.dispatched[0].second["sheet"].is_number_unsigned());
    EXPECT_TRUE(reveal);
}

TEST(DropDownLists, ASelectFieldMatchingNoOptionSelectsNoneAndAClickSetsIt) {
    const DialogChoices choices{{"100", "100%"}, {"fit", "Fit selection"}};
    // The current value "75" is not among the choices, yet a click on the second row must still
    // write that row's key, "fit", and not its label.
    BoxFrame b([&](BoxFrame& b) { dialog_choice_list(choices, "75", 0, "preset", b.set_field); });
    const float line = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
    b.f.click(ImVec2(60, 40 + line + 4));
    EXPECT_EQ(b.fields, (Json{{"preset", "fit"}}));
}

}  // namespace
}  // namespace calvix::ui
