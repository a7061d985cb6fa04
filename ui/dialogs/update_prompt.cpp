// ui/dialogs/update_prompt.cpp — the update prompt's drawing and the App's
// updater over the updater library.
#include "ui/dialogs/update_prompt.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ui/app_state/app_access.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/update_check.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::dialogs {
namespace up = ostrel::update;
namespace {

// Draws the update card over the whole app and adapts the updater library to the app's own updater
// interface. install_updater puts a LibraryUpdater into the app's state; its check and step
// methods copy the library's report into UpdaterState, and update_prompt_ui lets the library call
// draw_update_prompt and turns the resulting action into a request for the app. These three
// methods first attach the current context's repaint to a shared Bridge, through which the
// library's workers can ask for a frame. The destructor detaches it again.
struct PromptPalette {
    theme::Color panel, border, text, secondary, hover, pressed, notice_fill;
};

// The values are matched to PromptPalette's fields by position, so reordering the fields means
// reordering both palettes.
constexpr PromptPalette kLight{{255, 255, 255, 255}, {215, 215, 220, 255}, {20, 20, 25, 255},
                               {105, 105, 115, 255}, {236, 236, 241, 255}, {222, 222, 230, 255},
                               {255, 242, 235, 255}};
constexpr PromptPalette kDark{{26, 26, 28, 255},    {52, 52, 56, 255}, {245, 245, 248, 255},
                              {150, 150, 160, 255}, {44, 44, 48, 255}, {58, 58, 64, 255},
                              {50, 30, 20, 255}};
constexpr theme::Color kNotice{225, 95, 30, 255};
// Stands in when an app's identity carries no accent, for the fill as well as for the text colour
// derived from it.
constexpr up::Rgb kDefaultAccent{52, 120, 246};
// The width inside the card's padding. The window is 40 wider, for 20 on either side, and the
// right-aligned parts are measured from this edge.
constexpr float kContentWidth = 400;

theme::Color color_of(up::Rgb c) {
    // The library's colour has no alpha, so it is made fully opaque.
    return {c.r, c.g, c.b, 255};
}

// The first character of `name` as written (a whole UTF-8 sequence), "A"
// for an empty name.
std::string first_character(std::string_view name) {
    if (name.empty()) return "A";
    const auto lead = static_cast<unsigned char>(name[0]);
    // The high bits of the first byte give the length: E2 shifted right by 4 is 14, so three bytes
    // are taken. The min below keeps a name that ends inside a sequence from being read past its
    // end.
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    return std::string(name.substr(0, std::min(n, name.size())));
}

// Removes this frame's presses of Escape made without Ctrl.
bool take_escape(toolkit::Context& context) {
    auto& events = context.events();
    const auto before = events.size();
    // The presses are taken out of the context's own list, so code that reads the events later in
    // this frame does not act on the same key. Releases and Ctrl+Escape stay in.
    std::erase_if(events, [](const toolkit::InputEvent& e) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&e);
        return key && key->key == toolkit::Key::Escape && key->pressed && !key->modifiers.ctrl;
    });
    return events.size() != before;
}

struct ButtonLook {
    // With accent_fill set, the fill stays the same under the pointer and while held, and the
    // border alone shows a press or focus.
    theme::Color fill, hover, pressed, caption, border, focus_border;
    bool accent_fill = false;
};

// A button of at least `min` with a monospace caption; true on a click.
bool prompt_button(const char* id, std::string_view caption, ImVec2 min, const ButtonLook& look,
                   ImRect* rect) {
    // width_of in draw_update_prompt measures with this same font and the same 16 of padding to
    // place buttons from the right. Changing one without the other would shift the row.
    const TextFont font = family_font("mono", 10.5f);
    const ImVec2 text = text_size(font, caption);
    // The minimum gives way to a long caption: text 100 wide with a minimum of 90 makes a button
    // 116 wide.
    const ImVec2 size(std::max(min.x, text.x + 16), std::max(min.y, text.y + 8));
    // ImGui handles the click, hover and keyboard focus of an item it does not paint. The look is
    // then drawn over the item's rectangle, so the state must be read before another item is
    // added.
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive(),
               focused = ImGui::IsItemFocused();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (rect) *rect = ImRect(a, b);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const theme::Color fill = look.accent_fill ? look.fill
                              : held           ? look.pressed
                              : hovered        ? look.hover
                                               : look.fill;
    painter.AddRectFilled(a, b, fill.packed());
    // Keyboard focus gets the same thick border as a press, which is how a user without a mouse
    // sees where Enter will go.
    const bool strong = held || focused;
    painter.AddRect(a, b, (strong ? look.focus_border : look.border).packed(), 0, 0,
                    strong ? 2.0f : 1.0f);
    paint_text_centred(painter, font, a, b, look.caption, caption);
    return clicked;
}

}  // namespace

