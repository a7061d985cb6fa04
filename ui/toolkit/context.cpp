// ui/toolkit/context.cpp — the toolkit context and its input step.
#include "ui/toolkit/context.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/limits.h"
#include "ui/toolkit/allocator.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui::toolkit {

namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;

// Whether a window drawn in this frame was laid out unseen: the toolkit
// hides a new window, a popup opening again and a dialog taking the shared
// window for a frame while it measures them, and shows them in the next.
// Only the next frame draws them, input or not.
bool window_shows_next_frame() {
    for (const ImGuiWindow* window : GImGui->Windows)
        if (window->Active && window->HiddenFramesCannotSkipItems > 0) return true;
    return false;
}

int key_index(Key key) noexcept {
    const int k = static_cast<int>(key);
    return k >= 0 && k < kKeyTableSize ? k : -1;
}

void map_keys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::ArrowLeft);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::ArrowRight);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(Key::ArrowUp);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(Key::ArrowDown);
    io.KeyMap[ImGuiKey_PageUp] = static_cast<int>(Key::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = static_cast<int>(Key::PageDown);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(Key::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(Key::End);
    io.KeyMap[ImGuiKey_Insert] = static_cast<int>(Key::Insert);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(Key::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
    io.KeyMap[ImGuiKey_Space] = static_cast<int>(Key::Space);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Enter);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
    io.KeyMap[ImGuiKey_KeyPadEnter] = static_cast<int>(Key::KeypadEnter);
    io.KeyMap[ImGuiKey_A] = static_cast<int>(Key::A);
    io.KeyMap[ImGuiKey_C] = static_cast<int>(Key::C);
    io.KeyMap[ImGuiKey_V] = static_cast<int>(Key::V);
    io.KeyMap[ImGuiKey_X] = static_cast<int>(Key::X);
    io.KeyMap[ImGuiKey_Y] = static_cast<int>(Key::Y);
    io.KeyMap[ImGuiKey_Z] = static_cast<int>(Key::Z);
}

int button_index(PointerButton b) noexcept {
    switch (b) {
        case PointerButton::Primary:
            return 0;
        case PointerButton::Secondary:
            return 1;
        case PointerButton::Middle:
            return 2;
    }
    return 0;
}

void set_modifiers(ImGuiIO& io, const Modifiers& m) {
    io.KeyCtrl = m.ctrl;
    io.KeyShift = m.shift;
    io.KeyAlt = m.alt;
    io.KeySuper = m.mac_cmd;
}

}  // namespace

Context::Context(float width, float height) : Context(nullptr, width, height) {}

Context::Context(Context& fonts_of, float width, float height)
    : Context(&fonts_of, width, height) {}

Context::Context(Context* fonts_of, float width, float height)
    : atlas_owner_(fonts_of),
      default_screen_{0, 0, width, height},
      light_(Visuals::stock(Theme::Light)),
      dark_(Visuals::stock(Theme::Dark)) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // Memory refused to the library throws instead of handing it null.
    install_toolkit_allocator();
    imgui_ = ImGui::CreateContext(fonts_of ? fonts_of->imgui_->IO.Fonts : nullptr);
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // Window positions and sizes are never written to a file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    map_keys(io);
    io.ClipboardUserData = this;
    io.UserData = this;
    // Combo pop-ups look as the theme says wherever they are opened.
    install_popup_look();
    io.GetClipboardTextFn = [](void* user) -> const char* {
        auto* self = static_cast<Context*>(user);
        self->clipboard_buffer_ = self->clipboard_text().value_or(std::string());
        return self->clipboard_buffer_.c_str();
    };
    io.SetClipboardTextFn = [](void* user, const char* text) {
        static_cast<Context*>(user)->set_clipboard_text(text ? text : "");
    };
    if (fonts_of)
        io.FontDefault = fonts_of->imgui_->IO.FontDefault;
    else
        install_default_fonts();
    if (previous) ImGui::SetCurrentContext(previous);
}

