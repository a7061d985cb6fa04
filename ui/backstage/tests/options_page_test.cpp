// The Options page: the iteration limits' texts, the Enter of a refused
// text, nothing sent for an unchanged value, the automatic-save flag and
// the calculation mode.
#include "ui/backstage/options_page.h"

#include <gtest/gtest.h>

#include <cmath>

#include "backstage_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/backstage_state.h"
#include "ui/backstage/info_pages.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

using backstage::parse_max_change;
using backstage::parse_max_iterations;

// Checks the limit parsers and the number formatter directly, then the Options page through the
// backstage fixture, and last the page bodies drawn without a workbook. On the page, a typed limit
// is parsed on Enter and ends either in a message box, with the document untouched, or in a
// formulas.calculationOptions command that carries the one changed key and updates the workbook's
// calc settings. The limit fields apply nothing unless iterative calculation is on, which is why
// OptionsFixture turns it on before it opens the page.
TEST(IterationLimits, MaximumIterationsTakesAWholeNumberFrom1To32767) {
    // Outer spaces, one leading plus and leading zeros are accepted, so "007" gives 7. An exponent
    // is refused even where the value would be whole, as in "1e2". 4294967296 is 2^32, one more
    // than std::uint32_t can hold, so an overflowing text must also end as a refusal.
    const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
        {"0", std::nullopt},
        {"32768", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"1e2", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"++1", std::nullopt},
        {"4294967296", std::nullopt},
        {" 250 ", 250},
        {"+250", 250},
        {"007", 7},
        {"1", 1},
        {"32767", 32767},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(parse_max_iterations(text), n) << text;
}

TEST(IterationLimits, MaximumChangeTakesAFiniteNumberOfZeroOrMore) {
    struct Case {
        std::string text;
        bool comma;
        std::optional<double> x;
    };
    // "1e400" lies beyond the range of a double and must be refused, not taken as infinity. "0,01"
    // appears twice to show that the comma flag alone decides between 0.01 and a refusal.
    const Case cases[] = {
        {"-0.1", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"inf", false, std::nullopt},
        {"nan", false, std::nullopt},
        {"", false, std::nullopt},
        {"1e400", false, std::nullopt},
        {"1e-3", false, 0.001},
        {" 0.5 ", false, 0.5},
        {"+2", false, 2},
        {"0,01", true, 0.01},
        {"0,01", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_max_change(c.text, c.comma), c.x) << c.text;
    // Negative zero compares equal to zero, so the table's equality check could not tell them
    // apart. The sign bit shows that "-0" is accepted but comes back as plain zero.
    const auto zero = parse_max_change("-0", false);
    ASSERT_TRUE(zero);
    EXPECT_FALSE(std::signbit(*zero));
}

TEST(IterationLimits, TheStoredChangeReadsAsPlainShortestDecimals) {
    EXPECT_EQ(backstage::max_change_text(0.001), "0.001");
    EXPECT_EQ(backstage::max_change_text(5), "5");
    // A general shortest format would switch to an exponent for a number this small; the field
    // must show the digits written out.
    EXPECT_EQ(backstage::max_change_text(1e-7), "0.0000001");
}

// The constructor's command is run as setup and does not appear in sent() or count(), so the tests
// can expect a count of 0 or 1 for the same command name.
struct OptionsFixture : BackstageFixture {
    OptionsFixture() {
        run("formulas.calculationOptions", Json{{"iterative", true}});
        open(BackstagePage::Options);
    }
    // Replaces the field's text and commits it with Enter.
    void enter(std::string_view caption, const std::string& text) {
        click_on(caption);
        press(Key::End);
        // Twelve presses are enough for the texts these tests meet, such as "100" or "0.001"; a
        // longer text would leave its first characters in front of the new one.
        for (int i = 0; i < 12; ++i) press(Key::Backspace);
        // The text and the Enter go in separate frames, so the field already holds the text when
        // the commit arrives. One more frame follows before the caller checks the result.
        frame(typed(text));
        frame(key(Key::Enter));
        frame();
    }
    // Looks the settings up in the active document at each call, so a check made after a command
    // sees the current values.
    const model::CalcSettings& calc() { return (*app.engine->active_document())->workbook().calc; }
};

TEST(OptionsPage, ARefusedLimitShowsTheRuleAndItsEnterIsTaken) {
    OptionsFixture f;
    f.enter("Maximum Iterations:", "0");
    // The message box closes on Enter: it is still up, so the press was taken.
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text,
              "Maximum Iterations must be a whole number from 1 to 32767.");
    EXPECT_FALSE(f.sent("formulas.calculationOptions"));
    EXPECT_EQ(f.calc().max_iterations, 100u);
}

TEST(OptionsPage, AnAcceptedLimitIsSentWithItsOneKey) {
    OptionsFixture f;
    f.enter("Maximum Iterations:", " 250 ");
    ASSERT_EQ(f.count("formulas.calculationOptions"), 1u);
    // The spaces are gone and the value is a JSON number, not the typed text.
    EXPECT_EQ(f.dispatched.back().second, (Json{{"maxIterations", 250}}));
    EXPECT_EQ(f.calc().max_iterations, 250u);
    // The same value again sends nothing.
    f.enter("Maximum Iterations:", "250");
    EXPECT_EQ(f.count("formulas.calculationOptions"), 1u);
    EXPECT_FALSE(f.app.message_box);
}