up::Rgb on_accent_colour(up::Rgb accent) {
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light and not of the
    // stored bytes.
    auto linear = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l =
        0.2126 * linear(accent.r) + 0.7152 * linear(accent.g) + 0.0722 * linear(accent.b);
    // These are the WCAG contrast ratios against white and black, and a tie goes to white. For the
    // accent 31, 157, 85 the luminance is about 0.25, giving 3.5 with white and 6.0 with black, so
    // black is chosen.
    const double with_white = 1.05 / (l + 0.05), with_black = (l + 0.05) / 0.05;
    return with_white >= with_black ? up::Rgb{255, 255, 255} : up::Rgb{0, 0, 0};
}

const up::AppIdentity& tessary_identity() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid. The fields are filled by position, and the three empty ones hold their places.
    static const up::AppIdentity identity{"calvix",
                                          "Tessary",
                                          "Pellora",
                                          {},
                                          {},
                                          {},
                                          up::Rgb{31, 157, 85},
                                          up::built_in_publish_settings()};
    return identity;
}

up::PromptChoice draw_update_prompt(up::UpdatePrompt& prompt, toolkit::Context& context,
                                    const std::function<void(const std::string&)>& open_link,
                                    PromptRects* rects) {
    using up::PromptChoice;
    // Cleared before anything else, so a part that is not drawn this frame, such as the second
    // button during an install, leaves an empty rectangle and not last frame's.
    if (rects) *rects = {};
    // A closed prompt draws nothing and answers Dismiss, the same result as the frame that closed
    // it.
    if (!prompt.open) return PromptChoice::Dismiss;
    PromptChoice choice = PromptChoice::None;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollWithMouse;

    // The backdrop claims the whole window, so nothing behind it reacts.
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_Always);
    ImGui::SetNextWindowSize(viewport->WorkSize, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::Color{0, 0, 0, 150}.packed());
    // NoNav keeps keyboard navigation off the backdrop, which has nothing to operate.
    if (ImGui::Begin("###ostrel_update_backdrop", nullptr, fixed | ImGuiWindowFlags_NoNav)) {
        // The backdrop is raised first and the card after it, so the card ends up above the
        // backdrop and both above the app. Swapping the two would cover the card.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        // This item as large as the window takes presses of the three mouse buttons. Its result is
        // ignored, so a click beside the card does not close the prompt.
        ImGui::InvisibleButton("backdrop", viewport->WorkSize,
                               ImGuiButtonFlags_MouseButtonLeft |
                                   ImGuiButtonFlags_MouseButtonRight |
                                   ImGuiButtonFlags_MouseButtonMiddle);
    }
    // ImGui needs End after Begin whatever Begin returned, so this and the pops stand outside the
    // condition.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);

    // Escape is read before the card is built. A button clicked in the same frame sets the choice
    // later and so wins.
    if (take_escape(context)) choice = PromptChoice::Dismiss;

    const PromptPalette& pal = context.theme() == toolkit::Theme::Dark ? kDark : kLight;
    // The prompt must carry an identity, as the pointer is followed without a check.
    const up::AppIdentity& app = *prompt.app;
    const theme::Color accent = color_of(app.accent.value_or(kDefaultAccent));
    const theme::Color on_accent = color_of(on_accent_colour(app.accent.value_or(kDefaultAccent)));
    const std::string version = up::release_version_text(prompt.release);

    // The pivot of one half centres the card by its middle, so it stays centred when a notice or
    // the progress row changes its height.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Equal minimum and maximum widths fix the card at 440, while the height is left free for the
    // automatic resize.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kContentWidth + 40, 0),
                                        ImVec2(kContentWidth + 40, FLT_MAX));
    // Asked for in every frame the card is drawn, so keyboard focus comes back to it if another
    // window took it.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20, 18));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // The vertical spacing of 6 set here is what the "- 6" in the spacers below allows for.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 6));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, pal.panel.packed());
    ImGui::PushStyleColor(ImGuiCol_Border, pal.border.packed());
    if (ImGui::Begin("###ostrel_update.startup_prompt", nullptr,
                     fixed | ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const float left = ImGui::GetCursorScreenPos().x;
        const float right = left + kContentWidth;

        // Header: the tile, the names and the version change, the cross.
        ImGui::Dummy(ImVec2(34, 34));
        const ImVec2 tile_min = ImGui::GetItemRectMin(), tile_max = ImGui::GetItemRectMax();
        painter.AddRectFilled(tile_min, tile_max, accent.packed());
        paint_text_centred(painter, family_font("mono", 18), tile_min, tile_max, on_accent,
                           first_character(app.display_name));
        ImGui::SameLine(0, 8 + 4);
        // The group makes the name line and the version line stack beside the tile instead of the
        // second one returning to the left edge.
        ImGui::BeginGroup();
        {
            const TextFont name_font = family_font("ui", 15), by_font = family_font("ui", 11.5f);
            const TextFont badge_font = family_font("mono", 10);
            const ImVec2 start = ImGui::GetCursorScreenPos();
            const ImVec2 name_size = text_size(name_font, app.display_name);
            paint_text(painter, name_font, start, pal.text, app.display_name);
            const std::string by = "by " + std::string(app.family_name);
            const ImVec2 by_size = text_size(by_font, by);
            // The smaller text is lowered until both bottoms meet: with heights of 18 and 14 it
            // starts 4 below the name.
            ImVec2 at(start.x + name_size.x + 8, start.y + name_size.y - by_size.y);
            paint_text(painter, by_font, at, pal.secondary, by);
            const ImVec2 badge_text = text_size(badge_font, "UPDATE");
            // The badge is 2 taller than its text and centred on the name: with a name 20 high and
            // text 12 high it is 14 high and starts 3 down.
            const ImVec2 badge_min(at.x + by_size.x + 8,
                                   start.y + (name_size.y - badge_text.y - 2) / 2);
            const ImVec2 badge_max(badge_min.x + badge_text.x + 8, badge_min.y + badge_text.y + 2);
            painter.AddRectFilled(badge_min, badge_max, accent.packed());
            paint_text(painter, badge_font, ImVec2(badge_min.x + 4, badge_min.y + 1), on_accent,
                       "UPDATE");
            // One Dummy covers the name, the "by" text and the badge, so the group is as wide as
            // what was painted.
            ImGui::Dummy(ImVec2(badge_max.x - start.x, name_size.y));
            // Moving up by 4 leaves 2 of the 6 of spacing between the two lines.
            ImGui::SetCursorScreenPos(ImVec2(start.x, ImGui::GetCursorScreenPos().y - 4));
            const TextFont change_font = family_font("mono", 11);
            const std::string change = "v" + prompt.current_version + " to " + version;
            const ImVec2 change_at = ImGui::GetCursorScreenPos();
            paint_text(painter, change_font, change_at, pal.secondary, change);
            ImGui::Dummy(text_size(change_font, change));
        }
        ImGui::EndGroup();
        ImGui::SameLine();
        // Placed from the right edge and the tile's top, so the length of the name does not move
        // the cross.
        ImGui::SetCursorScreenPos(ImVec2(right - 18, tile_min.y));
        if (ImGui::InvisibleButton("Close", ImVec2(18, 18))) choice = PromptChoice::Dismiss;
        {
            const bool over = ImGui::IsItemHovered();
            if (over) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            if (rects) rects->close = ImRect(a, b);
            // The strokes reach 4.5 from the centre, a cross 9 wide inside a click area of 18.
            const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
            const ImU32 col = (over ? pal.text : pal.secondary).packed();
            painter.AddLine(ImVec2(c.x - 4.5f, c.y - 4.5f), ImVec2(c.x + 4.5f, c.y + 4.5f), col,
                            1.5f);
            painter.AddLine(ImVec2(c.x - 4.5f, c.y + 4.5f), ImVec2(c.x + 4.5f, c.y - 4.5f), col,
                            1.5f);
        }
        // The body starts from the tile's bottom and not from the last item, so the heights of the
        // header texts and the cross have no effect on it.
        ImGui::SetCursorScreenPos(ImVec2(left, tile_max.y + 6));
        ImGui::Dummy(ImVec2(kContentWidth, 8 - 6));

        // The notice, then the progress or the description.
        if (prompt.message) {
            const TextFont font = family_font("ui", 12);
            // The text wraps at 380, leaving 10 on either side. Its measured height plus 12 gives
            // 6 above and below, and the same wrap width must be used for painting or the box
            // would not fit.
            const ImVec2 text = text_size(font, *prompt.message, kContentWidth - 20);
            const ImVec2 a = ImGui::GetCursorScreenPos();
            const ImVec2 b(a.x + kContentWidth, a.y + text.y + 12);
            painter.AddRectFilled(a, b, pal.notice_fill.packed());
            painter.AddRect(a, b, kNotice.packed());
            paint_text_visible(painter, font, ImVec2(a.x + 10, a.y + 6), kNotice.packed(),
                               *prompt.message, kContentWidth - 20);
            // Moves the layout past the painted box, so the content below does not overlap it.
            ImGui::Dummy(ImVec2(kContentWidth, b.y - a.y));
            ImGui::Dummy(ImVec2(0, 4 - 6));
        }
        if (prompt.installing) {
            const float h = ImGui::GetFrameHeight();
            ImGui::Dummy(ImVec2(h, h));
            const ImVec2 a = ImGui::GetItemRectMin();
            const ImVec2 c(a.x + h / 2, a.y + h / 2);
            // The angle comes from the clock, 6 radians a second, so the speed does not depend on
            // the frame rate.
            const float t = static_cast<float>(ImGui::GetTime()) * 6.0f;
            // An arc of 4.2 radians, about two thirds of a circle, leaves a gap that makes the
            // turning visible.
            painter.PathArcTo(c, h * 0.35f, t, t + 4.2f, 16);
            painter.PathStroke(pal.text.packed(), 0, 2.0f);
            ImGui::SameLine();
            const TextFont font = family_font("ui", 12);
            const ImVec2 at = ImGui::GetCursorScreenPos();
            const std::string_view busy = "Downloading and installing update\xE2\x80\xA6";
            const ImVec2 size = text_size(font, busy);
            paint_text(painter, font, ImVec2(at.x, at.y + (h - size.y) / 2), pal.text, busy);
            ImGui::Dummy(ImVec2(size.x, h));
            // Without input the app may not draw again, so the next frame is asked for here. At 50
            // milliseconds the arc moves 0.3 radians a step.
            context.repaint().request_after(50);
        } else {
            const TextFont font = family_font("ui", 12.5f);
            const std::string text = std::string(app.display_name) + " " + version +
                                     " is available with the latest features and bug fixes.";
            // Measured with the same wrap width it is painted with, so the space reserved below
            // fits however many lines the names and version need.
            const ImVec2 size = text_size(font, text, kContentWidth);
            paint_text_visible(painter, font, ImGui::GetCursorScreenPos(), pal.secondary.packed(),
                               text, kContentWidth);
            ImGui::Dummy(ImVec2(kContentWidth, size.y));
        }

        // The separator.
        ImGui::Dummy(ImVec2(0, 10 - 6));
        {
            const ImVec2 a = ImGui::GetCursorScreenPos();
            painter.AddLine(a, ImVec2(a.x + kContentWidth, a.y), pal.border.packed(), 1.0f);
            ImGui::Dummy(ImVec2(kContentWidth, 1));
        }
        ImGui::Dummy(ImVec2(0, 8 - 6));

        // The button row: the link at the left, the buttons from the right.
        const float row_top = ImGui::GetCursorScreenPos().y;
        {
            const TextFont font = family_font("ui", 11.5f);
            const ImVec2 size = text_size(font, "What's new");
            // Centres the link in the row's height of 26: text 14 high starts 6 down.
            ImGui::SetCursorScreenPos(ImVec2(left, row_top + (26 - size.y) / 2));
            // The button comes first in the condition so that it is laid out even when there is no
            // callback. Following the link leaves the choice at None, and the prompt stays open.
            if (ImGui::InvisibleButton("What's new", size) && open_link)
                open_link(prompt.release.html_url);
            if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            if (rects) rects->link = ImRect(a, b);
            paint_text(painter, font, a, pal.text, "What's new");
            painter.AddLine(ImVec2(a.x, b.y - 0.5f), ImVec2(b.x, b.y - 0.5f), accent.packed());
            // The link has no frame of its own, so keyboard focus is shown by an outline 2 outside
            // the text.
            if (ImGui::IsItemFocused())
                painter.AddRect(ImVec2(a.x - 2, a.y - 2), ImVec2(b.x + 2, b.y + 2),
                                pal.text.packed(), 0, 0, 2.0f);
        }
        const ButtonLook plain{pal.panel, pal.hover, pal.pressed, pal.text, pal.border, pal.text};
        // The argument is the screen x of a button's left edge, not a size.
        auto place = [&](float width) { ImGui::SetCursorScreenPos(ImVec2(width, row_top)); };
        const TextFont mono = family_font("mono", 10.5f);
        auto width_of = [&](std::string_view caption, float min) {
            // The width prompt_button will arrive at, needed earlier to place the button by its
            // right edge. A caption 120 wide with a minimum of 140 gives 140, as 136 is less.
            return std::max(min, text_size(mono, caption).x + 16);
        };
        // These follow the position in the row: during an install the lone DISMISS button is
        // reported as the primary one.
        ImRect* primary_rect = rects ? &rects->primary : nullptr;
        ImRect* secondary_rect = rects ? &rects->secondary : nullptr;
        // During an install the row offers no second start, only a way to hide the prompt.
        if (prompt.installing) {
            ButtonLook dismiss = plain;
            dismiss.caption = pal.secondary;
            place(right - width_of("DISMISS", 72));
            if (prompt_button("DISMISS", "DISMISS", ImVec2(72, 26), dismiss, primary_rect))
                choice = PromptChoice::Dismiss;
        } else {
            const ButtonLook primary{accent, accent, accent, on_accent, pal.border, pal.text, true};
            // An app that can replace itself answers Accept; otherwise the button reads DOWNLOAD
            // and answers Download, so caption, width and choice must change together.
            const bool self = prompt.can_self_update;
            const std::string_view caption = self ? "UPDATE AND RESTART" : "DOWNLOAD";
            const float min = self ? 140 : 90;
            const float primary_width = width_of(caption, min);
            place(right - primary_width);
            // The fixed id keeps this the same item for ImGui when its caption changes.
            if (prompt_button("primary", caption, ImVec2(min, 26), primary, primary_rect))
                choice = self ? PromptChoice::Accept : PromptChoice::Download;
            // Counts back from the right edge: with widths 140 and 65 and the gap of 8, LATER
            // starts 213 to the left of it.
            place(right - primary_width - 8 - width_of("LATER", 65));
            if (prompt_button("LATER", "LATER", ImVec2(65, 26), plain, secondary_rect))
                choice = PromptChoice::Dismiss;
        }
        // The buttons were placed by hand, so the row is claimed once more at full width. The
        // automatic resize then measures the same row whichever buttons were drawn.
        ImGui::SetCursorScreenPos(ImVec2(left, row_top));
        ImGui::Dummy(ImVec2(kContentWidth, 26));
        if (rects)
            rects->card = ImRect(ImGui::GetWindowPos(),
                                 ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                                        ImGui::GetWindowPos().y + ImGui::GetWindowSize().y));
    }
    ImGui::End();
    // The counts must match the two colours and four variables pushed for the card, or the style
    // would leak into windows drawn later.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(4);
    // Dismiss is the one choice that closes the prompt here. Accept and Download leave it open and
    // are passed to the caller to act on.
    if (choice == PromptChoice::Dismiss) prompt.open = false;
    return choice;
}