Context::~Context() {
    if (!imgui_) return;
    if (!atlas_owner_) disown_font_data(*imgui_->IO.Fonts);
    ImGui::DestroyContext(imgui_);
}

void Context::make_current() const {
    ImGui::SetCurrentContext(imgui_);
}

Context* Context::current() noexcept {
    if (!ImGui::GetCurrentContext()) return nullptr;
    return static_cast<Context*>(ImGui::GetIO().UserData);
}

void Context::install_default_fonts() {
    install_fonts(FontDefinitions::toolkit_default());
}

void Context::install_fonts(FontDefinitions fonts) {
    if (atlas_owner_) return;
    // The atlas is locked while a frame runs: the new fonts are built when
    // the next frame begins, as the toolkit's fonts always come into force.
    fonts_ = std::move(fonts);
    fonts_requested_ = true;
    build_requested_fonts();
}

void Context::build_requested_fonts() {
    if (atlas_owner_ || in_frame_ || !fonts_requested_) return;
    fonts_requested_ = false;
    make_current();
    build_font_atlas();
    fonts_changed_ = true;
}

bool Context::is_transition(const InputEvent& event) const {
    const ImGuiIO& io = ImGui::GetIO();
    if (const auto* b = std::get_if<PointerButtonEvent>(&event))
        return io.MouseDown[button_index(b->button)] != b->pressed;
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        const int i = key_index(k->key);
        return i >= 0 && io.KeysDown[i] != k->pressed;
    }
    return false;
}

void Context::apply(const InputEvent& event) {
    ImGuiIO& io = ImGui::GetIO();
    events_.push_back(event);
    if (const auto* m = std::get_if<PointerMoved>(&event)) {
        io.MousePos = ImVec2(m->x, m->y);
        // A hand resting on the mouse shifts it a point or so.
        constexpr float kMovedOn = 3.0f;
        if (hover_pause_ &&
            std::hypot(m->x - hover_pause_->first, m->y - hover_pause_->second) > kMovedOn)
            hover_pause_.reset();
    } else if (const auto* b = std::get_if<PointerButtonEvent>(&event)) {
        io.MousePos = ImVec2(b->x, b->y);
        if (b->pressed) hover_pause_ = std::pair(b->x, b->y);
        const int i = button_index(b->button);
        if (b->pressed && !io.MouseDown[i])
            frame_clicks_[static_cast<std::size_t>(b->button)] =
                clicks_.press(*b, io.MouseDoubleClickTime, io.MouseDoubleClickMaxDist);
        io.MouseDown[i] = b->pressed;
        modifiers_ = b->modifiers;
        set_modifiers(io, modifiers_);
    } else if (const auto* k = std::get_if<KeyEvent>(&event)) {
        Modifiers mods = k->modifiers;
        if (k->key == Key::LeftControl || k->key == Key::RightControl)
            mods.ctrl = mods.command = k->pressed;
        if (k->key == Key::LeftShift || k->key == Key::RightShift) mods.shift = k->pressed;
        if (k->key == Key::LeftAlt || k->key == Key::RightAlt) mods.alt = k->pressed;
        modifiers_ = mods;
        set_modifiers(io, modifiers_);
        if (const int i = key_index(k->key); i >= 0) io.KeysDown[i] = k->pressed;
        if (k->pressed && !is_modifier_key(k->key))
            hover_pause_ = std::pair(io.MousePos.x, io.MousePos.y);
        const bool shortcut = k->pressed && !is_modifier_key(k->key) &&
                              (mods.ctrl || mods.command) && !mods.alt && !mods.shift;
        if (shortcut && k->key == Key::C) events_.push_back(CopyEvent{});
        if (shortcut && k->key == Key::X) events_.push_back(CutEvent{});
        if (is_paste_key(event)) {
            std::string pasted = clipboard_text().value_or(std::string());
            need_glyphs(pasted);
            events_.push_back(PasteEvent{std::move(pasted)});
        }
    } else if (const auto* t = std::get_if<TextEvent>(&event)) {
        need_glyphs(t->text);
        io.AddInputCharactersUTF8(t->text.c_str());
    } else if (const auto* w = std::get_if<WheelEvent>(&event)) {
        io.MouseWheel += w->dy;
        io.MouseWheelH += w->dx;
    } else if (const auto* f = std::get_if<FocusEvent>(&event)) {
        io.AddFocusEvent(f->focused);
    }
}

