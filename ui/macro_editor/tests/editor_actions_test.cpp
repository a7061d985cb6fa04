// ui/macro_editor/tests/editor_actions_test.cpp — the guard, Save (trim,
// rename, free name, refusals) and Check (save first, step errors, the
// summary) against a host that answers the commands itself.
#include "ui/macro_editor/editor_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::ui {
namespace {

using nlohmann::json;

// One command as the host received it. Calls are kept in the order sent, which is what the tests
// compare to prove that a save or rename came first.
struct Sent {
    std::string id;
    json params;
};

// A host that records each command and answers it from `answers`. A command without an entry
// succeeds with an empty object, so a test sets up only the replies it cares about. Failed
// commands are recorded too, which lets a test tell "sent and refused" from "not sent at all".
class FakeHost final : public MacroEditorHost {
  public:
    // The same id that stored_editor gives its state, so the guard lets actions through until a
    // test changes one of the two.
    std::optional<std::uint64_t> active = 1;
    model::Workbook book;
    std::vector<Sent> sent;
    // Each command's answer: a reply, or an error text.
    std::map<std::string, calvix::Expected<json, std::string>> answers;
    // Title and text of the latest message, each one replacing the one before. Empty means that no
    // message was shown.
    std::optional<std::pair<std::string, std::string>> box;

    std::optional<std::uint64_t> active_document() const override { return active; }
    // Document 1 is the only open one; another id gets an empty name, which stands for a closed
    // workbook.
    std::string document_name(std::uint64_t id) const override {
        return id == 1 ? "Book1.xlsx" : "";
    }
    const model::Workbook* workbook(std::uint64_t id) const override {
        return id == 1 ? &book : nullptr;
    }
    calvix::Expected<json, std::string> run(const std::string& id, json params) override {
        // Recorded before the answer is looked up, so a command that is answered with an error
        // still shows in `sent`.
        sent.push_back({id, params});
        const auto it = answers.find(id);
        // Both arms of the conditional need one common type, so the default success is written out
        // as an Expected.
        return it == answers.end() ? calvix::Expected<json, std::string>(json::object())
                                   : it->second;
    }
    void message(std::string title, std::string text) override {
        box = {std::move(title), std::move(text)};
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.id);
        return out;
    }
};

// An editor for a macro already stored in document 1: saved_name equals the macro's name, so a
// save replaces the stored macro and needs no rename unless the test changes the name.
MacroEditorState stored_editor(std::string name) {
    MacroEditorState state;
    state.document = 1;
    state.macro = model::Macro::named(name);
    state.saved_name = name;
    return state;
}

using Ids = std::vector<std::string>;

TEST(EditorActions, SaveTrimsTheNameAndReplacesTheStoredMacro) {
    FakeHost host;
    MacroEditorState state = stored_editor("Report");
    // Two differences at once: the blanks must be trimmed before the name is compared or sent, and
    // the comparison with "Report" must ignore case.
    state.macro.name = "  report  ";
    state.modified = true;
    ASSERT_TRUE(editor_save_action(host, state));
    // Report to report is the same name: no rename.
    EXPECT_EQ(host.ids(), (Ids{"macro.save"}));
    // A macro with a saved name is stored over itself, so replace is true; the new macro further
    // down sends false.
    EXPECT_EQ(host.sent[0].params.at("replace"), true);
    EXPECT_EQ(host.sent[0].params.at("macro").at("name"), "report");
    EXPECT_EQ(state.macro.name, "report");
    EXPECT_EQ(state.saved_name, "report");
    EXPECT_FALSE(state.modified);
}

TEST(EditorActions, SaveRenamesFirstAndKeepsTheRenameWhenTheSaveFails) {
    FakeHost host;
    // The answer has the "Command `macro.save`: " prefix that a failed command carries. The box
    // must show only the words after it.
    host.answers["macro.save"] = std::unexpected("Command `macro.save`: the disk is full");
    MacroEditorState state = stored_editor("Report");
    state.macro.name = "Totals";
    state.modified = true;
    EXPECT_FALSE(editor_save_action(host, state));
    EXPECT_EQ(host.ids(), (Ids{"macro.rename", "macro.save"}));
    EXPECT_EQ(host.sent[0].params, (json{{"name", "Report"}, {"to", "Totals"}}));
    // The rename had already gone through when the save failed, so saved_name has to follow it. If
    // it stayed "Report", the next save would ask to rename a macro that no longer has that name.
    // The edits are still unsaved, so modified stays true.
    EXPECT_EQ(state.saved_name, "Totals");
    EXPECT_TRUE(state.modified);
    ASSERT_TRUE(host.box);
    EXPECT_EQ(host.box->first, "Save Macro");
    EXPECT_EQ(host.box->second, "the disk is full");
}

