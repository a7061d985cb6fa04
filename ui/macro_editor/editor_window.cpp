// ui/macro_editor/editor_window.cpp — the editor's per-frame driver.
#include "ui/macro_editor/editor_window.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/window.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/app_state/window_state.h"
#include "ui/macro_editor/editor_body.h"
#include "ui/macro_editor/editor_hooks.h"
#include "ui/macro_editor/editor_open.h"
#include "ui/macro_editor/editor_prompts.h"
#include "ui/macro_editor/step_details.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

using Json = nlohmann::json;

// The lower bound is applied first and the upper one second, so the upper one would win if the two
// ever crossed.
ImVec2 clamp_size(ImVec2 s, ImVec2 lower, ImVec2 upper) {
    return {std::min(std::max(s.x, lower.x), upper.x), std::min(std::max(s.y, lower.y), upper.y)};
}

// What the body keeps between frames, in the dialog's own slot.
struct EditorBodySlot final : DialogBodyState {
    EditorBodyCache cache;
};

EditorBodyCache& body_cache(Dialog& dialog) {
    // The cache lives in the dialog, so the reference is good only as long as the dialog is.
    return body_state<EditorBodySlot>(dialog).cache;
}

void run_stop(bool keep, MacroEditorHost& host, MacroEditorState& state) {
    if (const auto hook = macro_editor_run_hooks().stop)
        hook(keep, host, state);
    else
        send_debug_stop(keep, host, state);
}

// Shows a modal prompt with `id`; gives the answer (kNoAnswer while none).
template <class Draw>
std::uint8_t modal(const char* id, Draw draw) {
    std::uint8_t answer = kNoAnswer;
    // The popup is opened by the first frame that asks for it, and the caller has to keep calling
    // every frame until an answer comes. The centre position applies only when it appears.
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, {0.5f, 0.5f});
    if (ImGui::BeginPopupModal(id, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings)) {
        draw(answer);
        // Closing goes through the popup that is currently open, so it has to happen between
        // BeginPopupModal and EndPopup.
        if (answer != kNoAnswer) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    return answer;
}

}  // namespace

EditorWindowSizes editor_window_sizes(ImVec2 content) noexcept {
    // Eight pixels stay free on each side. A content area of 1280 by 720 gives 1264 by 704, so the
    // default is 840 by 560 and the minimum 660 by 380. One of 500 by 400 gives 484 by 384 and a
    // minimum of 484 by 380. Both share the lower bound of 240 by 200, so the minimum never
    // exceeds the default size.
    const ImVec2 s{content.x - 16, content.y - 16};
    return {clamp_size(s, {240, 200}, {840, 560}), clamp_size(s, {240, 200}, {660, 380})};
}

