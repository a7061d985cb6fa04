// ui/dialogs/names/paste_name.cpp — Paste Name, whose OK pastes the chosen
// name and whose Paste List writes them all, and Pick From List, whose
// values above the active cell are found again only when the workbook or
// the active cell changes.
#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

#include "engine/commands/run_command.h"
#include "model/sheet.h"
#include "ui/app/app.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::dialogs {

namespace {

// A cheap hash of a short cell text: its length and its first and last
// eight bytes (the set compares the whole text on a hit).
struct ShortTextHash {
    std::size_t operator()(std::string_view text) const noexcept {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, text.data(), std::min<std::size_t>(text.size(), 8));
        if (text.size() > 8) std::memcpy(&tail, text.data() + text.size() - 8, 8);
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull)) + text.size();
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

struct PickCache {
    std::optional<std::tuple<std::uint64_t, std::uint64_t, std::size_t, CellRef>> key;
    std::optional<std::vector<std::string>> values;
};

const std::optional<std::vector<std::string>>& cached_pick_values(const engine::Engine& engine,
                                                                  Dialog& dialog) {
    static const std::optional<std::vector<std::string>> none;
    auto doc = engine.active_document();
    if (!doc) return none;
    const engine::Document& d = **doc;
    auto key = std::tuple{d.id, d.edit_count, d.active_sheet(), d.selection.active};
    PickCache& c = body_state<PickCache>(dialog);
    if (c.key != key) {
        c.values = pick_list_values(d);
        c.key = key;
    }
    return c.values;
}

}  // namespace

Dialog paste_name_record(engine::Engine& engine) {
    Dialog d = Dialog::make("pasteName", "Paste Name", Json::object());
    d.ok_command = "formulas.pasteName";
    Json names = Json::array();
    if (auto r = engine::run_command_text(engine, "formulas.pasteName", Json::object()))
        if (auto it = r->find("names"); it != r->end() && it->is_array())
            for (const Json& n : *it)
                if (n.is_object() && n.contains("name")) names.push_back(n["name"]);
    d.payload = std::move(names);
    return d;
}

void paste_name_body(BodyFrame& frame) {
    App& app = frame.app;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = app.ui_state.language;
    std::vector<const std::string*> names;
    if (d.payload && d.payload->is_array())
        for (const Json& n : *d.payload)
            if (n.is_string()) names.push_back(&n.get_ref<const std::string&>());
    if (auto it = d.values.find("name"); it != d.values.end() && it->is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (*names[i] == it->get_ref<const std::string&>()) {
                d.selected = i;
                break;
            }
    bool moved = false;
    if (frame.take_keys) {
        if (frame.context.consume_key(toolkit::Key::ArrowDown)) {
            if (d.selected + 1 < names.size()) ++d.selected;
            moved = true;
        }
        if (frame.context.consume_key(toolkit::Key::ArrowUp)) {
            if (d.selected > 0) --d.selected;
            moved = true;
        }
    }
    d.selected = names.empty() ? 0 : std::min(d.selected, names.size() - 1);
    ImGui::TextUnformatted(std::string(tr("Paste name", lang)).c_str());
    if (names.empty()) ImGui::TextUnformatted(std::string(tr("No names defined", lang)).c_str());
    clipped_rows("paste_names", names.size(), 220, [&](std::size_t i) {
        if (literal_selectable(*names[i], d.selected == i, ImGuiSelectableFlags_AllowDoubleClick)) {
            d.selected = i;
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) frame.outcome.confirm = true;
        }
        if (moved && d.selected == i) ImGui::SetScrollHereY();
    });
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginDisabled(names.empty() || app.cell_edit.has_value());
    const bool paste_list = ImGui::Button(std::string(tr("Paste List", lang)).c_str());
    ImGui::EndDisabled();
    if (paste_list) {
        app.dispatch("formulas.pasteName", Json{{"list", true}});
        frame.outcome.keep_open = false;
        return;
    }
    if (d.selected < names.size()) d.values["name"] = *names[d.selected];
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
}

std::optional<std::vector<std::string>> pick_list_values(const engine::Document& document) {
    const model::Workbook& wb = document.workbook();
    if (document.active_sheet() >= wb.sheets.size()) return std::nullopt;
    const model::Sheet& sheet = wb.sheet(document.active_sheet());
    const CellRef at = document.selection.active;
    // A column repeats a few entries many times: texts are told apart by
    // their bytes in place and numbers by their bits, and only the distinct
    // ones are turned into texts.
    std::unordered_set<std::string_view, ShortTextHash> texts;
    std::unordered_set<std::uint64_t> numbers;
    std::vector<std::string> values;
    std::string_view previous_text;
    bool after_text = false;
    for (std::uint32_t row = at.row; row-- > 0;) {
        const Value* v = sheet.value_ref_at(row, at.col);
        if (!v || v->is_empty()) break;
        if (v->is_text()) {
            // A run of one entry costs one comparison per cell.
            const std::string_view text = v->as_text();
            if (after_text && text == previous_text) continue;
            previous_text = text;
            after_text = true;
            if (texts.insert(text).second) values.emplace_back(text);
            continue;
        }
        after_text = false;
        if (v->is_number()) {
            if (numbers.insert(std::bit_cast<std::uint64_t>(v->as_number())).second)
                values.push_back(v->to_text().value_or(std::string()));
        } else {
            values.push_back(v->is_error() ? std::string(error_literal(v->as_error()))
                                           : v->to_text().value_or(std::string()));
        }
    }
    std::ranges::sort(values);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

void pick_list_body(BodyFrame& frame) {
    const auto& values = cached_pick_values(*frame.app.engine, frame.dialog);
    if (!values) return;
    for (std::size_t i = 0; i < values->size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = literal_button((*values)[i]);
        ImGui::PopID();
        if (clicked) {
            frame.app.dispatch("cell.set", Json{{"input", (*values)[i]}});
            frame.outcome.keep_open = false;
            return;
        }
    }
}

}  // namespace calvix::ui::dialogs