TEST(EditorActions, AFailedRenameStoresNothing) {
    FakeHost host;
    host.answers["macro.rename"] = std::unexpected("Command `macro.rename`: no");
    MacroEditorState state = stored_editor("Report");
    state.macro.name = "Totals";
    EXPECT_FALSE(editor_save_action(host, state));
    // The failed rename ends the action before macro.save. The stored macro still has its old
    // name, and saved_name has to keep saying so.
    EXPECT_EQ(host.ids(), (Ids{"macro.rename"}));
    EXPECT_EQ(state.saved_name, "Report");
    EXPECT_EQ(host.box->second, "no");
}

TEST(EditorActions, ANewMacroMustTakeAFreeName) {
    FakeHost host;
    // The state below has no saved_name, so its macro counts as new and its name is compared with
    // the macros of this workbook.
    host.book.macros.write().push_back(model::Macro::named("Tidy"));
    MacroEditorState state;
    state.document = 1;
    state.macro = model::Macro::named("Tidy");
    state.modified = true;
    EXPECT_FALSE(editor_save_action(host, state));
    // The clash is found by reading the workbook, before any command goes out.
    EXPECT_TRUE(host.sent.empty());
    ASSERT_TRUE(host.box);
    EXPECT_EQ(host.box->first, "Save Macro");
    EXPECT_EQ(host.box->second, "A macro called “Tidy” already exists. Choose another name.");

    state.macro.name = "Fresh";
    ASSERT_TRUE(editor_save_action(host, state));
    // With replace false the save does not ask to overwrite a macro. The same state is used after
    // the refusal, so a refused save must not block a later one with a free name.
    EXPECT_EQ(host.sent.back().params.at("replace"), false);
    EXPECT_EQ(state.saved_name, "Fresh");
}

TEST(EditorActions, SaveRefusesWhatCouldNotBeReadBack) {
    // A step with no command id breaks the macro's rules; a huge parameter
    // breaks the size limit. Neither is sent, and the box says why.
    MacroEditorState bad_rule = stored_editor("Fill");
    bad_rule.macro.steps.emplace_back(model::StepKind(model::StepKind::Command{"", JsonValue()}));
    // The rule's own error text is kept, to be compared with the message box at the end of the
    // test.
    const auto rule = bad_rule.macro.validate();
    ASSERT_FALSE(rule);

    MacroEditorState too_big = stored_editor("Fill");
    // The input text alone is kMacroJsonChars characters long, so the keys, quotes and command id
    // around it push the macro's JSON over the limit whatever its value is.
    too_big.macro.steps.emplace_back(model::StepKind(model::StepKind::Command{
        "cell.set",
        JsonValue(json{{"cell", "A1"}, {"input", std::string(model::kMacroJsonChars, 'x')}})}));

    // Each state gets its own host, so a message or command from the first cannot satisfy the
    // checks of the second.
    for (MacroEditorState* state : {&bad_rule, &too_big}) {
        FakeHost host;
        // Set beforehand so that the check after the refused save means something: the flag may be
        // cleared only when the macro was really stored.
        state->modified = true;
        EXPECT_FALSE(editor_save_action(host, *state));
        EXPECT_TRUE(host.sent.empty());
        ASSERT_TRUE(host.box);
        EXPECT_EQ(host.box->first, "Save Macro");
        EXPECT_FALSE(host.box->second.empty());
        EXPECT_TRUE(state->modified);
    }
    FakeHost host;
    editor_save_action(host, bad_rule);
    EXPECT_EQ(host.box->second, rule.error());
}

