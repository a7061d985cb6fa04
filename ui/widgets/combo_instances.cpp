// ui/widgets/combo_instances.cpp — the drop-down boxes' lists: their rows,
// their current row and what a pick does.
#include "ui/widgets/combo_instances.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"
#include "ui/ui_command_ids.h"
#include "ui/widgets/fitted_text.h"
#include "ui/widgets/font_sizes.h"
#include "ui/widgets/language_order.h"

namespace calvix::ui {
namespace ou = ostrel::ui;
namespace {

using Json = nlohmann::json;

// Names a combo box (without its label) where it was drawn.
template <class Outcome>
void note_box(toolkit::Context& context, std::string_view name, const Outcome& outcome) {
    // The box alone, without its label, so that an aim at the middle of the noted rectangle lands
    // on the control.
    const ou::PopupRect& r = outcome.response.box;
    context.widgets().note(name, r.min.x, r.min.y, r.width(), r.height());
}

// A box of the program: the combo box tag, the id source, the closed text,
// the least width when given; `rows` runs inside the open popup. A box with
// a `name` is noted as "combo:NAME" where it was laid out, for an agent to
// aim at.
template <class Rows>
void box(toolkit::Context& context, ou::Id id_source, std::string selected,
         std::optional<float> width, Rows&& rows, std::string_view name = {}) {
    ou::Combo combo;
    combo.id_source = id_source;
    combo.selected_text = std::move(selected);
    combo.width = width;
    // The list keeps the theme's padding and spacing: a page that lays
    // itself out without padding, or with wide gaps, would otherwise clip
    // the rows against the popup's frame.
    const ImGuiStyle& base = context.current_visuals().style;
    // Padding and spacing are captured by value: the function is shared with the combo and so
    // holds no reference to the style it was made from.
    combo.popup_style = std::make_shared<const std::function<void(ImGuiStyle&)>>(
        [padding = base.WindowPadding, spacing = base.ItemSpacing](ImGuiStyle& style) {
            style.WindowPadding = padding;
            style.ItemSpacing = spacing;
        });
    // The callers' rows capture locals by reference, and several callers read those locals right
    // after box returns, so the rows have to run within this call.
    const auto outcome = ou::combo_popup_ui(context.memory(), std::move(combo), rows);
    // Boxes without a name are drawn the same but leave no note.
    if (!name.empty()) note_box(context, "combo:" + std::string(name), outcome);
}

// The width a box takes for `text` in the current font, given no least
// width of its own, and room for the ink a last letter may put past its
// advance (the arm of a "k"), which the box would cut.
float box_width_for(std::string_view text) {
    constexpr float kOverhang = 2;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The text plus what stands beside it in the box: padding on both sides, the gap before the
    // arrow, and the arrow itself. A change here belongs in fitted_box_face too, which takes the
    // same parts off a given width.
    const float frame = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x +
                        style.FramePadding.x * 2 + style.ItemInnerSpacing.x + ou::kIconWidth +
                        kOverhang;
    // A short text still gets the toolkit's default width; the sum counts once it is larger.
    return std::max(ou::kDefaultComboWidth, frame);
}

// `text` as it fits a box `width` points wide beside its arrow.
std::string fitted_box_face(std::string_view text, float width) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The inverse of the sum in box_width_for, except for the overhang: what is left of `width`
    // once padding, gap and arrow are taken off.
    return fitted_text(
        text, width - style.FramePadding.x * 2 - style.ItemInnerSpacing.x - ou::kIconWidth);
}

// An id for one box out of a numbered set, such as the sort levels, so that boxes with the same
// text id keep separate popups.
ou::Id pair_id(std::string_view text, std::uint64_t n) {
    return ou::id_with(ou::id_of(text), std::to_string(n));
}

// Keeps the order of `texts`, which the callers rely on: a picked row's index is used again in a
// parallel array of keys.
template <std::size_t N>
std::vector<std::string> translated(const std::array<std::string_view, N>& texts,
                                    std::uint8_t language) {
    std::vector<std::string> out;
    out.reserve(N);
    for (const std::string_view t : texts) out.emplace_back(tr(t, language));
    return out;
}

// The first index that holds `value`, or -1, which the row functions take as no current row. Both
// arguments must have the same T, so callers wrap a std::string in a string_view.
template <class T, std::size_t N>
int position_of(const std::array<T, N>& values, const T& value) {
    for (std::size_t i = 0; i < N; ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

// Labels and modes are parallel: the row picked among the labels indexes the mode that is sent.
constexpr std::array<std::string_view, 3> kThemeLabels{"System", "Light", "Dark"};
constexpr std::array<std::string_view, 3> kThemeModes{"system", "light", "dark"};

void theme_box(toolkit::Context& context, std::string_view id, float width, std::string_view mode,
               std::uint8_t language, const Dispatch& dispatch) {
    // A mode other than "system" and "dark" shows as "Light". The list looks for the exact mode,
    // so an unknown one marks no row.
    const std::string_view shown = mode == "system" ? "System" : mode == "dark" ? "Dark" : "Light";
    const std::vector<std::string> labels = translated(kThemeLabels, language);
    box(
        context, ou::id_of(id), std::string(tr(shown, language)), width,
        [&] {
            const int picked = choice_rows(labels, position_of(kThemeModes, mode), id);
            // No pick is -1, so nothing is dispatched in frames where the list is merely open.
            if (picked >= 0)
                dispatch(ui_command_ids::kViewTheme,
                         Json{{"mode", std::string(kThemeModes[picked])}});
        },
        id);
}

// Rows follow `order`, not the language index. A picked row must go through `order` to become a
// language: with the order 3, 0, 1, row 0 means language 3.
void language_box(toolkit::Context& context, std::string_view id, float width,
                  const std::vector<std::uint8_t>& order, std::uint8_t current,
                  const Dispatch& dispatch) {
    std::vector<std::string> labels;
    int selected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        labels.emplace_back(language_from_index(order[i]).native_name());
        if (order[i] == current) selected = static_cast<int>(i);
        // Each name is written in its own script, which the atlas holds
        // only for the interface language's texts.
        context.need_glyphs(labels.back());
    }
    // An index past the known languages shows the name of language 0, and no row is marked unless
    // `order` holds that index.
    const std::string shown(
        language_from_index(current < kLanguageCount ? current : 0).native_name());
    box(
        context, ou::id_of(id), shown, width,
        [&] {
            const int picked = choice_rows(labels, selected, id);
            if (picked >= 0)
                dispatch(
                    ui_command_ids::kAppLanguageSet,
                    Json{{"language", std::string(language_from_index(order[picked]).code())}});
        },
        id);
}

// A box's caption on the box's row. Inside a grid (a table) the box takes
// the next column, so the boxes of the grid's rows line up whatever their
// captions' widths; elsewhere it follows on the same line.
void grid_caption(std::string_view text) {
    // The column count is 0 outside a table, which is how the two layouts are told apart.
    const bool grid = ImGui::TableGetColumnCount() > 0;
    if (grid) ImGui::TableNextColumn();
    // Lowers the text to the baseline of a framed control, so the caption lines up with the box
    // beside it.
    ImGui::AlignTextToFramePadding();
    // Both ends are passed because the view need not end in a zero.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (grid)
        ImGui::TableNextColumn();
    else
        ImGui::SameLine();
}

}  // namespace

namespace {

// The rows of choice_rows; with `fit`, each label shortened to the list's
// width and shown whole on hover.
int rows_of(std::span<const std::string> labels, int current, std::string_view name, bool fit) {
    // The row clicked in this frame, or -1. The result is an index into `labels`, so callers must
    // keep their own arrays in the same order.
    int picked = -1;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The index makes each row's id, so two rows with equal texts, or texts cut to the same
        // words, stay separate.
        ImGui::PushID(static_cast<int>(i));
        // The width is asked for inside the loop, where the popup is the current window, so the
        // cut follows the list's real width.
        const std::string shown =
            fit ? fitted_text(labels[i], ImGui::GetContentRegionAvail().x) : labels[i];
        if (ImGui::Selectable(shown.c_str(), static_cast<int>(i) == current))
            picked = static_cast<int>(i);
        if (fit) whole_text_on_hover(shown, labels[i]);
        // The note holds the whole label, not the shortened one: the row "Total" of the list
        // "sortBy0" is "item:sortBy0=Total".
        if (!name.empty()) toolkit::note_item("item:" + std::string(name) + "=" + labels[i]);
        ImGui::PopID();
    }
    return picked;
}

}  // namespace

