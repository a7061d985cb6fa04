// ui/panes/format_chart_pane.cpp — the Format Chart Area body. Every section
// is rebuilt each frame from a copy of the chart record, so a change made
// by any command shows at once; only the size keeps a draft while it is
// dragged, so the chart is not resized (and an undo step made) per frame.
#include "ui/panes/format_chart_pane.h"

#include <imgui.h>

#include <array>
#include <string>

#include "chart/resolved_chart.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_kind.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/objects/chart.h"
#include "model/sheet.h"
#include "model/styles/theme.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/window_state.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/color_picker.h"
#include "ui/widgets/draft_text_field.h"

namespace calvix::ui::panes {

namespace {

// Draws the selected chart's settings as collapsible sections and turns each edit into an engine
// command that names the chart's id; nothing here writes to the chart itself. format_chart_body
// finds the record, copies it and hands the copy to the open sections, picking each by the header
// texts below, so a header and its branch there must change together. A command's effect shows
// when a later frame reads the record again. Several sections also return Responses, filled from
// ImGui's last item while the control just drawn still is that item.
constexpr std::array<const char*, 7> kSections{
    "Chart Title", "Chart Type", "Legend", "Elements", "Series", "Colors & Layout", "Size"};

struct SizeDraft {
    float width = 0;
    float height = 0;
};

// Sends one changed setting. Each inner pair starts with a string, so the JSON library builds an
// object: chart 3 with key "legend" and value "top" becomes {"chart": 3, "legend": "top"}.
void send_chart_format(const PaneContext& pane, std::uint32_t chart, const char* key, Json value) {
    pane.commands.dispatch(engine::command_ids::kChartSet,
                           Json{{"chart", chart}, {key, std::move(value)}});
}

// A title field; commits its text with `key` (the empty text as `empty`).
// Gives the field as drawn.
Response title_field(const PaneContext& pane, toolkit::Context& context, std::uint32_t chart,
                     const char* salt, const char* key, const std::optional<std::string>& value,
                     const Json& empty) {
    // The salt tells one chart's fields apart and the chart id tells charts apart, so chart 3's
    // two axis titles get different ids.
    const toolkit::Id id = toolkit::id_with(toolkit::id_of(salt), std::to_string(chart));
    const std::optional<std::string> text =
        draft_text_field(context, id, value.value_or(std::string()), -1.0f);
    toolkit::note_item(std::string("field:") + key);
    Response field;
    field.min = ImGui::GetItemRectMin();
    field.max = ImGui::GetItemRectMax();
    // Without a text nothing is sent this frame. An emptied field sends the caller's own empty
    // value: an empty string for the chart title, null for the axis titles.
    if (text) send_chart_format(pane, chart, key, text->empty() ? empty : Json(*text));
    return field;
}

// Lays out the next choice of a row that wraps at the content's right edge:
// on the same line as the one before unless it would cross that edge.
void wrap_before(std::size_t index, float width) {
    if (index == 0) return;
    ImGui::SameLine();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // SameLine has already moved the cursor past the previous item and its spacing. With the edge
    // at 300, a cursor at 250 and a width of 60 reach 310 and wrap; a width of 50 ends on 300 and
    // stays. NewLine then undoes SameLine without leaving a blank row.
    if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
}

// Reads ImGui's last item, so call it before another item is submitted. The click is left to the
// caller, who has it from the control's return value.
Response drawn_item() {
    Response r;
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    r.hovered = ImGui::IsItemHovered();
    return r;
}

}  // namespace

std::vector<Response> legend_section(const PaneContext& pane, const model::Chart& chart) {
    struct Place {
        const char* label;
        const char* key;
        model::LegendPos place;
    };
    constexpr std::array<Place, 5> kPlaces{{
        {"None", "none", model::LegendPos::None},
        {"Bottom", "bottom", model::LegendPos::Bottom},
        {"Top", "top", model::LegendPos::Top},
        {"Left", "left", model::LegendPos::Left},
        {"Right", "right", model::LegendPos::Right},
    }};
    std::vector<Response> drawn;
    for (const Place& p : kPlaces) {
        // The place already shown is sent again too: the click is the
        // user's choice, and the engine's answer is the chart as it stands.
        if (ImGui::RadioButton(p.label, chart.legend == p.place))
            send_chart_format(pane, chart.id, "legend", p.key);
        drawn.push_back(drawn_item());
        ImGui::SameLine();
    }
    // The loop ends on SameLine; without this the next item would land beside the last button.
    ImGui::NewLine();
    return drawn;
}

std::vector<Response> elements_section(const PaneContext& pane, toolkit::Context& context,
                                       const model::Chart& chart) {
    // ImGui toggles a local, not the chart. The box takes its value from the record again next
    // frame, so it falls back if the command changed nothing.
    bool labels = chart.data_labels;
    if (ImGui::Checkbox("Data Labels", &labels))
        send_chart_format(pane, chart.id, "dataLabels", labels);
    bool grid = chart.gridlines;
    if (ImGui::Checkbox("Gridlines", &grid)) send_chart_format(pane, chart.id, "gridlines", grid);
    // An emptied axis title removes the title (null); an empty one would
    // still keep the room a title takes.
    std::vector<Response> fields;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Horizontal axis title:");
    ImGui::SameLine();
    fields.push_back(title_field(pane, context, chart.id, "calvix.chart_x_title", "xTitle",
                                 chart.x_title, nullptr));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Vertical axis title:");
    ImGui::SameLine();
    fields.push_back(title_field(pane, context, chart.id, "calvix.chart_y_title", "yTitle",
                                 chart.y_title, nullptr));
    return fields;
}

namespace {

void size_section(const PaneContext& pane, toolkit::Context& context, const model::Chart& chart) {
    const toolkit::Id id =
        toolkit::id_with(toolkit::id_of("calvix.chart_size_draft"), std::to_string(chart.id));
    // During an edit the stored draft wins over the chart's size; otherwise the fields show the
    // anchor's current width and height.
    SizeDraft draft = context.memory().get<SizeDraft>(id).value_or(
        SizeDraft{chart.anchor.width, chart.anchor.height});
    ImGui::DragFloat("##width", &draft.width, 1.0f, 0, 0, "Width %.0f");
    const bool width_ended = ImGui::IsItemDeactivated();
    const bool width_busy = ImGui::IsItemActive();
    ImGui::DragFloat("##height", &draft.height, 1.0f, 0, 0, "Height %.0f");
    const bool height_ended = ImGui::IsItemDeactivated();
    const bool height_busy = ImGui::IsItemActive();
    if (width_ended || height_ended) {
        // The draft goes whichever way the edit ended, so the next frame starts from the chart's
        // own size. Dragging the width from 400 to 480 sends one command, with 480 and the height
        // as it was.
        context.memory().remove<SizeDraft>(id);
        // Escape ends an edit too; the draft is then dropped unsent and the chart keeps its size.
        if (!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
            pane.commands.dispatch(
                engine::command_ids::kChartSet,
                Json{{"chart", chart.id}, {"width", draft.width}, {"height", draft.height}});
    } else if (width_busy || height_busy) {
        context.memory().insert(id, draft);
    } else {
        // Neither field is in use: a leftover draft would hide a size set by another command.
        context.memory().remove<SizeDraft>(id);
    }
}

}  // namespace

const std::array<ChartTypeEntry, 15>& chart_type_entries() {
    // Static, so the reference handed out stays valid for the whole run. The order is the drawing
    // order, and chart_type_shown's result is an index into it.
    static constexpr std::array<ChartTypeEntry, 15> kEntries{{
        {"Column", "column", ""},
        {"Stacked Column", "column", "stacked"},
        {"100% Stacked Column", "column", "stacked100"},
        {"Bar", "bar", ""},
        {"Stacked Bar", "bar", "stacked"},
        {"100% Stacked Bar", "bar", "stacked100"},
        {"Line", "line", "markers"},
        {"Stacked Line", "line", "stacked"},
        {"Area", "area", ""},
        {"Stacked Area", "area", "stacked"},
        {"100% Stacked Area", "area", "stacked100"},
        {"Pie", "pie", ""},
        {"Doughnut", "doughnut", ""},
        {"Scatter", "scatter", ""},
        {"Radar", "radar", ""},
    }};
    return kEntries;
}

std::optional<std::size_t> chart_type_shown(model::ChartKind kind) {
    const auto& entries = chart_type_entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (engine::chart_kind_from_name(entries[i].type, entries[i].subtype) == kind) return i;
    return std::nullopt;
}

std::vector<Response> chart_type_section(const PaneContext& pane, const model::Chart& chart) {
    std::vector<Response> drawn;
    const auto& entries = chart_type_entries();
    drawn.reserve(entries.size());
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // An empty optional equals no index, so a kind outside the list leaves all the choices
    // unselected.
    const std::optional<std::size_t> shown = chart_type_shown(chart.kind);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ChartTypeEntry& e = entries[i];
        // A Selectable given width 0 would fill the rest of the row, leaving no room for a
        // neighbour. A label 40 wide with padding 4 takes 48, the same figure wrap_before tests.
        const ImVec2 size(ImGui::CalcTextSize(e.label).x + padding.x * 2, 0);
        wrap_before(i, size.x);
        const bool selected = shown == i;
        const bool clicked = ImGui::Selectable(e.label, selected, 0, size);
        drawn.push_back(drawn_item());
        drawn.back().clicked = clicked;
        // Sent also for the entry already shown: the user asked for it.
        if (clicked)
            pane.commands.dispatch(
                engine::command_ids::kChartSet,
                Json{{"chart", chart.id}, {"type", e.type}, {"subtype", e.subtype}});
    }
    return drawn;
}

std::vector<Response> colors_layout_section(const PaneContext& pane, const model::Chart& chart) {
    static constexpr std::array<const char*, 8> kPalettes{
        "colorful", "monochrome", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6"};
    std::vector<Response> drawn;
    drawn.reserve(kPalettes.size() + 6);
    const ImGuiStyle& style = ImGui::GetStyle();
    for (std::size_t i = 0; i < kPalettes.size(); ++i) {
        // The wrap is decided before the button is drawn, so this must equal the width ImGui will
        // give it: the label plus the padding on both sides.
        wrap_before(i, ImGui::CalcTextSize(kPalettes[i]).x + style.FramePadding.x * 2);
        const bool clicked = ImGui::Button(kPalettes[i]);
        drawn.push_back(drawn_item());
        drawn.back().clicked = clicked;
        if (clicked)
            pane.commands.dispatch(engine::command_ids::kChartChangeColors,
                                   Json{{"chart", chart.id}, {"palette", kPalettes[i]}});
    }
    // The layouts on a row of their own, wrapping too: six do not fit the
    // pane at its least width.
    for (int layout = 1; layout <= 6; ++layout) {
        const std::string label = "Layout " + std::to_string(layout);
        // Layouts count from 1 but places in the row from 0: Layout 1 passes 0, so it stays at the
        // start of the line below the palettes.
        wrap_before(static_cast<std::size_t>(layout - 1),
                    ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2);
        const bool clicked = ImGui::Button(label.c_str());
        drawn.push_back(drawn_item());
        drawn.back().clicked = clicked;
        if (clicked)
            pane.commands.dispatch(engine::command_ids::kChartQuickLayout,
                                   Json{{"chart", chart.id}, {"layout", layout}});
    }
    return drawn;
}

std::vector<Response> chart_series_section(const PaneContext& pane, toolkit::Context& context,
                                           const model::Chart& chart) {
    const std::vector<SeriesLook> looks = chart_series_looks(pane, chart);
    auto doc = engine::active_document(pane.engine);
    std::array<std::uint32_t, model::kThemeColorCount> theme{};
    // Held by value, so the colours stay valid when a pick replaces the workbook during the loop.
    // Without a document they stay zero.
    if (doc) theme = (*doc)->workbook().theme->colors;
    std::vector<Response> fills;
    fills.reserve(looks.size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        // The rows share one button label and one popup name; the index keeps their ids apart, so
        // a click opens its own row's palette.
        ImGui::PushID(static_cast<int>(i));
        // The swatch: 14 points square, corners rounded by 2, the series' colour.
        const std::uint32_t c = looks[i].color;
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float drop = (ImGui::GetFrameHeight() - 14) / 2;
        // The colour is packed as 0xRRGGBB: 0x4472C4 splits into 68, 114 and 196. Opacity is
        // always full.
        ImGui::GetWindowDrawList()->AddRectFilled(
            ImVec2(at.x, at.y + drop), ImVec2(at.x + 14, at.y + drop + 14),
            IM_COL32(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255), 2);
        // Draw-list shapes take no room in the layout; without this the name would be drawn over
        // the swatch.
        ImGui::Dummy(ImVec2(14, ImGui::GetFrameHeight()));
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(looks[i].name.c_str());
        ImGui::SameLine();
        const bool clicked = ImGui::Button("Fill\u2026");
        fills.push_back(drawn_item());
        fills.back().clicked = clicked;
        if (clicked) ImGui::OpenPopup("series_color");
        if (ImGui::BeginPopup("series_color")) {
            // Empty until a colour is picked, so the popup stays open across frames; a pick sends
            // one command and closes it.
            if (auto picked = color_palette(context, theme, "Automatic", false)) {
                pane.commands.dispatch(engine::command_ids::kChartFormatSelection,
                                       Json{{"chart", chart.id},
                                            {"series", i},
                                            {"color", series_color_value(*picked)}});
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    return fills;
}

std::vector<SeriesLook> chart_series_looks(const PaneContext& pane, const model::Chart& chart) {
    std::vector<SeriesLook> looks;
    std::optional<chart::ResolvedChart> resolved;
    if (auto doc = engine::active_document(pane.engine))
        resolved = chart::resolve_chart_data((*doc)->workbook(), (*doc)->active_sheet(), chart);
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        // The resolved list may be shorter than the chart's. With 3 series and 2 resolved, the
        // third becomes "Series 3" in grey, so there is still one look per series and positions
        // match.
        if (resolved && i < resolved->series.size()) {
            const chart::Rgba c = resolved->series[i].color;
            looks.push_back({resolved->series[i].name, static_cast<std::uint32_t>(c.r()) << 16 |
                                                           static_cast<std::uint32_t>(c.g()) << 8 |
                                                           c.b()});
        } else {
            looks.push_back({"Series " + std::to_string(i + 1), 0xA0A0A0});
        }
    }
    return looks;
}

Json series_color_value(const std::string& picked) {
    return picked == "none" ? Json() : Json(picked);
}

// The pointer leads into the active document's workbook, so copy the record before running a
// command. A selected id that no chart on the active sheet has gives null, just as no selection
// does.
const model::Chart* selected_chart_record(const PaneContext& pane) {
    if (!pane.window.selected_object) return nullptr;
    auto doc = engine::active_document(pane.engine);
    if (!doc) return nullptr;
    const model::Workbook& wb = (*doc)->workbook();
    if ((*doc)->active_sheet() >= wb.sheets.size()) return nullptr;
    for (const model::Chart& chart : *wb.sheet((*doc)->active_sheet()).charts)
        if (chart.id == *pane.window.selected_object) return &chart;
    return nullptr;
}

void format_chart_body(const PaneContext& pane, toolkit::Context& context) {
    if (!pane.window.selected_object) {
        ImGui::TextDisabled("Select a chart to format it.");
        return;
    }
    // Something is selected at this point, so null means the active sheet has no chart with that
    // id, hence the different message.
    const model::Chart* found = selected_chart_record(pane);
    if (!found) {
        ImGui::TextUnformatted("The chart no longer exists.");
        return;
    }
    // A copy: a command run by a section publishes a new workbook version.
    const model::Chart chart = *found;
    for (const char* section : kSections) {
        const bool open = ImGui::CollapsingHeader(section);
        toolkit::note_item(std::string("section:") + section);
        if (!open) continue;
        ImGui::PushID(section);
        // As a string_view the name is compared by its text; plain char pointers would compare
        // addresses. A name that matches no branch falls through to the colours and layout
        // section, so a new header needs a branch of its own.
        const std::string_view name = section;
        if (name == "Chart Title")
            title_field(pane, context, chart.id, "calvix.chart_title", "title", chart.title, "");
        else if (name == "Legend")
            legend_section(pane, chart);
        else if (name == "Elements")
            elements_section(pane, context, chart);
        else if (name == "Size")
            size_section(pane, context, chart);
        else if (name == "Series")
            chart_series_section(pane, context, chart);
        else if (name == "Chart Type")
            chart_type_section(pane, chart);
        else
            colors_layout_section(pane, chart);
        ImGui::PopID();
    }
}

}  // namespace calvix::ui::panes
