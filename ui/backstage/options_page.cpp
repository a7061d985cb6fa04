// ui/backstage/options_page.cpp — the Options page and its iteration limits.
#include "ui/backstage/options_page.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/calc_settings.h"
#include "model/workbook.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/combo_instances.h"
#include "ui/widgets/draft_text_field.h"

namespace calvix::ui::backstage {

namespace {

// Shows the program's and the active workbook's options and sends each change as a command holding
// just the changed key; autosave alone is flipped directly in the settings. The sections are drawn
// top to bottom, and Formulas comes last because it needs a workbook and works on a copy of its
// calculation settings. Its two limit fields hand back text, which a parser turns into a number or
// refuses. A refusal opens a message box and leaves the setting as it was.
constexpr char kIterationsMessage[] = "Maximum Iterations must be a whole number from 1 to 32767.";
constexpr char kChangeMessage[] = "Maximum Change must be a number of 0 or more.";

struct ModeChoice {
    model::CalcMode mode;
    std::string_view value;
    std::string_view label;
};
// `value` is what the command takes as "mode" and stays the same in every language; `label` goes
// through `tr`. Choosing the last button sends "manual".
constexpr ModeChoice kModes[] = {
    {model::CalcMode::Automatic, "automatic", "Automatic"},
    {model::CalcMode::AutomaticExceptTables, "automaticExceptTables",
     "Automatic Except for Data Tables"},
    {model::CalcMode::Manual, "manual", "Manual"},
};

// The returned function holds `view` by reference, so it must not be kept beyond the view it was
// made from. Here it is used up while the boxes are drawn.
Dispatch dispatcher(const BackstageContext& view) {
    return [&view](std::string_view id, const Json& params) {
        view.commands.dispatch(std::string(id), params);
    };
}

// A check box over a copy of `current`; true with the new value on a change.
std::optional<bool> check_box(PageFrame& f, std::string_view label, bool current) {
    // ImGui writes the click into this copy, so the setting itself changes only through what the
    // caller does with the result.
    bool value = current;
    const std::string shown(tr(label, f.language));
    const bool clicked = ImGui::Checkbox(shown.c_str(), &value);
    announce_last_item(f, shown, current);
    if (clicked && value != current) return value;
    return std::nullopt;
}

// Leaves the cursor in the second column, where the caller draws the field that belongs to the
// caption.
void caption(const PageFrame& f, std::string_view text) {
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ui_label("ui", 13, f.colors.text, tr(text, f.language));
    ImGui::TableNextColumn();
}

// Each box carries its own caption ("Display theme", "Interface language")
// in the grid's first column.
void general_options_rows(PageFrame& f) {
    const Dispatch dispatch = dispatcher(f.view);
    backstage_theme_combo(f.context,
                          display_theme_mode(f.view.settings.system_theme, f.view.settings.dark),
                          f.language, dispatch);
    // Has to follow its combo directly, because it reports whichever item was drawn last.
    announce_last_item(f, tr("Display theme", f.language));
    backstage_language_combo(f.context, f.language, dispatch);
    announce_last_item(f, tr("Interface language", f.language));
}

void formulas_section(PageFrame& f, const model::CalcSettings& settings) {
    ImGui::Dummy(ImVec2(0, 18));
    backstage_heading(f, "Formulas");
    ui_label("ui", 13, f.colors.text, tr("Workbook calculation", f.language));
    for (const ModeChoice& m : kModes) {
        const bool current = settings.mode == m.mode;
        const std::string shown(tr(m.label, f.language));
        const bool clicked = ImGui::RadioButton(shown.c_str(), current);
        announce_last_item(f, shown, current);
        // Clicking the mode already in force sends nothing, so no needless command reaches the
        // workbook.
        if (clicked && !current)
            f.view.commands.dispatch(engine::command_ids::kFormulasCalculationOptions,
                                     Json{{"mode", std::string(m.value)}});
    }
    ImGui::Dummy(ImVec2(0, 4));
    // `settings` is a copy and keeps its old value after the command below. This local takes the
    // new one, so the limit fields are enabled or greyed in the same frame as the click.
    bool iterative = settings.iterative;
    if (auto on = check_box(f, "Enable iterative calculation", settings.iterative)) {
        iterative = *on;
        f.view.commands.dispatch(engine::command_ids::kFormulasCalculationOptions,
                                 Json{{"iterative", *on}});
    }
    ImGui::BeginDisabled(!iterative);
    // An empty item 24 wide, followed by no spacing, indents the table under its check box.
    ImGui::Dummy(ImVec2(24, 0));
    ImGui::SameLine(0, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6, 3));
    if (ImGui::BeginTable("backstage_options_iteration", 2, ImGuiTableFlags_SizingFixedFit)) {
        iteration_limit_fields(f, settings, iterative);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    ImGui::Dummy(ImVec2(0, 6));
    ui_text_label(f, "Calculation settings are saved with the workbook.");
}

}  // namespace

std::optional<std::uint32_t> parse_max_iterations(std::string_view text) noexcept {
    text = trim_white_space(text);
    // One plus sign is accepted: "+100" gives 100, while "++5" fails in the loop at the second
    // sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Computed in 64 bits so that a long number is refused and cannot wrap round into the
        // valid range. In 32 bits "4294967297" would come out as 1.
        const std::uint64_t next = std::uint64_t(n) * 10 + std::uint64_t(c - '0');
        if (next > UINT32_MAX) return std::nullopt;
        n = static_cast<std::uint32_t>(next);
    }
    // "0" and "32768" are refused, while "007" passes as 7. Signs and decimals such as "-5" or
    // "1.5" were already stopped by the digit test.
    if (n < 1 || n > 32767) return std::nullopt;
    return n;
}

