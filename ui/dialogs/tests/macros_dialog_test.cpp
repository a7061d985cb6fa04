// ui/dialogs/tests/macros_dialog_test.cpp — the Macros dialog's matching and
// buttons over a workbook's macros and scripts, its options view, its
// closing on a workbook switch, the script trust bar and the shortcut
// field; the Record Macro dialog's checks, what OK sends and stopping a
// recording by asking for the dialog again.
#include "ui/dialogs/macros/macros_dialog.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/macros/run/macro_run_entry.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/dialogs/macros/record_macro.h"
#include "ui/dialogs/macros/trust_bar.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

namespace calvix::ui::dialogs {
namespace {

using Button = MacrosButton;
using test::key;

// Fixture for the Macros and Record Macro tests. Each starts with one macro, Report, and one
// script, Tidy, in the workbook, and can look at the dialogs opened through the app and at
// commands caught by a fake runner.
struct MacrosDialog : ::testing::Test {
    test::AppFixture f;
    // The dialogs opened through the App, as [name, params].
    Json opened = Json::array();
    // Commands answered for the dialog, as [id, params]; none unless set.
    std::vector<std::pair<std::string, Json>> calls;

    // The macro runtime is registered for the whole process, not for one app, so the destructor
    // has to take it out again before another test runs.
    MacrosDialog() {
        engine::register_macro_runtime(&engine::tessary_macro_runtime());
        install_dialogs(f.app);
        // The installed hook is wrapped, not replaced: the wrapper notes the request, then calls
        // the original, so dialogs still open as usual.
        auto open = std::move(f.app.panels.open_dialog);
        f.app.panels.open_dialog = [this, open](AppAccess& a, std::optional<DialogId> id,
                                                Json params) {
            // An opening without an id is noted under an empty name. The params are copied into
            // the note first, because the call below moves them away.
            opened.push_back(
                Json::array({(id ? dialog_wire_name(*id) : std::string_view()), params}));
            return open(a, id, std::move(params));
        };
        save_macro("Report", "Monthly figures", "Ctrl+Shift+K");
        f.run(
            "automate.newScript",
            Json{{"name", "Tidy"},
                 {"commands", Json::array({Json{{"command", "cell.set"},
                                                {"params", {{"cell", "C3"}, {"input", "1"}}}}})}});
    }
    ~MacrosDialog() override { engine::register_macro_runtime(nullptr); }
    // ASSERT needs a function returning void, and a failure leaves this helper only, not the test
    // that called it.
    void save_macro(std::string name, std::string description, std::optional<std::string> key) {
        Json macro{{"name", name},
                   {"description", description},
                   {"steps", Json::array({Json{{"type", "command"},
                                               {"id", "cell.set"},
                                               {"params", {{"cell", "B2"}, {"input", "5"}}}}})}};
        // Without a shortcut the key is left out altogether instead of being sent as null.
        if (key) macro["shortcut"] = *key;
        const Json r = f.run("macro.save", Json{{"macro", macro}});
        ASSERT_FALSE(r.contains("error")) << r;
    }
    // From here on the dialog's commands are noted and answered with an empty success; nothing
    // reaches the engine, so a test using this can check only what was sent.
    void fake_commands() {
        f.app.editors.macro_command_runner = [this](const std::string& id,
                                                    Json params) -> CommandOutcome {
            calls.emplace_back(id, params);
            return Json::object();
        };
    }
    // Opened as agents open it, "ui.dialog" handing on its own "name".
    Dialog& open_dialog() {
        auto r = f.app.try_command("ui.dialog", Json{{"name", "macros"}});
        // EXPECT is used because ASSERT cannot return from a function that has a result. The
        // reference returned below holds only until the dialog is closed or opened again.
        EXPECT_TRUE(r && f.app.dialog && f.app.dialog->name == "macros");
        f.frames(2);
        return *f.app.dialog;
    }
    // Built anew on each call, so the rows follow macros and scripts added or deleted since the
    // last one.
    MacrosDialogRows rows() {
        return macros_dialog_entries(test::DialogsHost(f.app), *f.app.dialog);
    }
    // Sets the fields directly, without keys or a frame. The kind is set along with the name
    // because the same text can mean a macro or a script.
    void type(std::string name, bool script = false) {
        f.app.dialog->set_field("name", std::move(name));
        f.app.dialog->set_field("kind", script ? "script" : "macro");
    }
};

TEST_F(MacrosDialog, ListsTheWorkbooksMacrosThenItsScripts) {
    open_dialog();
    const MacrosDialogRows r = rows();
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(macro_row_text(r.entries[0]), "Report    Ctrl+Shift+K");
    EXPECT_EQ(macro_row_text(r.entries[1]), "Tidy    (script, 1 step)");
    // Descriptions run parallel to the entries, so the script, which has none, still needs its
    // empty text to keep the indexes matching.
    EXPECT_EQ(r.descriptions, (std::vector<std::string>{"Monthly figures", ""}));
    EXPECT_FALSE(r.vba);
    EXPECT_EQ(f.app.dialog->current_values()["name"], "Report")
        << "the first macro is selected first";
}

TEST_F(MacrosDialog, ButtonsFollowTheTypedNameAndTheSelectedKind) {
    open_dialog();
    const MacrosDialogRows r = rows();
    // The enabled buttons are collected in this order and compared as a list, so the expected
    // lists below must keep the same order.
    constexpr Button kAll[] = {Button::Run,    Button::StepInto, Button::Edit,  Button::Create,
                               Button::Delete, Button::Options,  Button::Cancel};
    struct Case {
        std::string name;
        bool script;
        std::vector<Button> enabled;
    };
    // Names match whole, ignoring case and outer blanks: "  report " finds Report, while "Tid"
    // finds nothing and leaves Create. A script offers no Step Into, Edit or Options, but keeps
    // Create, since no macro has its name yet. A blank name leaves Cancel alone.
    const Case cases[] = {
        {"REPORT",
         false,
         {Button::Run, Button::StepInto, Button::Edit, Button::Delete, Button::Options,
          Button::Cancel}},
        {"  report ",
         false,
         {Button::Run, Button::StepInto, Button::Edit, Button::Delete, Button::Options,
          Button::Cancel}},
        // A script's name typed looks for a macro first.
        {"Tidy", false, {Button::Create, Button::Cancel}},
        {"Tidy", true, {Button::Run, Button::Create, Button::Delete, Button::Cancel}},
        {"Tid", true, {Button::Create, Button::Cancel}},
        {"", false, {Button::Cancel}},
        {"   ", false, {Button::Cancel}},
    };
    for (const Case& c : cases) {
        std::vector<Button> enabled;
        for (const Button b : kAll)
            if (macros_button_enabled(r, c.name, c.script, b)) enabled.push_back(b);
        EXPECT_EQ(enabled, c.enabled) << "'" << c.name << "' script " << c.script;
    }
}

TEST_F(MacrosDialog, RunClosesTheDialogAndRunsTheMacroAsOneStep) {
    open_dialog();
    type("report");
    // Run returns true and the dialog is gone afterwards; Delete and Options return false and keep
    // it open.
    ASSERT_TRUE(press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Run));
    EXPECT_FALSE(f.app.dialog);
    // The macro runs in slices after the press, so it must be driven to its end before B2 or the
    // toast is looked at.
    f.finish_sliced_run();
    EXPECT_FALSE(f.app.message_box) << (f.app.message_box ? f.app.message_box->text : "");
    EXPECT_EQ(f.value("B2"), 5);
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Ran macro \u201CReport\u201D (1 step)");
    // The recent list holds the name as stored, "Report", not the "report" that was typed.
    EXPECT_EQ(f.app.editors.recent_macros, std::vector<std::string>{"Report"});
    // A single undo has to take back the whole run, leaving B2 empty, which reads as a null value.
    f.run("edit.undo");
    EXPECT_EQ(f.value("B2"), Json());
    // The recent macro is the next opening's first selection.
    save_macro("Aaa", "", std::nullopt);
    // Two macros exist now, so selecting Report again shows that the recent list was used and not
    // merely the sole row.
    open_dialog();
    EXPECT_EQ(f.app.dialog->current_values()["name"], "Report");
    // A name handed to the opening wins over the recent macro.
    f.app.open_dialog(DialogId::Macros, Json{{"name", "Aaa"}});
    EXPECT_EQ(f.app.dialog->current_values()["name"], "Aaa");
}

TEST_F(MacrosDialog, EditorButtonsOpenTheStepEditorWithTheTrimmedName) {
    // Both buttons pass the typed name trimmed but not recased, so "report" is expected and not
    // "Report". The debug flag alone tells stepping from editing.
    const std::pair<Button, Json> cases[] = {
        {Button::StepInto, Json{{"macro", "report"}, {"debug", true}}},
        {Button::Edit, Json{{"macro", "report"}}},
    };
    for (const auto& [button, params] : cases) {
        open_dialog();
        type(" report ");
        // Emptied after the dialog is up and right before the press, so only the opening caused by
        // the button is compared.
        opened = Json::array();
        EXPECT_TRUE(press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), button));
        EXPECT_EQ(opened, Json::array({Json::array({"macroEditor", params})}));
    }
    open_dialog();
    type(" Fresh ");
    opened = Json::array();
    EXPECT_TRUE(
        press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Create));
    // Create hands the name over under "new" instead of "macro", since no macro of that name
    // exists to be loaded.
    EXPECT_EQ(opened, Json::parse(R"([["macroEditor",{"new":"Fresh"}]])"));
}

