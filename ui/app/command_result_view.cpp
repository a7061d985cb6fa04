// ui/app/command_result_view.cpp — the result dialogs and their JSON text.
#include "ui/app/command_result_view.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/cmd/command_ids.h"
#include "ui/app/app.h"
#include "ui/app/bar_text.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

using nlohmann::json;

// Shows the reply of certain commands as indented JSON in a dialog. The dialog's name selects its
// title and command, its payload is turned into text by a recursive writer, and that text is
// measured to size a scrolling area before it is drawn. A name without a result dialog is left
// alone. These limits, in points, keep a large reply from filling the screen.
constexpr float kMaxHeight = 360;
constexpr float kMaxWidth = 560;

void indent(std::string& out, int level) {
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// Takes the shortest digits that read back as the same number, then places the decimal point
// itself, so a float always shows a point or an exponent and cannot be mistaken for an integer.
void write_float(std::string& out, double v) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Zero is handled apart because its sign is lost in the comparison with zero further down.
    if (v == 0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
        return;
    }
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e_at = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e_at))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    std::string_view exp_text = text.substr(e_at + 1);
    // std::from_chars does not accept a leading plus sign, which std::to_chars writes for
    // exponents of zero or more.
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    if (v < 0) out += '-';
    const double magnitude = std::abs(v);
    // Magnitudes from 1e-5 up to, but not including, 1e16 are written out in full; the others keep
    // an exponent.
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        // `point` digits come before the decimal point.
        const int point = exponent + 1;
        const int n = static_cast<int>(digits.size());
        // For 0.0015 the digits are "15" and the exponent is -3, so `point` is -2 and two zeros
        // follow "0.". For 1500 `point` is 4, which adds two zeros and ".0"; for 12.5 it is 2 and
        // splits "125".
        if (point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out += digits;
        } else if (point >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(point - n), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(point));
            out += '.';
            out.append(digits, static_cast<std::size_t>(point));
        }
        return;
    }
    // Writing the parsed exponent drops its plus sign and leading zeros: 1.5e-07 becomes 1.5e-7
    // and 1e+16 becomes 1e16.
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(exponent);
}

void write_string(std::string& out, const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // Where char is signed, the bytes of non-ASCII characters would be negative and
                // pass for control characters; the cast lets them through unchanged.
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
            }
        }
    }
    out += '"';
}

// `level` is the depth of the line the value starts on: members go one level deeper and the
// closing bracket returns to it. The caller has already written the indent of the first line.
void write_value(std::string& out, const json& v, int level) {
    switch (v.type()) {
        case json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        case json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case json::value_t::number_float:
            write_float(out, v.get<double>());
            return;
        case json::value_t::string:
            write_string(out, v.get_ref<const std::string&>());
            return;
        case json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                out += '\n';
                indent(out, level + 1);
                write_value(out, v[i], level + 1);
                if (i + 1 < v.size()) out += ',';
            }
            out += '\n';
            indent(out, level);
            out += ']';
            return;
        }
        case json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            // The object's map keeps its members ordered by name, byte by byte.
            out += '{';
            // Iterating by name gives no position, so this counts members to leave out the comma
            // after the last.
            std::size_t i = 0;
            for (const auto& [name, member] : v.items()) {
                out += '\n';
                indent(out, level + 1);
                write_string(out, name);
                out += ": ";
                write_value(out, member, level + 1);
                if (++i < v.size()) out += ',';
            }
            out += '\n';
            indent(out, level);
            out += '}';
            return;
        }
        // Null lands here, as do the types that JSON text cannot express.
        default:
            out += "null";
            return;
    }
}

}  // namespace

std::optional<ResultDialog> result_dialog(std::string_view name) noexcept {
    if (name == "statistics")
        return ResultDialog{"Workbook Statistics", engine::command_ids::kReviewWorkbookStatistics};
    if (name == "accessibility")
        return ResultDialog{"Accessibility", engine::command_ids::kReviewCheckAccessibility};
    if (name == "errorChecking")
        return ResultDialog{"Error Checking", engine::command_ids::kFormulasErrorChecking};
    if (name == "evaluateFormula")
        return ResultDialog{"Evaluate Formula", engine::command_ids::kFormulasEvaluateFormula};
    return std::nullopt;
}

std::string pretty_result_text(const json& value) {
    std::string out;
    write_value(out, value, 0);
    return out;
}

void command_result_view(std::optional<json> result, toolkit::Context& context) {
    context.make_current();
    // A dialog without a payload shows the text "null" rather than an empty area.
    const std::string text = pretty_result_text(result ? *result : json());
    const TextFont font = family_font("mono", 13);
    // The push and the pop depend on the same test, so ImGui's font stack stays balanced when no
    // font is found.
    if (font.font) ImGui::PushFont(font.font);
    // The text goes through "%s" because a percent sign in the result would otherwise be read as a
    // format.
    ImGui::TextWrapped("%s", text.c_str());
    if (font.font) ImGui::PopFont();
}

void show_result_dialog(App& app, toolkit::Context& context) {
    if (!app.dialog) return;
    const auto kind = result_dialog(app.dialog->name);
    // Other names leave the dialog open and untouched, since it is not one this function draws.
    if (!kind) return;
    const std::uint8_t lang = app.ui_state.language;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    bool open = true;
    // ImGui takes the window's identity from the part after "###", so it stays the same window
    // when the title changes with the language.
    const std::string label = std::string(tr(kind->title, lang)) + "###calvix.result_dialog";
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        // The area shrinks to the text and stops growing at 360 points.
        const std::string text =
            pretty_result_text(app.dialog->payload ? *app.dialog->payload : json());
        // Measured in the same font and at the same wrap width limit as the text is drawn, or the
        // area would not fit it.
        const TextFont font = family_font("mono", 13);
        if (font.font) ImGui::PushFont(font.font);
        const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, false, kMaxWidth);
        if (font.font) ImGui::PopFont();
        const ImGuiStyle& style = ImGui::GetStyle();
        // Room for a scrollbar is always added, so one that appears does not cover the text.
        const float width =
            std::min(size.x, kMaxWidth) + 2 * style.WindowPadding.x + style.ScrollbarSize;
        const float height = std::min(size.y + 2 * style.WindowPadding.y, kMaxHeight);
        ImGui::BeginChild("##result", ImVec2(width, height), false);
        command_result_view(app.dialog->payload, context);
        ImGui::EndChild();
    }
    // ImGui needs End after each Begin, even when Begin returned false for a collapsed or clipped
    // window.
    ImGui::End();
    // The dialog is cleared last, because the drawing above still reads its payload.
    if (!open || context.consume_key(toolkit::Key::Escape)) app.dialog.reset();
}

}  // namespace calvix::ui
