// ui/app_state/dialog_model.cpp — the dialog record: its two ways of being made,
// the field setter with the zoom dialog's coupling and the typed state's
// share, and the masking and wiping of password values.
#include <openssl/crypto.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui {

namespace {

// The whole text as a decimal number, or none.
std::optional<double> parse_whole_number(const std::string& text) {
    double out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return out;
}

Json finite_or_null(double v) {
    return std::isfinite(v) ? Json(v) : Json();
}

// Whether the value under `key` is a password: a `Password` row names it,
// or its key is "password".
bool password_key(const Dialog& d, const std::string& key) {
    if (key == "password") return true;
    for (const DialogField& f : d.form)
        if (f.kind == DialogField::Kind::Password && f.key == key) return true;
    return false;
}

}  // namespace

std::string zoom_preset_for_percent(double percent) {
    for (const int preset : {200, 100, 75, 50, 25})
        if (percent == preset) return std::to_string(preset);
    return "custom";
}

Dialog Dialog::make(DialogId id, std::string title, Json values) {
    Dialog d;
    d.name = dialog_wire_name(id);
    d.title = std::move(title);
    if (values.is_object() && !values.empty()) d.values = std::move(values);
    return d;
}

Dialog Dialog::form_dialog(DialogId id, std::string title, std::string ok_command,
                           std::vector<DialogField> form, Json values) {
    Dialog d = make(id, std::move(title), std::move(values));
    d.ok_command = std::move(ok_command);
    d.form = std::move(form);
    d.select_all_pending = true;
    return d;
}

void Dialog::set_field(const std::string& key, Json value) {
    if (!values) values = JsonBox::object();
    Json& fields = *values;
    // The other value the zoom dialog's coupling set; its typed state takes
    // it too.
    const char* coupled = nullptr;
    if (dialog_is(*this, DialogId::Zoom)) {
        if (key == "preset" && value.is_string()) {
            const std::string text = value.get<std::string>();
            if (text == "fit") {
                ok_command = engine::command_ids::kViewZoomToSelection;
            } else {
                ok_command = engine::command_ids::kViewZoom;
                if (auto n = parse_whole_number(text)) {
                    fields["percent"] = finite_or_null(*n);
                    coupled = "percent";
                }
            }
        } else if (key == "percent") {
            ok_command = engine::command_ids::kViewZoom;
            fields["preset"] = zoom_preset_for_percent(value.is_number() ? value.get<double>() : 0);
            coupled = "preset";
        }
    }
    if (password_key(*this, key) && fields.contains(key) && fields[key].is_string()) {
        std::string& old = fields[key].get_ref<std::string&>();
        OPENSSL_cleanse(old.data(), old.size());
    }
    fields[key] = std::move(value);
    if (!typed_state) return;
    if (coupled) typed_state->take(coupled, fields[coupled]);
    typed_state->take(key, fields[key]);
}

Json Dialog::current_values() const {
    Json current = values && values->is_object() ? *values : Json::object();
    if (typed_state) typed_state->show(current);
    return current;
}

Json Dialog::shown_values() const {
    // Masked after the typed state shows its values, which may hold a
    // password.
    Json shown = current_values();
    for (auto& [key, value] : shown.items())
        if (password_key(*this, key) && value.is_string() && !value.get<std::string>().empty())
            value = kMaskedPassword;
    return shown;
}

void Dialog::wipe_passwords() noexcept {
    if (!values || !values->is_object()) return;
    for (auto& [key, value] : values->items())
        if (password_key(*this, key) && value.is_string()) {
            std::string& text = value.get_ref<std::string&>();
            OPENSSL_cleanse(text.data(), text.size());
        }
}

}  // namespace calvix::ui