TEST_F(MacrosDialog, DeleteAsksFirstNamingTheEntryAndTheAnswerDeletesIt) {
    open_dialog();
    // Typed in lower case on purpose: the question and its command must carry the stored spelling,
    // "Tidy".
    type("tidy", true);
    EXPECT_FALSE(
        press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Delete));
    ASSERT_TRUE(f.app.dialog) << "the dialog stays open";
    ASSERT_TRUE(f.app.editors.macro_question);
    // The question carries the command and params to run once it is answered. This reference ends
    // with the question, so it is read before Enter is pressed.
    const MacroQuestion& q = *f.app.editors.macro_question;
    EXPECT_EQ(q.title, "Delete Script");
    EXPECT_EQ(q.message, "Do you want to delete script \u201CTidy\u201D?");
    EXPECT_EQ(q.command, "automate.deleteScript");
    EXPECT_EQ(q.params, (Json{{"name", "Tidy"}}));
    // The single button adds no params of its own to the command.
    EXPECT_EQ(q.buttons, (std::vector<QuestionButton>{{"Delete", Json::object()}}));
    f.frames(2);
    // Enter answers the question and not the dialog behind it: the question goes, the dialog
    // stays, and the script is deleted.
    f.frame(key(toolkit::Key::Enter));
    f.frames(2);
    EXPECT_FALSE(f.app.editors.macro_question);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(rows().entries.size(), 1u) << "the list follows the deletion";
    type("Report");
    press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Delete);
    EXPECT_EQ(f.app.editors.macro_question->title, "Delete Macro");
    EXPECT_EQ(f.app.editors.macro_question->message,
              "Do you want to delete macro \u201CReport\u201D?");
    EXPECT_EQ(f.app.editors.macro_question->command, "macro.delete");
}

