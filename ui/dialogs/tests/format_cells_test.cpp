// ui/dialogs/tests/format_cells_test.cpp — Format Cells: OK sends only what
// the user changed, an untouched OK runs nothing, showing a page changes
// nothing it cannot show, the page tabs, the number categories and the
// sides of the Borders menu entries.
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
};

TEST_F(FormatCells, AFillChosenForTwoCellsLeavesTheSecondCellBold) {
    f.app.open_dialog_by_name("formatCells", {});
    ASSERT_TRUE(f.app.dialog);
    f.frames(2);
    Json style = f.app.dialog->values["style"];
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
        f.app.open_dialog_by_name("formatCells", Json{{"tab", page}});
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
        f.app.open_dialog_by_name("formatCells", Json{{"tab", page}});
        f.frames(3);
        EXPECT_EQ(f.app.dialog->values["style"]["align"]["rotation"], 255) << page;
        EXPECT_EQ(f.app.dialog->values["style"]["font"]["size"], 100) << page;
        f.app.dialog.reset();
    }
}

TEST_F(FormatCells, AnUnreadableStyleSetByAnAgentSendsNothing) {
    f.app.open_dialog_by_name("formatCells", {});
    f.app.dialog->set_field("style", "junk");
    f.frames(2);
    confirm();
    // Nothing the user moved: nothing is sent, and no cell is restyled.
    EXPECT_FALSE(f.app.dialog);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(style_of("C2")["font"]["bold"], true);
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