TEST(EditorActions, GuardNamesTheMacrosWorkbook) {
    FakeHost host;
    // The state belongs to document 1, so with document 2 active the guard must stop the check
    // before it sends anything.
    host.active = 2;
    MacroEditorState state = stored_editor("Fill");
    state.status = "before";
    editor_check_action(host, state);
    EXPECT_TRUE(host.sent.empty());
    ASSERT_TRUE(host.box);
    EXPECT_EQ(host.box->first, "Check Macro");
    EXPECT_EQ(host.box->second,
              "The macro “Fill” is in “Book1.xlsx”. Switch back to it to save, check or run the "
              "macro.");
    // The guard runs before the check writes its outcome, so the earlier status text survives a
    // refusal.
    EXPECT_EQ(state.status, "before");
    EXPECT_FALSE(editor_save_action(host, state));
    // The title comes from the action that was refused, while the text is shared by the actions.
    EXPECT_EQ(host.box->first, "Save Macro");
    // A closed workbook's name is empty.
    state.document = 7;
    // The active document is 1 again but the state now points to 7, so the guard still refuses.
    // The fake host has no name for 7, which leaves the quotes in the text empty.
    host.active = 1;
    EXPECT_FALSE(require_live_document(host, state, "Run Macro"));
    EXPECT_EQ(host.box->second,
              "The macro “Fill” is in “”. Switch back to it to save, check or run the macro.");
}

TEST(EditorActions, CheckSavesFirstOnlyWhenNeeded) {
    struct Case {
        bool modified;
        bool saved;
        bool save_fails;
        Ids ids;
    };
    // A check works on the stored macro, so unsaved edits or a missing saved name force a save
    // first. A stored, unchanged macro goes straight to macro.check, and in the last case the
    // failed save prevents the check, which would otherwise judge the old steps.
    const std::vector<Case> cases = {
        {false, true, false, {"macro.check"}},
        {true, true, false, {"macro.save", "macro.check"}},
        {false, false, false, {"macro.save", "macro.check"}},
        {true, true, true, {"macro.save"}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        if (c.save_fails) host.answers["macro.save"] = std::unexpected("Command `macro.save`: x");
        MacroEditorState state = stored_editor("Fill");
        state.modified = c.modified;
        // Without a saved name the macro is new and needs a free name; the host's workbook has no
        // macros, so "Fill" is accepted.
        if (!c.saved) state.saved_name.reset();
        // A reference box left active must be released by the check in each case, including the
        // one where the save fails.
        state.ref_boxes.active = "step:1:cell";
        editor_check_action(host, state);
        EXPECT_EQ(host.ids(), c.ids);
        EXPECT_FALSE(state.ref_boxes.active);
    }
}

TEST(EditorActions, CheckSendsTheExampleAsTheFirstInput) {
    FakeHost host;
    MacroEditorState state = stored_editor("Fill");
    // The example text is sent as the value of the first input, under that input's name: "Sales"
    // becomes the key and the range text its value.
    state.macro.inputs.push_back(model::NamedInput{});
    state.macro.inputs.back().name = "Sales";
    state.example = "Sheet2!A1:B4";
    editor_check_action(host, state);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].params,
              (json{{"name", "Fill"}, {"inputs", {{"Sales", "Sheet2!A1:B4"}}}}));
    state.example = "   ";
    // An example of blanks only counts as no example, so the object has no "Sales" key at all.
    EXPECT_EQ(example_inputs(state), json::object());
}

TEST(EditorActions, CheckRecordsStepErrorsAndTheSummary) {
    FakeHost host;
    // The steps come from "problems" (and the footprint's error), never from
    // the words of "errors", which make the summary.
    host.answers["macro.check"] =
        json{{"errors",
              {"Step 2.1: the range is empty", "No step here", 5, "Step 3: bad", "Step 7: words"}},
             {"problems",
              {{{"step", "2.1"}, {"message", "Step 2.1: the range is empty"}},
               {{"message", "No step here"}},
               5,
               {{"step", "3"}, {"message", "Step 3: bad"}},
               {{"message", "Step 7: words"}},
               {{"step", "6"}}}},
             {"footprint", {{"error", {{"step", "4"}, {"message", "stopped"}}}}}};
    MacroEditorState state = stored_editor("Fill");
    // An error left from an earlier check. It must be gone afterwards, because a check replaces
    // the map and does not merge into it.
    state.step_errors = {{"9", "old"}};
    editor_check_action(host, state);
    // Traced from the reply: "2.1" and "3" come from problems that name a step, "6" has no message
    // and gets an empty text, and "4" comes from the footprint's error. The number 5 and the
    // problems without a step are skipped. Step 7 appears only in message words, so it is not
    // marked.
    const std::map<std::string, std::string> want = {
        {"2.1", "Step 2.1: the range is empty"}, {"3", "Step 3: bad"}, {"4", "stopped"}, {"6", ""}};
    EXPECT_EQ(state.step_errors, want);
    // The texts of "errors" are joined with single blanks in their order, and the entry 5 is left
    // out because it is not a string.
    EXPECT_EQ(state.status, "Step 2.1: the range is empty No step here Step 3: bad Step 7: words");
    EXPECT_TRUE(state.check_result);
}

