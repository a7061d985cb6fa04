// ui/formula_bar/autocomplete_popup.cpp — the function popup's content.
#include "ui/formula_bar/autocomplete_popup.h"

#include <imgui.h>

#include <algorithm>

#include "ui/editor/cell_editor.h"
#include "ui/formula_text/function_help.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

namespace {

constexpr float kPopupMinWidth = 220;

void label(const TextFont& font, std::string_view text) {
    if (font.font) ImGui::PushFont(font.font);
    ImGui::SetWindowFontScale(font.font && font.font->FontSize > 0 ? font.size / font.font->FontSize
                                                                   : 1);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::SetWindowFontScale(1);
    if (font.font) ImGui::PopFont();
}

void description_below(std::string_view text) {
    // The popup is at least 220 points wide under a description, so that a
    // short signature does not squeeze it into a narrow column.
    ImGui::Dummy(ImVec2(kPopupMinWidth - 2 * ImGui::GetStyle().WindowPadding.x, 0));
    ImGui::Separator();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() +
                           std::max(ImGui::GetWindowWidth(), kPopupMinWidth));
    label(family_font("ui", 12), text);
    ImGui::PopTextWrapPos();
}

}  // namespace

HintPieces hint_pieces(std::string_view signature, bool semicolon_lists, std::size_t index) {
    HintPieces out;
    const std::size_t open = signature.find('(');
    out.head = std::string(signature.substr(0, open));
    std::string_view args;
    if (open != std::string_view::npos) {
        args = signature.substr(open + 1);
        while (!args.empty() && args.back() == ')') args.remove_suffix(1);
    }
    const std::string_view separator = semicolon_lists ? "; " : ", ";
    std::size_t from = 0;
    while (true) {
        const std::size_t at = args.find(separator, from);
        out.pieces.emplace_back(args.substr(from, at - from));
        if (at == std::string_view::npos) break;
        from = at + separator.size();
    }
    const std::size_t last = out.pieces.size() - 1;
    for (std::size_t i = 0; i < out.pieces.size(); ++i)
        out.bold.push_back(i == std::min(last, index) ||
                           (out.pieces[i].find("...") != std::string::npos && index >= i));
    return out;
}

void argument_hint_line(std::string_view signature, bool semicolon_lists, std::size_t index) {
    const HintPieces hint = hint_pieces(signature, semicolon_lists, index);
    const TextFont plain = family_font("ui", 12), bold = family_font("ui-bold", 12);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, ImGui::GetStyle().ItemSpacing.y));
    label(plain, hint.head + "(");
    for (std::size_t i = 0; i < hint.pieces.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine();
            label(plain, semicolon_lists ? "; " : ", ");
        }
        ImGui::SameLine();
        label(hint.bold[i] ? bold : plain, hint.pieces[i]);
    }
    ImGui::SameLine();
    label(plain, ")");
    ImGui::PopStyleVar();
}

bool autocomplete_popup_wanted(const CellEditor& editor, std::uint8_t language) {
    if (!editor.candidates.empty()) return true;
    const auto at = editor.function_at_caret();
    return at && localized_signature(at->first, editor.semicolon_lists, language).has_value();
}

void formula_autocomplete_popup(toolkit::Context& context, CellEditor& editor,
                                std::uint8_t language) {
    if (!editor.candidates.empty()) {
        context.need_glyphs("\xC6\x92");
        const TextFont font = family_font("ui", 12.5f);
        std::optional<std::size_t> picked;
        std::optional<std::string> description;
        if (editor.candidate_index < editor.candidates.size())
            description = function_description(editor.candidates[editor.candidate_index],
                                               editor.semicolon_lists, language);
        if (font.font) ImGui::PushFont(font.font);
        ImGui::SetWindowFontScale(
            font.font && font.font->FontSize > 0 ? font.size / font.font->FontSize : 1);
        for (std::size_t i = 0; i < editor.candidates.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const std::string text = "\xC6\x92  " + editor.candidates[i];
            if (ImGui::Selectable(text.c_str(), i == editor.candidate_index, 0,
                                  ImVec2(kPopupMinWidth, 20)))
                picked = i;
            if (i == editor.candidate_index && description && ImGui::IsItemHovered())
                toolkit::tooltip(*description);
            ImGui::PopID();
        }
        ImGui::SetWindowFontScale(1);
        if (font.font) ImGui::PopFont();
        if (description) description_below(*description);
        if (picked) {
            editor.candidate_index = *picked;
            editor.accept_candidate();
            editor.focus_requested = true;
        }
        return;
    }
    const auto at = editor.function_at_caret();
    if (!at) return;
    const auto signature = localized_signature(at->first, editor.semicolon_lists, language);
    if (!signature) return;
    argument_hint_line(*signature, editor.semicolon_lists, at->second);
    if (auto description = function_description(at->first, editor.semicolon_lists, language))
        description_below(*description);
}

}  // namespace calvix::ui
