// ui/dialogs/tests/format_cells_test.cpp — Format Cells: OK sends only what
// the user changed, an untouched OK runs nothing, showing a page changes
// nothing it cannot show, the typed style held over frames and shown to
// agents, an agent's style replacing the edit, the page tabs, the number
// categories and the sides of the Borders menu entries.
#include "ui/dialogs/format_cells/format_cells.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/json_format/style_values.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

struct FormatCells : ::testing::Test {
    test::AppFixture f;
    std::vector<std::pair<std::string, Json>> dispatched;
    FormatCells() {
        install_dialogs(f.app);
        f.app.dispatch_observer = [this](const std::string& id, const Json& params) {
            dispatched.emplace_back(id, params);
        };
        f.run("cell.set", Json{{"cell", "B2"}, {"input", "x"}});
        f.run("cell.set", Json{{"cell", "C2"}, {"input", "y"}});
        f.select("C2");
        f.run("home.bold");
        f.run("selection.set", Json{{"range", "B2:C2"}, {"active", "B2"}});
    }
    Json style_of(const std::string& cell) {
        return f.run("cell.get", Json{{"cell", cell}})["style"];
    }
    void confirm() {
        f.frame(key(toolkit::Key::Enter));
        f.settle();
    }
    // Picks `size` from the Font page's size list, by the pointer.
    void pick_size(const std::string& size) {
        const std::optional<ImVec2> combo = f.widget_centre("combo:size");
        ASSERT_TRUE(combo);
        f.click(*combo);
        const std::optional<ImVec2> item = f.widget_centre("item:size=" + size);
        ASSERT_TRUE(item) << size;
        f.click(*item);
    }
    Json shown_style() const { return f.app.dialog->shown_values()["style"]; }
};

TEST_F(FormatCells, AFillChosenForTwoCellsLeavesTheSecondCellBold) {
    f.app.open_dialog(DialogId::FormatCells, {});
    ASSERT_TRUE(f.app.dialog);
    f.frames(2);
    Json style = (*f.app.dialog->values)["style"];
    style["fill"] = Json{{"pattern", "Solid"}, {"fg", {{"Rgb", 0xFFC000}}}, {"bg", "Auto"}};
    f.app.dialog->set_field("style", style);
    confirm();
    EXPECT_FALSE(f.app.dialog);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].second,
              (Json{{"style", {{"fill", {{"pattern", "Solid"}, {"fg", {{"Rgb", 0xFFC000}}}}}}}}));
    EXPECT_EQ(style_of("C2")["font"]["bold"], true);
    EXPECT_EQ(style_of("B2")["font"]["bold"], false);
    for (const char* cell : {"B2", "C2"})
        EXPECT_EQ(style_of(cell)["fill"]["fg"], (Json{{"Rgb", 0xFFC000}})) << cell;
}

TEST_F(FormatCells, AnUntouchedOkRunsNoCommandOnAnyPage) {
    for (const char* page : {"Number", "Alignment", "Font", "Border", "Fill", "Protection"}) {
        f.app.open_dialog(DialogId::FormatCells, Json{{"tab", page}});
        f.frames(3);
        confirm();
        EXPECT_FALSE(f.app.dialog) << page;
        EXPECT_TRUE(dispatched.empty()) << page;
    }
    EXPECT_EQ(style_of("C2")["font"]["bold"], true);
}

TEST_F(FormatCells, ShowingAPageKeepsWhatItsControlsCannotShow) {
    // Vertical text and a size beyond the slider's range.
    f.select("E5");
    f.run("home.formatCells",
          Json{{"style", {{"align", {{"rotation", 255}}}, {"font", {{"size", 100}}}}}});
    for (const char* page : {"Alignment", "Font"}) {
        f.app.open_dialog(DialogId::FormatCells, Json{{"tab", page}});
        f.frames(3);
        EXPECT_EQ((*f.app.dialog->values)["style"]["align"]["rotation"], 255) << page;
        EXPECT_EQ((*f.app.dialog->values)["style"]["font"]["size"], 100) << page;
        f.app.dialog.reset();
    }
}

TEST_F(FormatCells, AnUnreadableStyleSetByAnAgentSendsNothing) {
    f.app.open_dialog(DialogId::FormatCells, {});
    f.app.dialog->set_field("style", "junk");
    f.frames(2);
    confirm();
    // Nothing the user moved: nothing is sent, and no cell is restyled.
    EXPECT_FALSE(f.app.dialog);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(style_of("C2")["font"]["bold"], true);
}

TEST_F(FormatCells, APickedSizeStaysOverFramesShowsToAgentsAndGoesOnOk) {
    f.app.open_dialog(DialogId::FormatCells, Json{{"tab", "Font"}});
    f.frames(2);
    ASSERT_NO_FATAL_FAILURE(pick_size("20"));
    f.frames(3);
    EXPECT_EQ(shown_style()["font"]["size"], 20);
    EXPECT_EQ(shown_style()["font"]["bold"], false);
    EXPECT_TRUE(dispatched.empty());
    // The other pages show the same edit and leave it as it is.
    for (const char* page : {"Number", "Alignment", "Border", "Fill", "Protection", "Font"}) {
        f.app.dialog->tab = page;
        f.frames(2);
    }
    EXPECT_EQ(shown_style()["font"]["size"], 20);
    confirm();
    EXPECT_FALSE(f.app.dialog);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].second, (Json{{"style", {{"font", {{"size", 20}}}}}}));
    EXPECT_EQ(style_of("B2")["font"]["size"], 20);
    EXPECT_EQ(style_of("C2")["font"]["bold"], true);
}