void Context::begin_frame(RawInput input) {
    make_current();
    // A frame a window's work left open (it threw) is closed first, as
    // abandoned: its draw lists may be cut short in the middle of a shape.
    abandon_frame();
    if (in_frame_) throw std::bad_alloc();
    // What the last frame's closing took from the reserve failed nothing;
    // a reserve drawn on is set aside anew.
    (void)take_reserve_used();
    renew_reserve();
    ImGuiIO& io = ImGui::GetIO();

    Rect screen = default_screen_;
    if (input.screen_rect && input.screen_rect->width > 0 && input.screen_rect->height > 0)
        screen = *input.screen_rect;
    else if (input.viewport.inner_rect && input.viewport.inner_rect->width > 0 &&
             input.viewport.inner_rect->height > 0)
        screen = *input.viewport.inner_rect;
    io.DisplaySize = ImVec2(screen.width, screen.height);
    const float ppp = pixels_per_point();
    io.DisplayFramebufferScale = ImVec2(ppp, ppp);

    double dt = kFirstFrameSeconds;
    const double now = input.time ? *input.time : monotonic_ms() / 1000.0;
    if (last_time_ && now > *last_time_) dt = now - *last_time_;
    last_time_ = now;
    io.DeltaTime = static_cast<float>(std::max(dt, 1e-4));

    for (InputEvent& e : input.events) pending_.push_back(std::move(e));
    input.events.clear();
    frame_input_ = std::move(input);
    events_.clear();
    frame_clicks_ = {};

    // One button or key transition per frame; a pointer move after it waits
    // too, so that the press registers where it happened. After a button's
    // transition from the window system a whole frame passes before the
    // next: what the click changed (a list's selection, a field taking the
    // keys back) settles there, so that a second press queued right behind
    // it, as a double click's is on a slow frame, meets the state a person
    // would see. (Input made up by the program's own callers, unstamped,
    // keeps the plain one-a-frame pace.)
    bool transitioned = std::exchange(settle_after_button_, false);
    while (!pending_.empty()) {
        const InputEvent& next = pending_.front();
        const bool transition = is_transition(next);
        if (transitioned && (transition || std::holds_alternative<PointerMoved>(next))) break;
        if (const auto* b = std::get_if<PointerButtonEvent>(&next); transition && b && b->when)
            settle_after_button_ = true;
        apply(next);
        pending_.pop_front();
        transitioned = transitioned || transition;
    }
    if (keyboard_zoom_) apply_keyboard_zoom();

    if (atlas_owner_) {
        // The owner rebuilds the atlas in its own frames; its fonts change
        // with each build.
        io.FontDefault = atlas_owner_->imgui_->IO.FontDefault;
    } else {
        build_requested_fonts();
    }
    ImGui::GetStyle() = current_visuals().style;
    ++frame_number_;
    widgets_.next_frame();
    // Open from here: a frame whose start ran out of memory is abandoned.
    in_frame_ = true;
    ImGui::NewFrame();
    apply_click_counts();
    // A frame that took input draws one more after it: what the input
    // changed (which item is active, a list's selection) settles in the
    // frame after, and the next press must meet the settled state.
    if (!pending_.empty() || !events_.empty()) repaint_.request();
}

ImDrawData* Context::end_frame() {
    make_current();
    if (!in_frame_) return ImGui::GetDrawData();
    // The library was refused memory in this frame and served from the
    // reserve: the frame fails here, where every window it began has ended.
    if (take_reserve_used()) throw std::bad_alloc();
    if (window_shows_next_frame()) repaint_.request();
    ImGui::Render();
    in_frame_ = false;
    return ImGui::GetDrawData();
}

