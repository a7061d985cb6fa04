// ui/ribbon/home/home_boxes.cpp — the Home tab's boxes: the font name and
// size boxes of its Font group and the number-format box of its Number
// group, with the lists they show.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"
#include "ostrel-libs/ui/memory.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/command_rows/interface_rows.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/home/home_tab.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/color_picker.h"
#include "ui/widgets/font_sizes.h"
#include "ui/widgets/frame_keys.h"
#include "ui/widgets/ribbon_combo.h"

namespace calvix::ui {

namespace {

namespace ou = ostrel::ui;

// Draws the Home tab's font name, font size and number format boxes from the style in the
// HomeFrame, and turns a pick or a typed size into a command. Nothing here edits the document:
// dispatch_home sends the change, and the boxes show whatever style the next HomeFrame carries.
// The name and format boxes pair a painted face from box_face with ribbon_combo, while the size
// box joins a text field and an arrow and keeps unfinished typing in the toolkit's memory. Preset
// names stay in English as values, and only the shown labels are translated.
constexpr std::array<std::string_view, 17> kFontNames = {
    "Aptos",    "Aptos Narrow", "Arial",           "Calibri",      "Cambria",   "Candara",
    "Consolas", "Courier New",  "Garamond",        "Georgia",      "Helvetica", "Helvetica Neue",
    "Segoe UI", "Tahoma",       "Times New Roman", "Trebuchet MS", "Verdana"};

// Indexed by the number that category() returns, so the order is fixed: index 2 must stay
// "Currency".
constexpr std::array<std::string_view, 12> kCategories = {
    "General",    "Number",   "Currency",   "Accounting", "Date",    "Time",
    "Percentage", "Fraction", "Scientific", "Text",       "Special", "Custom"};

// These names are the command's values and the keys for number_format_preset. The order must match
// number_format_labels, since the box pairs the two lists by index.
constexpr std::array<std::string_view, 11> kPresets = {
    "General", "Number",     "Currency", "Accounting", "Short Date", "Long Date",
    "Time",    "Percentage", "Fraction", "Scientific", "Text"};

void dispatch_home(const HomeFrame& home, std::string_view id, Json params = Json::object()) {
    home.ribbon.commands.dispatch(std::string(id), std::move(params));
}

// The first field is the value a pick returns and the last is the text shown; for these lists they
// are the same.
std::vector<RibbonComboItem> items_of(std::span<const std::string_view> texts) {
    std::vector<RibbonComboItem> items;
    items.reserve(texts.size());
    for (const std::string_view t : texts) items.push_back(RibbonComboItem{t, 0, t});
    return items;
}

// A closed box: a framed button showing `text`.
Response box_face(const HomeFrame& home, std::string_view id, std::string_view text, float width) {
    const Response r = interact(id, ImVec2(width, 24));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(r.min, r.max,
                          (r.hovered ? home.palette.hover : home.palette.surface).packed(), 4);
    painter.AddRect(r.min, r.max, home.palette.surface_raised.packed(), 4, 0, 1);
    const TextFont font = family_font("ui", 12.5f);
    const ImVec2 size = text_size(font, text);
    // The clip ends 16 points before the right edge, so a long name is cut off before it runs
    // under the chevron. Passing true also keeps the clip already in force.
    painter.PushClipRect(r.min, ImVec2(r.max.x - 16, r.max.y), true);
    paint_text(painter, font, ImVec2(r.min.x + 6, r.min.y + (24 - size.y) / 2), home.palette.text,
               text);
    painter.PopClipRect();
    // The chevron is 10 points square and centred 9 from the right edge, which places it inside
    // the strip kept free of text.
    const ImVec2 c(r.max.x - 9, r.center().y);
    paint_icon(painter, ImVec2(c.x - 5, c.y - 5), ImVec2(c.x + 5, c.y + 5), Icon::ChevronDown,
               home.palette.text_secondary, home.palette);
    return r;
}

// Gives an empty Value when there is no document or no active sheet; previews of an empty value
// are blank, so the list then shows names alone.
Value active_value(const RibbonContext& ribbon) {
    const auto doc = engine::active_document(ribbon.engine);
    if (!doc) return Value();
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet* sheet = wb.find_sheet(wb.active_sheet.get());
    if (!sheet) return Value();
    const CellRef at = (*doc)->selection.active;
    return sheet->value_at(at.row, at.col);
}

}  // namespace

std::span<const std::string_view> ribbon_font_names() noexcept {
    return kFontNames;
}
std::span<const std::string_view> ribbon_font_sizes() noexcept {
    return listed_font_sizes();
}

std::string_view number_format_category_name(std::string_view code) {
    const numfmt::NumberFormatPtr format = numfmt::compile_number_format_cached(code);
    // A code that does not compile counts as category 0, and a category beyond the table also
    // falls back to "General".
    const unsigned category = format ? format->category() : 0;
    return category < kCategories.size() ? kCategories[category] : kCategories[0];
}

std::span<const std::string_view> number_format_presets() noexcept {
    return kPresets;
}

std::string number_format_label(std::string_view name, std::string_view preview) {
    std::string label(name);
    // Pads the name so that previews line up: "Time" gets 8 spaces and then the 3 below, so its
    // preview starts after 15 characters. The count is in bytes, and a longer name is not cut.
    if (label.size() < 12) label.append(12 - label.size(), ' ');
    label += "   ";
    label += preview;
    return label;
}

std::vector<std::string> number_format_labels(const Value& value, bool date1904,
                                              std::uint8_t language) {
    // One label per preset in the same order, then the "More" entry, which the box expects at the
    // back.
    std::vector<std::string> labels;
    labels.reserve(kPresets.size() + 1);
    for (const std::string_view preset : kPresets)
        labels.push_back(number_format_label(tr(preset, language),
                                             number_format_preview(preset, value, date1904)));
    labels.emplace_back(tr("More Number Formats…", language));
    return labels;
}

std::string number_format_preview(std::string_view name, const Value& value, bool date1904) {
    if (value.is_empty()) return {};
    // The preset name becomes a format code, the code a compiled format from the cache, and that
    // renders the value. A null format gives an empty preview.
    const numfmt::NumberFormatPtr format =
        numfmt::compile_number_format_cached(engine::format::number_format_preset(name));
    return format ? format->render(value, date1904).text : std::string();
}

void font_name_box(const HomeFrame& home) {
    const std::string& name = home.style.font.name;
    const Response face = box_face(home, "calvix.font_name_box", name, 150);
    home.note("Font", face);
    home.badge(engine::command_ids::kHomeFontName, face);
    RibbonComboOptions options;
    // Taking the pending request lets the command open the list in this frame without a click.
    options.open_now = take_pending_control(home.ribbon.state, engine::command_ids::kHomeFontName);
    options.with_filter = true;
    // Built on the first call and then reused, which works because the font list never changes.
    static const std::vector<RibbonComboItem> kItems = items_of(kFontNames);
    // The command reads the typeface from `name`.
    if (auto pick = ribbon_combo(home.context, face, "font", name, kItems, options))
        dispatch_home(home, engine::command_ids::kHomeFontName, Json{{"name", *pick}});
}

void font_size_box(const HomeFrame& home) {
    const std::string size = font_size_text(home.style.font.size);
    ou::Memory& memory = home.context.memory();
    const ou::Id box = ou::id_of("calvix.font_size_box");
    const ou::Id draft_id = ou::id_with(box, "draft");
    // The string is rebuilt every frame, so unfinished typing is brought back from the draft;
    // without one, the field shows the current size.
    std::string text = memory.get<std::string>(draft_id).value_or(size);

    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + 52, min.y + 24);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    ImDrawListSplitter layers;
    // The frame's colour depends on focus and hover, known only after the widgets have run. They
    // draw on channel 1, and the frame drawn later on channel 0 still ends up beneath them.
    layers.Split(&painter, 2);
    layers.SetCurrentChannel(&painter, 1);
    // The size field.
    if (take_pending_control(home.ribbon.state, engine::command_ids::kHomeFontSize))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetCursorScreenPos(ImVec2(min.x + 6, min.y));
    ImGui::SetNextItemWidth(24);
    // Centres the text line in the 24-point box: a 14-point font gets a padding of 5 above and
    // below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, (24 - ImGui::GetFontSize()) / 2));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, 0);
    // Not a tab stop: Tab leaves the box (below) instead of moving the focus
    // round to the next field, which would be this one again.
    ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
    const bool entered =
        ImGui::InputText("##calvix.font_size_box", &text,
                         ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopItemFlag();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    // The IsItem calls and the rectangle below refer to the last item submitted, so they must be
    // read before the arrow is drawn.
    bool focused = ImGui::IsItemActive();
    // Tab leaves the field as Escape does, dropping what was typed.
    const bool tabbed = focused && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab));
    if (tabbed) {
        // Releases the field by hand, since Tab would otherwise leave it active; `focused` is
        // cleared with it so that the draft is not stored again below.
        ImGui::ClearActiveID();
        focused = false;
    }
    const bool field_hovered = ImGui::IsItemHovered();
    const Response field{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    home.note("Font Size", field);
    home.badge(engine::command_ids::kHomeFontSize, field);
    // Enter commits the size without also moving the cell cursor.
    if (entered) (void)consume_enter(home.context);
    // Each way out of the field drops the draft, but only Enter sends a size. Text that
    // parse_font_size rejects sends nothing, and the current size shows again.
    if (ImGui::IsItemDeactivated() || entered || tabbed) {
        memory.remove<std::string>(draft_id);
        if (entered)
            if (const std::optional<double> typed = parse_font_size(text))
                dispatch_home(home, engine::command_ids::kHomeFontSize, Json{{"size", *typed}});
    } else if (focused) {
        // Saved while the field is active, so that the next frame starts from what has been typed.
        memory.insert(draft_id, text);
    } else {
        memory.remove<std::string>(draft_id);
    }
    // The arrow that opens the size list.
    ImGui::SetCursorScreenPos(ImVec2(max.x - 16, min.y + 1));
    // At 15 by 22, placed 16 points from the right edge and 1 below the top, the arrow leaves a
    // 1-point margin inside the box.
    const Response arrow = icon_button(home.context, Icon::ChevronDown, home.palette.text_secondary,
                                       "Font Size", 15, 22);
    home.note("Font Size list", arrow);
    layers.SetCurrentChannel(&painter, 0);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Focus wins over hover, and hovering either the field or the arrow lights the whole box.
    const ImU32 frame = ImGui::GetColorU32(focused ? style.Colors[ImGuiCol_FrameBgActive]
                                           : (field_hovered || arrow.hovered)
                                               ? style.Colors[ImGuiCol_FrameBgHovered]
                                               : style.Colors[ImGuiCol_FrameBg]);
    painter.AddRectFilled(min, max, frame, 4);
    painter.AddRect(min, max, home.palette.surface_raised.packed(), 4, 0, 1);
    // Merging joins the channels in order, frame first. Both must be finished by then, and the
    // list below draws after it.
    layers.Merge(&painter);
    // The field and the arrow were placed by absolute positions. Going back and adding one 52 by
    // 24 item makes the surrounding layout see a single box.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(ImVec2(52, 24));
    RibbonComboOptions options;
    // Anchors the list to the whole box, as `arrow` alone would place it by the small button.
    options.anchor = ou::PopupRect{min, max};
    options.with_filter = false;
    static const std::vector<RibbonComboItem> kItems = items_of(listed_font_sizes());
    if (auto pick = ribbon_combo(home.context, arrow, "size", size, kItems, options)) {
        float value = 0;
        const auto [end, ec] = std::from_chars(pick->data(), pick->data() + pick->size(), value);
        // The whole text must be a number: "10.5" passes, while "12pt" stops early and is ignored.
        if (ec == std::errc() && end == pick->data() + pick->size())
            dispatch_home(home, engine::command_ids::kHomeFontSize,
                          Json{{"size", static_cast<double>(value)}});
    }
}

