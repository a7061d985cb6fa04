// ui/dialogs/tests/dialog_widget_ids_test.cpp — every dialog of the
// catalogue drawn, each of its pages in turn: no two controls a person aims
// at share one toolkit id in one window. Two that do answer one click
// together, and the one drawn first takes it (a tab and a button both
// labelled "Replace" left the button dead).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/app/tests/app_fixture.h"
#include "ui/app_state/dialog.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {
namespace {

// The pairs of named places of this frame that are two items under one id
// in one window, as "NAME and NAME".
std::vector<std::string> shared_ids(const std::vector<toolkit::WidgetPlace>& places) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const toolkit::WidgetPlace& a = places[i];
            const toolkit::WidgetPlace& b = places[j];
            if (a.item == 0 || a.item != b.item || a.window != b.window) continue;
            // One item noted under two names is still one item.
            if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) continue;
            out.push_back(a.name + " and " + b.name);
        }
    return out;
}

// The names of the pages the frame drew as tabs ("page:KEY").
std::vector<std::string> pages(const std::vector<toolkit::WidgetPlace>& places) {
    std::vector<std::string> out;
    for (const toolkit::WidgetPlace& p : places)
        if (p.name.starts_with("page:")) out.push_back(p.name);
    return out;
}

TEST(DialogWidgetIds, NoTwoControlsOfADialogShareAnId) {
    test::AppFixture f;
    install_dialogs(f.app);
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    std::size_t drawn = 0;
    for (const std::string_view name : catalogue_names()) {
        const std::string wire(name);
        f.app.dialog.reset();
        f.app.message_box.reset();
        f.app.open_dialog_by_name(wire, Json::object());
        if (!f.app.dialog || f.app.dialog->name != wire) continue;
        f.frames(3);
        ++drawn;
        const auto& first = f.context.widgets().this_frame();
        for (const std::string& pair : shared_ids(first)) ADD_FAILURE() << wire << ": " << pair;
        for (const std::string& page : pages(first)) {
            const auto at = f.widget_centre(page);
            if (!at || !f.app.dialog) continue;
            f.click(*at);
            f.frames(2);
            for (const std::string& pair : shared_ids(f.context.widgets().this_frame()))
                ADD_FAILURE() << wire << " " << page << ": " << pair;
        }
    }
    // The walk drew the dialogs, not an empty list.
    EXPECT_GT(drawn, 50u);
}

}  // namespace
}  // namespace calvix::ui::dialogs
