// ui/dialogs/charts/select_data.cpp — the Select Data Source body. The
// values the dialog opened with are kept beside the edited ones, so OK can
// tell what the user changed; a new range replaces every series, so series
// removals go only when the range stays.
#include "ui/dialogs/charts/select_data.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "chart/resolved_chart.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/objects/chart.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/charts/select_data_state.h"
#include "ui/dialogs/typed_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"

namespace calvix::ui::dialogs {

namespace {

// Edits a chart's source range, its category labels and which series it keeps, then sends only the
// differences to the chart command. select_data_record finds the chart on the active sheet and
// stores each text twice, once to edit and once as the baseline. The body edits the typed state,
// where a removed series is merely marked and can be kept again. On OK, select_data_changes
// compares the current values with the baselines; nothing reaches the chart before that, and no
// command runs when nothing changed.
constexpr float kFieldWidth = 420;
constexpr float kSeriesHeight = 160;

std::string text_of(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing key means no removals, the same as an empty list.
std::vector<std::uint64_t> removals_in(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() ? removal_list(*it) : std::vector<std::uint64_t>();
}

// The caption on its own line, then the field's text box; an edit stores
// the text, and an untouched field stays as it was.
void dialog_text_row(KeptText& field, const char* id, const char* caption) {
    ImGui::TextUnformatted(caption);
    std::string text = field.text();
    ImGui::SetNextItemWidth(kFieldWidth);
    if (ImGui::InputText(id, &text)) field.set(text);
}

void series_rows(SelectDataState& state) {
    const std::vector<std::string>& names = state.names();
    const std::vector<std::uint64_t>& remove = state.removals();
    ImGui::BeginChild(
        "series",
        ImVec2(0, std::min(kSeriesHeight, ImGui::GetFrameHeightWithSpacing() * names.size() + 8)),
        false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        // The removal list holds positions in `names`, counted from 0, not series names, so two
        // series with the same name are marked separately.
        const bool marked = std::ranges::find(remove, i) != remove.end();
        // A series without a name is shown by its position: index 2 becomes "Series 3".
        const std::string label = names[i].empty() ? "Series " + std::to_string(i + 1) : names[i];
        ImGui::AlignTextToFramePadding();
        if (marked) {
            // The position is read before the text is drawn, because drawing moves the cursor.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            // The label goes through "%s" so that a percent sign in a series name isn't taken as a
            // format.
            ImGui::TextDisabled("%s", label.c_str());
            const ImVec2 size = ImGui::CalcTextSize(label.c_str());
            // AlignTextToFramePadding lowers the text by the frame padding, so the strike line
            // adds it too: with padding 3 and text 14 high, the line lies 3 + 7 = 10 below the
            // cursor.
            const float y = at.y + ImGui::GetStyle().FramePadding.y + size.y / 2;
            ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, y), ImVec2(at.x + size.x, y),
                                                ImGui::GetColorU32(ImGuiCol_TextDisabled));
        } else {
            ImGui::TextUnformatted(label.c_str());
        }
        ImGui::SameLine();
        // The sizes are unsigned, so the comparison prevents a wrap to a huge count if the list
        // holds more removals than there are names; `kept` is then 0.
        const std::size_t kept = names.size() > remove.size() ? names.size() - remove.size() : 0;
        if (marked) {
            if (ImGui::SmallButton("Keep")) state.mark(i, false);
        } else {
            // At least one series must stay: with 3 names and 2 marked, `kept` is 1 and the
            // remaining Remove button is disabled.
            ImGui::BeginDisabled(kept <= 1);
            if (ImGui::SmallButton("Remove") && kept > 1) state.mark(i, true);
            ImGui::EndDisabled();
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    // Runs once, after all rows have read the removal list.
    state.settle_removals();
}

}  // namespace

std::vector<std::string> json_texts(const Json& array) {
    std::vector<std::string> texts;
    if (!array.is_array()) return texts;
    // An element that is not a string becomes an empty text instead of being dropped, so later
    // elements keep their positions.
    for (const Json& e : array)
        texts.push_back(e.is_string() ? e.get<std::string>() : std::string());
    return texts;
}

std::optional<Dialog> select_data_record(const DialogsContext& host, const Json& params) {
    const model::Chart* found = nullptr;
    std::size_t sheet_index = 0;
    const model::Workbook* wb = nullptr;
    if (auto doc = host.engine.active_document()) {
        wb = &(*doc)->workbook();
        sheet_index = (*doc)->active_sheet();
        auto id = params.is_object() ? params.find("chart") : params.end();
        // The id is looked up only among the active sheet's charts. A missing or unsuitable id, an
        // unknown one and no open document all end in the same message below.
        if (params.is_object() && id != params.end() && id->is_number_unsigned() &&
            sheet_index < wb->sheets.size())
            for (const model::Chart& chart : *wb->sheet(sheet_index).charts)
                if (chart.id == id->get<std::uint64_t>()) {
                    found = &chart;
                    break;
                }
    }
    if (!found) {
        host.window.message_box = MessageBox{"Select Data", "Select a chart first."};
        return std::nullopt;
    }
    const std::string range = found->source.value_or(std::string());
    // The categories shown are those of the first series; a chart with no series, or a first
    // series without categories, starts with an empty text.
    const std::string categories =
        found->series.empty() ? std::string() : found->series.front().categories.value_or("");
    Json names = Json::array();
    // Names come from the resolved chart data, not from the stored series, so the rows follow the
    // resolved series in number and order.
    for (const chart::ResolvedSeries& s :
         chart::resolve_chart_data(*wb, sheet_index, *found).series)
        names.push_back(s.name);
    // "range0" and "categories0" are the baselines. They must start equal to "range" and
    // "categories", or an untouched dialog would count as changed.
    Dialog d = Dialog::make(DialogId::SelectData, "Select Data Source",
                            Json{{"chart", found->id},
                                 {"range", range},
                                 {"range0", range},
                                 {"categories", categories},
                                 {"categories0", categories},
                                 {"names", std::move(names)},
                                 {"remove", Json::array()}});
    d.typed_state = std::make_shared<SelectDataState>(*d.values);
    return d;
}

std::optional<Json> select_data_changes(const Json& values) {
    Json params{{"chart", values.contains("chart") ? values["chart"] : Json()}};
    const std::string range = text_of(values, "range");
    const bool range_changed = range != text_of(values, "range0");
    // A changed range drops any removal marks, since they point at series that the new range
    // replaces. With the range unchanged and series 1 marked, the result is the chart id and
    // "removeSeries": [1].
    if (range_changed)
        params["range"] = range;
    else if (const std::vector<std::uint64_t> remove = removals_in(values, "remove");
             !remove.empty())
        params["removeSeries"] = remove;
    const std::string categories = text_of(values, "categories");
    // Unchanged categories are sent again with a new range: going from A1:C5 to A1:D5 with labels
    // A2:A5 sends both "range" and "categories". Clearing the labels while the range stays also
    // counts as a change and sends an empty text.
    if (categories != text_of(values, "categories0") || (range_changed && !categories.empty()))
        params["categories"] = categories;
    // Only "chart" is present, so there is nothing to apply.
    if (params.size() == 1) return std::nullopt;
    return params;
}

void select_data_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    // A record made elsewhere takes its values once.
    SelectDataState& state = typed_state_of<SelectDataState>(d, *d.values);
    dialog_text_row(state.range, "##range", "Chart data range:");
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted("Legend Entries (Series)");
    series_rows(state);
    ImGui::Dummy(ImVec2(0, 6));
    dialog_text_row(state.categories, "##categories", "Horizontal (Category) Axis Labels:");
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    if (!own.confirm) return;
    // Takes the current values rather than `*d.values`, because the rows above edit the typed
    // state.
    const std::optional<Json> changes = select_data_changes(d.current_values());
    if (!changes) {
        frame.outcome.keep_open = false;
        return;
    }
    CommandOutcome outcome =
        host.commands.execute_command(engine::command_ids::kChartSelectData, *changes);
    // A refused change shows the error and skips the closing line, leaving `keep_open` as the
    // button row set it.
    if (!outcome) {
        host.window.message_box = MessageBox{d.title, strip_command_prefix(outcome.error().text())};
        return;
    }
    frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
