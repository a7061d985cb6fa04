// ui/macro_run/tests/macro_run_test.cpp — the macro question made from the
// engine's refusals, answered by keys and clicks in real frames against a
// fake command entry; the run's toast and recent macros; Ctrl+Shift+letter
// lookup; and the reports of a stopped recording.
#include "ui/macro_run/macro_run.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/macros/run/macro_run_entry.h"
#include "model/macros/macro.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/app/tests/windows_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/i18n/tr.h"

namespace calvix::ui {
namespace {

using test::key;
using toolkit::Key;

// The macro paths over `app` for the one call they are handed to, on the
// App's own services.
struct MacroPaths {
    // Members are built in declaration order, so `services` exists before `context` is made from
    // it. Swapping the two declarations would hand `macro_run_context` an object whose constructor
    // has not run.
    explicit MacroPaths(App& app) : services(app), context(macro_run_context(app, services)) {}
    // A copy's context would still have been made from the source's services rather than from its
    // own, so copying is ruled out.
    MacroPaths(const MacroPaths&) = delete;
    // Lets a temporary `MacroPaths(app)` stand where a `const MacroRunContext&` is expected. The
    // temporary lives to the end of the full expression, so the reference holds for that call and
    // must not be kept by a test.
    operator const MacroRunContext&() const { return context; }
    AppMacroRunServices services;
    MacroRunContext context;
};

// An App whose macro commands a script answers: each call is recorded and
// answered by the next reply queued for its id (success when none waits).
struct MacroRun : ::testing::Test {
    test::AppFixture f;
    // In the order the calls arrived, refused ones included, so a command that was asked about and
    // then approved shows up as two entries: the bare parameters first, then the same with the
    // answer added.
    std::vector<std::pair<std::string, Json>> calls;
    // One queue per command id, taken from the front. Refusals and results share it, so the order
    // in which a test queues them is the order in which successive calls of that command meet
    // them.
    std::map<std::string, std::vector<CommandOutcome>> replies;

    // Installs the question's window, so that frames can draw and answer it, and puts the script
    // in the command entry's place. The runner captures `this`, so it may be called only while the
    // fixture lives.
    MacroRun() {
        install_macro_run(f.app);
        f.app.editors.macro_command_runner = [this](const std::string& id,
                                                    Json params) -> CommandOutcome {
            // Recorded before a reply is chosen, so the call counts whatever its outcome.
            calls.emplace_back(id, params);
            // `operator[]` creates an empty queue for an id no test has prepared, which then
            // counts as a plain success with an empty object.
            auto& queue = replies[id];
            if (queue.empty()) return Json::object();
            // The reply is copied out first, because erasing the front element ends its life and
            // shifts the others down.
            CommandOutcome next = queue.front();
            queue.erase(queue.begin());
            return next;
        };
    }
    void refuse(const std::string& id, engine::CommandError error) {
        replies[id].push_back(std::unexpected(std::move(error)));
    }
    void answer(const std::string& id, Json result) { replies[id].push_back(std::move(result)); }

