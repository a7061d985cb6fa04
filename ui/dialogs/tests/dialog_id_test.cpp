// ui/dialogs/tests/dialog_id_test.cpp — the dialog ids of ui/app/dialog_id.h
// against the catalogue: every id round-trips through its wire name, and the
// catalogue opens that name as a dialog of the same name. It sits with the
// dialogs because the catalogue does.
#include "ui/app/dialog_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "model/enum_text.h"
#include "ui/app/dialog.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {
namespace {

// The names the dialogs layer cannot open as a dialog here: the macro step
// editor and the command search are installed by the editor's and the
// ribbon's layers, and "comments" opens the comments task pane.
constexpr std::string_view kOpenedElsewhere[] = {"macroEditor", "commandSearch", "comments"};

TEST(DialogIds, RoundTripThroughTheirWireNamesAndOpenUnderThem) {
    test::AppFixture f;
    install_dialogs(f.app);
    const auto names = catalogue_names();
    for (std::size_t i = 0; i < model::enum_count<DialogId>(); ++i) {
        const DialogId id = *model::enum_from_index<DialogId>(i);
        const std::string wire(dialog_wire_name(id));
        ASSERT_FALSE(wire.empty()) << i;
        EXPECT_EQ(dialog_id_of(wire), id) << wire;
        EXPECT_NE(std::ranges::find(names, wire), names.end()) << wire;
        if (std::ranges::find(kOpenedElsewhere, wire) != std::end(kOpenedElsewhere)) continue;
        f.app.dialog.reset();
        f.app.message_box.reset();
        f.app.open_dialog_by_name(wire, Json::object());
        ASSERT_TRUE(f.app.dialog) << wire;
        EXPECT_EQ(f.app.dialog->name, wire);
        EXPECT_TRUE(dialog_is(*f.app.dialog, id)) << wire;
        EXPECT_TRUE(dialog_is(f.app.dialog, id)) << wire;
    }
    EXPECT_FALSE(dialog_id_of("noSuchDialog"));
    EXPECT_FALSE(dialog_id_of("Sort"));
    EXPECT_FALSE(dialog_id_of(""));
}

}  // namespace
}  // namespace calvix::ui::dialogs
