// ui/dialogs/tests/page_setup_test.cpp — the Page Setup dialog over a sheet
// with changed settings: the page it opens on, the values of its four
// pages, and what OK stores through the page setup command.
#include <gtest/gtest.h>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {
namespace {

struct PageSetup : ::testing::Test {
    test::AppFixture f;
    void SetUp() override {
        install_dialogs(f.app);
        f.run("pageLayout.pageSetup", Json{{"orientation", "landscape"},
                                           {"paper", "A4"},
                                           {"margins", {{"left", 1.25}, {"header", 0.4}}},
                                           {"fitWidth", 2},
                                           {"header", "&CTitle"},
                                           {"titleRows", "2:3"},
                                           {"titleCols", "B:C"},
                                           {"printArea", "A1:F20"},
                                           {"gridlines", true}});
    }
    Dialog& open(Json params = Json::object()) {
        f.app.open_dialog_by_name("pageSetup", std::move(params));
        EXPECT_TRUE(f.app.dialog);
        return *f.app.dialog;
    }
    Json settings() { return f.run("pageLayout.pageSetup"); }
};

TEST_F(PageSetup, OpensOnThePageAskedForWithTheSheetsSettings) {
    EXPECT_EQ(open().tab, "Page");
    EXPECT_EQ(open({{"tab", "Sheet"}}).tab, "Sheet");
    EXPECT_EQ(open({{"tab", "Nonsense"}}).tab, "Page");
    const Json& v = open().values;
    EXPECT_EQ(v["orientation"], "landscape");
    EXPECT_EQ(v["paper"], "A4");
    EXPECT_EQ(v["scaling"], "fit");
    EXPECT_EQ(v["fitWidth"], 2);
    EXPECT_EQ(v["fitHeight"], 1);
    EXPECT_EQ(v["left"], 1.25);
    EXPECT_EQ(v["header"], 0.4);
    EXPECT_EQ(v["headerText"], "&CTitle");
    EXPECT_EQ(v["titleRows"], "$2:$3");
    EXPECT_EQ(v["titleCols"], "$B:$C");
    EXPECT_EQ(v["printArea"], "A1:F20");
    EXPECT_EQ(v["gridlines"], true);
    EXPECT_EQ(v["headings"], false);
    EXPECT_EQ(f.app.dialog->ok_command, "pageLayout.pageSetup");
}

// OK as it stands stores what the sheet had: nothing is lost by opening
// and confirming, the margins and texts go where the command reads them.
TEST_F(PageSetup, ConfirmingUnchangedKeepsEverySetting) {
    const Json before = settings();
    open();
    confirm_in_window(f.app);
    EXPECT_FALSE(f.app.dialog);
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
    EXPECT_EQ(settings(), before);
}

TEST_F(PageSetup, ConfirmedValuesReachTheSheet) {
    struct Case {
        Json changes;
        const char* key;
        Json stored;
    };
    const Case cases[] = {
        {{{"titleRows", "1:1"}}, "title_rows", Json::array({0, 0})},
        {{{"titleRows", ""}}, "title_rows", Json()},
        {{{"titleCols", "A:A"}}, "title_cols", Json::array({0, 0})},
        {{{"scaling", "scale"}, {"scale", 80.0}}, "fit_to", Json()},
        {{{"scaling", "scale"}, {"scale", 80.0}}, "scale", 80},
        {{{"scaling", "fit"}, {"fitWidth", 1.0}, {"fitHeight", 0.0}},
         "fit_to",
         Json::array({1, 0})},
        {{{"orientation", "portrait"}}, "orientation", "Portrait"},
        {{{"footerText", "&P"}}, "footer", "&P"},
        {{{"printArea", ""}}, "print_area", Json()},
        {{{"headings", true}}, "headings", true},
    };
    for (const Case& c : cases) {
        SetUp();
        Dialog& d = open();
        for (const auto& [key, value] : c.changes.items()) d.set_field(key, value);
        confirm_in_window(f.app);
        EXPECT_FALSE(f.app.message_box) << c.changes.dump() << " " << f.app.message_box->text;
        EXPECT_EQ(settings()[c.key], c.stored) << c.changes.dump();
    }
}

// A margin typed on the Margins page lands as that margin, even the header
// margin, whose top-level key would be read as the header's text.
TEST_F(PageSetup, MarginsAndTextsAreSentApart) {
    Dialog& d = open();
    d.set_field("header", 0.5);
    d.set_field("headerText", "&LLeft");
    const Json p = dialog_params(d);
    EXPECT_EQ(p["margins"]["header"], 0.5);
    EXPECT_EQ(p["header"], "&LLeft");
    EXPECT_FALSE(p.contains("headerText"));
    EXPECT_FALSE(p.contains("left"));
    confirm_in_window(f.app);
    const Json s = settings();
    EXPECT_FLOAT_EQ(s["margins"][4].get<float>(), 0.5f);
    EXPECT_EQ(s["header"], "&LLeft");
}

TEST_F(PageSetup, ABadRowRangeKeepsTheDialogAndSaysWhy) {
    const Json before = settings();
    open({{"tab", "Sheet"}}).set_field("titleRows", "rows");
    confirm_in_window(f.app);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->values["titleRows"], "rows");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("is not a row range"), std::string::npos);
    EXPECT_EQ(settings(), before);
}

}  // namespace
}  // namespace calvix::ui::dialogs