int choice_rows(std::span<const std::string> labels, int current, std::string_view name) {
    return rows_of(labels, current, name, false);
}

int fitted_choice_rows(std::span<const std::string> labels, int current, std::string_view name) {
    return rows_of(labels, current, name, true);
}

// 100 percent is called "Auto" both in the list and on the closed box, yet a pick of it sends the
// number 100 like the other rows.
void interface_size_combo(toolkit::Context& context, int percent, std::uint8_t language,
                          const Dispatch& dispatch) {
    std::vector<std::string> labels;
    int selected = -1;
    for (std::size_t i = 0; i < std::size(kInterfaceScales); ++i) {
        const int p = kInterfaceScales[i];
        labels.push_back(p == 100 ? std::string(tr("Auto", language)) : std::to_string(p) + "%");
        // A percentage that isn't in the list marks no row, while the closed box still shows it,
        // as "115%" would be.
        if (p == percent) selected = static_cast<int>(i);
    }
    ImGui::TextUnformatted(std::string(tr("Interface size", language)).c_str());
    ImGui::SameLine();
    const std::string shown =
        percent == 100 ? std::string(tr("Auto", language)) : std::to_string(percent) + "%";
    // No name is given, so neither the box nor its rows are noted.
    box(context, ou::id_of("ui_interface_size"), shown, 120.0f, [&] {
        const int picked = choice_rows(labels, selected);
        if (picked >= 0)
            dispatch(ui_command_ids::kViewInterfaceScale,
                     Json{{"percent", kInterfaceScales[picked]}});
    });
}