    static ImGuiWindow* question_window() {
        // ImGui takes the window's identity from the part starting at `###`, so the lookup works
        // whatever title is shown. It gives null until the window has first been drawn, and still
        // finds the window after it has closed, which is why some tests also ask for `Active`.
        return ImGui::FindWindowByName("###calvix.macro_question");
    }
    // The centre of the question's button `index` (the last index is Cancel),
    // found from the row's right end as the row lays them out.
    ImVec2 button_centre(std::size_t index) {
        ImGuiWindow* w = question_window();
        EXPECT_TRUE(w);
        const ImGuiStyle& style = ImGui::GetStyle();
        const auto width = [&](const std::string& label, float least) {
            // A button is as wide as its text plus the frame padding on both sides, but no
            // narrower than `least`.
            return std::max(ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2, least);
        };
        const std::vector<QuestionButton>& buttons = f.app.editors.macro_question->buttons;
        // The row is taken to be 400 wide inside the window's padding: with the window at x = 100
        // and a padding of 8, its right end is at 508.
        float right = w->Pos.x + style.WindowPadding.x + 400;
        // The row is the last thing in the window, so its middle lies half a frame height above
        // the bottom padding.
        const float y = w->Pos.y + w->Size.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
        // Cancel has no least width here, unlike the 72 of the answer buttons.
        const float cancel = width("Cancel", 0);
        if (index == buttons.size()) return ImVec2(right - cancel / 2, y);
        right -= cancel;
        // Walks leftwards from Cancel, from the last button to the first. For index 1 of three,
        // `right` passes Cancel and button 2 with the spacing between them, then the centre is
        // half of button 1's width further left. Testing `i-- > 0` lets the unsigned index stop
        // after 0 without wrapping.
        for (std::size_t i = buttons.size(); i-- > 0;) {
            right -= style.ItemSpacing.x;
            const float b = width(buttons[i].label, 72);
            if (i == index) return ImVec2(right - b / 2, y);
            right -= b;
        }
        // Reached only for an index beyond Cancel.
        return ImVec2();
    }
};

// Checks how a refusal becomes wording and buttons. A conflict in "macro.run" gives the three ways
// of placing the data, a confirmation of another command gives a single "OK", and an approval
// gives a single "Run". The last case has "confirm:" inside an approval's text and must still be
// treated as an approval.
TEST(MacroQuestionText, ComesFromTheRefusalWithoutTheRunAgainClause) {
    struct Case {
        std::string command;
        engine::CommandError error;
        std::string message;
        std::vector<QuestionButton> buttons;
    };
    // The order matters twice: it is the reading order of the row, and the first entry is the one
    // Enter takes. The object beside each label holds the parameters added to the command when
    // that button is chosen.
    const std::vector<QuestionButton> conflict = {
        {"Overwrite", Json{{"onConflict", "overwrite"}}},
        {"Shift Down", Json{{"onConflict", "shiftDown"}}},
        {"Shift Right", Json{{"onConflict", "shiftRight"}}}};
    const Case cases[] = {
        {"macro.run",
         engine::CommandError::confirm(
             "Macro 'Macro1' would write over cells that hold data (A1:B2). Overwrite them, or "
             "run again with onConflict shiftDown, shiftRight or fail"),
         "Macro 'Macro1' would write over cells that hold data (A1:B2). Overwrite them, or move "
         "the data out of the way?",
         conflict},
        // Without " Overwrite them" the whole text stands, trailing stops cut.
        {"macro.run", engine::CommandError::confirm("Cells in the way. ."),
         "Cells in the way. Overwrite them, or move the data out of the way?", conflict},
        {"data.sort",
         engine::CommandError::confirm("Replace the contents?"),
         "Replace the contents?",
         {{"OK", Json{{"overwrite", true}}}}},
        {"macro.run",
         engine::CommandError::approve("The macro runs file.save."),
         "The macro runs file.save.",
         {{"Run", Json{{"approve", true}}}}},
        {"macro.run",
         engine::CommandError::approve("Both confirm: here"),
         "Both confirm: here",
         {{"Run", Json{{"approve", true}}}}},
    };
    for (const Case& c : cases) {
        // A fresh App per case, so a question left by an earlier case can't satisfy the checks of
        // the next.
        test::AppFixture f;
        ASSERT_TRUE(ask_macro_question(MacroPaths(f.app), "Run Macro", c.command,
                                       Json{{"name", "Macro1"}}, c.error))
            << c.error.text();
        const MacroQuestion& q = *f.app.editors.macro_question;
        EXPECT_EQ(q.message, c.message) << c.error.text();
        EXPECT_EQ(q.buttons, c.buttons) << c.error.text();
        EXPECT_EQ(q.command, c.command);
        // The question keeps the parameters as they were sent; the answer's own are added only
        // once a button is chosen.
        EXPECT_EQ(q.params, (Json{{"name", "Macro1"}}));
        // The document is noted with the question, which lets a late answer be turned down when
        // another workbook has become active.
        EXPECT_EQ(q.document, (*f.app.engine->active_document())->id);
    }
    test::AppFixture f;
    EXPECT_FALSE(ask_macro_question(
        MacroPaths(f.app), "Run Macro", "macro.run", Json::object(),
        engine::CommandError::message("command `macro.run`: no macro called \u201CX\u201D")));
    EXPECT_FALSE(f.app.editors.macro_question);
    // A message worded like a question asks nothing: the kind decides.
    EXPECT_FALSE(ask_macro_question(
        MacroPaths(f.app), "Run Macro", "macro.run", Json::object(),
        engine::CommandError::message("confirm: Replace? (run again with `overwrite: true`)")));
    EXPECT_FALSE(f.app.editors.macro_question);
}

TEST_F(MacroRun, AChosenConflictAnswerRunsTheCommandAgainOnceWithIt) {
    // Two replies wait under the same id: the first run is refused and the run after the answer
    // succeeds.
    refuse("macro.run",
           engine::CommandError::confirm(
               "Macro 'Macro1' would write over cells that hold data (A1:B2). Overwrite them"));
    answer("macro.run", Json{{"macro", "Macro1"}, {"ran", 3}});
    // Nothing is returned although nothing failed for good: the outcome is now the question, so a
    // caller can't read an empty result as an error.
    EXPECT_EQ(run_with_confirmation(MacroPaths(f.app), "Run Macro", "macro.run",
                                    Json{{"name", "Macro1"}}),
              std::nullopt);
    ASSERT_TRUE(f.app.editors.macro_question);
    EXPECT_FALSE(f.app.message_box);
    // The window must have been drawn before `button_centre` can read its position and size.
    f.frames(2);
    ASSERT_TRUE(question_window());
    // Index 1 is "Shift Down", so a mistake in the row's order or widths shows up as the wrong
    // `onConflict` below.
    f.click(button_centre(1));
    EXPECT_FALSE(f.app.editors.macro_question);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, "macro.run");
    // The answer joins the original parameters and replaces none of them: the name is still there
    // beside `onConflict`.
    EXPECT_EQ(calls[1].second, (Json{{"name", "Macro1"}, {"onConflict", "shiftDown"}}));
    ASSERT_TRUE(f.app.toast);
    EXPECT_EQ(f.app.toast->text, "Ran macro \u201CMacro1\u201D (3 steps)");
    EXPECT_EQ(f.app.editors.recent_macros, std::vector<std::string>{"Macro1"});
    // More frames without input show that the answered question is gone and isn't acted on again.
    f.frames(3);
    EXPECT_EQ(calls.size(), 2u) << "the answer runs the command exactly once";
}

TEST_F(MacroRun, CancelAndEscapeRunNothingAndEnterTakesTheFirstButton) {
    for (const Key k : {Key::Escape, Key::Enter}) {
        // Both keys share one fixture, so the record is emptied to make the counts below hold for
        // this pass alone.
        calls.clear();
        // One refusal is queued per pass. After Enter the second call finds the queue empty and
        // succeeds, which ends the exchange without a new question.
        refuse("macro.run", engine::CommandError::approve("It runs file.save."));
        run_macro_by_name(MacroPaths(f.app), "Tidy");
        f.frames(2);
        f.frame(key(k));
        f.frames(1);
        EXPECT_FALSE(f.app.editors.macro_question);
        if (k == Key::Escape) {
            EXPECT_EQ(calls.size(), 1u);
        } else {
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[1].second, (Json{{"name", "Tidy"}, {"approve", true}}));
        }
    }
    calls.clear();
    refuse("macro.run", engine::CommandError::confirm("x"));
    run_macro_by_name(MacroPaths(f.app), "Tidy");
    f.frames(2);
    // A conflict question has three answers, at 0 to 2, so index 3 is Cancel.
    f.click(button_centre(3));
    EXPECT_FALSE(f.app.editors.macro_question);
    EXPECT_EQ(calls.size(), 1u) << "Cancel runs nothing";
}

