// ui/dialogs/charts/insert_chart.cpp — the Insert Chart body. The preview is
// prepared only when the workbook version, the selection, the type or the
// subtype changed: preparing reads the whole selected range, which for a
// large selection costs far more than a frame.
#include "ui/dialogs/charts/insert_chart.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "chart/render/render_chart.h"
#include "chart/resolved_chart.h"
#include "chart/view/paint_primitives.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/chart_insert.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/selection.h"
#include "engine/workbook_ptr.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/kept_texts.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/typed_state.h"
#include "ui/dialogs/window.h"
#include "ui/grid/chart_paint.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/panes/task_pane_controls.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::dialogs {

namespace {

// Lets the user pick a chart type and subtype, shows the result, and inserts it on confirmation.
// Opening fetches the recommendations once into the dialog's payload. From then on each frame
// draws the tabs, the current tab's list, the preview and the buttons, in that order, so a click
// on a tab or row already shows in the same frame's preview. The choice is held twice: `selected`
// drives the row and its label, while the kept texts feed both the preview and the insert command.
// set_chart_choice writes both together. Preview results live in the context's memory, not in the
// dialog.
constexpr const char* kRecommended = "Recommended Charts";
// Each tab name is both the caption drawn and the value stored in `Dialog::tab`, and the opening
// "tab" parameter is compared with it as well, so changing the text changes all three.
constexpr const char* kAll = "All Charts";
constexpr float kListWidth = 190;
constexpr float kListHeight = 300;
constexpr float kPreviewWidth = 360;
constexpr float kPreviewHeight = 216;

// The chart type and subtype chosen ("type", "subtype"), typed: a value of
// another kind an agent sets goes to the command as it came.
struct ChartChoiceState final : KeptTexts<2> {
    explicit ChartChoiceState(const Json& values) : KeptTexts({"type", "subtype"}, values) {}
    KeptText& type() noexcept { return field(0); }
    KeptText& subtype() noexcept { return field(1); }
};

ChartChoiceState& choice_state(Dialog& dialog) {
    return typed_state_of<ChartChoiceState>(dialog, *dialog.values);
}

// The command's parameters for the choice.
Json choice_params(ChartChoiceState& state) {
    // Uses value() so that a value of another kind is passed on unchanged. The preview and OK both
    // build their parameters here, which keeps the previewed choice and the inserted one the same.
    return Json{{"type", state.type().value()}, {"subtype", state.subtype().value()}};
}

// The fields up to `subtype` are the key the last preparation ran with; the rest is its result.
// `prepared` tells a filled key from the default one.
struct PreviewCache {
    std::uint64_t document = 0;
    engine::WorkbookPtr version;
    engine::Selection selection;
    KeptText type;
    KeptText subtype;
    bool prepared = false;
    // What prepare_insert_chart gave: the index handed to resolve_chart_data along with the
    // workbook, and the chart itself. Empty after a failed preparation or with no active document.
    std::optional<std::pair<std::size_t, model::Chart>> chart;
    // The chart laid out at the preview's scale, in chart units, and that
    // scale: painting it again costs no resolution of the data.
    std::vector<chart::ChartPrimitive> display;
    // Stays 0 until a layout succeeds; preview paints the chart only when it is above 0.
    float scale = 0;
    double prepare_ms = 0;
    std::uint64_t preparations = 0;
};

// One entry per context, created by whichever caller asks first. The two counters at the end of
// the file read the same entry, so before any preview they report 0.
std::shared_ptr<PreviewCache> preview_cache(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<PreviewCache>(
        toolkit::id_of("calvix.insert_chart_preview"),
        [] { return std::make_shared<PreviewCache>(); });
}

// Gives an empty text for a non-object, a missing key or a value that is not a string, so callers
// need no checks of their own.
std::string text_member(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The chart to preview for this frame, prepared again only when what it
// depends on changed.
const PreviewCache& prepared_preview(const DialogsContext& host, toolkit::Context& context,
                                     Dialog& d) {
    auto cache = preview_cache(context);
    auto doc = host.engine.active_document();
    if (!doc) {
        cache->chart.reset();
        // Clearing the flag forces a new preparation once a document is active again, even if the
        // rest of the key still matches.
        cache->prepared = false;
        return *cache;
    }
    ChartChoiceState& state = choice_state(d);
    const KeptText& type = state.type();
    const KeptText& subtype = state.subtype();
    // A failed preparation also sets `prepared`, so a choice that can't be charted is tried once
    // and not again on each frame until part of the key changes.
    const bool same = cache->prepared && cache->document == (*doc)->id &&
                      cache->version.same((*doc)->workbook_ptr()) &&
                      cache->selection == (*doc)->selection && cache->type == type &&
                      cache->subtype == subtype;
    if (same) return *cache;
    const double start = host.services.now_ms();
    auto prepared = engine::prepare_insert_chart(host.engine, choice_params(state));
    cache->prepare_ms = host.services.now_ms() - start;
    // Counted before the result is looked at, so failures are included.
    ++cache->preparations;
    cache->document = (*doc)->id;
    cache->version = (*doc)->workbook_ptr();
    cache->selection = (*doc)->selection;
    cache->type = type;
    cache->subtype = subtype;
    cache->prepared = true;
    // The old layout goes before the result is known; neither a failure nor an unusable scale can
    // leave the previous chart's primitives behind.
    cache->display.clear();
    cache->scale = 0;
    if (prepared) {
        cache->chart = std::move(*prepared);
        const model::Chart& c = cache->chart->second;
        const float cw = std::max(c.anchor.width, 1.0f);
        const float ch = std::max(c.anchor.height, 1.0f);
        // The smaller ratio makes the whole chart fit without distortion: a 720 by 288 chart gives
        // min(360/720, 216/288) = min(0.5, 0.75) = 0.5 and is drawn 360 by 144. The floor of 1
        // above prevents division by zero.
        const float scale = std::min(kPreviewWidth / cw, kPreviewHeight / ch);
        // An infinite width gives 360/inf = 0 and fails this test, which leaves the scale at 0 and
        // the preview blank.
        if (std::isfinite(scale) && scale > 0) {
            const chart::ResolvedChart resolved =
                chart::resolve_chart_data((*doc)->workbook(), cache->chart->first, c);
            // The draw list is needed here only for measuring text; the painting itself is done by
            // preview from the stored primitives.
            const grid::DrawListChartPainter measuring(*ImGui::GetWindowDrawList());
            const chart::ViewTextMeasure measure(measuring, scale);
            cache->display = chart::render_chart(c, resolved, cw, ch, measure);
            cache->scale = scale;
        }
    } else {
        cache->chart.reset();
    }
    // Covers the command's preparation and the layout together. A frame answered from the cache
    // returns earlier and leaves the last figure in place.
    cache->prepare_ms = host.services.now_ms() - start;
    return *cache;
}

void tab_strip(Dialog& d) {
    for (const char* tab : {kRecommended, kAll}) {
        if (tab != std::string_view(kRecommended)) ImGui::SameLine();
        const bool current = d.tab == tab;
        // A click on the current tab does nothing, so it doesn't reset the chosen row to the
        // first.
        if (ImGui::Selectable(tab, current, 0, ImGui::CalcTextSize(tab)) && !current) {
            d.tab = tab;
            // Must follow the change of tab, because set_chart_choice looks the index up in the
            // list of whichever tab is stored.
            set_chart_choice(d, 0);
        }
    }
}

void choice_list(toolkit::Context& context, Dialog& d, const std::vector<ChartChoiceEntry>& list) {
    // Each row counts 26 pixels plus 8 for the list: 5 rows give 138, while the 21 fixed choices
    // would need 554 and are held to 300 and scroll.
    ImGui::BeginChild("chart_choices",
                      ImVec2(kListWidth, std::min(kListHeight, 26.0f * list.size() + 8)), false);
    const theme::Color color = theme::palette(context).accent;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (chart_choice_row(context, ChartKindChoice{list[i].type, list[i].label}, color, i,
                             d.selected)
                .clicked)
            set_chart_choice(d, i);
    ImGui::EndChild();
}

void preview(const DialogsContext& host, toolkit::Context& context, Dialog& d,
             const std::vector<ChartChoiceEntry>& list) {
    // The group keeps the label and the preview box in one column to the right of the list.
    ImGui::BeginGroup();
    // `selected` can lie outside the list, for example when there are no recommendations; the
    // label is then empty.
    strong_label(d.selected < list.size() ? std::string_view(list[d.selected].label) : "");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Painting into a draw list doesn't move the layout cursor, so this reserves the space. The
    // corner has to be read before it.
    ImGui::Dummy(ImVec2(kPreviewWidth, kPreviewHeight));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + kPreviewWidth, at.y + kPreviewHeight);
    painter.AddRectFilled(at, end, IM_COL32_WHITE, 2.0f);
    const PreviewCache& cache = prepared_preview(host, context, d);
    if (cache.chart && cache.scale > 0) {
        grid::DrawListChartPainter chart_painter(painter);
        const model::Chart& c = cache.chart->second;
        // Centres the scaled chart in the box. For the 720 by 288 chart at scale 0.5 the left
        // offset is 180 - 180 = 0 and the top offset is 108 - 72 = 36.
        const float ox =
            at.x + kPreviewWidth / 2 - std::max(c.anchor.width, 1.0f) * cache.scale / 2;
        const float oy =
            at.y + kPreviewHeight / 2 - std::max(c.anchor.height, 1.0f) * cache.scale / 2;
        chart_painter.push_clip(chart::ScreenRect{at.x, at.y, end.x, end.y});
        chart::paint_chart_primitives(chart_painter, ox, oy, cache.display, cache.scale);
        chart_painter.pop_clip();
    }
    ImGui::EndGroup();
}

}  // namespace

