// ui/dialogs/format_cells/number_tab.cpp — the Number page of Format Cells:
// the category presets, the live sample through the shared format cache,
// the code box and the row of common codes.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/command_families/format/format_handlers.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"
#include "ui/dialogs/format_cells/format_cells.h"
#include "ui/dialogs/list_rows.h"
#include "ui/i18n/tr.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::dialogs {

namespace {

// Draws the number format page as two columns, with preset categories on the left and the sample,
// code box and common codes on the right. Every control works on a local copy of the code, and the
// style is written once at the end if one of them fired. The category names serve as preset keys,
// translation keys and id suffixes alike, so changing one affects all three uses.
constexpr std::string_view kCategories[]{"General",    "Number",     "Currency", "Accounting",
                                         "Short Date", "Long Date",  "Time",     "Percentage",
                                         "Fraction",   "Scientific", "Text"};

constexpr std::string_view kCommonCodes[]{
    "0",          "0.00",     "#,##0",     "#,##0.00", "#,##0;[Red]-#,##0", "0%",
    "0.00%",      "0.00E+00", "# ?/?",     "m/d/yyyy", "d-mmm-yy",          "mmmm d, yyyy",
    "h:mm AM/PM", "h:mm:ss",  "[h]:mm:ss", "@"};

}  // namespace

std::span<const std::string_view> number_categories() noexcept {
    return kCategories;
}

std::span<const std::string_view> common_number_codes() noexcept {
    return kCommonCodes;
}

// The comparison is exact, so a code differing by a single blank belongs to no category. Should
// two presets share a code, the earlier in the list wins.
std::optional<std::string_view> number_category_of(std::string_view code) {
    for (const std::string_view category : kCategories)
        if (engine::format::number_format_preset(category) == code) return category;
    return std::nullopt;
}

void number_tab(PageEdit& e, const std::optional<Value>& sample, bool date1904) {
    const std::uint8_t lang = e.language;
    std::string code(e.style.num_fmt.view());
    bool moved = false;
    if (ImGui::BeginTable("number_page", 2, ImGuiTableFlags_SizingStretchSame)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(std::string(tr("Category:", lang)).c_str());
        // Taken before the list is drawn, so a click moves the highlight on the next frame, once
        // the style holds the new code.
        const std::optional<std::string_view> selected = number_category_of(code);
        for (const std::string_view category : kCategories) {
            // The toolkit hides the text after "##" but still hashes it, so two categories with
            // the same translation keep separate ids.
            const std::string shown =
                std::string(tr(category, lang)) + "##" + std::string(category);
            if (ImGui::Selectable(shown.c_str(), selected == category)) {
                code = engine::format::number_format_preset(category);
                moved = true;
            }
        }
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(std::string(tr("Sample", lang)).c_str());
        std::string shown_sample;
        // Uses the local code, so a category clicked above shows in the sample at once, while a
        // code typed or picked below shows a frame later.
        if (sample)
            shown_sample =
                numfmt::compile_number_format_cached(code)->render(*sample, date1904).text;
        const TextFont font = family_font("ui", 15);
        ImGui::PushFont(font.font);
        ImGui::TextUnformatted(shown_sample.c_str());
        ImGui::PopFont();
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::TextUnformatted(std::string(tr("Type (custom format code):", lang)).c_str());
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##code", &code)) moved = true;
        for (std::size_t i = 0; i < std::size(kCommonCodes); ++i) {
            // literal_button gives every button the same inner id, so the index on the id stack is
            // what tells them apart.
            ImGui::PushID(static_cast<int>(i));
            if (literal_button(kCommonCodes[i])) {
                code = std::string(kCommonCodes[i]);
                moved = true;
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    // Without this return an idle frame would list num_fmt as moved, and edited_json would then
    // overwrite the source JSON's code with the typed one.
    if (!moved) return;
    e.style.num_fmt = model::SharedText(code);
    e.moved.push_back({"num_fmt", ""});
}

}  // namespace calvix::ui::dialogs