// Walks one command through three refusals: approval, then conflict, then a plain error. Each
// answer is added to the parameters of the question it belongs to, so the third call carries both.
TEST_F(MacroRun, ASecondRefusalAsksAgainAndAnOrdinaryErrorIsTheMessageBox) {
    refuse("macro.run", engine::CommandError::approve("It saves."));
    refuse("macro.run", engine::CommandError::confirm("Data in A1. Overwrite them?"));
    refuse("macro.run",
           engine::CommandError::message("command `macro.run`: the sheet is protected"));
    run_macro_by_name(MacroPaths(f.app), "Tidy");
    f.frames(2);
    f.frame(key(Key::Enter));
    f.frames(1);
    ASSERT_TRUE(f.app.editors.macro_question);
    // Three buttons tell the conflict question from the approval before it, which had one.
    EXPECT_EQ(f.app.editors.macro_question->buttons.size(), 3u);
    // The approval already given stays in the new question's parameters. Without it the next run
    // would be refused for approval again, and the two questions would take turns forever.
    EXPECT_EQ(f.app.editors.macro_question->params, (Json{{"name", "Tidy"}, {"approve", true}}));
    f.frame(key(Key::Enter));
    f.frames(1);
    EXPECT_FALSE(f.app.editors.macro_question);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].second,
              (Json{{"name", "Tidy"}, {"approve", true}, {"onConflict", "overwrite"}}));
    ASSERT_TRUE(f.app.message_box);
    // The box shows the engine's text without the "command `macro.run`: " in front, under the
    // title that the first call gave, two questions earlier.
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Run Macro", "the sheet is protected"}));
}