void number_format_box(const HomeFrame& home) {
    const std::string_view category = number_format_category_name(home.style.num_fmt.view());
    const Response face = box_face(home, "calvix.number_format_box",
                                   tr(category, home.ribbon.settings.language), 150);
    home.note("Number Format", face);
    home.badge(engine::command_ids::kHomeNumberFormat, face);
    RibbonComboOptions options;
    options.open_now =
        take_pending_control(home.ribbon.state, engine::command_ids::kHomeNumberFormat);
    options.with_filter = true;
    // The list shows each preset rendering the active value: twelve labels
    // made only while the list is open or opens in this frame, not in every
    // frame the ribbon is drawn.
    const bool listing =
        options.open_now || face.clicked || ou::combo_popup_open(ou::combo_popup_id(face.id));
    // Declared outside the block so that the label strings outlive the ribbon_combo call that
    // shows them. While the list is closed, both vectors stay empty.
    std::vector<std::string> labels;
    std::vector<RibbonComboItem> items;
    if (listing) {
        const Value value = active_value(home.ribbon);
        const auto doc = engine::active_document(home.ribbon.engine);
        // The same serial number is a different day in the 1904 date system, so the previews must
        // use the workbook's own setting.
        const bool date1904 = doc && (*doc)->workbook().date_system == model::DateSystem::D1904;
        labels = number_format_labels(value, date1904, home.ribbon.settings.language);
        items.reserve(labels.size());
        // The value stays the English preset name while the label may be translated, so a pick
        // sends "Short Date" in any language.
        for (std::size_t i = 0; i < kPresets.size(); ++i)
            items.push_back(RibbonComboItem{kPresets[i], 0, labels[i]});
        // This value is not a preset: the pick below compares against it and opens the Format
        // Cells dialog on its Number tab instead of sending a format.
        items.push_back(RibbonComboItem{"__more", 0, labels.back()});
    }
    if (auto pick = ribbon_combo(home.context, face, "number", category, items, options)) {
        if (*pick == "__more")
            home.ribbon.commands.open_dialog(DialogId::FormatCells, Json{{"tab", "Number"}});
        else
            dispatch_home(home, engine::command_ids::kHomeNumberFormat, Json{{"format", *pick}});
    }
}

}  // namespace calvix::ui