// The toolkit's repaint requests as the updater's workers make them: the
// context may go before a detached worker ends, so the worker reaches it
// only through this bridge, which forgets it first.
class LibraryUpdater::Bridge final : public up::RepaintTarget {
  public:
    void attach(toolkit::Repaint* repaint) {
        // Taking the lock means that once attach returns, no worker is still using the previous
        // pointer. A null pointer detaches the bridge.
        std::lock_guard lock(mutex_);
        repaint_ = repaint;
    }
    void request_repaint(std::chrono::milliseconds after) override {
        // The lock is held during the repaint call as well, so a detach on another thread waits
        // until the call is over.
        std::lock_guard lock(mutex_);
        // After a detach a worker's request is dropped without effect, since there is no context
        // left to draw.
        if (!repaint_) return;
        // A delay of zero asks for a frame at once; other delays are passed on in milliseconds.
        if (after.count() == 0)
            repaint_->request();
        else
            repaint_->request_after(static_cast<double>(after.count()));
    }

  private:
    std::mutex mutex_;
    toolkit::Repaint* repaint_ = nullptr;
};

LibraryUpdater::LibraryUpdater(const up::AppIdentity& app, std::string_view version,
                               up::UpdaterWorkers workers,
                               std::function<void(const std::string&)> open_link)
    : bridge_(std::make_shared<Bridge>()),
      updater_(app, version, std::move(workers)),
      open_link_(std::move(open_link)) {}