// What the caller's follow-up is handed: the reply, or the error that went
// to the message box with its data (the step it names); a question is
// neither.
struct FollowedUp {
    std::optional<Json> reply;
    // A copy, because the error handed to the follow-up lives only during the call.
    std::optional<engine::CommandError> failure;
    // Counted so that a follow-up called twice, or not at all, is noticed even when the reply and
    // the failure look right.
    int calls = 0;
    // The returned function writes through `this`, so the object must stay where it is and outlive
    // the run, including the frames a sliced run takes.
    RunFollowUp then() {
        return [this](const std::optional<Json>& r, const engine::CommandError* error) {
            ++calls;
            reply = r;
            // Cleared when no error came, so a stale failure from an earlier call can't remain.
            failure = error ? std::optional(*error) : std::nullopt;
        };
    }
};

// Goes through the three outcomes in turn: an error, a question and a success. The follow-up is
// called once for each, and for the question it gets neither a reply nor an error.
TEST_F(MacroRun, TheFollowUpGetsTheErrorThatWentToTheMessageBox) {
    refuse("macro.run",
           engine::CommandError::message("command `macro.run`: no sheet").with_step("2.then.1"));
    FollowedUp failed;
    EXPECT_FALSE(run_with_confirmation(MacroPaths(f.app), "Run Macro", "macro.run",
                                       Json{{"name", "Tidy"}}, failed.then()));
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.reply);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->step(), "2.then.1");
    // The follow-up sees the whole text, prefix included, while the message box gets the shortened
    // one.
    EXPECT_EQ(failed.failure->text(), "command `macro.run`: no sheet");
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Run Macro", "no sheet"}));
    // Emptied so that the check after the question below speaks of that run alone.
    f.app.message_box.reset();

    refuse("macro.run",
           engine::CommandError::confirm("Data in A1. Overwrite them?").with_step("3"));
    FollowedUp asked;
    run_with_confirmation(MacroPaths(f.app), "Run Macro", "macro.run", Json{{"name", "Tidy"}},
                          asked.then());
    EXPECT_EQ(asked.calls, 1);
    EXPECT_FALSE(asked.reply);
    EXPECT_FALSE(asked.failure) << "a question went to no message box";
    EXPECT_TRUE(f.app.editors.macro_question);
    EXPECT_FALSE(f.app.message_box);
    f.app.editors.macro_question.reset();

    answer("macro.run", Json{{"macro", "Tidy"}, {"ran", 2}});
    FollowedUp ran;
    run_with_confirmation(MacroPaths(f.app), "Run Macro", "macro.run", Json{{"name", "Tidy"}},
                          ran.then());
    EXPECT_EQ(ran.calls, 1);
    EXPECT_EQ(ran.reply, (Json{{"macro", "Tidy"}, {"ran", 2}}));
    EXPECT_FALSE(ran.failure);
}

// Two modal windows could both react to the same Enter. The question therefore isn't shown while a
// message box is open, and the key that closes the box must not also approve the macro.
TEST_F(MacroRun, TheQuestionWaitsBehindAMessageBox) {
    f.app.message_box = MessageBox{"Tessary", "Something else"};
    refuse("macro.run", engine::CommandError::approve("It saves."));
    run_macro_by_name(MacroPaths(f.app), "Tidy");
    f.frames(2);
    // The lookup gives null for a window never drawn, so the pointer is tested before `Active` is
    // read.
    EXPECT_FALSE(question_window() && question_window()->Active);
    f.frame(key(Key::Enter));  // closes the message box only
    f.frames(1);
    EXPECT_FALSE(f.app.message_box);
    ASSERT_TRUE(f.app.editors.macro_question);
    // Still the one refused call: Enter went to the message box and the question is waiting
    // unanswered.
    EXPECT_EQ(calls.size(), 1u);
    f.frames(1);
    EXPECT_TRUE(question_window() && question_window()->Active);
}