// An agent's name and kind show as set until the list next draws, which
// takes a name of another type as the empty text and any kind but "script"
// as "macro".
TEST_F(MacrosDialog, AgentsNameAndKindAsTheListTakesThem) {
    // Pairs the value an agent sets with the value shown after the next drawn frame.
    struct Case {
        const char* key;
        Json set;
        Json drawn;
    };
    const Case cases[] = {
        {"name", "report", "report"},     {"name", 7, ""},
        {"kind", "script", "script"},     {"kind", "odd", "macro"},
        {"kind", Json::array(), "macro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.set.dump());
        // Opened again for every case, so that a value left by the case before cannot pass for the
        // result.
        open_dialog();
        f.app.dialog->set_field(c.key, c.set);
        EXPECT_EQ(f.app.dialog->shown_values()[c.key], c.set) << "until a frame";
        f.frames(1);
        EXPECT_EQ(f.app.dialog->shown_values()[c.key], c.drawn);
    }
}

// The options' OK saves what the boxes hold: a description of another type
// set by an agent is saved empty, and what agents see of the options stays
// after the view closes.
TEST_F(MacrosDialog, OptionsSaveWhatTheBoxesHold) {
    open_dialog();
    type("Report");
    (void)press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Options);
    f.frames(2);
    f.app.dialog->set_field("description", 5);
    // A lower-case letter is shown as "M" after drawing and stored with its modifiers as
    // "Ctrl+Shift+M".
    f.app.dialog->set_field("shortcut", "m");
    EXPECT_EQ(f.app.dialog->shown_values()["description"], 5) << "until a frame";
    // This frame turns the number 5 into the empty text, so the click below saves what the box
    // holds and not the raw value.
    f.frames(1);
    f.click(*f.widget_centre("button:OK"));
    const Json got = f.run("macro.get", Json{{"name", "Report"}});
    EXPECT_EQ(got["description"], "");
    EXPECT_EQ(got["shortcut"], "Ctrl+Shift+M");
    ASSERT_TRUE(f.app.dialog);
    const Json shown = f.app.dialog->shown_values();
    // The "options" key marks the open view, so it goes when OK closes the view, while the two
    // edited fields remain.
    EXPECT_FALSE(shown.contains("options"));
    EXPECT_EQ(shown["shortcut"], "M");
    EXPECT_EQ(shown["description"], "");
}