const std::vector<ChartChoiceEntry>& all_chart_choices() {
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid. The order matters: positions here are what `selected` and set_chart_choice count by,
    // so index 4 is "bar" with "stacked".
    static const std::vector<ChartChoiceEntry> kChoices{
        {"column", "", "Clustered Column"},
        {"column", "stacked", "Stacked Column"},
        {"column", "stacked100", "100% Stacked Column"},
        {"bar", "", "Clustered Bar"},
        {"bar", "stacked", "Stacked Bar"},
        {"bar", "stacked100", "100% Stacked Bar"},
        {"line", "", "Line"},
        {"line", "markers", "Line with Markers"},
        {"line", "stacked", "Stacked Line"},
        {"pie", "", "Pie"},
        {"doughnut", "", "Doughnut"},
        {"area", "", "Area"},
        {"area", "stacked", "Stacked Area"},
        {"area", "stacked100", "100% Stacked Area"},
        {"scatter", "", "Scatter"},
        {"scatter", "lines", "Scatter with Lines"},
        {"radar", "", "Radar"},
        {"histogram", "", "Histogram"},
        {"waterfall", "", "Waterfall"},
        {"funnel", "", "Funnel"},
        {"combo", "", "Combo"},
    };
    return kChoices;
}

std::vector<ChartChoiceEntry> chart_choices(const Dialog& dialog) {
    if (dialog.tab == kAll) return all_chart_choices();
    std::vector<ChartChoiceEntry> list;
    // A missing payload or one that is not an array gives an empty list, not an error.
    if (!dialog.payload || !dialog.payload->is_array()) return list;
    for (const Json& e : *dialog.payload)
        list.push_back(
            {text_member(e, "type"), text_member(e, "subtype"), text_member(e, "label")});
    return list;
}