void Context::abandon_frame() noexcept {
    if (!in_frame_) return;
    make_current();
    // Pops what the frame pushed and closes the frame without building its
    // draw lists: a list whose growth was refused half-way through a shape
    // holds counts its buffers do not, and is never drawn. Each list is
    // emptied when its window begins again. Closing may itself need memory
    // (a table's columns merged back); refused, the frame stays open and the
    // next frame's start closes it.
    try {
        ImGui::ErrorCheckEndFrameRecover(nullptr);
        ImGui::EndFrame();
    } catch (const std::bad_alloc&) {
        return;
    }
    in_frame_ = false;
}

void Context::apply_click_counts() {
    ImGuiIO& io = ImGui::GetIO();
    for (std::size_t b = 0; b < frame_clicks_.size(); ++b) {
        const auto count = frame_clicks_[b];
        const int i = button_index(static_cast<PointerButton>(b));
        if (!count || !io.MouseClicked[i]) continue;
        io.MouseClickedCount[i] = static_cast<ImU16>(*count);
        io.MouseClickedLastCount[i] = static_cast<ImU16>(*count);
        io.MouseDoubleClicked[i] = *count == 2;
    }
}

void Context::apply_keyboard_zoom() {
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        const auto* k = std::get_if<KeyEvent>(&*it);
        if (!k || !k->pressed || !(k->modifiers.ctrl || k->modifiers.command)) continue;
        float zoom = zoom_;
        if (k->key == Key::Equals)
            zoom = zoom_ * 1.1f;
        else if (k->key == Key::Minus)
            zoom = zoom_ / 1.1f;
        else if (k->key == Key::Num0)
            zoom = 1.0f;
        else
            continue;
        set_zoom_factor(zoom);
        events_.erase(it);
        repaint_.request();
        return;
    }
}

bool Context::consume_key(Key key, Modifiers modifiers) {
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        const auto* k = std::get_if<KeyEvent>(&*it);
        if (!k || !k->pressed || k->key != key) continue;
        Modifiers a = k->modifiers, b = modifiers;
        a.command = b.command = false;
        if (!(a == b)) continue;
        events_.erase(it);
        return true;
    }
    return false;
}

void Context::set_visuals(Theme theme, Visuals visuals) {
    (theme == Theme::Dark ? dark_ : light_) = std::move(visuals);
}

const Visuals& Context::visuals(Theme theme) const noexcept {
    return theme == Theme::Dark ? dark_ : light_;
}

Theme Context::theme() const noexcept {
    switch (preference_) {
        case ThemePreference::Light:
            return Theme::Light;
        case ThemePreference::Dark:
            return Theme::Dark;
        case ThemePreference::System:
            return system_theme_.value_or(fallback_theme_);
    }
    return Theme::Light;
}

void Context::set_zoom_factor(float zoom) {
    if (!std::isfinite(zoom)) return;
    const float clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (clamped == zoom_) return;
    zoom_ = clamped;
    // Every size in points changes with it: the window must be drawn again.
    repaint_.request();
}

float Context::pixels_per_point() const noexcept {
    float native = 1.0f;
    if (const auto& n = frame_input_.viewport.native_pixels_per_point;
        n && std::isfinite(*n) && *n > 0)
        native = *n;
    return native * zoom_;
}

ViewportCommands Context::take_commands() {
    return std::exchange(commands_, ViewportCommands{});
}

bool Context::close_requested() const noexcept {
    return frame_input_.viewport.close_requested && !commands_.cancel_close;
}

void Context::set_clipboard(std::function<std::optional<std::string>()> get,
                            std::function<void(const std::string&)> set) {
    clipboard_get_ = std::move(get);
    clipboard_set_ = std::move(set);
}

std::optional<std::string> Context::clipboard_text() const {
    if (!clipboard_get_) return std::nullopt;
    return clipboard_get_();
}

void Context::set_clipboard_text(const std::string& text) const {
    if (clipboard_set_) clipboard_set_(text);
}

}  // namespace calvix::ui::toolkit