TEST_F(MacrosDialog, SwitchingWorkbooksClosesIt) {
    open_dialog();
    f.run("file.new");
    // The switch is noticed while frames are drawn, not by the command itself.
    f.frames(2);
    EXPECT_FALSE(f.app.dialog);
}

TEST_F(MacrosDialog, OptionsShowTheLetterAndSaveWithoutTheShortcutWhenCleared) {
    open_dialog();
    type("Report");
    EXPECT_FALSE(
        press_macros_button(test::DialogsHost(f.app), *f.app.dialog, rows(), Button::Options));
    const Json shown = f.app.dialog->shown_values();
    EXPECT_EQ(shown["options"], true);
    // The stored "Ctrl+Shift+K" is cut down to its letter, as the field holds no more than that.
    EXPECT_EQ(shown["shortcut"], "K");
    EXPECT_EQ(shown["description"], "Monthly figures");
    f.frames(2);
    ASSERT_TRUE(f.app.dialog) << "the options view draws";

    // No letter removes the shortcut: the key disappears from the saved macro instead of staying
    // as an empty text.
    EXPECT_TRUE(save_macro_options(test::DialogsHost(f.app), "Report", std::nullopt, "Changed"));
    Json got = f.run("macro.get", Json{{"name", "Report"}});
    EXPECT_FALSE(got.contains("shortcut")) << got;
    EXPECT_EQ(got["description"], "Changed");
    // The letter may come in either case; 'q' is stored as "Ctrl+Shift+Q".
    EXPECT_TRUE(save_macro_options(test::DialogsHost(f.app), "Report", 'q', "Changed"));
    EXPECT_EQ(f.run("macro.get", Json{{"name", "Report"}})["shortcut"], "Ctrl+Shift+Q");

    // Saving to a name that no macro has returns false and says so in a notice, without creating
    // one.
    EXPECT_FALSE(save_macro_options(test::DialogsHost(f.app), "Missing", 'Q', ""));
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Macro Options");
}

TEST_F(MacrosDialog, OptionsShortcutProblems) {
    save_macro("Other", "", "Ctrl+Shift+M");
    struct Case {
        std::string shortcut;
        // Only the beginning of a problem is compared, as some texts go on after it; no value
        // means the letter is accepted.
        std::optional<std::string> starts;
    };
    // Blank counts as no shortcut and passes. "K" is refused although Report itself holds it, and
    // a clash with another macro names that macro.
    const Case cases[] = {
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"Q", std::nullopt},
        {"K", "Ctrl+Shift+K is "},  // the program's own letter, stored before
        {"1", "Use a letter from A to Z."},
        {"s", "Ctrl+Shift+S is "},
        {"m", "Ctrl+Shift+M already runs macro \u201COther\u201D"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem =
            macro_options_problem(test::DialogsHost(f.app), "Report", c.shortcut);
        // Both must agree on whether there is a problem before the text is compared; this also
        // keeps the line below from reading an absent expectation.
        ASSERT_EQ(problem.has_value(), c.starts.has_value()) << c.shortcut;
        if (problem) EXPECT_TRUE(problem->starts_with(*c.starts)) << *problem;
    }
}