std::optional<double> parse_max_change(std::string_view text, bool decimal_comma) {
    std::string t(trim_white_space(text));
    // "0,001" becomes "0.001" when a decimal comma is in use. Otherwise the comma stays and the
    // text is refused, because parsing stops before its end.
    if (decimal_comma)
        for (char& c : t)
            if (c == ',') c = '.';
    if (t.empty()) return std::nullopt;
    // from_chars takes no leading plus sign.
    std::string_view digits = t;
    if (digits.front() == '+') digits.remove_prefix(1);
    // Refuses a lone "+" and a doubled sign.
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::general);
    // The whole text has to be a number, so "0.5x" is refused. The general format also takes
    // exponents: "1e-3" gives 0.001.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // `from_chars` reads "inf" and "nan" without an error, so they are turned away here.
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    // "-0" passes the test above because negative zero is not below 0. Dropping the sign keeps the
    // field from showing "-0".
    return std::fabs(value);
}

// Writes the shortest fixed text that reads back as the same value, so 0.001 shows as "0.001" and
// not with an exponent. The largest double needs 309 digits, which the buffer holds. `to_chars`
// adds no terminator, hence the string built from two pointers.
std::string max_change_text(double value) {
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// Enter is taken out of the context first, so the key press that finished a field is not left for
// the message box it opens. Whether there was one to take doesn't matter.
void show_option_error(const BackstageContext& view, toolkit::Context& context,
                       std::string_view message) {
    (void)context.consume_key(toolkit::Key::Enter);
    view.window.message_box =
        MessageBox{"Tessary", std::string(tr(message, view.settings.language))};
}

void iteration_limit_fields(PageFrame& f, const model::CalcSettings& settings, bool iterative) {
    caption(f, "Maximum Iterations:");
    const std::optional<std::string> iterations =
        draft_text_field(f.context, toolkit::id_of("backstage_max_iterations"),
                         std::to_string(settings.max_iterations), 80.0f);
    announce_last_item(f, tr("Maximum Iterations:", f.language));
    // Text from a greyed field is ignored, including in the frame that switches iteration off.
    // With 100 stored, "40000" opens the message, "+100" parses to the same number and sends
    // nothing, and "250" sends the command.
    if (iterations && iterative) {
        if (const auto n = parse_max_iterations(*iterations); !n)
            show_option_error(f.view, f.context, kIterationsMessage);
        else if (*n != settings.max_iterations)
            f.view.commands.dispatch(engine::command_ids::kFormulasCalculationOptions,
                                     Json{{"maxIterations", *n}});
    }
    caption(f, "Maximum Change:");
    // The text shown reads back to exactly the stored value, so leaving the field untouched
    // compares equal below and sends nothing. It is written with a point in every language, which
    // the parser also accepts where a comma is allowed.
    const std::optional<std::string> change =
        draft_text_field(f.context, toolkit::id_of("backstage_max_change"),
                         max_change_text(settings.max_change), 80.0f);
    announce_last_item(f, tr("Maximum Change:", f.language));
    if (change && iterative) {
        // Only the Spanish interface writes a decimal comma.
        if (const auto x =
                parse_max_change(*change, language_from_index(f.language) == Language::Spanish);
            !x)
            show_option_error(f.view, f.context, kChangeMessage);
        else if (*x != settings.max_change)
            f.view.commands.dispatch(engine::command_ids::kFormulasCalculationOptions,
                                     Json{{"maxChange", double(*x)}});
    }
}

void options_page(PageFrame& f) {
    backstage_heading(f, "Options|General");
    // A grid, so that both boxes start at one edge: 18 between the columns,
    // 10 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 5));
    if (ImGui::BeginTable("backstage_options_general", 2, ImGuiTableFlags_SizingFixedFit)) {
        general_options_rows(f);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 6));
    if (auto on = check_box(f, "Show formula bar", f.view.engine.prefs.formula_bar))
        f.view.commands.dispatch(engine::command_ids::kViewFormulaBar, Json{{"on", *on}});
    ImGui::Dummy(ImVec2(0, 18));
    backstage_heading(f, "Options|Editing");
    if (auto on = check_box(f, "Enable AutoComplete for cell values", f.view.settings.autocomplete))
        f.view.commands.dispatch(ui_command_ids::kOptionsAutoComplete, Json{{"on", *on}});
    ImGui::Dummy(ImVec2(0, 18));
    backstage_heading(f, "Options|Save");
    // The condition asks whether the box changed, not whether it is ticked: clearing it returns an
    // optional holding false, which still counts as true here. A change means the opposite of the
    // current value, so flipping the setting stores what the box shows.
    if (check_box(f, "Save .xlsx workbooks automatically after every change",
                  f.view.settings.autosave))
        f.view.settings.autosave = !f.view.settings.autosave;
    auto doc = f.view.engine.active_document();
    // The sections above work without a workbook; Formulas is left out.
    if (!doc) return;
    // A copy: the commands below replace the workbook's version.
    const model::CalcSettings settings = (*doc)->workbook().calc;
    formulas_section(f, settings);
}

}  // namespace calvix::ui::backstage