// The values are language indexes, and their positions are the rows language_box shows. Index 12
// is held back in the loop and added once at the end.
std::vector<std::uint8_t> ribbon_language_order() {
    std::vector<std::uint8_t> order;
    for (std::uint8_t i = 0; i < kLanguageCount; ++i)
        if (i != 12) order.push_back(i);
    order.push_back(12);  // Turkish last
    return order;
}

// Unlike the backstage box, this one puts its caption on the same line without looking for a
// table. The two also have ids of their own, so one popup doesn't open the other.
void ribbon_language_combo(toolkit::Context& context, std::uint8_t current_language,
                           const Dispatch& dispatch) {
    ImGui::TextUnformatted(std::string(tr("Interface language", current_language)).c_str());
    ImGui::SameLine();
    language_box(context, "ui_language", 120, ribbon_language_order(), current_language, dispatch);
}

void backstage_language_combo(toolkit::Context& context, std::uint8_t current_language,
                              const Dispatch& dispatch) {
    grid_caption(tr("Interface language", current_language));
    language_box(context, "backstage_language", 160, sorted_languages(), current_language,
                 dispatch);
}

// Following the system wins over the dark flag, so (true, true) gives "system". The results are
// the very texts theme_box looks up.
std::string_view display_theme_mode(bool system_theme, bool dark) noexcept {
    return system_theme ? "system" : dark ? "dark" : "light";
}

void display_theme_combo(toolkit::Context& context, std::string_view mode, std::uint8_t language,
                         const Dispatch& dispatch) {
    ImGui::TextUnformatted(std::string(tr("Display theme", language)).c_str());
    ImGui::SameLine();
    theme_box(context, "display_theme", 88, mode, language, dispatch);
}

void backstage_theme_combo(toolkit::Context& context, std::string_view mode, std::uint8_t language,
                           const Dispatch& dispatch) {
    // The caption comes first because grid_caption leaves the layout cursor where the box has to
    // go, in the next column or on the same line.
    grid_caption(tr("Display theme", language));
    theme_box(context, "backstage_theme", 160, mode, language, dispatch);
}

