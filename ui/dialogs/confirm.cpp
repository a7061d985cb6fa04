// ui/dialogs/confirm.cpp — the reshaping rules of dialog values into
// command parameters, and the control channel's confirmation.
#include "ui/dialogs/confirm.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/page_layout/page_setup.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::dialogs {

namespace {

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_space(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && is_space(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool blank_text(const Json& v) {
    return v.is_string() && trimmed(v.get<std::string>()).empty();
}

// The whole text as a decimal number ("inf" and "nan" included), exactly as
// it stands: no blank may lead or trail.
std::optional<double> parse_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;
    if (begin == end) return std::nullopt;
    double out = 0;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return std::strtod(text.c_str(), nullptr);
    if (ec != std::errc()) return std::nullopt;
    return out;
}

void series_rule(Json& p) {
    auto it = p.find("stop");
    if (it == p.end()) return;
    std::optional<double> n;
    if (it->is_string()) n = parse_number(it->get<std::string>());
    if (!n)
        p.erase("stop");
    else
        *it = std::isfinite(*n) ? Json(*n) : Json();
}

// The columns text split at commas, each piece trimmed and its ASCII letters
// capitalised; empty pieces stay as empty texts.
Json column_list(const std::string& text) {
    Json list = Json::array();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string piece = trimmed(text.substr(start, comma - start));
        for (char& c : piece)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        list.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

// Subtotal and Remove Duplicates: the form's own "columns" text becomes the
// list the commands take; an agent's "columnsText" still does too, and a
// list already given stays as it is.
void columns_rule(Json& p) {
    for (const char* key : {"columnsText", "columns"}) {
        auto it = p.find(key);
        if (it == p.end() || !it->is_string() || blank_text(*it)) continue;
        p["columns"] = column_list(it->get<std::string>());
        return;
    }
}

void data_validation_rule(Json& p) {
    const std::string type = p.contains("type") && p["type"].is_string()
                                 ? p["type"].get<std::string>()
                                 : std::string("any");
    const std::string op = p.contains("operator") && p["operator"].is_string()
                               ? p["operator"].get<std::string>()
                               : std::string("between");
    auto drop = [&](const char* key) { p.erase(key); };
    if (type == "any") {
        for (const char* k : {"operator", "formula1", "formula2", "dropdown"}) drop(k);
    } else if (type == "list") {
        drop("operator");
        drop("formula2");
    } else if (type == "custom") {
        for (const char* k : {"operator", "formula2", "dropdown"}) drop(k);
    } else {
        if (op != "between" && op != "notBetween") drop("formula2");
        drop("dropdown");
    }
}

// A number box holds a floating number: one without a fraction goes as the
// whole number it shows, for the commands that read a position or a count.
void whole_numbers_of_boxes(const std::vector<DialogField>& form, Json& p) {
    // 2^53: past it a floating number has no fraction to lose.
    constexpr double kExact = 9007199254740992.0;
    for (const DialogField& field : form) {
        if (field.kind != DialogField::Kind::Number) continue;
        const auto it = p.find(field.key);
        if (it == p.end() || !it->is_number_float()) continue;
        const double d = it->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < kExact)
            *it = Json(static_cast<std::int64_t>(d));
    }
}

}  // namespace

Json dialog_params(const Dialog& dialog) {
    // A typed state holds what the body edited; the values hold the rest.
    Json p = dialog.current_values();
    if (p.is_object()) whole_numbers_of_boxes(dialog.form, p);
    if (dialog_is(dialog, DialogId::Series)) {
        series_rule(p);
    } else if (dialog_is(dialog, DialogId::CfQuick)) {
        p = Json{{"rule", std::move(p)}};
        if (dialog.payload && dialog.payload->is_object()) {
            const std::string sheet = dialog.payload->value("sheet", "");
            const std::string range = dialog.payload->value("range", "");
            if (!sheet.empty() && !range.empty()) {
                p["sheet"] = sheet;
                p["range"] = range;
            }
        }
    } else if (dialog_is(dialog, DialogId::Subtotal) ||
               dialog_is(dialog, DialogId::RemoveDuplicates)) {
        columns_rule(p);
    } else if (dialog_is(dialog, DialogId::DefineName)) {
        for (const char* key : {"scope", "oldScope"})
            if (p.contains(key) && p[key] == "Workbook") p.erase(key);
    } else if (dialog_is(dialog, DialogId::TextToColumns)) {
        Json delimiters = Json::array();
        const std::pair<const char*, const char*> keys[]{
            {"tab", "\t"}, {"semicolon", ";"}, {"comma", ","}, {"space", " "}};
        for (const auto& [key, ch] : keys)
            if (p.contains(key) && p[key] == true) delimiters.push_back(ch);
        p["delimiters"] = std::move(delimiters);
    } else if (dialog_is(dialog, DialogId::AdvancedFilter)) {
        const bool copy = p.contains("action") && p["action"] == "copy";
        p.erase("action");
        if (!copy) p.erase("copyTo");
        if (p.contains("criteria") && blank_text(p["criteria"])) p.erase("criteria");
    } else if (dialog_is(dialog, DialogId::PageSetup)) {
        page_setup_params(p);
    } else if (dialog_is(dialog, DialogId::DataValidation)) {
        data_validation_rule(p);
    } else if (dialog_is(dialog, DialogId::AllowEditRanges)) {
        const bool remove = p.contains("removePassword") && p["removePassword"] == true;
        for (auto it = p.begin(); it != p.end();)
            it = blank_text(*it) ? p.erase(it) : std::next(it);
        p.erase("removePassword");
        if (remove) p["password"] = "";
    }
    return p;
}

std::optional<std::string> missing_entry(const Dialog& dialog) {
    const Json v = dialog.current_values();
    const auto blank = [&](const char* key) {
        const auto it = v.find(key);
        return it == v.end() || it->is_null() || blank_text(*it);
    };
    if (dialog_is(dialog, DialogId::DataTable) && v.is_object() && blank("rowInput") &&
        blank("columnInput"))
        return std::string("Enter a row input cell, a column input cell or both.");
    return std::nullopt;
}

std::string refusal_text(const Dialog& dialog, const engine::CommandError& error) {
    // "missing `to`": the parameter could not be read at all, which a
    // person can mend only in the field it came from. A message that says
    // more ("`titleRows` is not a row range: `rows`") is the command's own.
    constexpr std::string_view kMissing = "missing `";
    const std::string_view detail = error.detail();
    if (error.kind() != engine::CommandError::Kind::InvalidParams ||
        !detail.starts_with(kMissing) || !detail.ends_with('`') || detail.size() <= kMissing.size())
        return strip_command_prefix(error.text());
    const std::string_view name =
        detail.substr(kMissing.size(), detail.size() - kMissing.size() - 1);
    if (name.find('`') != std::string_view::npos) return strip_command_prefix(error.text());
    for (const DialogField& field : dialog.form) {
        if (field.key != name || field.label.empty()) continue;
        std::string_view label = field.label;
        while (!label.empty() && (label.back() == ':' || label.back() == ' '))
            label.remove_suffix(1);
        return "The entry in \u201C" + std::string(label) + "\u201D isn't valid.";
    }
    return "One of the entries isn't valid.";
}

calvix::Expected<Json, std::string> confirm_open_dialog(const DialogsContext& host) {
    if (!host.window.dialog) return std::unexpected(std::string("no dialog is open"));
    if (!host.window.dialog->ok_command)
        return std::unexpected(
            std::string("this dialog has no OK command; drive it with its own commands"));
    std::optional<Dialog> taken = std::move(host.window.dialog);
    host.window.dialog.reset();
    const std::optional<std::uint64_t> window = host.engine.active_window;
    CommandOutcome outcome = host.commands.try_command(*taken->ok_command, dialog_params(*taken));
    if (outcome) {
        taken->wipe_passwords();
        if (taken->parent && !host.window.dialog) host.window.dialog = std::move(*taken->parent);
        return std::move(*outcome);
    }
    // The refusal shows as the window's OK shows it, titled like the
    // dialog; the dialog goes back to the window that was active when it
    // was confirmed, while it still exists and keeps no other dialog.
    host.window.message_box = MessageBox{taken->title, refusal_text(*taken, outcome.error())};
    host.services.set_window_dialog(window, std::move(*taken));
    return std::unexpected(outcome.error().text());
}

}  // namespace calvix::ui::dialogs
