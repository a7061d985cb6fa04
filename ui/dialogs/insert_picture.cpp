// ui/dialogs/insert_picture.cpp — the Insert Picture body. A picked file
// travels to "insert.picture" as Base64 text, so the command never reads a
// path the user did not type; a typed path drops an earlier pick.
#include "ui/dialogs/insert_picture.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/cmd/command_ids.h"
#include "engine/engine.h"
#include "engine/files/base64_text.h"
#include "ui/app/command_entry.h"
#include "ui/app/dialog.h"
#include "ui/app/dialogs_context.h"
#include "ui/app/window_state.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/window.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

std::string text_of(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Where the dialog was opened: OK inserts only there.
Json opened_on(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return Json();
    return Json{{"document", (*doc)->id}, {"sheet", (*doc)->active_sheet()}};
}

}  // namespace

Dialog insert_picture_record(const DialogsContext& host, const Json& params) {
    Json values = Json::object();
    if (params.is_object())
        if (auto it = params.find("placement"); it != params.end() && it->is_string())
            values["placement"] = *it;
    Dialog d = Dialog::make("insertPicture", "Insert Picture", std::move(values));
    d.ok_command = engine::command_ids::kInsertPicture;
    d.payload = opened_on(host.engine);
    return d;
}

void take_picture_pick(const DialogsContext& host, Dialog& dialog) {
    if (!dialog.picture_slot) return;
    std::optional<PickerAnswer<PicturePick>> taken = dialog.picture_slot->take_last();
    if (!taken) return;
    dialog.picture_slot.reset();
    PickerAnswer<PicturePick> answer = std::move(*taken);
    if (!answer) {
        // The picker could not be shown: the dialog asks for the path typed
        // in its own box instead, and says why.
        dialog.values["reason"] = std::move(answer.error());
        return;
    }
    if (!*answer) return;  // cancelled
    const PicturePick& pick = **answer;
    if (pick.too_large || pick.bytes.size() > kMaxPictureBytes) {
        host.window.message_box = MessageBox{dialog.title, std::string(kPictureTooLargeText)};
        return;
    }
    if (!pick.error.empty()) {
        host.window.message_box = MessageBox{dialog.title, pick.error};
        return;
    }
    dialog.values.erase("path");
    dialog.values["alt"] = pick.file_name;
    dialog.values["base64"] = engine::base64_encode(std::string_view(pick.bytes));
}

void insert_picture_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    take_picture_pick(host, d);
    const bool async = static_cast<bool>(host.hooks.pick_picture_async);
    const std::string reason = text_of(d.values, "reason");
    if (!reason.empty()) ImGui::TextWrapped("%s", reason.c_str());
    if (async && reason.empty()) {
        auto alt = d.values.find("alt");
        ImGui::TextUnformatted(alt != d.values.end() && alt->is_string()
                                   ? alt->get_ref<const std::string&>().c_str()
                                   : "No picture selected");
    } else {
        ImGui::TextUnformatted("Picture file path (PNG or JPEG):");
        std::string path = text_of(d.values, "path");
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##path", &path)) {
            d.values.erase("base64");
            d.values["path"] = path;
        }
        toolkit::note_item("field:path");
    }
    if ((async || host.hooks.pick_picture) && named_button("Browse\u2026")) {
        if (async) {
            d.picture_slot = std::make_shared<PictureSlot>();
            host.hooks.pick_picture_async(d.picture_slot);
        } else if (auto path = host.hooks.pick_picture()) {
            d.values.erase("base64");
            d.values["alt"] = std::filesystem::path(*path).filename().string();
            d.values["path"] = *path;
        }
    }
    ImGui::TextUnformatted("Description (optional):");
    std::string alt = text_of(d.values, "alt");
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputText("##alt", &alt)) d.values["alt"] = alt;
    toolkit::note_item("field:alt");
    if (text_of(d.values, "placement") == "cell")
        ImGui::TextDisabled("Fits inside the selected cell and moves with its content.");
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    if (!own.confirm) return;
    if (!d.payload || opened_on(host.engine) != *d.payload) {
        host.window.message_box = MessageBox{d.title, std::string(kPictureOtherSheetText)};
        return;
    }
    frame.outcome.confirm = true;
}

}  // namespace calvix::ui::dialogs