LibraryUpdater::~LibraryUpdater() {
    // A worker may still share the bridge after this object is gone, so it is emptied here and
    // freed with its last owner.
    bridge_->attach(nullptr);
}

void LibraryUpdater::start_update_check(UpdaterState& state, toolkit::Context& context,
                                        std::uint8_t kind) {
    bridge_->attach(&context.repaint());
    // The app's own start mark is handed over first, so that the library works from the same one
    // in the call that follows.
    updater_.check_started = state.started;
    updater_.start_update_check(bridge_, kind != 0);
    // The library may decline to start, so the state turns to Checking only when its report says
    // so.
    if (updater_.report.kind == up::CheckReport::Kind::Checking) {
        state.outcome = UpdaterState::Outcome::Checking;
        state.report = true;
    }
}

void LibraryUpdater::updater_step(UpdaterState& state, toolkit::Context& context) {
    bridge_->attach(&context.repaint());
    // The library moves on first and its report is translated afterwards, so a result that arrives
    // in this step reaches the app in the same call.
    updater_.updater_step(bridge_);
    using K = up::CheckReport::Kind;
    switch (updater_.report.kind) {
        case K::None:
            // With nothing to report, the outcome the app holds is left as it is.
            break;
        case K::Checking:
            state.outcome = UpdaterState::Outcome::Checking;
            break;
        case K::UpToDate:
        case K::Failed:
            // Handed to the App, which shows it once; the updater's own
            // report is then spent.
            state.outcome = updater_.report.kind == K::UpToDate ? UpdaterState::Outcome::UpToDate
                                                                : UpdaterState::Outcome::Failed;
            // The text is moved out before the report is reset on the next line; the other way
            // round it would be lost.
            state.error = std::move(updater_.report.text);
            updater_.report = {};
            // The check is finished, so the mark of a manual one is cleared and does not carry
            // over to the next check.
            updater_.manual_check = false;
            break;
    }
    state.close_wanted = updater_.close_after_update;
}

