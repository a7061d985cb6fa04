// ui/dialogs/names/paste_name.cpp — Paste Name, whose OK pastes the chosen
// name and whose Paste List writes them all, and Pick From List, whose
// values above the active cell are found again only when the workbook or
// the active cell changes.
#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/kept_texts.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/list_rows.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/typed_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::dialogs {

namespace {

// The distinct texts met so far, by open addressing on a cheap hash of a
// short cell text (its length and its first and last eight bytes): a column
// of a million cells asks it a million times.
class TextSet {
  public:
    // True when `text` was not in the set before.
    bool insert(std::string_view text) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::uint64_t h = hash(text);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.hash == 0) {
                slot = {h, text};
                ++count_;
                return true;
            }
            if (slot.hash == h && slot.text == text) return false;
        }
    }

  private:
    struct Slot {
        std::uint64_t hash = 0;  // 0: empty
        std::string_view text;
    };
    static std::uint64_t hash(std::string_view text) noexcept {
        std::uint64_t head = 0, tail = 0;
        std::memcpy(&head, text.data(), std::min<std::size_t>(text.size(), 8));
        if (text.size() > 8) std::memcpy(&tail, text.data() + text.size() - 8, 8);
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull)) + text.size();
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return h | 1;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.hash == 0) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].hash != 0) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// The name OK pastes ("name"), typed.
struct PasteNameState final : KeptTexts<1> {
    explicit PasteNameState(const Json& values) : KeptTexts({"name"}, values) {}
    KeptText& name() noexcept { return field(0); }
};

struct PickCache final : DialogBodyState {
    std::optional<std::tuple<std::uint64_t, std::uint64_t, std::size_t, CellRef>> key;
    std::optional<std::vector<std::string>> values;
};

const std::optional<std::vector<std::string>>& cached_pick_values(const engine::Engine& engine,
                                                                  Dialog& dialog) {
    static const std::optional<std::vector<std::string>> none;
    auto doc = engine::active_document(engine);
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
    Dialog d = Dialog::make(DialogId::PasteName, "Paste Name", Json::object());
    d.ok_command = engine::command_ids::kFormulasPasteName;
    Json names = Json::array();
    if (auto r = engine::run_command_text(engine, engine::command_ids::kFormulasPasteName,
                                          Json::object()))
        if (auto it = r->find("names"); it != r->end() && it->is_array())
            for (const Json& n : *it)
                if (n.is_object() && n.contains("name")) names.push_back(n["name"]);
    d.payload = std::move(names);
    return d;
}

void paste_name_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = host.settings.language;
    std::vector<const std::string*> names;
    if (d.payload && d.payload->is_array())
        for (const Json& n : *d.payload)
            if (n.is_string()) names.push_back(&n.get_ref<const std::string&>());
    KeptText& chosen = typed_state_of<PasteNameState>(d, *d.values).name();
    if (chosen.is_text())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (*names[i] == chosen.text()) {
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
    ImGui::BeginDisabled(names.empty() || host.window.cell_edit.has_value());
    const bool paste_list = ImGui::Button(std::string(tr("Paste List", lang)).c_str());
    ImGui::EndDisabled();
    if (paste_list) {
        host.commands.dispatch(engine::command_ids::kFormulasPasteName, Json{{"list", true}});
        frame.outcome.keep_open = false;
        return;
    }
    if (d.selected < names.size()) chosen.set(*names[d.selected]);
    dialog_button_row(frame.context, lang, frame.outcome, frame.take_keys);
}

namespace {

// Collects the distinct shown texts of the values it is handed. A column
// repeats a few entries many times: texts are told apart by their bytes in
// place and numbers by their bits, and only the distinct ones are turned
// into texts.
class DistinctTexts {
  public:
    void add(const Value& v) {
        if (v.is_text()) {
            // A run of one entry costs one comparison per cell.
            const std::string_view text = v.as_text();
            if (after_text_ && text == previous_) return;
            previous_ = text;
            after_text_ = true;
            if (texts_.insert(text)) values_.emplace_back(text);
            return;
        }
        after_text_ = false;
        if (v.is_number()) {
            if (numbers_.insert(std::bit_cast<std::uint64_t>(v.as_number())).second)
                values_.push_back(v.to_text().value_or(std::string()));
        } else {
            values_.push_back(v.is_error() ? std::string(error_literal(v.as_error()))
                                           : v.to_text().value_or(std::string()));
        }
    }
    std::vector<std::string> take() {
        std::ranges::sort(values_);
        values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
        return std::move(values_);
    }

  private:
    TextSet texts_;
    std::unordered_set<std::uint64_t> numbers_;
    std::vector<std::string> values_;
    std::string_view previous_;
    bool after_text_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> pick_list_values(const engine::Document& document) {
    const model::Workbook& wb = document.workbook();
    if (document.active_sheet() >= wb.sheets.size()) return std::nullopt;
    const model::Sheet& sheet = wb.sheet(document.active_sheet());
    const CellRef at = document.selection.active;
    DistinctTexts distinct;
    if (at.row == 0) return distinct.take();
    if (sheet.has_spilled_values()) {
        // Spilled values fill cells the store does not hold: cell by cell.
        for (std::uint32_t row = at.row; row-- > 0;) {
            const Value* v = sheet.value_ref_at(row, at.col);
            if (!v || v->is_empty()) break;
            distinct.add(*v);
        }
        return distinct.take();
    }
    // Without spills the store's runs hold every value: one walk down the
    // column finds where the block above the cell starts, a second one
    // takes its values.
    const model::CellStore& cells = sheet.cells();
    const RangeRef above{{0, at.col}, {at.row - 1, at.col}};
    std::uint32_t start = 0, next = 0;
    cells.for_each_run(above, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const std::uint32_t row = run.row(i);
            if (row != next) start = row;
            if (run.cell(i).value.is_empty()) start = row + 1;
            next = row + 1;
        }
    });
    if (next != at.row) return distinct.take();
    cells.for_each_run(RangeRef{{start, at.col}, {at.row - 1, at.col}},
                       [&](const model::CellRun& run) {
                           for (std::uint32_t i = 0; i < run.size(); ++i)
                               distinct.add(run.cell(i).value);
                       });
    return distinct.take();
}

void pick_list_body(BodyFrame& frame) {
    const auto& values = cached_pick_values(frame.host.engine, frame.dialog);
    if (!values) return;
    for (std::size_t i = 0; i < values->size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = literal_button((*values)[i]);
        ImGui::PopID();
        if (clicked) {
            frame.host.commands.dispatch(engine::command_ids::kCellSet,
                                         Json{{"input", (*values)[i]}});
            frame.outcome.keep_open = false;
            return;
        }
    }
}

}  // namespace calvix::ui::dialogs