TEST_F(MacroRun, AnAnswerAfterSwitchingWorkbooksRunsNothing) {
    refuse("macro.run", engine::CommandError::approve("It saves."));
    run_macro_by_name(MacroPaths(f.app), "Tidy");
    // Read before "file.new", which makes another workbook the active one.
    const std::string first = (*f.app.engine->active_document())->display_name();
    f.run("file.new");
    f.frames(2);
    // Enter would approve the run, but the workbook the question was about is no longer active.
    // The question is dropped and the message box explains why, instead of the macro name being
    // looked up in the wrong workbook.
    f.frame(key(Key::Enter));
    f.frames(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(f.app.editors.macro_question);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Run Macro");
    EXPECT_EQ(f.app.message_box->text, "The question was about \u201C" + first +
                                           "\u201D, which is no longer the active workbook, so "
                                           "nothing was done.");
}

// Covers where the name and the count come from. The result's "macro" wins over the parameters'
// "name", which is used when the result has none, and a "ran" that isn't a whole number, such as
// 2.5, is reported as 0 steps.
TEST_F(MacroRun, ARunIsReportedAndRemembered) {
    struct Case {
        Json params, result;
        std::optional<std::string> toast;
    };
    // A stopped run is still remembered as recent, though its toast gives the reason instead of a
    // count. With no name in either object there is neither a toast nor a recent entry.
    const Case cases[] = {
        {Json{{"name", "a"}}, Json{{"macro", "Tidy"}, {"ran", 1}},
         "Ran macro \u201CTidy\u201D (1 step)"},
        {Json{{"name", "Tidy"}}, Json{{"ran", 0}}, "Ran macro \u201CTidy\u201D (0 steps)"},
        {Json{{"name", "Tidy"}}, Json{{"ran", 2.5}}, "Ran macro \u201CTidy\u201D (0 steps)"},
        {Json{{"name", "Tidy"}}, Json{{"ran", 2}, {"stopped", "Step 2: no sheet"}},
         "Macro \u201CTidy\u201D stopped: Step 2: no sheet"},
        {Json::object(), Json{{"ran", 2}}, std::nullopt},
    };
    for (const Case& c : cases) {
        f.app.toast.reset();
        f.app.editors.recent_macros.clear();
        note_macro_command_result(MacroPaths(f.app), "macro.run", c.params, c.result);
        EXPECT_EQ(f.app.toast ? std::optional(f.app.toast->text) : std::nullopt, c.toast);
        EXPECT_EQ(f.app.editors.recent_macros.size(), c.toast ? 1u : 0u);
    }
    f.app.editors.recent_macros.clear();
    // After "g" the list is full: g, f, e, d, c, b, a, Tidy. "TIDY" removes "Tidy" and goes to the
    // front in its new spelling, still eight entries; "h" then pushes out "a", the oldest.
    for (const char* name : {"Tidy", "Tidy", "a", "b", "c", "d", "e", "f", "g", "TIDY", "h"})
        remember_recent_macro(MacroPaths(f.app), name);
    EXPECT_EQ(f.app.editors.recent_macros,
              (std::vector<std::string>{"h", "TIDY", "g", "f", "e", "d", "c", "b"}));
    // A debugger result is left for the step editor to pick up, and needs no macro name.
    note_macro_command_result(MacroPaths(f.app), "macro.debug", Json::object(),
                              Json{{"paused", true}});
    ASSERT_TRUE(f.app.editors.pending_debug_reply);
    EXPECT_EQ(*f.app.editors.pending_debug_reply, (Json{{"paused", true}}));
}

TEST_F(MacroRun, TheWorkbooksMacroEntriesKeepTheirStoredOrder) {
    EXPECT_TRUE(workbook_macro_entries(*f.app.engine).empty());
    auto& macros = (*f.app.engine->active_document())->workbook_mut().macros.write();
    model::Macro tidy = model::Macro::named("Tidy");
    tidy.description = "Trims every cell";
    tidy.shortcut = "Ctrl+Shift+T";
    // "Zeta" stands before "Tidy", so a list sorted by name would fail the comparison.
    macros = {model::Macro::named("Zeta"), tidy};
    EXPECT_EQ(workbook_macro_entries(*f.app.engine),
              (std::vector<WorkbookMacroEntry>{{"Zeta", "", std::nullopt},
                                               {"Tidy", "Trims every cell", "Ctrl+Shift+T"}}));
    // Another workbook active: its own list, here empty.
    f.run("file.new");
    EXPECT_TRUE(workbook_macro_entries(*f.app.engine).empty());
    // No document at all.
    f.run("file.close", Json{{"force", true}});
    f.run("file.close", Json{{"force", true}});
    EXPECT_FALSE(f.app.engine->active_document());
    EXPECT_TRUE(workbook_macro_entries(*f.app.engine).empty());
}

// Sets up one macro for each way a lookup can go: no shortcut, two macros on the same letter, a
// letter the program keeps for itself, and a sign that is no letter.
TEST_F(MacroRun, ShortcutLettersFindTheFirstMacroOutsideTheProgramsOwn) {
    auto& macros = (*f.app.engine->active_document())->workbook_mut().macros.write();
    const auto add = [&](std::string name, std::optional<std::string> shortcut) {
        model::Macro m;
        m.name = std::move(name);
        m.shortcut = std::move(shortcut);
        macros.push_back(std::move(m));
    };
    add("NoKey", std::nullopt);
    add("First", "Ctrl+Shift+Q");
    // Takes the same letter as "First" in another case. The earlier macro in stored order wins.
    add("Second", "ctrl+shift+q");
    // Stored on the macro, yet never found: S is among the program's own Ctrl+Shift letters, so
    // the lookup gives none and the key stays free for the program.
    add("Saver", "Ctrl+Shift+S");
    add("Odd", "Ctrl+Shift+%");
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"Q", "First"}, {"S", std::nullopt}, {"W", std::nullopt}, {"Num1", std::nullopt}};
    for (const auto& [k, name] : cases)
        EXPECT_EQ(macro_for_shortcut_key(*f.app.engine, k), name) << k;
    // False tells the caller that the key wasn't used, and no command may have been sent.
    EXPECT_FALSE(run_macro_for_shortcut_key(MacroPaths(f.app), "S"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(run_macro_for_shortcut_key(MacroPaths(f.app), "Q"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::pair<std::string, Json>{"macro.run", Json{{"name", "First"}}}));
}

// The Open dialog, the recent list and the command line open a file through
// open_file; a dropped file comes with its window's frame. Each way, the
// file's macro asks before its shortcut or its name runs it, and runs once
// approved.
TEST(MacroRunOfAnOpenedFile, AsksForApprovalWhicheverWayTheFileCameIn) {
    // These tests run real macros, so the runtime has to be registered. The registration outlasts
    // a single App, hence the guard below, whose destructor takes it back even when an `ASSERT`
    // leaves the test early.
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    struct Unregister {
        ~Unregister() { engine::register_macro_runtime(nullptr); }
    } unregister;
    engine::TempFolder dir;
    const std::string path = dir.file("book.json");
    {
        // The workbook is written by an engine of its own, which is gone before the App opens the
        // file, so the macro reaches the App through the file alone.
        engine::Engine maker;
        engine::new_blank_workbook(maker);
        const Json macro = {
            {"name", "Tidy"},
            {"shortcut", "Ctrl+Shift+M"},
            {"steps", {{{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "ran"}}}}}}};
        ASSERT_TRUE(engine::run_command(maker, "macro.save", {{"macro", macro}}));
        ASSERT_TRUE(engine::run_command(maker, "file.save", {{"path", path}}));
    }
    // Row and column count from 0, so (1, 1) is B2, the cell the macro writes. It shows whether a
    // step has run.
    const auto b2 = [](const App& app) {
        return (*app.engine->active_document())->workbook().sheet(0).value_at(1, 1);
    };
    // Its shortcut and its name both ask, and neither runs a step.
    const auto expect_asked = [&](App& app) {
        // Makes sure the file has become the active workbook, since both the shortcut and the name
        // are looked up there.
        ASSERT_EQ((*app.engine->active_document())->display_name(), "book.json");
        const std::function<void()> runs[] = {
            [&] { EXPECT_TRUE(run_macro_for_shortcut_key(MacroPaths(app), "M")); },
            [&] { run_macro_by_name(MacroPaths(app), "Tidy"); },
        };
        for (const auto& run : runs) {
            // Cleared before each way of running, so the second must raise its own question and
            // can't pass on the first one's.
            app.editors.macro_question.reset();
            run();
            ASSERT_TRUE(app.editors.macro_question);
            EXPECT_EQ(app.editors.macro_question->message,
                      "Run macro 'Tidy'? It came with a workbook you opened.");
            EXPECT_TRUE(b2(app).is_empty());
        }
    };
    {
        SCOPED_TRACE("opened");
        test::AppFixture f;
        install_macro_run(f.app);
        f.app.open_file(path);
        expect_asked(f.app);
        f.frames(2);
        // Answers the question left by the last of the two runs. The approval lets the macro write
        // B2.
        f.frame(key(Key::Enter));
        f.frames(1);
        EXPECT_FALSE(f.app.editors.macro_question);
        EXPECT_EQ(b2(f.app).to_text().value_or(""), "ran");
    }
    {
        SCOPED_TRACE("dropped");
        test::WindowsFixture w;
        install_macro_run(w.app);
        // The path is handed to the fake surface and arrives with the next frame, as a file
        // dropped on the window would.
        w.surface.root_dropped = {path};
        w.frame();
        expect_asked(w.app);
    }
}