TEST_F(MacrosDialog, TheTrustBarShowsOnceForUntrustedScriptsAndTrustingRefreshesTheList) {
    // Only a list holding an entry whose "trusted" is the boolean false shows the bar. The text
    // "false", a plain object and an absent list do not count.
    const std::pair<JsonBox, bool> cases[] = {
        {JsonBox(), false},
        {Json::object(), false},
        {Json::parse(R"([{"name":"A","trusted":"false"}])"), false},
        {Json::parse(R"([{"name":"A","trusted":true}])"), false},
        {Json::parse(R"([{"name":"A","trusted":false},{"name":"B","trusted":false}])"), true},
    };
    for (const auto& [list, shown] : cases) EXPECT_EQ(scripts_untrusted(list), shown);

    (*f.app.engine->active_document())->scripts_trusted = false;
    // The dialog takes its script list when it opens, so the document's flag has to be cleared
    // before this.
    open_dialog();
    ASSERT_TRUE(scripts_untrusted(f.app.dialog->payload));
    // A refusal of the trust itself still refreshes the list.
    f.app.editors.macro_command_runner = [](const std::string&, Json) -> CommandOutcome {
        return std::unexpected(
            engine::CommandError::message("command `automate.trustScripts`: refused"));
    };
    // The payload is passed in to be renewed in place. After the refusal it still reports
    // untrusted scripts, as the document did not change.
    trust_workbook_scripts(test::DialogsHost(f.app), f.app.dialog->payload);
    EXPECT_TRUE(scripts_untrusted(f.app.dialog->payload));
    // Without a runner of its own the dialog's command goes to the engine again, so this second
    // try really changes the flag.
    f.app.editors.macro_command_runner = nullptr;
    trust_workbook_scripts(test::DialogsHost(f.app), f.app.dialog->payload);
    EXPECT_FALSE(scripts_untrusted(f.app.dialog->payload));
}

TEST(ShortcutLetterField, HoldsOneUpperCaseLetter) {
    EXPECT_EQ(ascii_upper("k"), "K");
    // Only ASCII letters change; the two bytes of the accented letter must pass through untouched,
    // or the UTF-8 text would break.
    EXPECT_EQ(ascii_upper("%é"), "%é");
    test::BarFixture f;
    // Both are captured by reference and used on every drawn frame, so they have to live outside
    // the lambda.
    std::string text;
    ImRect field;
    f.draw = [&] {
        shortcut_letter_field(text, "t");
        // Must directly follow the field, because ImGui keeps the rectangle of the last item only.
        field = ImGui::GetCurrentContext()->LastItemData.Rect;
    };
    // The rectangle is known after a frame has drawn the field, and the click below needs it.
    f.frames(2);
    f.click(field.GetCenter());
    // Two letters arrive in one event; the field keeps the first and raises it, so "rs" ends as
    // "R".
    f.settle({toolkit::TextEvent{"rs"}});
    f.frames(2);
    EXPECT_EQ(text, "R");
}

// The same fixture under its own suite name, so Report with its shortcut and the script Tidy exist
// here too.
struct RecordMacro : MacrosDialog {};