TEST(OptionsPage, OnlyTheSpanishInterfaceReadsADecimalComma) {
    OptionsFixture f;
    f.enter("Maximum Change:", "0,01");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "Maximum Change must be a number of 0 or more.");
    // The first box has to go before the second entry, or the check for no box at the end would
    // still find it.
    f.app.message_box.reset();
    f.app.dispatch("app.language.set", Json{{"language", "es"}});
    f.frames(3);
    // Widgets are found by the text they show, so after the language change the caption has to be
    // looked up in its translation.
    f.enter(tr("Maximum Change:", 1), "0,01");
    EXPECT_FALSE(f.app.message_box);
    EXPECT_DOUBLE_EQ(f.calc().max_change, 0.01);
}

TEST(OptionsPage, WithIterationOffNothingTypedIsApplied) {
    // Uses the plain fixture because OptionsFixture would turn iteration on. The typed 5 is within
    // 1 to 32767, so the setting being off is what holds it back, and it does so without a
    // message.
    BackstageFixture f;
    f.open(BackstagePage::Options);
    f.click_on("Maximum Iterations:");
    f.frame(typed("5"));
    f.frame(key(Key::Enter));
    f.frame();
    EXPECT_FALSE(f.sent("formulas.calculationOptions"));
    EXPECT_FALSE(f.app.message_box);
}

TEST(OptionsPage, TheCurrentModeSendsNothingAnotherSendsItsValue) {
    BackstageFixture f;
    f.open(BackstagePage::Options);
    f.click_on("Automatic");
    EXPECT_FALSE(f.sent("formulas.calculationOptions"));
    f.click_on("Manual");
    ASSERT_TRUE(f.sent("formulas.calculationOptions"));
    EXPECT_EQ(f.dispatched.back().second, (Json{{"mode", "manual"}}));
    EXPECT_EQ((*f.app.engine->active_document())->workbook().calc.mode, model::CalcMode::Manual);
}

TEST(OptionsPage, TheCheckBoxesSendTheirCommandsAndAutosaveFlipsInPlace) {
    BackstageFixture f;
    f.open(BackstagePage::Options);
    f.click_on("Save .xlsx workbooks automatically after every change");
    // This flag is read from the UI state, while the check boxes below are judged by the command
    // they dispatch. Their first click sends the opposite of the starting value: false for the two
    // that start on, true for iteration, which starts off.
    EXPECT_TRUE(f.app.ui_state.autosave);
    f.click_on("Save .xlsx workbooks automatically after every change");
    EXPECT_FALSE(f.app.ui_state.autosave);
    f.click_on("Show formula bar");
    EXPECT_EQ(f.dispatched.back(),
              (std::pair<std::string, Json>{"view.formulaBar", Json{{"on", false}}}));
    f.click_on("Enable AutoComplete for cell values");
    EXPECT_EQ(f.dispatched.back(),
              (std::pair<std::string, Json>{"options.autoComplete", Json{{"on", false}}}));
    f.click_on("Enable iterative calculation");
    EXPECT_EQ(f.dispatched.back(), (std::pair<std::string, Json>{"formulas.calculationOptions",
                                                                 Json{{"iterative", true}}}));
}

// The pages drawn straight into a frame for an App without any workbook
// (the App's own frames always open one).
TEST(OptionsPage, WithoutAWorkbookTheFormulasSectionAndTheDocumentPagesStandDown) {
    WidgetFrame w;
    App app(std::make_unique<engine::Engine>(), HostHooks{});
    const AppBackstageServices services(app);
    const BackstageContext view = backstage_context(app, services);
    const backstage::ExamineFile examine;
    std::vector<backstage::AccessEntry> seen;
    // Draws one page body and keeps its access entries for labelled(). The draw callback refers to
    // this call's local state and request, so the frame must run before the call returns, and
    // w.draw must be set again before any later frame.
    const auto draw_page = [&](BackstagePage page, auto body) {
        BackstageState state(page);
        backstage::BackstageRequest request;
        w.draw = [&] {
            const theme::Palette palette = theme::palette(w.context);
            backstage::PageFrame frame{view,    w.context, state,
                                       request, palette,   backstage::backstage_colors(palette),
                                       0,       examine};
            body(frame);
            // The PageFrame ends with the callback, so its entries are copied out here.
            seen = frame.access;
        };
        w.frame();
    };
    const auto labelled = [&](std::string_view label) {
        return std::ranges::any_of(seen, [&](const auto& e) { return e.label == label; });
    };
    // The automatic-save box belongs to the application and stays, while the formulas section
    // needs a document's settings and is left out.
    draw_page(BackstagePage::Options, [](backstage::PageFrame& f) { backstage::options_page(f); });
    EXPECT_TRUE(labelled("Save .xlsx workbooks automatically after every change"));
    EXPECT_FALSE(labelled("Enable iterative calculation"));
    EXPECT_FALSE(labelled("Automatic"));
    draw_page(BackstagePage::Info, [](backstage::PageFrame& f) { backstage::info_page(f); });
    EXPECT_FALSE(labelled("Protect Workbook"));
    EXPECT_FALSE(labelled("Title"));
}

}  // namespace
}  // namespace calvix::ui::test