// Both values belong to the caller and are changed in place; nothing is dispatched.
void print_scope_choices(bool& entire_workbook, std::uint64_t& preview_page,
                         std::uint8_t language) {
    // The flag is read again for the second row, so a click on the first
    // shows at once.
    if (ImGui::Selectable(std::string(tr("Print Active Sheets", language)).c_str(),
                          !entire_workbook)) {
        entire_workbook = false;
        // The preview goes back to the first page, as a page number from one scope need not exist
        // in the other. This also happens on a click on the scope already set.
        preview_page = 0;
    }
    if (ImGui::Selectable(std::string(tr("Print Entire Workbook", language)).c_str(),
                          entire_workbook)) {
        entire_workbook = true;
        preview_page = 0;
    }
}

void print_scope_combo(toolkit::Context& context, bool& entire_workbook,
                       std::uint64_t& preview_page, std::uint8_t language) {
    // The closed text is taken before the rows run, so a pick shows on the box from the next
    // frame.
    const std::string shown(
        tr(entire_workbook ? "Print Entire Workbook" : "Print Active Sheets", language));
    box(context, ou::id_of("backstage_print_scope"), shown, 230.0f,
        [&] { print_scope_choices(entire_workbook, preview_page, language); });
}

// Each choice is a pair of the stored value and the label to translate. The value is compared and
// sent, so the language has no effect on what is stored.
void dialog_choice_list(const DialogChoices& choices, std::string_view current,
                        std::uint8_t language, std::string_view field_key,
                        const SetField& set_field) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Row ids come from the index, so labels that translate to the same text don't clash.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(std::string(tr(choices[i].second, language)).c_str(),
                              choices[i].first == current))
            set_field(field_key, Json(choices[i].first));
        ImGui::PopID();
    }
}

void circular_reference_items(std::span<const CircularReference> entries, const Dispatch& dispatch,
                              bool& reveal_active_cell) {
    const float row = ImGui::GetFrameHeightWithSpacing();
    // As high as the rows need, up to 400 points, after which the child scrolls. The lower limit
    // of 1 matters for an empty list: ImGui reads a height of 0 as all the room that is left.
    const float height = std::clamp(row * static_cast<float>(entries.size()), 1.0f, 400.0f);
    ImGui::BeginChild("circular_references", ImVec2(0, height));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(entries[i].label.c_str(), false)) {
            // The reference is selected through a command, with its sheet, so an entry on another
            // sheet can be reached as well.
            dispatch(engine::command_ids::kSelectionSet,
                     Json{{"range", entries[i].range}, {"sheet", std::uint64_t{entries[i].sheet}}});
            // Only ever set here. Without a click the caller's value stays as it was.
            reveal_active_cell = true;
        }
        ImGui::PopID();
    }
    // ImGui wants EndChild after BeginChild whatever that returned, so no path may leave the
    // function between them.
    ImGui::EndChild();
}

void save_type_combo(toolkit::Context& context, std::string& save_type, std::uint8_t language) {
    // Parallel to kKeys below: row 1, the CSV label, stores "csv". A new type needs an entry at
    // the same place in both.
    static constexpr std::array<std::string_view, 4> kLabels{"Workbook (*.xlsx)",
                                                             "CSV UTF-8 (Comma delimited) (*.csv)",
                                                             "Web Page (*.html)", "PDF (*.pdf)"};
    static constexpr std::array<std::string_view, 4> kKeys{"xlsx", "csv", "html", "pdf"};
    const std::vector<std::string> labels = translated(kLabels, language);
    const int current = position_of(kKeys, std::string_view(save_type));
    ImGui::TextUnformatted(std::string(tr("Save as type", language)).c_str());
    // An unknown type shows the first label on the box, but the list marks no row and `save_type`
    // keeps its value until a pick.
    box(context, ou::id_of("backstage_save_type"), labels[current < 0 ? 0 : current], 280.0f, [&] {
        const int picked = choice_rows(labels, current);
        if (picked >= 0) save_type = std::string(kKeys[picked]);
    });
}

// The text of the closed box: the header's whole text, or its label when that is empty. Without
// headers, or when no column has these letters, the letters themselves are shown.
std::string sort_column_face(std::span<const SortColumnChoice> columns, bool headers,
                             std::string_view column) {
    if (headers)
        for (const SortColumnChoice& choice : columns)
            if (choice.letters == column) return choice.whole.empty() ? choice.label : choice.whole;
    return std::string(column);
}

