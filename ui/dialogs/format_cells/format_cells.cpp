// ui/dialogs/format_cells/format_cells.cpp — the Format Cells dialog's
// shell: the page tabs, the Alignment, Font, Fill and Protection pages, and
// OK, which sends only the members the user changed.
//
// The pages draw over the dialog's typed style (FormatCellsEdit) and a
// control writes its member only when the user moves it, which the edit
// notes. So merely showing a page never changes a value it cannot show
// (vertical text, a size beyond the size box's range).
#include "ui/dialogs/format_cells/format_cells.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/face_catalogue.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/color_picker.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui::dialogs {

namespace {

// The first text is the page's key, which format_cells_body compares with the dialog's tab, so a
// renamed key must change there too. The second is what gets translated, and it may differ from
// the key, as for Fill.
constexpr std::pair<std::string_view, std::string_view> kPages[]{
    {"Number", "Number"}, {"Alignment", "Alignment"},    {"Font", "Font"},
    {"Border", "Border"}, {"Fill", "Format Cells|Fill"}, {"Protection", "Protection"}};

std::string translated_label(std::string_view text, std::uint8_t lang) {
    return std::string(tr(text, lang));
}

// The position of a label is the number of its enum value, so `labels` must follow the enum's
// order from 0. A value past the last label lights no button and stays until one is clicked. A
// click on the button already lit also returns true, so the caller notes the member as moved.
template <class E, std::size_t N>
bool radio_row(E& value, const std::array<std::string_view, N>& labels, std::uint8_t lang) {
    bool moved = false;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string text = translated_label(labels[i], lang);
        if (i > 0) {
            // The row wraps rather than run past the window's edge.
            const ImGuiStyle& style = ImGui::GetStyle();
            // The width of a whole button: the round mark, the gap, the text and the spacing after
            // it.
            const float width = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x +
                                ImGui::CalcTextSize(text.c_str()).x + style.ItemSpacing.x;
            // SameLine comes before the measuring, so the space left is counted from the end of
            // the previous button.
            ImGui::SameLine();
            if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
        }
        // The index keeps the IDs apart when two labels of a row translate to the same text.
        const std::string shown = text + "##" + std::to_string(i);
        if (ImGui::RadioButton(shown.c_str(), static_cast<std::size_t>(value) == i)) {
            value = static_cast<E>(i);
            moved = true;
        }
    }
    return moved;
}

bool translated_check(const char* text, bool& value, std::uint8_t lang) {
    return ImGui::Checkbox(translated_label(text, lang).c_str(), &value);
}

// Without an active document all twelve colours are 0. A shorter theme leaves the rest at 0, and
// colours past the twelfth are dropped.
std::array<std::uint32_t, 12> theme_colours(const engine::Engine& engine) {
    std::array<std::uint32_t, 12> colours{};
    if (auto doc = engine::active_document(engine)) {
        const auto& theme = (*doc)->workbook().theme->colors;
        std::copy_n(theme.begin(), std::min(colours.size(), theme.size()), colours.begin());
    }
    return colours;
}

// Both "none" and a text that does not parse as a colour become Automatic.
model::Color chosen_colour(const std::string& text) {
    if (text == "none") return model::Color::automatic();
    if (auto rgb = model::parse_rgb_hex(text)) return model::Color::rgb(*rgb);
    return model::Color::automatic();
}

void font_page(PageEdit& e, toolkit::Context& context, std::span<const std::uint32_t> theme) {
    model::Font& font = e.style.font;
    const std::uint8_t lang = e.language;
    // Built at the first drawing of the page and kept for the rest of the run, so fonts added
    // later do not appear.
    static const std::vector<std::string> names = theme::font_name_choices();
    const std::string before = font.name;
    font_name_combo(context, names, font.name, lang);
    // The combo writes the name in place, so a change is found by comparing with the copy taken
    // before. Picking the same name again notes nothing.
    if (font.name != before) e.moved.push_back({"font", "name"});
    // Sizes outside 6 to 72 points are brought to the nearer end.
    if (const std::optional<double> size = font_size_combo(context, font.size, lang)) {
        // Runs only for a size the user chose: 100 becomes 72, while a cell that came with 80
        // keeps it if the box is left alone.
        font.size = std::clamp(static_cast<float>(*size), 6.f, 72.f);
        e.moved.push_back({"font", "size"});
    }
    if (translated_check("Bold", font.bold, lang)) e.moved.push_back({"font", "bold"});
    ImGui::SameLine();
    if (translated_check("Italic", font.italic, lang)) e.moved.push_back({"font", "italic"});
    ImGui::SameLine();
    if (translated_check("Strikethrough", font.strike, lang)) e.moved.push_back({"font", "strike"});
    if (radio_row(font.underline,
                  std::array<std::string_view, 5>{"None", "Single", "Double", "Single Accounting",
                                                  "Double Accounting"},
                  lang))
        e.moved.push_back({"font", "underline"});
    if (radio_row(font.vert, std::array<std::string_view, 3>{"Normal", "Superscript", "Subscript"},
                  lang))
        e.moved.push_back({"font", "vert"});
    ImGui::TextUnformatted(translated_label("Color:", lang).c_str());
    if (auto chosen = color_palette(context, theme, translated_label("Automatic", lang), true)) {
        font.color = chosen_colour(*chosen);
        e.moved.push_back({"font", "color"});
    }
}

