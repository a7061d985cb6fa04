// Keytip badges over the tabs beyond Home, and the menus' small records in
// the toolkit's memory and their right-Alt test.
#include <gtest/gtest.h>

#include "ostrel-libs/ui/memory.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/keytips/keytip_table.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/automate/automate_tab.h"
#include "ui/ribbon/data/data_tab.h"
#include "ui/ribbon/draw/draw_tab.h"
#include "ui/ribbon/formulas/formulas_tab.h"
#include "ui/ribbon/formulas/menu_memory.h"
#include "ui/ribbon/home/home_tab.h"
#include "ui/ribbon/insert/insert_tab.h"
#include "ui/ribbon/page_layout/page_layout_tab.h"
#include "ui/ribbon/review/review_tab.h"
#include "ui/ribbon/tests/tab_fixture.h"
#include "ui/ribbon/view/view_tab.h"

namespace calvix::ui::test {
namespace {

// With the tab's own letters typed, the tab's controls show the letters
// that follow; outside keytip mode none shows, nor in keytip mode before a
// key is typed (only the tabs' own badges show then). The keytip table holds
// nothing for the Draw and Automate tabs' controls (nor a key for the
// Automate tab: any keys then show none).
TEST(TabKeytips, BadgesShowUnderTheTabsPrefixOnly) {
    struct Case {
        std::string_view tab;
        TabBody body;
        bool badges;
    };
    const std::vector<Case> cases = {
        {"Home", home_tab, true},          {"Insert", insert_tab, true},
        {"Draw", draw_tab, false},         {"Page Layout", page_layout_tab, true},
        {"Formulas", formulas_tab, true},  {"Data", data_tab, true},
        {"Review", review_tab, true},      {"View", view_tab, true},
        {"Automate", automate_tab, false},
    };
    for (const Case& c : cases) {
        TabFixture f(c.body);
        std::size_t vertices = 0;
        f.draw = [&] {
            f.drawn.drawn.clear();
            on_app_ribbon(
                f.app, [&](const RibbonContext& ribbon) { c.body(ribbon, f.context, &f.drawn); });
            vertices = ImGui::GetForegroundDrawList()->VtxBuffer.Size;
        };
        f.frame();
        EXPECT_EQ(vertices, 0u) << c.tab;
        f.app.keytips.typed = std::string();
        f.frame();
        EXPECT_EQ(vertices, 0u) << c.tab << ": badges before any key";
        f.app.keytips.typed = std::string(keytips::keytip_for_tab(c.tab).value_or("Y"));
        f.frame();
        EXPECT_EQ(vertices > 0, c.badges) << c.tab;
    }
}

TEST(MenuMemory, RecordsAreReplacedUnderTheirId) {
    TabFixture f([](const RibbonContext&, toolkit::Context&, RibbonControls*) {});
    const toolkit::Id id = ostrel::ui::id_of("calvix.use_in_formula_names");
    auto first = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"A"});
    std::weak_ptr<const std::vector<std::string>> old = first;
    store_use_in_formula_names(f.context, id, "k1", std::move(first));
    store_use_in_formula_names(f.context, id, "k2",
                               std::make_shared<const std::vector<std::string>>());
    const auto kept = f.context.memory().get<UseInFormulaNames>(id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->key, "k2");
    EXPECT_TRUE(old.expired());
    const toolkit::Id size = ostrel::ui::id_of("calvix.chart_size_draft");
    store_chart_size_draft(f.context, size, 4.5f, 3);
    store_chart_size_draft(f.context, size, 6, 2.5f);
    const auto draft = f.context.memory().get<ChartSizeDraft>(size);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->width, 6);
    EXPECT_EQ(draft->height, 2.5f);
}

TEST(MenuMemory, RightAltByLogicalOrPhysicalKey) {
    struct Case {
        Key key;
        std::optional<Key> physical;
        bool expected;
    };
    const std::vector<Case> cases = {
        {Key::RightAlt, std::nullopt, true},
        {Key::A, Key::RightAlt, true},
        {Key::LeftAlt, std::nullopt, false},
        {Key::LeftAlt, Key::LeftAlt, false},
    };
    for (const Case& c : cases) {
        TabFixture f([](const RibbonContext&, toolkit::Context&, RibbonControls*) {});
        bool seen = false;
        f.draw = [&] { seen = seen || right_alt_down(f.context); };
        f.frame({KeyEvent{c.key, c.physical, true, false, {}}});
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.key);
    }
}

}  // namespace
}  // namespace calvix::ui::test