void sort_column_combo(toolkit::Context& context, std::uint32_t level,
                       std::span<const SortColumnChoice> columns, bool headers, std::string& column,
                       float width) {
    // The list shows each header as whole as the closed box does: cut to
    // the list's width after a word, with "…", and whole on hover.
    std::vector<std::string> labels;
    int current = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The same preference as in sort_column_face, so that a header reads alike in the list and
        // on the box.
        labels.push_back(columns[i].whole.empty() ? columns[i].label : columns[i].whole);
        if (columns[i].letters == column) current = static_cast<int>(i);
    }
    // The level is part of both the name and the id, so the boxes of several levels can be told
    // apart. Level 0 is "combo:sortBy0", and its rows begin with "item:sortBy0=".
    const std::string name = "sortBy" + std::to_string(level);
    const std::string face = sort_column_face(columns, headers, column);
    // The face is cut before the box gets it. Both texts are kept, as the hover call after the box
    // needs the cut one and the whole one.
    const std::string shown = fitted_box_face(face, width);
    box(
        context, pair_id("sort_col", level), shown, width,
        [&] {
            const int picked = fitted_choice_rows(labels, current, name);
            // The letters are stored, not the label, so two columns with the same header stay
            // distinct.
            if (picked >= 0) column = columns[static_cast<std::size_t>(picked)].letters;
        },
        name);
    whole_text_on_hover(shown, face);
}

namespace {

// Shared by the width and the list, so the box is measured from the very labels it can show.
constexpr std::array<std::string_view, 3> kSortOnLabels{"Cell Values", "Cell Color", "Font Color"};

}  // namespace

// The width of the widest label in this language, so the box keeps its size whichever label is
// chosen. It measures with the current font and so must be called inside a frame, with the font of
// the box set.
float sort_on_box_width(std::uint8_t language) {
    float width = 0;
    for (const std::string& label : translated(kSortOnLabels, language))
        width = std::max(width, box_width_for(label));
    return width;
}

void sort_on_combo(toolkit::Context& context, std::uint32_t level, std::string& by,
                   std::uint8_t language) {
    // In the order of kSortOnLabels, since the picked label's index selects the value to store.
    static constexpr std::array<std::string_view, 3> kValues{"values", "cellColor", "fontColor"};
    const std::vector<std::string> labels = translated(kSortOnLabels, language);
    const int current = position_of(kValues, std::string_view(by));
    // An unknown value shows the first label, while -1 still reaches the list and marks no row.
    const std::string shown = labels[current < 0 ? 0 : static_cast<std::size_t>(current)];
    const std::string name = "sortOn" + std::to_string(level);
    box(
        context, pair_id("by", level), shown, sort_on_box_width(language),
        [&] {
            const int picked = choice_rows(labels, current, name);
            if (picked >= 0) by = std::string(kValues[picked]);
        },
        name);
}

void solver_operator_combo(toolkit::Context& context, std::string_view new_op,
                           const SetField& set_field) {
    // These texts are label and stored value in one, so they are not translated: a translated
    // "int" would be sent as the operator.
    const std::vector<std::string> labels{"<=", "=", ">=", "int", "bin"};
    int current = -1;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == new_op) current = static_cast<int>(i);
    // The closed box shows `new_op` as it stands, even when it is none of the five.
    box(
        context, ou::id_of("solverOp"), std::string(new_op), 60.0f,
        [&] {
            const int picked = choice_rows(labels, current, "solverOp");
            if (picked >= 0) set_field("newOp", Json(labels[static_cast<std::size_t>(picked)]));
        },
        "solverOp");
}

// Any method other than the two named here reads as "GRG Nonlinear", an empty one included. The
// spellings must match the labels of solver_method_combo, or the closed box and its list would
// differ.
std::string_view solver_method_label(std::string_view method) noexcept {
    if (method == "evolutionary") return "Evolutionary";
    if (method == "simplex") return "Simplex LP";
    return "GRG Nonlinear";
}

