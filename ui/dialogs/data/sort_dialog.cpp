// ui/dialogs/data/sort_dialog.cpp — the Sort dialog: the header check box,
// one row per sort level, "+ Add Level", and OK running "data.sort". The
// rows edit the dialog's typed SortSetup in place. The column choices come
// from the current region around the active cell and are found again only
// when the workbook or the active cell changes: a region of a million rows
// is not scanned every frame.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/data/sort_setup.h"
#include "ui/dialogs/lists/dialog_lists.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/combo_instances.h"
#include "ui/widgets/fitted_text.h"

namespace calvix::ui::dialogs {

namespace {

// What the choices were built from; a change of any part builds them again.
struct ChoicesKey {
    std::uint64_t document = 0, edits = 0;
    std::size_t sheet = 0;
    CellRef active{};
    bool operator==(const ChoicesKey&) const = default;
};

struct ChoicesCache final : DialogBodyState {
    std::optional<ChoicesKey> key;
    std::vector<SortColumnChoice> choices;
};

std::uint64_t g_scans = 0;

// The side of a level's remove button, the least width of its column box
// (a short header and the arrow) however narrow the dialog is, and the
// width the dialog gives it at least in any language (a header's first
// words).
constexpr float kRemoveSide = 18;
constexpr float kLeastColumnBox = 70;
constexpr float kRoomyColumnBox = 140;

// Where a level's boxes start: after the longer of the two captions,
// whatever the language makes of them, so no caption runs under a box.
float boxes_start(std::uint8_t lang) {
    const float captions =
        std::max(ImGui::CalcTextSize(std::string(tr("Sort by", lang)).c_str()).x,
                 ImGui::CalcTextSize(std::string(tr("Then by", lang)).c_str()).x);
    return std::max(70.0f,
                    ImGui::GetStyle().WindowPadding.x + captions + ImGui::GetStyle().ItemSpacing.x);
}

// The room the controls after a level's column box take, measured by the
// texts they show in the language.
float room_after_column_box(std::uint8_t lang) {
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    return gap + sort_on_box_width(lang) + gap +
           ImGui::CalcTextSize(std::string(tr("A to Z", lang)).c_str()).x + gap +
           ImGui::CalcTextSize(std::string(tr("Z to A", lang)).c_str()).x + gap + kRemoveSide;
}

// The typed state the dialog edits; a new one, read from the values at its
// first frame, for a record not made by sort_record.
SortSetup& sort_setup(Dialog& d) {
    if (auto* setup = dynamic_cast<SortSetup*>(d.typed_state.get())) return *setup;
    auto setup = std::make_shared<SortSetup>();
    SortSetup& held = *setup;
    d.typed_state = std::move(setup);
    return held;
}

}  // namespace

Dialog sort_record(const engine::Engine& engine) {
    std::string column = "A";
    if (auto doc = engine.active_document()) column = column_letters((*doc)->selection.active.col);
    Dialog d =
        Dialog::make(DialogId::Sort, "Sort",
                     Json{{"header", true},
                          {"levels", Json::array({Json{{"column", column}, {"order", "asc"}}})}});
    d.typed_state = std::make_shared<SortSetup>();
    return d;
}

const std::vector<SortColumnChoice>& sort_column_choices(const engine::Engine& engine,
                                                         Dialog& dialog) {
    static const std::vector<SortColumnChoice> none;
    auto doc = engine.active_document();
    if (!doc) return none;
    const engine::Document& d = **doc;
    const model::Workbook& wb = d.workbook();
    if (d.active_sheet() >= wb.sheets.size()) return none;
    const ChoicesKey key{d.id, d.edit_count, d.active_sheet(), d.selection.active};
    ChoicesCache& c = body_state<ChoicesCache>(dialog);
    if (c.key == key) return c.choices;
    const model::Sheet& sheet = wb.sheet(d.active_sheet());
    const RangeRef region = engine::current_region(sheet, key.active.row, key.active.col);
    c.choices.clear();
    for (std::uint32_t col = region.start.col; col <= region.end.col; ++col) {
        SortColumn column = sort_column(wb, sheet, region.start.row, col);
        c.choices.push_back(
            {std::move(column.letters), std::move(column.label), std::move(column.whole)});
    }
    c.key = key;
    ++g_scans;
    return c.choices;
}

std::uint64_t sort_region_scans() noexcept {
    return g_scans;
}

void sort_level_row(toolkit::Context& context, std::uint8_t lang, std::uint32_t index,
                    SortLevel& level, std::span<const SortColumnChoice> columns, bool headers,
                    std::optional<std::size_t>& remove) {
    ImGui::PushID(static_cast<int>(index));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(std::string(tr(index == 0 ? "Sort by" : "Then by", lang)).c_str());
    ImGui::SameLine(boxes_start(lang));
    std::string& column = level.column;
    const std::string asc(tr("A to Z", lang)), desc(tr("Z to A", lang));
    if (!columns.empty()) {
        // The controls after the column box keep the room they take; the box
        // has what is left, its header shortened to fit.
        sort_column_combo(context, index, columns, headers, column,
                          std::max(ImGui::GetContentRegionAvail().x - room_after_column_box(lang),
                                   kLeastColumnBox));
    } else {
        ImGui::SetNextItemWidth(50);
        ImGui::InputText("##column", &column);
    }
    for (char& ch : column)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    ImGui::SameLine();
    sort_on_combo(context, index, level.by, lang);
    ImGui::SameLine();
    const std::string order = "option:order" + std::to_string(index);
    bool now_desc = level.descending;
    if (ImGui::Selectable((asc + "###asc").c_str(), !level.descending, 0,
                          ImGui::CalcTextSize(asc.c_str())))
        now_desc = false;
    toolkit::note_item(order + "=asc");
    ImGui::SameLine();
    if (ImGui::Selectable((desc + "###desc").c_str(), level.descending, 0,
                          ImGui::CalcTextSize(desc.c_str())))
        now_desc = true;
    toolkit::note_item(order + "=desc");
    level.descending = now_desc;
    ImGui::SameLine();
    if (icon_button(context, Icon::Close, theme::palette(context).text_secondary, "Remove level",
                    kRemoveSide, kRemoveSide)
            .clicked)
        remove = index;
    toolkit::note_item("button:removeLevel" + std::to_string(index));
    ImGui::PopID();
}

float sort_dialog_width(std::uint8_t language) {
    return boxes_start(language) + kRoomyColumnBox + room_after_column_box(language) +
           ImGui::GetStyle().WindowPadding.x;
}

std::string next_sort_column(std::span<const SortLevel> levels,
                             std::span<const SortColumnChoice> columns) {
    if (columns.empty()) return "B";
    for (const SortColumnChoice& choice : columns)
        if (std::ranges::none_of(levels,
                                 [&](const SortLevel& l) { return l.column == choice.letters; }))
            return choice.letters;
    return columns.back().letters;
}

void sort_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = host.settings.language;
    SortSetup& setup = sort_setup(d);
    setup.read_set(*d.values);
    fitted_checkbox(tr("My list has headers", lang), "header", &setup.header);
    toolkit::note_item("check:header");
    std::vector<SortLevel>& levels = setup.levels;
    const std::vector<SortColumnChoice>& columns = sort_column_choices(host.engine, d);
    std::optional<std::size_t> remove;
    for (std::size_t i = 0; i < levels.size(); ++i)
        sort_level_row(frame.context, lang, static_cast<std::uint32_t>(i), levels[i], columns,
                       setup.header, remove);
    // The only level stays.
    if (remove && levels.size() > 1 && *remove < levels.size())
        levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(*remove));
    const bool add = ImGui::Button((std::string(tr("+ Add Level", lang)) + "###addLevel").c_str());
    toolkit::note_item("button:Add Level");
    if (add) levels.push_back(SortLevel{.column = next_sort_column(levels, columns)});
    FormOutcome row;
    dialog_button_row(frame.context, lang, row, frame.take_keys);
    if (row.confirm)
        host.commands.dispatch(engine::command_ids::kDataSort,
                               Json{{"header", setup.header}, {"keys", setup.keys()}});
    frame.outcome.confirm = row.confirm || !row.keep_open;
}

}  // namespace calvix::ui::dialogs