void show_macro_editor(const MacroEditorContext& editor, toolkit::Context& context, Dialog& dialog,
                       bool& keep_open) {
    // 1. The record is out of the App for the frame.
    std::shared_ptr<MacroEditorState> held = std::move(editor.editors.macro_editor);
    editor.editors.macro_editor.reset();
    // No record means nothing to edit, so the dialog is closed. From here on `held` keeps the
    // record alive, and every return that does not put it back drops the editor's hold on it.
    if (!held) {
        keep_open = false;
        return;
    }
    MacroEditorState& state = *held;
    const MacroEditorRunHooks& hooks = macro_editor_run_hooks();
    AppEditorHost host(editor);

    // 2.–5. What is due before drawing.
    if (editor.editors.pending_debug_reply) {
        // The reply is moved out and the slot emptied before it is applied, so each reply is
        // handled once.
        const Json reply = std::move(*editor.editors.pending_debug_reply);
        editor.editors.pending_debug_reply.reset();
        if (hooks.apply_debug_reply)
            hooks.apply_debug_reply(reply, state);
        else
            show_debug_reply(reply, state);
    }
    // The flags are cleared before the work is done. A check or a debugger start that is refused
    // is therefore not tried again on the next frame.
    if (std::exchange(state.check_on_open, false)) editor_check_action(host, state);
    if (std::exchange(state.debug_on_open, false)) {
        if (hooks.run_button)
            hooks.run_button(ToolbarButton::Step, macro_debug_run_held(editor.engine), host, state);
        else
            send_run_button(ToolbarButton::Step, macro_debug_run_held(editor.engine), host, state);
    }
    // Comes after the debugger start and the pending reply, so state left over from a run the
    // engine no longer holds is not drawn.
    if (state.debug_state && !macro_debug_run_held(editor.engine)) state.debug_state.reset();

    // 6.–7. The workbook: gone closes the editor; another active one makes
    // it read-only.
    const engine::Document* doc = engine::document_by_id(editor.engine, state.document);
    // The record is not put back, so the editor closes without a save prompt, and the marks are
    // taken off with a null state.
    if (!doc) {
        keep_open = false;
        if (hooks.publish_marks) hooks.publish_marks(editor, nullptr);
        return;
    }
    const std::string document_name = doc->display_name();
    auto active = engine::active_document(editor.engine);
    bool live = active && (*active)->id == state.document;
    // Each window is made active while it draws: the workbook the user has in
    // front is that of the window active when the drawing began.
    if (editor.documents.drawn_active_window) {
        const engine::Window* front =
            engine::window_by_id(editor.engine, *editor.documents.drawn_active_window);
        live = live && front && front->document == state.document;
    }

    // Texts kept by step path belong to the steps that were there.
    EditorBodyCache& cache = body_cache(dialog);
    // A plain inequality is enough: any change of the counter means that paths may now name other
    // steps.
    if (state.tree_edits != cache.tree_edits) {
        drop_step_field_texts(*dialog.values);
        cache.tree_edits = state.tree_edits;
    }

    // 8.–9. The window and its body.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const EditorWindowSizes sizes = editor_window_sizes(viewport->WorkSize);
    const float left = viewport->WorkPos.x, right = left + viewport->WorkSize.x;
    // On a work area 1280 wide starting at 0 the window opens at 420, and its default width of 840
    // ends it 20 pixels before the right edge. On one 600 wide, 600 - 860 is negative, so the left
    // margin of 20 is used.
    ImGui::SetNextWindowPos({std::max(left + 20, right - 860), viewport->WorkPos.y + 190},
                            ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(sizes.default_size, ImGuiCond_Appearing);
    ImGui::SetNextWindowSizeConstraints(sizes.minimum, {FLT_MAX, FLT_MAX});
    // ImGui takes the window's identity from the part starting at "###". The name and the bullet
    // for unsaved changes can vary without ImGui treating it as a new window that loses its
    // position and size.
    const std::string title = "Macro: " + state.macro.name + (state.modified ? " \u2022" : "") +
                              "###" + kMacroEditorWindowId;
    bool open = true;
    state.ref_boxes.active_drawn = false;
    if (ImGui::Begin(title.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings))
        editor_body(editor, context, live, document_name, state, *dialog.values, cache);
    // End is required even when Begin returns false.
    ImGui::End();
    // The flag was cleared before the body ran. A box that was not drawn this frame, for example
    // because its page is hidden, stops being the active one.
    if (state.ref_boxes.active && !state.ref_boxes.active_drawn) state.ref_boxes.active.reset();

    // 10. A close request.
    bool closing = false;
    // Read again after the body, since a toolbar click may have started or ended a run.
    const bool debugging = macro_debug_run_held(editor.engine);
    if (!open || std::exchange(state.close_requested, false)) {
        if (!debugging) {
            // Without a run, unsaved changes lead to the save prompt and a clean macro closes at
            // once. With a run the stop prompt comes first, and close_after_stop remembers that
            // closing was the aim.
            if (state.modified)
                state.close_prompt = true;
            else
                closing = true;
        } else {
            state.stop_requested = true;
            state.close_after_stop = true;
        }
    }
    // 11. Escape closes an open picker.
    if (state.picker_query && context.consume_key(toolkit::Key::Escape)) {
        state.picker_query.reset();
        state.picker_target.reset();
    }

    // 12. At most one prompt.
    if (!closing && state.stop_requested) {
        const std::uint8_t answer = modal("calvix.macro_editor.stop",
                                          [&](std::uint8_t& a) { draw_stop_prompt(context, a); });
        if (answer == 2) {
            // Cancel gives up the whole chain, including a quit or a workbook close that was
            // waiting for the editor.
            state.stop_requested = state.close_after_stop = state.quit_after_close = false;
            state.close_document_after.reset();
        } else if (answer == 0 || answer == 1) {
            state.stop_requested = false;
            run_stop(answer == 1, host, state);
            if (std::exchange(state.close_after_stop, false)) {
                // `modified` is read after the stop, because keeping or undoing the run's changes
                // may alter it. The save prompt then appears on the next frame, as this branch has
                // used up the one prompt of this frame.
                if (state.modified)
                    state.close_prompt = true;
                else
                    closing = true;
            }
        }
    } else if (!closing && state.close_prompt) {
        const std::uint8_t answer = modal("calvix.macro_editor.close", [&](std::uint8_t& a) {
            draw_save_prompt(context, state.macro.name, a);
        });
        if (answer == 0) {
            state.close_prompt = false;
            closing = true;
        } else if (answer == 2) {
            state.close_prompt = state.quit_after_close = false;
            state.close_document_after.reset();
        } else if (answer == 1) {
            state.close_prompt = false;
            closing = editor_save_action(host, state);
            // A failed save keeps the editor open and cancels what was to follow, so unsaved work
            // does not vanish with a quit.
            if (!closing) {
                state.quit_after_close = false;
                state.close_document_after.reset();
            }
        }
    }

    // 13. The grid marks: only a live editor that stays open has them.
    if (hooks.publish_marks) hooks.publish_marks(editor, !closing && live ? &state : nullptr);

    // 14. The record goes back.
    if (!closing) {
        editor.editors.macro_editor = std::move(held);
        return;
    }
    // 15. Closing.
    keep_open = false;
    // With another workbook in front, the selection is left alone.
    if (live) restore_selection(editor.engine, state.ref_boxes);
    if (!state.quit_after_close && !state.close_document_after) return;
    // What follows may open the workbook's own save prompt, which needs the
    // dialog slot: the editor's dialog goes first (`dialog` with it).
    editor.window.dialog.reset();
    // `held` still owns the record, so `state` may be used although the dialog and the body cache
    // are gone. The workbook is closed before the quit prompt is asked for.
    if (state.close_document_after)
        editor.commands.dispatch(engine::command_ids::kFileClose,
                                 state.close_document_after->get());
    if (state.quit_after_close) editor.services.prompt_save_or_quit(context);
}

}  // namespace calvix::ui