UpdatePromptRequest LibraryUpdater::update_prompt_ui(UpdaterState& state, toolkit::Context& context,
                                                     bool all_work_saved) {
    bridge_->attach(&context.repaint());
    // The library decides whether a prompt is drawn and calls back for it. The lambda borrows the
    // context and this object for the length of the call.
    const up::PromptAction action =
        up::update_prompt_ui(updater_, bridge_, all_work_saved, [&](up::UpdatePrompt& prompt) {
            return draw_update_prompt(prompt, context, open_link_, &rects_);
        });
    // Without a prompt the drawing function may not have run to clear the rectangles, so the old
    // ones are dropped here.
    if (!updater_.prompt) rects_ = {};
    // Read after the library's call, because the choice made in the prompt can change it.
    state.close_wanted = updater_.close_after_update;
    switch (action.kind) {
        case up::PromptAction::Kind::Nothing:
            return {};
        case up::PromptAction::Kind::OpenUrl:
            return {UpdatePromptRequest::Kind::OpenLink, action.url};
        case up::PromptAction::Kind::CloseApp:
            return {UpdatePromptRequest::Kind::Close, {}};
    }
    // The cases above all return; this covers a value outside the enum.
    return {};
}

void install_updater(AppAccess& app) {
    const up::AppIdentity& identity = tessary_identity();
    // Without a feed there is nothing to check, so the app gets no updater and its automatic check
    // setting is left untouched.
    if (!identity.publish.has_feed()) return;
    updates_of(app).updater = std::make_shared<LibraryUpdater>(
        identity, kUpdateVersion, up::UpdaterWorkers::real(),
        [&app](const std::string& url) { open_maker_link(app, url); });
    // Turned on only once the updater is in place, so an automatic check is not requested without
    // one.
    updates_of(app).automatic_check = true;
}

}  // namespace calvix::ui::dialogs
