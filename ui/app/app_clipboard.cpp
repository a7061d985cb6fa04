// ui/app/app_clipboard.cpp — the system clipboard and the engine's own copy: a
// copy goes onto the clipboard as HTML with a text alternative (plain text
// where the desktop takes no HTML); a paste of the clipboard text the program
// put there pastes the engine's copy with its formats, anything else is
// handed to the engine as outside text (and HTML). A paste reads what was
// read ahead of its key (paste_read.h), never waiting on the display.
#include <string_view>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/clipboard.h"
#include "ui/app/app.h"
#include "ui/host/log.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

constexpr std::string_view kClipboardLog = "Tessary::app::clipboard";

const std::string* text_member(const Json& result, const char* key) {
    if (!result.is_object()) return nullptr;
    const auto it = result.find(key);
    return it != result.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// The text without carriage returns and without its final line breaks: the
// same text read back after a trip through a desktop clipboard.
std::string normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r') out += c;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool engine_holds_copy(const engine::Engine& engine) {
    return engine::engine_clipboard(engine) != nullptr;
}

}  // namespace

void App::copy_to_clipboard(toolkit::Context& context, const std::string& id) {
    // What a paste read before this copy is no longer on the clipboard.
    paste_read.now.reset();
    CommandOutcome result = execute_command(id, Json{{"html", true}});
    if (!result) {
        show_error(result.error());
        return;
    }
    const std::string* text = text_member(*result, "text");
    if (!text) return;
    documents.copy_mark.reset();
    documents.cut_mark =
        id == engine::command_ids::kEditCut ? std::optional<std::string>(*text) : std::nullopt;
    if (const std::string* html = text_member(*result, "html"); html && hooks.clipboard_set_html) {
        const std::optional<std::string> error = hooks.clipboard_set_html(*html, *text);
        if (!error) return;
        log_warn(kClipboardLog, "HTML clipboard unavailable; copying plain text: " + *error);
    }
    context.set_clipboard_text(*text);
}

std::optional<std::string> App::clipboard_text() {
    if (paste_read.now) return paste_read.now->text;
    if (hooks.clipboard_get_text) return hooks.clipboard_get_text();
    return std::nullopt;
}

std::optional<std::string> App::clipboard_html() {
    if (paste_read.now) return paste_read.now->html;
    if (hooks.clipboard_get_html) return hooks.clipboard_get_html();
    return std::nullopt;
}

void App::put_clipboard_text(const std::string& text) {
    paste_read.now.reset();
    if (hooks.clipboard_set_text) hooks.clipboard_set_text(text);
}

bool App::wait_for_clipboard() {
    if (paste_read.now || paste_read.waiting || !hooks.clipboard_fetch) return false;
    std::shared_ptr<ClipboardFetch> fetch = hooks.clipboard_fetch();
    if (std::optional<ClipboardContent> content = fetch->take(kPasteWaitInFrame)) {
        paste_read.now = std::move(*content);
        return false;
    }
    paste_read.waiting = std::move(fetch);
    paste_read.paste_due = true;
    return true;
}

void App::paste() {
    // A paste asked without its key reads the clipboard as the key's does.
    if (wait_for_clipboard()) return;
    std::optional<std::string> clip = clipboard_text();
    if (!clip || clip->empty()) {
        dispatch(engine::command_ids::kEditPaste, Json::object());
        return;
    }
    if (engine_holds_copy(*engine) && documents.copy_mark && *clip == *documents.copy_mark) {
        dispatch(engine::command_ids::kEditPaste, Json::object());
        return;
    }
    paste_external(*clip);
}

void App::paste_external(const std::string& text) {
    if (documents.cut_mark) {
        if (normalised(text) == normalised(*documents.cut_mark)) {
            if (!engine_holds_copy(*engine)) {
                dispatch(engine::command_ids::kEditPaste, Json::object());
                return;
            }
        } else {
            documents.cut_mark.reset();
        }
    }
    const std::optional<std::string> html = clipboard_html();
    if (html)
        dispatch(engine::command_ids::kEditPaste, Json{{"text", text}, {"html", *html}});
    else
        dispatch(engine::command_ids::kEditPaste, Json{{"text", text}});
}

}  // namespace calvix::ui