void solver_method_combo(toolkit::Context& context, std::string_view method,
                         const SetField& set_field) {
    // Parallel to the labels below: the row "Simplex LP" sends "simplex".
    static constexpr std::array<std::string_view, 3> kKeys{"grg", "simplex", "evolutionary"};
    const std::vector<std::string> labels{"GRG Nonlinear", "Simplex LP", "Evolutionary"};
    ImGui::TextUnformatted("Select a Solving Method:");
    box(
        context, ou::id_of("solverMethod"), std::string(solver_method_label(method)), std::nullopt,
        [&] {
            // The row is looked up by key, so an unknown method marks none although the closed box
            // reads "GRG Nonlinear".
            const int picked = choice_rows(labels, position_of(kKeys, method), "solverMethod");
            if (picked >= 0) set_field("method", Json(std::string(kKeys[picked])));
        },
        "solverMethod");
}

// Builds its combo directly instead of through box, because it sets the combo's own label and
// leaves its width and popup style at their defaults.
void font_name_combo(toolkit::Context& context, std::span<const std::string> names,
                     std::string& font_name, std::uint8_t language) {
    const std::string caption(tr("Font", language));
    ou::Combo combo;
    // The id comes from the translated caption, so it changes with the interface language.
    combo.id_source = ou::id_of(caption);
    combo.selected_text = font_name;
    combo.label = caption;
    int current = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == font_name) current = static_cast<int>(i);
    ou::combo_popup_ui(context.memory(), std::move(combo), [&] {
        const int picked = choice_rows(names, current);
        // Written straight into the caller's string. The combo took a copy of the old name above,
        // so its closed text isn't disturbed.
        if (picked >= 0) font_name = names[static_cast<std::size_t>(picked)];
    });
}

// A text field and a narrow list side by side that give one answer: the size typed or picked in
// this frame, or none. The caller has to apply it, as `size` is not changed here.
std::optional<double> font_size_combo(toolkit::Context& context, float size,
                                      std::uint8_t language) {
    std::optional<double> chosen;
    // The current size as text serves twice: as the field's content and to find the marked row. A
    // size that isn't listed marks no row.
    const std::string shown = font_size_text(size);
    // While the field has the focus it shows what is typed, not `text`:
    // the typing reaches `text` and counts only in the frame Enter ends it.
    std::string text = shown;
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 4);
    if (ImGui::InputText("##font_size", &text,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll |
                             ImGuiInputTextFlags_CharsDecimal))
        chosen = parse_font_size(text);
    toolkit::note_item("field:size");
    // No spacing, so the arrow box joins the field and the two look like one control.
    ImGui::SameLine(0, 0);
    std::vector<std::string> sizes;
    int current = -1;
    for (const std::string_view s : listed_font_sizes()) {
        if (s == shown) current = static_cast<int>(sizes.size());
        sizes.emplace_back(s);
    }
    ou::Combo combo;
    combo.id_source = ou::id_of("font_size_list");
    // As wide as a frame is high, which leaves a square for the arrow. The size itself is shown by
    // the field, so no selected text is set.
    combo.width = ImGui::GetFrameHeight();
    combo.label = std::string(tr("Size", language));
    const auto outcome = ou::combo_popup_ui(context.memory(), std::move(combo), [&] {
        const int picked = choice_rows(sizes, current, "size");
        // Runs after the field, so a pick replaces a size entered in the same frame. Both go
        // through parse_font_size, and the same rules hold for each.
        if (picked >= 0) chosen = parse_font_size(sizes[static_cast<std::size_t>(picked)]);
    });
    note_box(context, "combo:size", outcome);
    return chosen;
}

// The translated label of the current value, or an empty text when no choice has that value. The
// first match counts.
std::string validation_choice_text(const DialogChoices& choices, std::string_view current,
                                   std::uint8_t language) {
    for (const auto& [value, label] : choices)
        if (value == current) return std::string(tr(label, language));
    return {};
}

void validation_choice_combo(toolkit::Context& context, std::string_view field_key,
                             const DialogChoices& choices, std::string_view current,
                             std::uint8_t language, const SetField& set_field) {
    // The field's key is mixed into the id, so several of these boxes in one dialog each open
    // their own list.
    box(context, ou::id_with(ou::id_of("dataValidation"), field_key),
        validation_choice_text(choices, current, language), 300.0f,
        [&] { dialog_choice_list(choices, current, language, field_key, set_field); });
}