void set_chart_choice(Dialog& dialog, std::size_t index) {
    const std::vector<ChartChoiceEntry> list = chart_choices(dialog);
    if (index >= list.size()) return;
    dialog.selected = index;
    ChartChoiceState& state = choice_state(dialog);
    state.type().set(list[index].type);
    state.subtype().set(list[index].subtype);
}

// The recommendations are computed even when the dialog opens on the fixed list, so a failure
// there means no dialog for either tab.
std::optional<Dialog> insert_chart_record(const DialogsContext& host, const Json& params) {
    auto recommended = engine::run_command_text(
        host.engine, engine::command_ids::kInsertChartRecommendations, Json::object());
    if (!recommended) {
        host.window.message_box =
            MessageBox{"Insert Chart", strip_command_prefix(recommended.error())};
        return std::nullopt;
    }
    Dialog d = Dialog::make(DialogId::RecommendedCharts, "Insert Chart", Json::object());
    d.payload = std::move(*recommended);
    d.tab = text_member(params, "tab") == kAll ? kAll : kRecommended;
    // Comes last because the first entry is looked up through the tab and the payload set just
    // above.
    set_chart_choice(d, 0);
    return d;
}

double last_preview_prepare_ms(toolkit::Context& context) {
    return preview_cache(context)->prepare_ms;
}

std::uint64_t preview_preparations(toolkit::Context& context) {
    return preview_cache(context)->preparations;
}

void insert_chart_dialog(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    tab_strip(d);
    ImGui::Separator();
    // Read after tab_strip so that the rows and the label belong to the tab chosen in this frame.
    const std::vector<ChartChoiceEntry> list = chart_choices(d);
    choice_list(frame.context, d, list);
    ImGui::SameLine(0, 12);
    preview(host, frame.context, d, list);
    FormOutcome own;
    dialog_button_row(frame.context, host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    if (!own.confirm) return;
    CommandOutcome outcome = host.commands.execute_command(engine::command_ids::kInsertChart,
                                                           choice_params(choice_state(d)));
    // On failure the function returns before the line that closes the dialog; `keep_open` stays as
    // the button row left it.
    if (!outcome) {
        host.window.message_box = MessageBox{d.title, strip_command_prefix(outcome.error().text())};
        return;
    }
    // Drops the earlier object selection even when the answer carries no usable chart id.
    host.services.clear_object_selection();
    // The range check comes before the narrowing cast, since an id such as 4294967297 would
    // otherwise wrap to 1 and select another object.
    if (auto id = outcome->is_object() ? outcome->find("chart") : outcome->end();
        outcome->is_object() && id != outcome->end() && id->is_number_unsigned() &&
        id->get<std::uint64_t>() <= UINT32_MAX)
        host.services.select_object(static_cast<std::uint32_t>(id->get<std::uint64_t>()));
    frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
