// ui/dialogs/tests/page_setup_test.cpp — the Page Setup dialog over a sheet
// with changed settings: the page it opens on, the values of its four
// pages, its typed state's refusal of values of another kind, and what OK
// stores through the page setup command.
#include <gtest/gtest.h>

#include <functional>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/page_layout/page_setup_state.h"
#include "ui/dialogs/tests/dialogs_host.h"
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
        f.app.open_dialog(DialogId::PageSetup, std::move(params));
        EXPECT_TRUE(f.app.dialog);
        return *f.app.dialog;
    }
    Json settings() { return f.run("pageLayout.pageSetup"); }
};

TEST_F(PageSetup, OpensOnThePageAskedForWithTheSheetsSettings) {
    EXPECT_EQ(open().tab, "Page");
    EXPECT_EQ(open({{"tab", "Sheet"}}).tab, "Sheet");
    EXPECT_EQ(open({{"tab", "Nonsense"}}).tab, "Page");
    const Json& v = *open().values;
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
    confirm_in_window(test::DialogsHost(f.app));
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
        confirm_in_window(test::DialogsHost(f.app));
        EXPECT_FALSE(f.app.message_box) << c.changes.dump() << " " << f.app.message_box->text;
        EXPECT_EQ(settings()[c.key], c.stored) << c.changes.dump();
    }
}

// Each field takes a value of its own kind and refuses any other, which the
// values keep; a whole number the dialog opened with stays in the values as
// it came, and a number the rows write replaces it.
TEST_F(PageSetup, AFieldRefusesAValueOfAnotherKindAndTheValuesKeepIt) {
    Dialog& d = open();
    const auto& state = dynamic_cast<const PageSetupState&>(*d.typed_state);
    EXPECT_EQ(state.orientation, model::PageOrientation::Landscape);
    EXPECT_EQ(state.scaling, PageScaling::FitToPages);
    EXPECT_EQ(state.fit_width, 2.0);
    EXPECT_FALSE(state.holds("fitWidth"));
    EXPECT_EQ(state.left, 1.25);
    EXPECT_TRUE(state.holds("left"));
    struct Case {
        const char* key;
        Json set;
        bool held;
        std::function<bool(const PageSetupState&)> reads;
    };
    const std::vector<Case> cases = {
        {"orientation", "portrait", true,
         [](auto& s) { return s.orientation == model::PageOrientation::Portrait; }},
        {"orientation", "sideways", false, [](auto& s) { return !s.orientation; }},
        {"scaling", "scale", true, [](auto& s) { return s.scaling == PageScaling::Percent; }},
        {"scale", 85.0, true, [](auto& s) { return s.scale == 85.0; }},
        {"scale", 85, false, [](auto& s) { return s.scale == 85.0; }},
        {"top", Json(), true, [](auto& s) { return !s.top; }},
        {"bottom", "1in", false, [](auto& s) { return !s.bottom; }},
        {"centerH", true, true, [](auto& s) { return s.center_h; }},
        {"gridlines", 1, false, [](auto& s) { return !s.gridlines; }},
        {"footerText", "&P", true, [](auto& s) { return s.footer_text == "&P"; }},
        {"paper", 4, false, [](auto& s) { return s.paper.empty(); }},
    };
    for (const Case& c : cases) {
        d.set_field(c.key, c.set);
        EXPECT_EQ(state.holds(c.key), c.held) << c.key << " " << c.set;
        EXPECT_TRUE(c.reads(state)) << c.key << " " << c.set;
        EXPECT_EQ(d.shown_values()[c.key], c.set) << c.key;
        // The whole number the dialog opened with shows exactly as it came.
        EXPECT_EQ(d.shown_values()["fitWidth"].dump(), "2") << c.key;
    }
}

// What OK sends for each scaling choice, the values set over those the
// dialog opened with. They are set before the first frame: the first box
// takes the focus then, and the toolkit's copy of its text would win over
// a value set while it holds it.
TEST_F(PageSetup, OkSendsTheScalingChosenWithItsNumbers) {
    struct Case {
        Json set, sent;
    } cases[]{
        {Json{{"scaling", "scale"}, {"scale", 80.0}}, Json{{"scale", 80.0}, {"fitToPage", false}}},
        {Json{{"fitHeight", 3.4}}, Json{{"fitWidth", 2}, {"fitHeight", 3}}},
        {Json{{"scaling", "fit"}, {"fitWidth", Json()}}, Json{{"fitWidth", 0}, {"fitHeight", 1}}},
    };
    for (const Case& c : cases) {
        Dialog& d = open();
        for (const auto& [key, value] : c.set.items()) d.set_field(key, value);
        f.frames(2);
        Json p = dialog_params(d);
        for (const char* key : {"scale", "fitWidth", "fitHeight", "fitToPage"}) {
            EXPECT_EQ(p.contains(key), c.sent.contains(key)) << c.set << " " << key;
            if (c.sent.contains(key)) EXPECT_EQ(p[key], c.sent[key]) << c.set << " " << key;
        }
        EXPECT_EQ(p["margins"], (Json{{"left", 1.25},
                                      {"right", 0.7},
                                      {"top", 0.75},
                                      {"bottom", 0.75},
                                      {"header", 0.4},
                                      {"footer", 0.3}}));
        EXPECT_EQ(p["orientation"], "landscape");
        f.app.dialog.reset();
    }
}

// A scaling of another kind, as an agent may set it, is no choice of fitting:
// OK sends the percentage alone instead of failing on the value.
TEST_F(PageSetup, AScalingOfAnotherKindSendsThePercentage) {
    for (const Json& scaling : {Json::array({"fit"}), Json(1), Json()}) {
        Dialog& d = open();
        d.set_field("scaling", scaling);
        Json p;
        ASSERT_NO_THROW(p = dialog_params(d)) << scaling;
        EXPECT_EQ(p["fitToPage"], false) << scaling;
        EXPECT_FALSE(p.contains("fitWidth")) << scaling;
        EXPECT_FALSE(p.contains("scaling")) << scaling;
        f.app.dialog.reset();
    }
}

// An orientation the dialog does not offer is the command's to refuse.
TEST_F(PageSetup, AnOrientationNotOfferedIsRefusedOnOk) {
    const Json before = settings();
    open().set_field("orientation", "sideways");
    f.frames(1);
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Page Setup");
    EXPECT_EQ(f.app.dialog->shown_values()["orientation"], "sideways");
    EXPECT_EQ(settings(), before);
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
    confirm_in_window(test::DialogsHost(f.app));
    const Json s = settings();
    EXPECT_FLOAT_EQ(s["margins"][4].get<float>(), 0.5f);
    EXPECT_EQ(s["header"], "&LLeft");
}

TEST_F(PageSetup, ABadRowRangeKeepsTheDialogAndSaysWhy) {
    const Json before = settings();
    open({{"tab", "Sheet"}}).set_field("titleRows", "rows");
    confirm_in_window(test::DialogsHost(f.app));
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ((*f.app.dialog->values)["titleRows"], "rows");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("is not a row range"), std::string::npos);
    EXPECT_EQ(settings(), before);
}

}  // namespace
}  // namespace calvix::ui::dialogs