TEST_F(MacroRun, StoppingARecordingReportsWhatWasSaved) {
    // Queues the four endings of a recording: saved but without its shortcut, saved, ended with
    // nothing saved, and refused by the engine.
    answer("macro.record",
           Json{{"saved", "Tidy"}, {"steps", 3}, {"shortcutDropped", "Ctrl+Shift+Q"}});
    answer("macro.record", Json{{"saved", "One"}, {"steps", 1}});
    answer("macro.record", Json::object());
    refuse("macro.record",
           engine::CommandError::message("command `macro.record`: nothing is being recorded"));
    const char* toasts[] = {
        "Saved macro \u201CTidy\u201D (3 steps) without Ctrl+Shift+Q: another macro took it "
        "while recording",
        "Saved macro \u201COne\u201D (1 step)", "Recording stopped"};
    for (const char* toast : toasts) {
        stop_macro_recording(MacroPaths(f.app));
        ASSERT_TRUE(f.app.toast);
        EXPECT_EQ(f.app.toast->text, toast);
    }
    // Saved macros join the recent ones with the newest first. The third reply names no macro and
    // so adds nothing.
    EXPECT_EQ(f.app.editors.recent_macros, (std::vector<std::string>{"One", "Tidy"}));
    stop_macro_recording(MacroPaths(f.app));
    EXPECT_EQ(*f.app.message_box, (MessageBox{"Record Macro", "nothing is being recorded"}));
    EXPECT_EQ(calls.back().second, (Json{{"stop", true}}));
}