TEST_F(RecordMacro, ProposesTheNextFreeNameAndChecksWhatIsTyped) {
    save_macro("Macro1", "", std::nullopt);
    save_macro("macro2", "", "Ctrl+Shift+M");
    auto r = f.app.try_command("ui.dialog", Json{{"name", "recordMacro"}});
    ASSERT_TRUE(f.app.dialog);
    // Taken names are compared without case: Macro1 and macro2 rule out the first two numbers,
    // which leaves 3.
    EXPECT_EQ(f.app.dialog->current_values()["name"], "Macro3");
    f.frames(2);
    ASSERT_TRUE(f.app.dialog) << "the body draws";

    struct Case {
        std::string name, shortcut;
        std::optional<std::string> problem;
    };
    // A blank shortcut is allowed. The name problem quotes the name as typed, "macro1", while the
    // shortcut problem quotes the stored macro that holds the letter.
    const Case cases[] = {
        {"Fresh", "", std::nullopt},
        {"Fresh", "  ", std::nullopt},
        {"Fresh", "Q", std::nullopt},
        {"macro1", "", "A macro called \u201Cmacro1\u201D already exists. Choose another name."},
        {"Fresh", "%", "Use a letter from A to Z for the shortcut."},
        {"Fresh", "m",
         "Ctrl+Shift+M already runs macro \u201Cmacro2\u201D. Choose another letter."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record_macro_problem(*f.app.engine, c.name, c.shortcut), c.problem) << c.name;
    // R is taken by the program itself, not by a macro; only the start of that text is compared.
    const std::optional<std::string> reserved = record_macro_problem(*f.app.engine, "Fresh", "R");
    ASSERT_TRUE(reserved);
    EXPECT_TRUE(reserved->starts_with("Ctrl+Shift+R is ")) << *reserved;
}

TEST_F(RecordMacro, OkSendsTheTrimmedNameAndNoBlankShortcut) {
    fake_commands();
    f.app.editors.record_relative = true;
    // Built by hand and never opened in the app, so no frame cleans the values first and the
    // trimming seen below is done by the start itself.
    Dialog d =
        Dialog::make(DialogId::RecordMacro, "Record Macro",
                     Json{{"name", "  Tally "}, {"shortcut", " "}, {"description", " Adds "}});
    EXPECT_TRUE(start_macro_recording(test::DialogsHost(f.app), d));
    d.set_field("shortcut", " q ");
    EXPECT_TRUE(start_macro_recording(test::DialogsHost(f.app), d));
    ASSERT_EQ(calls.size(), 2u);
    // The name loses its outer blanks, the description keeps them, and the blank shortcut is left
    // out. "relative" comes from the editor setting, not from the dialog.
    EXPECT_EQ(calls[0].second,
              (Json{{"name", "Tally"}, {"description", " Adds "}, {"relative", true}}));
    // The letter is trimmed but passed on in the case it was typed.
    EXPECT_EQ(calls[1].second["shortcut"], "q");
}

// OK in the window sends what the boxes hold after agents' sets: a value of
// another type counts as the empty text once a frame has drawn the boxes.
TEST_F(RecordMacro, OkInTheWindowSendsWhatTheBoxesHold) {
    fake_commands();
    f.app.open_dialog(DialogId::RecordMacro, Json::object());
    f.frames(2);
    f.app.dialog->set_field("name", " Tally ");
    f.app.dialog->set_field("shortcut", 3);
    f.app.dialog->set_field("description", "Adds");
    EXPECT_EQ(f.app.dialog->shown_values()["shortcut"], 3) << "until a frame";
    // Drawing replaces the number 3 by the empty text, which is why the command below carries no
    // shortcut.
    f.frames(1);
    EXPECT_EQ(f.app.dialog->shown_values()["shortcut"], "");
    f.click(*f.widget_centre("button:OK"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "macro.record");
    EXPECT_EQ(calls[0].second.dump(),
              (Json{{"description", "Adds"}, {"name", "Tally"}, {"relative", false}}).dump());
}

TEST_F(RecordMacro, ARefusalIsARecordMacroNoticeAndAskingAgainWhileRecordingSaves) {
    // The refusal is written the way the engine words it, with the command's name in front, to see
    // that the notice drops that part.
    f.app.editors.macro_command_runner = [](const std::string&, Json) -> CommandOutcome {
        return std::unexpected(
            engine::CommandError::message("command `macro.record`: the letter is taken"));
    };
    const Dialog d = Dialog::make(DialogId::RecordMacro, "Record Macro", Json{{"name", "X"}});
    EXPECT_FALSE(start_macro_recording(test::DialogsHost(f.app), d));
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Record Macro", "the letter is taken"}));
    f.app.message_box.reset();
    // Back to the engine's own commands, so that the next start really records.
    f.app.editors.macro_command_runner = nullptr;

    ASSERT_TRUE(start_macro_recording(
        test::DialogsHost(f.app),
        Dialog::make(DialogId::RecordMacro, "Record Macro", Json{{"name", "Rec"}})));
    // Sent through the app while recording, this becomes the one step counted in the toast.
    f.app.dispatch("cell.set", Json{{"cell", "D4"}, {"input", "7"}});
    f.app.open_dialog(DialogId::RecordMacro, Json::object());
    // No dialog may be left over: the request is taken as the wish to stop, and the recording is
    // saved under the name given at its start.
    EXPECT_FALSE(f.app.dialog) << "asking again stops the recording instead";
    EXPECT_FALSE(f.app.engine->recording_start);
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Saved macro \u201CRec\u201D (1 step)");
    // The newly saved macro goes to the front of the recent list, where the Macros dialog looks
    // for its first selection.
    EXPECT_EQ(f.app.editors.recent_macros.front(), "Rec");
}

}  // namespace
}  // namespace calvix::ui::dialogs