void fill_page(PageEdit& e, toolkit::Context& context, std::span<const std::uint32_t> theme) {
    ImGui::TextUnformatted(translated_label("Background Color:", e.language).c_str());
    auto chosen = color_palette(context, theme, translated_label("No Color", e.language), true);
    // No choice was made this frame, so the fill stays untouched.
    if (!chosen) return;
    model::Fill& fill = e.style.fill;
    fill.pattern = *chosen == "none" ? model::PatternType::None : model::PatternType::Solid;
    fill.fg = chosen_colour(*chosen);
    fill.bg = model::Color::automatic();
    // All three members are noted together because a choice replaces the whole fill; with only the
    // foreground noted, the new pattern and background would not be marked as changed.
    e.moved.push_back({"fill", "pattern"});
    e.moved.push_back({"fill", "fg"});
    e.moved.push_back({"fill", "bg"});
}

void alignment_page(PageEdit& e) {
    model::Alignment& align = e.style.align;
    const std::uint8_t lang = e.language;
    ImGui::TextUnformatted(translated_label("Horizontal", lang).c_str());
    if (radio_row(
            align.h,
            std::array<std::string_view, 8>{"General", "Left", "Center", "Right", "Fill", "Justify",
                                            "Center Across Selection", "Distributed"},
            lang))
        e.moved.push_back({"align", "h"});
    ImGui::TextUnformatted(translated_label("Vertical", lang).c_str());
    if (radio_row(
            align.v,
            std::array<std::string_view, 5>{"Top", "Center", "Bottom", "Justify", "Distributed"},
            lang))
        e.moved.push_back({"align", "v"});
    // The slider works on a float copy, and the member is written back only when the slider
    // reports a change.
    float indent = align.indent;
    if (ImGui::SliderFloat(translated_label("Indent", lang).c_str(), &indent, 0, 15, "%g")) {
        // ImGui lets the user type a slider value beyond its ends, so the clamp keeps the cast
        // within the member's type: 300 becomes 255. Fractions are cut off, so 3.7 gives 3.
        align.indent = static_cast<std::uint8_t>(std::clamp(std::trunc(indent), 0.f, 255.f));
        e.moved.push_back({"align", "indent"});
    }
    // Vertical text (255) has no place on the slider: it shows as 0.
    float rotation = align.rotation == 255 ? 0.f : static_cast<float>(align.rotation);
    if (ImGui::SliderFloat(translated_label("Orientation (degrees)", lang).c_str(), &rotation, -90,
                           90, "%g")) {
        // Cut to whole degrees and clamped to 16 bits for the same reason as the indent: a typed
        // 40000 becomes 32767.
        align.rotation =
            static_cast<std::int16_t>(std::clamp(std::trunc(rotation), -32768.f, 32767.f));
        e.moved.push_back({"align", "rotation"});
    }
    if (translated_check("Wrap text", align.wrap, lang)) e.moved.push_back({"align", "wrap"});
    ImGui::SameLine();
    if (translated_check("Shrink to fit", align.shrink, lang))
        e.moved.push_back({"align", "shrink"});
}

void protection_page(PageEdit& e) {
    const std::uint8_t lang = e.language;
    if (translated_check("Locked", e.style.protection.locked, lang))
        e.moved.push_back({"protection", "locked"});
    ImGui::SameLine();
    if (translated_check("Hidden", e.style.protection.hidden, lang))
        e.moved.push_back({"protection", "hidden"});
    // Passed through "%s" so that a percent sign in a translation is not read as a format.
    ImGui::TextWrapped("%s",
                       translated_label("Locking cells or hiding formulas has no effect until you "
                                        "protect the worksheet (Review › Protect Sheet).",
                                        lang)
                           .c_str());
}