// Works like a menu: the closed box always reads "Report Layout", and the rows send a command for
// the pivot named by `pivot`.
void report_layout_combo(toolkit::Context& context, std::string_view pivot, std::uint8_t language,
                         const Dispatch& dispatch) {
    static constexpr std::array<std::string_view, 3> kLabels{"Compact", "Outline", "Tabular"};
    // Parallel to kLabels. These untranslated values go into the command, whatever language the
    // buttons are in.
    static constexpr std::array<std::string_view, 3> kValues{"compact", "outline", "tabular"};
    const std::vector<std::string> labels = translated(kLabels, language);
    box(context, ou::id_of("pv_layout"), std::string(tr("Report Layout", language)), std::nullopt,
        [&] {
            // Plain buttons: the box does not show the current layout.
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (ImGui::Button(labels[i].c_str()))
                    dispatch(
                        engine::command_ids::kPivotLayout,
                        Json{{"pivot", std::string(pivot)}, {"layout", std::string(kValues[i])}});
        });
}

// The code is the index into the texts. Codes above 8 are held at the last one, so 200 reads
// "contains".
std::string_view condition_operator_text(std::uint8_t code) noexcept {
    static constexpr std::array<std::string_view, 9> kTexts{
        "equals",     "doesn't equal", "is greater than", "is at least", "is less than",
        "is at most", "is empty",      "isn't empty",     "contains"};
    return kTexts[std::min<std::size_t>(code, 8)];
}

void condition_operator_combo(toolkit::Context& context, std::string_view step_path,
                              std::uint8_t& code) {
    std::vector<std::string> labels;
    for (std::uint8_t c = 0; c <= 8; ++c) labels.emplace_back(condition_operator_text(c));
    box(context, ou::id_with(ou::id_of("me_op"), step_path),
        std::string(condition_operator_text(code)), std::nullopt, [&] {
            // The row equals the code, so no lookup is needed. A code above 8 marks no row, though
            // the closed box reads "contains", and it stays unchanged until a pick.
            const int picked = choice_rows(labels, code <= 8 ? code : -1);
            if (picked >= 0) code = static_cast<std::uint8_t>(picked);
        });
}

// Codes past the end read as 4, "anything", which is also what column_type_combo assumes for a
// column without an entry.
std::string_view column_type_text(std::uint8_t code) noexcept {
    static constexpr std::array<std::string_view, 5> kTexts{"numbers", "text", "dates",
                                                            "TRUE or FALSE", "anything"};
    return kTexts[std::min<std::size_t>(code, 4)];
}

// An empty name counts as none. Columns are counted from 0 but shown from 1, so index 2 is "Column
// 3". The widening comes before the addition, so the largest 32-bit index doesn't wrap to 0.
std::string input_column_label(std::span<const std::string> names, std::uint32_t column) {
    if (column < names.size() && !names[column].empty()) return names[column];
    return "Column " + std::to_string(std::uint64_t{column} + 1);
}

void column_type_combo(toolkit::Context& context, std::uint32_t column,
                       std::vector<std::uint8_t>& col_types) {
    // The order of the rows, with "anything" first. A row is therefore not a code: row 1 is code
    // 0, "numbers", and both directions must go through this array.
    static constexpr std::array<std::uint8_t, 5> kCodes{4, 0, 1, 2, 3};
    // The vector may be shorter than the table has columns; a missing entry counts as 4.
    const std::uint8_t read = column < col_types.size() ? col_types[column] : 4;
    std::uint8_t code = read;
    std::vector<std::string> labels;
    for (const std::uint8_t c : kCodes) labels.emplace_back(column_type_text(c));
    box(context, pair_id("me_ty", column), std::string(column_type_text(code)), std::nullopt, [&] {
        const int picked = choice_rows(labels, position_of(kCodes, code));
        if (picked >= 0 && kCodes[picked] != code) code = kCodes[picked];
    });
    // Without a change the vector is left alone, so merely showing the box doesn't make it grow.
    if (code == read) return;
    while (col_types.size() < column + 1) col_types.push_back(4);
    // The loop above has filled the gap with 4. With one entry and column 3, entries 1 to 3 are
    // added as "anything" and then entry 3 takes the new code.
    col_types[column] = code;
}

}  // namespace calvix::ui