TEST_F(FormatCells, AnAgentsStyleReplacesTheEditAndTheUserEditsOnTopOfIt) {
    f.app.open_dialog(DialogId::FormatCells, Json{{"tab", "Font"}});
    f.frames(2);
    ASSERT_NO_FATAL_FAILURE(pick_size("20"));
    Json style = (*f.app.dialog->values)["style"];
    style["font"]["italic"] = true;
    f.app.dialog->set_field("style", style);
    f.frames(2);
    // The agent's style is the whole edit: the size picked before it is gone.
    EXPECT_EQ(shown_style(), style);
    ASSERT_NO_FATAL_FAILURE(pick_size("16"));
    EXPECT_EQ(shown_style()["font"]["italic"], true);
    EXPECT_EQ(shown_style()["font"]["size"], 16);
    confirm();
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].second,
              (Json{{"style", {{"font", {{"italic", true}, {"size", 16}}}}}}));
}

TEST(FormatCellsEdit, SendsOnlyTheMembersNotedAsMoved) {
    model::Style bold;
    bold.font.bold = true;
    const Json opened = engine::style_to_json_value(bold);
    FormatCellsEdit edit(opened);
    EXPECT_EQ(edit.opened(), opened);
    EXPECT_TRUE(edit.style().font.bold);
    EXPECT_EQ(edit.command_params(), std::nullopt);
    // A member changed but never noted (as a page that only shows it) stays
    // as it opened; a member noted twice goes once.
    edit.style().font.size = 30;
    edit.style().font.italic = true;
    edit.style().borders.top.style = model::BorderStyle::Thick;
    const MemberPath moved[]{{"font", "italic"}, {"borders", "top"}, {"font", "italic"}};
    edit.note_moved(moved);
    EXPECT_EQ(
        edit.command_params(),
        (Json{{"style",
               {{"font", {{"italic", true}}}, {"borders", {{"top", {{"style", "Thick"}}}}}}}}));
    Json shown = Json::object();
    edit.show(shown);
    EXPECT_EQ(shown["style"]["font"]["size"], opened["font"]["size"]);
    EXPECT_EQ(shown["style"]["font"]["bold"], true);
    // A junk style from an agent is edited as the default one and sends
    // nothing until the user moves a member, then the default style whole.
    edit.take("style", "junk");
    EXPECT_FALSE(edit.style().font.bold);
    EXPECT_EQ(edit.command_params(), std::nullopt);
    edit.style().font.italic = true;
    edit.note_moved(std::span(moved, 1));
    model::Style italic;
    italic.font.italic = true;
    EXPECT_EQ(edit.edited_json(), engine::style_to_json_value(italic));
}

TEST(FormatCellsEdit, AnUnreadableOpenedStyleIsTheDefaultOne) {
    const FormatCellsEdit edit(Json{{"font", "junk"}});
    EXPECT_EQ(edit.opened(), engine::style_to_json_value(model::Style{}));
    EXPECT_EQ(edit.edited_json(), edit.opened());
}

TEST(StylePatch, OnlyChangedMembersAndColoursWhole) {
    const Json base = engine::style_to_json_value(model::Style{});
    Json edited = base;
    EXPECT_EQ(style_patch(base, edited), Json::object());
    edited["font"]["bold"] = true;
    edited["font"]["color"] = Json{{"Theme", {4, 0}}};
    edited["borders"]["top"]["style"] = "Thick";
    edited["num_fmt"] = "0.00";
    EXPECT_EQ(style_patch(base, edited),
              (Json{{"font", {{"bold", true}, {"color", {{"Theme", {4, 0}}}}}},
                    {"borders", {{"top", {{"style", "Thick"}}}}},
                    {"num_fmt", "0.00"}}));
    // A colour from Theme to Rgb goes whole, never member by member.
    Json a = base, b = base;
    a["fill"]["fg"] = Json{{"Theme", {1, 200}}};
    b["fill"]["fg"] = Json{{"Rgb", 0xFF0000}};
    EXPECT_EQ(style_patch(a, b), (Json{{"fill", {{"fg", {{"Rgb", 0xFF0000}}}}}}));
}

TEST(FormatCellsTabs, TheFillTabReadsFill) {
    EXPECT_EQ(tr("Format Cells|Fill", 0), "Fill");
}

TEST(NumberCategories, ExactCodesOnly) {
    struct Case {
        const char* code;
        std::optional<std::string_view> category;
    } cases[]{{"General", "General"}, {"general", std::nullopt},
              {"0.00", "Number"},     {"#,##0.00", std::nullopt},
              {"@", "Text"},          {"0.00%", "Percentage"}};
    for (const Case& c : cases) EXPECT_EQ(number_category_of(c.code), c.category) << c.code;
    EXPECT_EQ(number_categories().size(), 11u);
    EXPECT_EQ(common_number_codes().size(), 16u);
}

TEST(BorderMenu, SidesByKind) {
    using Sides = std::array<std::uint8_t, 6>;
    EXPECT_EQ(border_kind_sides("all"), (Sides{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(border_kind_sides("inside"), (Sides{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(border_kind_sides("thickOutside"), (Sides{3, 3, 3, 3, 0, 0}));
    EXPECT_EQ(border_kind_sides("topDoubleBottom"), (Sides{1, 6, 0, 0, 0, 0}));
    EXPECT_EQ(border_kind_sides("none"), (Sides{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace calvix::ui::dialogs