// The typed style the dialog edits; one made from its values' "style" for
// a record not made by format_cells_dialog.
FormatCellsEdit& format_cells_edit(Dialog& d) {
    // The reference returned belongs to the dialog's typed_state and lasts only as long as the
    // dialog keeps that state.
    if (auto* edit = dynamic_cast<FormatCellsEdit*>(d.typed_state.get())) return *edit;
    // `values` must hold a JSON object here, as value() throws on other types. A missing "style"
    // gives a null.
    auto edit = std::make_shared<FormatCellsEdit>(d.values->value("style", Json()));
    // Taken before the pointer is moved from; the object itself stays where it is.
    FormatCellsEdit& held = *edit;
    d.typed_state = std::move(edit);
    return held;
}

}  // namespace

Dialog format_cells_dialog(const Json& params, Json style) {
    Dialog d = Dialog::make(DialogId::FormatCells, "Format Cells", Json::object());
    // The default page. A "tab" string in `params` replaces it unchecked, and one that matches no
    // page key shows the tabs with no page below.
    d.tab = "Number";
    if (params.is_object())
        if (auto it = params.find("tab"); it != params.end() && it->is_string())
            d.tab = it->get<std::string>();
    // `style` is moved into the edit, so the copy for the JSON values has to be read back through
    // opened().
    auto edit = std::make_shared<FormatCellsEdit>(std::move(style));
    (*d.values)["style"] = edit->opened();
    d.typed_state = std::move(edit);
    return d;
}

void format_cells_page_tabs(std::string& page, std::uint8_t lang) {
    bool first = true;
    for (const auto& [key, text] : kPages) {
        if (!first) ImGui::SameLine();
        first = false;
        const std::string shown = translated_label(text, lang) + "##page_" + std::string(key);
        const ImVec2 size = ImGui::CalcTextSize(translated_label(text, lang).c_str());
        // Writes the chosen key straight into the dialog's tab, so the body, which calls this
        // first, draws the new page in the same frame.
        if (ImGui::Selectable(shown.c_str(), page == key, 0, size)) page = std::string(key);
        // Uses the untranslated key, so the item's name is the same in every language.
        toolkit::note_item("page:" + std::string(key));
    }
}

void format_cells_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& d = frame.dialog;
    const std::uint8_t lang = host.settings.language;
    format_cells_page_tabs(d.tab, lang);
    ImGui::Separator();
    FormatCellsEdit& edited = format_cells_edit(d);
    // Starts empty each frame. The pages append the members their controls changed, and note_moved
    // hands them to the edit, which outlives the frame.
    std::vector<MemberPath> moved;
    PageEdit edit{edited.style(), moved, lang};
    const std::array<std::uint32_t, 12> theme = theme_colours(host.engine);
    if (d.tab == "Number") {
        // Stays empty when there is no active document or its sheet index is out of range;
        // number_tab is called either way.
        std::optional<Value> sample;
        bool date1904 = false;
        if (auto doc = engine::active_document(host.engine)) {
            const model::Workbook& wb = (*doc)->workbook();
            date1904 = wb.date_system == model::DateSystem::D1904;
            if ((*doc)->active_sheet() < wb.sheets.size()) {
                const CellRef at = (*doc)->selection.active;
                sample = wb.sheet((*doc)->active_sheet()).value_at(at.row, at.col);
            }
        }
        number_tab(edit, sample, date1904);
    } else if (d.tab == "Alignment") {
        alignment_page(edit);
    } else if (d.tab == "Font") {
        font_page(edit, frame.context, theme);
    } else if (d.tab == "Border") {
        border_tab(edit, frame.context, theme);
    } else if (d.tab == "Fill") {
        fill_page(edit, frame.context, theme);
    } else if (d.tab == "Protection") {
        protection_page(edit);
    }
    // Must come before the button row: a change made in the same frame as OK would otherwise be
    // missing when command_params is built.
    edited.note_moved(moved);

    FormOutcome row;
    dialog_button_row(frame.context, lang, row, frame.take_keys);
    if (row.confirm) {
        frame.outcome.confirm = true;
        // With no params to send, OK still confirms but dispatches no command.
        if (std::optional<Json> params = edited.command_params())
            host.commands.dispatch(engine::command_ids::kHomeFormatCells, std::move(*params));
    }
    // keep_open is only ever cleared here, so a false set earlier in the frame is not turned back
    // to true.
    if (!row.keep_open) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