TEST(EditorActions, CheckMarksTheStepOfAProblem) {
    // A refused step as the engine reports it: the nested step is marked with
    // the whole text.
    const std::string refused =
        "Macro 'Fill' can't run. Step 2.then.1 (edit.undo) can't run in a macro: a macro is "
        "undone as one step after it runs.";
    FakeHost host;
    host.answers["macro.check"] =
        json{{"errors", {refused}},
             {"ok", false},
             {"problems", {{{"message", refused}, {"step", "2.then.1"}}}}};
    MacroEditorState state = stored_editor("Fill");
    editor_check_action(host, state);
    // The key is the "step" field as it stands, with its branch part, and the message is kept
    // whole although it repeats the path.
    EXPECT_EQ(state.step_errors, (std::map<std::string, std::string>{{"2.then.1", refused}}));
    EXPECT_EQ(state.status, refused);

    // A problem that names no step marks none, and a reply without "problems"
    // marks nothing from its errors.
    const std::string plain =
        "onConflict must be ask, fail, overwrite, shiftDown or shiftRight, not 'bogus'.";
    host.answers["macro.check"] =
        json{{"errors", {plain}}, {"ok", false}, {"problems", {{{"message", plain}}}}};
    editor_check_action(host, state);
    // The same state still held the error of 2.then.1 from the check before, so an empty map also
    // shows that the old mark was cleared.
    EXPECT_TRUE(state.step_errors.empty());
    EXPECT_EQ(state.status, plain);
    host.answers["macro.check"] = json{{"errors", {"Step 2: no sheet"}}, {"ok", false}};
    editor_check_action(host, state);
    EXPECT_TRUE(state.step_errors.empty());
    EXPECT_EQ(state.status, "Step 2: no sheet");
}

TEST(EditorActions, AFailedCheckShowsItsErrorInTheStatusLine) {
    FakeHost host;
    host.answers["macro.check"] =
        std::unexpected("Command `macro.check`: not available in this version yet");
    MacroEditorState state = stored_editor("Fill");
    // An earlier result is put in place so that its removal can be seen; kept, it would sit beside
    // an error that belongs to a newer check.
    state.check_result = JsonValue(json::object());
    editor_check_action(host, state);
    EXPECT_FALSE(state.check_result);
    EXPECT_EQ(state.status, "not available in this version yet");
    // A failed check reports in the status line only, unlike a failed save, which opens a message
    // box.
    EXPECT_FALSE(host.box);
}

TEST(EditorActions, CheckSummaries) {
    // The cell count is the sum of "changed" over the sheets: 3 and 4 give 7, and a sheet without
    // the field adds nothing, so 1 stays singular. A conflicts value of 0 is spelled out as "0 of
    // them", while a missing one reads "over no data". A reply that is not an object is read as
    // having no fields.
    const std::vector<std::pair<json, std::string>> cases = {
        {json{{"footprint", {{"sheets", {{{"changed", 3}}, {{"changed", 4}}}}}}, {"conflicts", 0}},
         "Check passed: writes 7 cells, 0 of them hold data (red)"},
        {json{{"footprint", {{"sheets", {{{"changed", 1}}, json::object()}}}}},
         "Check passed: writes 1 cell, over no data"},
        {json{{"footprint", {{"partial", json::object()}}}, {"conflicts", 2}},
         "Check passed: writes 0 cells, 2 of them hold data (red). Later steps can't be "
         "previewed."},
        {json{{"needsApproval", {"writes files", "runs a web query"}}},
         "Needs approval before it can run: it writes files, runs a web query."},
        {json{{"errors", json::array()}, {"needsApproval", json::array()}},
         "Needs approval before it can run: it ."},
        {json::array(), "Check passed: writes 0 cells, over no data"},
    };
    for (const auto& [reply, want] : cases) EXPECT_EQ(check_summary(reply), want) << reply.dump();
}

}  // namespace
}  // namespace calvix::ui