// A run carried out in slices with the real runtime hands its follow-up the
// engine's error, which names the failed step.
TEST(SlicedMacroRuns, TheFollowUpGetsTheFailedStep) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    struct Unregister {
        ~Unregister() { engine::register_macro_runtime(nullptr); }
    } unregister;
    // A plain App without the scripted runner: the commands reach the real engine.
    test::AppFixture f;
    install_macro_run(f.app);
    // No command has this id, so the step fails when the run gets to it.
    const Json fail = {{"type", "command"}, {"id", "no.such"}};
    // B5 is empty in the new workbook, so the condition holds and the "then" branch runs. The
    // failing step is the first of that branch within the first step, which gives the path
    // "1.then.1".
    const Json macro = {
        {"name", "Deep"},
        {"steps", {{{"type", "if"}, {"cell", "B5"}, {"op", "empty"}, {"then", {fail}}}}}};
    ASSERT_FALSE(f.run("macro.save", {{"macro", macro}}).contains("error"));
    FollowedUp followed;
    // With `onConflict` already given, the run has no conflict question to ask and its outcome is
    // the step's error.
    run_with_confirmation(MacroPaths(f.app), "Run Macro", "macro.run",
                          Json{{"name", "Deep"}, {"onConflict", "overwrite"}}, followed.then());
    // The limit of 20 frames turns a run that never ends into a failed check instead of a hanging
    // test.
    for (int i = 0; i < 20 && f.app.command_in_slices(); ++i) f.frame();
    EXPECT_EQ(followed.calls, 1);
    ASSERT_TRUE(followed.failure);
    EXPECT_EQ(followed.failure->step(), "1.then.1");
    ASSERT_TRUE(f.app.message_box);
    EXPECT_TRUE(
        f.app.message_box->text.starts_with("Macro 'Deep' stopped. Step 1.then.1 (no.such): "))
        << f.app.message_box->text;
    // The box and the follow-up come from the same error and differ only in the command prefix.
    EXPECT_EQ(f.app.message_box->text, strip_command_prefix(followed.failure->text()));
}

