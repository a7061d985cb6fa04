// ui/dialogs/spelling/spelling_dialog.cpp — the Spelling dialog's body. The
// word's cell is selected once when the word is shown, not every frame:
// "selection.set" is a recorded command, and a call per frame would fill the
// journal and a macro being recorded with one step per frame.
#include "ui/dialogs/spelling/spelling_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/kept_texts.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/typed_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/italic_label.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::dialogs {

namespace {

// The suggestion chosen for the word shown ("pick"), typed.
struct SpellingState final : KeptTexts<1> {
    explicit SpellingState(const Json& values) : KeptTexts({"pick"}, values) {}
    KeptText& pick() noexcept { return field(0); }
};

// Reads through dialog.values, so the dialog must have been given values; spelling_record makes it
// with an empty object for this.
SpellingState& spelling_state(Dialog& dialog) {
    return typed_state_of<SpellingState>(dialog, *dialog.values);
}

// Steps to the next issue and forgets the pick. The step leaves `selected` different from
// `selected_shown`, which is how the body knows on the next frame to select the new word's cell.
// `selected` may end up equal to the number of issues, which the body takes as the end of the
// check.
void move_on(Dialog& dialog) {
    ++dialog.selected;
    spelling_state(dialog).pick().set("");
}

}  // namespace

Dialog spelling_record(engine::Engine& engine) {
    Dialog d = Dialog::make(DialogId::Spelling, "Spelling", Json::object());
    // The check runs once, here, and the body works through the stored result, so `selected` keeps
    // pointing into the same list while words are changed.
    auto result =
        engine::run_command_text(engine, engine::command_ids::kReviewSpelling, Json::object());
    // A failed check still gives a dialog: its message becomes the payload's "error", which the
    // body shows in place of a word.
    d.payload = result ? std::move(*result) : Json{{"error", result.error()}};
    return d;
}

void spelling_act(Dialog& dialog, const DialogsContext& host, SpellingAction action,
                  const std::string& word, const std::string& pick, const std::string& cell) {
    switch (action) {
        case SpellingAction::IgnoreOnce:
            break;
        case SpellingAction::AddToDictionary:
            (void)engine::run_command_text(host.engine, engine::command_ids::kReviewAddToDictionary,
                                           Json{{"word", word}});
            break;
        case SpellingAction::Change:
            // Change names the one cell to write; Change All sends no cell and sets "all" instead.
            // Both take `word` and `pick` as the body read them this frame, before move_on clears
            // the kept pick.
            host.commands.dispatch(engine::command_ids::kReviewChangeSpelling,
                                   Json{{"cell", cell}, {"word", word}, {"to", pick}});
            break;
        case SpellingAction::ChangeAll:
            host.commands.dispatch(engine::command_ids::kReviewChangeSpelling,
                                   Json{{"word", word}, {"to", pick}, {"all", true}});
            break;
    }
    move_on(dialog);
}

void spelling_buttons(Dialog& dialog, const DialogsContext& host, const std::string& word,
                      const std::string& pick, const std::string& cell) {
    // The buttons only note the choice, and it is acted on after the whole row is drawn. Acting
    // inside the row would move the dialog on while buttons for the old word were still being
    // drawn.
    std::optional<SpellingAction> action;
    if (ImGui::Button("Ignore Once")) action = SpellingAction::IgnoreOnce;
    toolkit::note_item("button:Ignore Once");
    ImGui::SameLine();
    if (ImGui::Button("Add to Dictionary")) action = SpellingAction::AddToDictionary;
    toolkit::note_item("button:Add to Dictionary");
    // `pick` is empty when the word has no suggestions and no text is kept, and there is then
    // nothing to write, so just the first two buttons appear.
    if (!pick.empty()) {
        ImGui::SameLine();
        if (ImGui::Button("Change")) action = SpellingAction::Change;
        toolkit::note_item("button:Change");
        ImGui::SameLine();
        if (ImGui::Button("Change All")) action = SpellingAction::ChangeAll;
        toolkit::note_item("button:Change All");
    }
    if (action) spelling_act(dialog, host, *action, word, pick, cell);
}

void spelling_dialog_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    // A copy held for the whole frame. A dialog without a payload gives a null value here, which
    // passes the object tests below and ends as an empty issue list.
    const Json result = d.payload ? *d.payload : Json();
    if (result.is_object())
        if (auto it = result.find("error"); it != result.end() && it->is_string()) {
            ImGui::TextWrapped("%s", tr_message(language_from_index(host.settings.language),
                                                strip_command_prefix(it->get<std::string>()))
                                         .c_str());
            return;
        }
    // A missing "issues", or one that is not an array, counts as no issues, so the body reports
    // the check as complete.
    const Json issues =
        result.is_object() && result.contains("issues") && result["issues"].is_array()
            ? result["issues"]
            : Json::array();
    // Also the bounds check for the index below. With two issues, `selected` is 0, then 1, and
    // after the second button press 2, which is the size of the list and shows the closing text.
    if (d.selected >= issues.size()) {
        ImGui::TextUnformatted("The spelling check is complete for the entire sheet.");
        if (ImGui::Button("OK")) frame.outcome.keep_open = false;
        return;
    }
    // Refers into the local `issues`, which outlives every use in this function.
    const Json& issue = issues[d.selected];
    const std::string word = json_text(issue, "word");
    const std::string cell = json_text(issue, "cell");
    ImGui::Text("Not in Dictionary (%s):", cell.c_str());
    const theme::Palette palette = theme::palette(frame.context);
    ImGui::PushStyleColor(ImGuiCol_Text, palette.error.packed());
    strong_label(word);
    ImGui::PopStyleColor();
    ImGui::TextUnformatted("Suggestions:");
    std::vector<std::string> suggestions;
    if (issue.is_object() && issue.contains("suggestions") && issue["suggestions"].is_array())
        for (const Json& s : issue["suggestions"])
            if (s.is_string()) suggestions.push_back(s.get<std::string>());
    // The word starts with its first suggestion chosen, so Change is there
    // from the start; a pick left from the word before is not this word's.
    KeptText& picked = spelling_state(d).pick();
    std::string pick = picked.text();
    // With suggestions "their" and "there", an empty pick becomes "their", while a kept "there" is
    // found and stays. With no suggestions the kept text is left as it is.
    if (!suggestions.empty() && std::ranges::find(suggestions, pick) == suggestions.end())
        pick = suggestions.front();
    const bool any = !suggestions.empty();
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        // By position: the issue list is copied each frame, so an id from
        // an address would change under a click held over two frames.
        ImGui::PushID(static_cast<int>(i));
        // The highlight is decided before the click is known, so the row chosen earlier in the
        // list stays highlighted for this frame and the new one shows from the next.
        if (literal_selectable(suggestions[i], suggestions[i] == pick)) pick = suggestions[i];
        toolkit::note_item("item:pick=" + suggestions[i]);
        ImGui::PopID();
    }
    if (!any) italic_label("(No suggestions)");
    // Must come before the buttons: a button clears the kept pick through move_on, and writing
    // this word's pick afterwards would put it back for the next word.
    picked.set(pick);
    // Must also come before the buttons. After move_on, `selected` already means the next word
    // while `cell` is still this word's, so the next word would be marked as shown without its
    // cell being selected.
    if (d.selected_shown != d.selected) {
        (void)engine::run_command_text(host.engine, engine::command_ids::kSelectionSet,
                                       Json{{"cell", cell}});
        d.selected_shown = d.selected;
    }
    spelling_buttons(d, host, word, pick, cell);
}

}  // namespace calvix::ui::dialogs
