// ui/dialogs/insert_picture.cpp — the Insert Picture body. A picked file
// travels to "insert.picture" as Base64 text, so the command never reads a
// path the user did not type; a typed path drops an earlier pick.
#include "ui/dialogs/insert_picture.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/kept_texts.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/typed_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

// The picture's file (a typed path, or a pick as Base64 text), its
// description, why the picker could not be shown, and where it goes.
struct PictureState final : KeptTexts<5> {
    // The accessors below address these keys by position, so the order of the list and the field
    // numbers must change together.
    explicit PictureState(const Json& values)
        : KeptTexts({"path", "base64", "alt", "reason", "placement"}, values) {}
    KeptText& path() noexcept { return field(0); }
    KeptText& base64() noexcept { return field(1); }
    KeptText& alt() noexcept { return field(2); }
    KeptText& reason() noexcept { return field(3); }
    const KeptText& placement() const noexcept { return field(4); }
};

PictureState& picture_state(Dialog& dialog) {
    return typed_state_of<PictureState>(dialog, *dialog.values);
}

// Where the dialog was opened: OK inserts only there.
Json opened_on(const engine::Engine& engine) {
    auto doc = engine.active_document();
    // Without an active document the place is JSON null, which differs from any document and sheet
    // pair.
    if (!doc) return Json();
    return Json{{"document", (*doc)->id}, {"sheet", (*doc)->active_sheet()}};
}

}  // namespace

Dialog insert_picture_record(const DialogsContext& host, const Json& params) {
    Json values = Json::object();
    // A placement that is missing or not a string is left out, so the values then hold no such
    // member.
    if (params.is_object())
        if (auto it = params.find("placement"); it != params.end() && it->is_string())
            values["placement"] = *it;
    Dialog d = Dialog::make(DialogId::InsertPicture, "Insert Picture", std::move(values));
    d.ok_command = engine::command_ids::kInsertPicture;
    d.payload = opened_on(host.engine);
    // Built from d.values because the local `values` was moved into the record above.
    d.typed_state = std::make_shared<PictureState>(*d.values);
    return d;
}

// Polled by the body on each frame. The answer has two layers: an error when the picker could not
// be shown, and an empty value when the user cancelled. A cancelled, oversized or failed pick
// leaves the earlier path, bytes and description as they were.
void take_picture_pick(const DialogsContext& host, Dialog& dialog) {
    if (!dialog.picture_slot) return;
    std::optional<PickerAnswer<PicturePick>> taken = dialog.picture_slot->take_last();
    if (!taken) return;
    // Dropped before the answer is examined, so each pick is handled once whichever way this
    // function returns.
    dialog.picture_slot.reset();
    PickerAnswer<PicturePick> answer = std::move(*taken);
    if (!answer) {
        // The picker could not be shown: the dialog asks for the path typed
        // in its own box instead, and says why.
        picture_state(dialog).reason().set(answer.error());
        return;
    }
    if (!*answer) return;  // cancelled
    const PicturePick& pick = **answer;
    // The size is checked apart from the picker's own flag, and before the Base64 text, about a
    // third longer than the bytes, is built.
    if (pick.too_large || pick.bytes.size() > kMaxPictureBytes) {
        host.window.message_box = MessageBox{dialog.title, std::string(kPictureTooLargeText)};
        return;
    }
    if (!pick.error.empty()) {
        host.window.message_box = MessageBox{dialog.title, pick.error};
        return;
    }
    PictureState& state = picture_state(dialog);
    // Path and bytes exclude each other: setting one clears the other, here and in the body, so OK
    // has a single source. The file name becomes the description, which the body also shows as the
    // selected picture.
    state.path().clear();
    state.alt().set(pick.file_name);
    state.base64().set(engine::base64_encode(std::string_view(pick.bytes)));
}

void insert_picture_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    // Comes before any drawing, so a pick that has just arrived, or the reason for its failure,
    // already shapes this frame.
    take_picture_pick(host, d);
    PictureState& state = picture_state(d);
    const bool async = static_cast<bool>(host.hooks.pick_picture_async);
    const std::string& reason = state.reason().text();
    if (!reason.empty()) ImGui::TextWrapped("%s", reason.c_str());
    // A recorded reason switches an asynchronous host to the typed path box, as if it had no such
    // picker.
    if (async && reason.empty()) {
        ImGui::TextUnformatted(state.alt().is_text() ? state.alt().text().c_str()
                                                     : "No picture selected");
    } else {
        ImGui::TextUnformatted("Picture file path (PNG or JPEG):");
        std::string path = state.path().text();
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##path", &path)) {
            state.base64().clear();
            state.path().set(path);
        }
        toolkit::note_item("field:path");
    }
    if ((async || host.hooks.pick_picture) && named_button("Browse\u2026")) {
        if (async) {
            // The dialog and the picker share the slot, so the answer may arrive frames later. A
            // second Browse replaces the slot, and an answer to the first is then no longer read
            // here.
            d.picture_slot = std::make_shared<PictureSlot>();
            host.hooks.pick_picture_async(d.picture_slot);
        } else if (auto path = host.hooks.pick_picture()) {
            state.base64().clear();
            // Only the last part of the path is kept: "/pictures/cat.png" gives the description
            // "cat.png".
            state.alt().set(std::filesystem::path(*path).filename().string());
            state.path().set(*path);
        }
    }
    ImGui::TextUnformatted("Description (optional):");
    std::string alt = state.alt().text();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputText("##alt", &alt)) state.alt().set(alt);
    toolkit::note_item("field:alt");
    if (state.placement().text() == "cell")
        ImGui::TextDisabled("Fits inside the selected cell and moves with its content.");
    // The buttons report to a local outcome, so a confirm can be held back until the sheet check
    // below has passed.
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    if (!own.confirm) return;
    // Compares document id and active sheet with those recorded at opening. On a mismatch the
    // confirm is not passed on and a message says why.
    if (!d.payload || opened_on(host.engine) != *d.payload) {
        host.window.message_box = MessageBox{d.title, std::string(kPictureOtherSheetText)};
        return;
    }
    frame.outcome.confirm = true;
}

}  // namespace calvix::ui::dialogs