// A long run, plain or in the debugger, goes on over frames with the real
// runtime: the window's frames come while the workbook is left alone, and
// Esc in a frame ends the run at its next step, taken back whole, the
// message saying so.
TEST(LongMacroRuns, GoOnOverFramesAndEscEndsThem) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    struct Unregister {
        ~Unregister() { engine::register_macro_runtime(nullptr); }
    } unregister;
    test::AppFixture f;
    install_macro_run(f.app);
    // Each write makes the sheet count a long column again.
    f.run("cell.set", {{"cell", "C1"}, {"input", "=SUMPRODUCT(--(A1:A200000<>\"\"))"}});
    const Json write = {
        {"type", "command"}, {"id", "cell.set"}, {"params", {{"cell", "row"}, {"value", 1}}}};
    const Json macro = {
        {"name", "Spin"},
        {"steps", {{{"type", "repeat"}, {"over", "A1:A5000"}, {"max", 5000}, {"body", {write}}}}}};
    ASSERT_FALSE(f.run("macro.save", {{"macro", macro}}).contains("error"));
    const std::string stopped = "The macro was stopped by the user. Nothing was changed.";

    // The plain run.
    run_macro_by_name(MacroPaths(f.app), "Spin");
    // Still going after the call returned, so the run has outlasted its first slice.
    ASSERT_TRUE(f.app.command_in_slices());
    f.frames(3);
    // After three frames it must still be running, or the Esc below would prove nothing.
    ASSERT_TRUE(f.app.command_in_slices());
    EXPECT_FALSE(f.app.message_box);
    f.frame({key(Key::Escape)});
    EXPECT_FALSE(f.app.command_in_slices());
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Run Macro");
    EXPECT_TRUE(f.app.message_box->text.starts_with("Macro 'Spin' stopped. Step 1.1: "))
        << f.app.message_box->text;
    EXPECT_TRUE(f.app.message_box->text.ends_with(stopped)) << f.app.message_box->text;
    // A1 is the first cell of the range the macro repeats over, so its being empty again shows
    // that the stopped run was taken back.
    EXPECT_TRUE(f.value("A1").is_null());
    // Emptied before the debugger's part, which reports through its reply instead.
    f.app.message_box.reset();

    // The debugger's Continue (started without the trial run of the output
    // check, so the start ends at once).
    ASSERT_TRUE(run_with_confirmation(
        MacroPaths(f.app), "Debug Macro", "macro.debug",
        Json{{"name", "Spin"}, {"action", "start"}, {"onConflict", "overwrite"}}));
    // Nothing is returned because the run goes on over frames; its reply comes later through
    // `pending_debug_reply`.
    EXPECT_FALSE(run_with_confirmation(MacroPaths(f.app), "Debug Macro", "macro.debug",
                                       Json{{"action", "continue"}}));
    ASSERT_TRUE(f.app.command_in_slices());
    f.frames(3);
    f.frame({key(Key::Escape)});
    EXPECT_FALSE(f.app.command_in_slices());
    ASSERT_TRUE(f.app.editors.pending_debug_reply);
    const Json& reply = *f.app.editors.pending_debug_reply;
    // The start of the debugger also leaves a reply waiting, so being present isn't enough. The
    // state "failed" and the closing words identify this reply as the one from the stopped
    // Continue.
    EXPECT_EQ(reply.value("state", ""), "failed") << reply.dump();
    EXPECT_TRUE(reply.value("message", "").ends_with(stopped)) << reply.dump();
    // The engine must hold no run once Esc has ended it.
    EXPECT_FALSE(f.app.engine->macro_run);
    EXPECT_TRUE(f.value("A1").is_null());
}

}  // namespace
}  // namespace calvix::ui
