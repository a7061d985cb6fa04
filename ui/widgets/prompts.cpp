// ui/widgets/prompts.cpp — notice row, message box and macro question bodies,
// and the toast's label.
#include "ui/widgets/prompts.h"

#include <string>

#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui {

namespace {

// The title in the strong style and the message wrapped at `wrap_right`.
void title_and_message(std::string_view title, std::string_view message, float wrap_right) {
    // The group makes title and message one item, so the message starts under the title even when
    // the group stands to the right of a badge.
    ImGui::BeginGroup();
    strong_label(title);
    // The wrap position is window-local while `wrap_right` is a screen x: with the window at 100,
    // a right edge of 480 becomes 380.
    ImGui::PushTextWrapPos(wrap_right - ImGui::GetWindowPos().x);
    ImGui::TextUnformatted(message.data(), message.data() + message.size());
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
}

// A body of fixed width: `draw` lays out the top, then 8 points and the
// buttons' row, right to left from the body's right end.
void fixed_width_body(float width, const std::function<void(float right)>& top,
                      const std::function<void(RightToLeft&)>& buttons) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float right = origin.x + width;
    ImGui::BeginGroup();
    top(right);
    // Besides the gap, this holds the group at full width when the title and message are short.
    ImGui::Dummy(ImVec2(width, 8));
    const float row_top = ImGui::GetCursorScreenPos().y;
    const float row_height = ImGui::GetFrameHeight();
    RightToLeft row(right, row_top, row_height);
    // An empty `buttons` is allowed and leaves a blank row; `top` is called unchecked and must be
    // set.
    if (buttons) buttons(row);
    // Placing buttons may leave the cursor anywhere, so it goes back to the row's start and the
    // whole row is reserved as one item. The body's height thus doesn't depend on which buttons
    // were drawn.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, row_top));
    ImGui::Dummy(ImVec2(width, row_height));
    ImGui::EndGroup();
}

}  // namespace

// A toolkit button placed by the layout; true on a click.
bool prompt_button(RightToLeft& layout, std::string_view label, const TextFont* font) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // ImGui reads the label up to a terminating zero, which a string_view doesn't promise, hence
    // the copy.
    const std::string text(label);
    // Pushed before measuring, so the text width and frame height come from the same font that the
    // button draws with.
    if (font) ImGui::PushFont(font->font);
    const ImVec2 size(ImGui::CalcTextSize(text.c_str()).x + style.FramePadding.x * 2,
                      ImGui::GetFrameHeight());
    layout.place(size.x, size.y);
    const bool clicked = ImGui::Button(text.c_str(), size);
    if (font) ImGui::PopFont();
    // Named by its word, without the blanks that pad the label.
    const std::size_t first = label.find_first_not_of(' ');
    // For "  OK  " first is 2 and last is 3, giving "button:OK". A label that is empty or all
    // blanks is not noted.
    const std::size_t last = label.find_last_not_of(' ');
    if (first != std::string_view::npos)
        toolkit::note_item("button:" + std::string(label.substr(first, last - first + 1)));
    return clicked;
}

NoticeChoice notice_buttons(toolkit::Context& context, RightToLeft& layout, theme::Color icon_color,
                            std::optional<std::string_view> action_label) {
    NoticeChoice choice;
    // Dismiss is placed first because the layout fills from the right; the action then lands to
    // its left.
    layout.place(20, 20);
    choice.dismissed = icon_button(context, Icon::Close, icon_color, "Dismiss", 20, 20).clicked;
    if (!action_label) return choice;
    const TextFont font = family_font("ui", 12.5f);
    // The ID scope keeps the action's button distinct from another button in the window with the
    // same label.
    ImGui::PushID("notice_action");
    choice.action = prompt_button(layout, *action_label, &font);
    ImGui::PopID();
    return choice;
}

void notice_outline(ImDrawList& painter, ImVec2 min, ImVec2 max, theme::Color color) {
    // The toolkit draws a 1-pixel outline on the pixels just inside the rectangle.
    painter.AddRect(min, max, color.packed(), 0.0f, 0, 1.0f);
}

NoticeChoice notice_row(toolkit::Context& context, theme::Color accent, std::string_view message,
                        bool warning, std::optional<std::string_view> action_label,
                        theme::Color text, theme::Color text_secondary) {
    RightToLeft row = RightToLeft::in_window();
    const float left = ImGui::GetCursorScreenPos().x;
    // Icon and text are both centred on this line: a row with top 100 and height 28 gives 114, so
    // the 16-point icon spans 106 to 122.
    const float mid = row.top() + row.height() * 0.5f;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_icon(painter, ImVec2(left, mid - 8), ImVec2(left + 16, mid + 8),
               warning ? Icon::Lock : Icon::Info, accent, theme::palette(context));
    const TextFont font = family_font("ui", 12.5f);
    paint_text(painter, font, ImVec2(left + 22, mid - text_size(font, message).y * 0.5f), text,
               message);
    return notice_buttons(context, row, text_secondary, action_label);
}

void message_box_header(std::string_view title, std::string_view message) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 centre(at.x + 18, at.y + 18);
    painter.AddCircleFilled(centre, 16, kBadgeFill.packed(), 32);
    paint_text_centred(painter, family_font("ui-bold", 20), at, ImVec2(at.x + 36, at.y + 36),
                       kBadgeMark, "!");
    // Drawing through the painter takes no layout space, so the badge's 36-point square is
    // reserved here; SameLine then puts the text column beside it.
    ImGui::Dummy(ImVec2(36, 36));
    ImGui::SameLine();
    // The right edge is measured from the badge's left, so badge and spacing come out of the 380
    // points: with a spacing of 8 the text gets 336.
    title_and_message(title, message, at.x + kMessageBoxWidth);
}

void message_box_body(std::string_view title, std::string_view message,
                      const std::function<void(RightToLeft&)>& buttons) {
    // The right edge passed in is ignored, since the header starts at the body's origin and works
    // out the same edge itself.
    fixed_width_body(
        kMessageBoxWidth, [&](float) { message_box_header(title, message); }, buttons);
}

bool message_box_ok(RightToLeft& layout) {
    return prompt_button(layout, "  OK  ");
}

void macro_question_body(std::string_view title, std::string_view message,
                         const std::function<void(RightToLeft&)>& buttons) {
    // With no badge, the text starts at the body's left and wraps at the right edge passed in.
    fixed_width_body(
        kMacroQuestionWidth, [&](float right) { title_and_message(title, message, right); },
        buttons);
}

bool toast_expired(double posted_ms, double now_ms) noexcept {
    // The comparison is strict: a toast posted at 1000 is still up at 3500 and expired just after.
    return now_ms - posted_ms > kToastLifetimeMs;
}

ImVec2 toast_position(float x0, float y0, float x1, float y1) noexcept {
    (void)y0;
    // Centred across the grid: for x from 0 to 1000 and a bottom of 600 the corner is (340, 552).
    return ImVec2((x0 + x1) * 0.5f - kToastWidth * 0.5f, y1 - 48);
}

void toast_body(std::string_view text) {
    // This x is already window-local, as the wrap position needs, so no window offset is
    // subtracted.
    const float left = ImGui::GetCursorPosX();
    ImGui::PushTextWrapPos(left + kToastWidth);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    // Adds no height of its own but keeps the area 320 wide under a short text.
    ImGui::Dummy(ImVec2(kToastWidth, 0));
}

}  // namespace calvix::ui
