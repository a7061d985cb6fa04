// ui/toolkit/context.h — Context: the toolkit as the interface sees it. It
// owns an ImGui context and adds what the interface needs beyond it: typed
// memory, repaint requests, an input step that feeds button and key
// transitions one per frame (ImGui keeps input as state, so a press and a
// release in one frame would never be seen), the frame's event list that
// widgets consume, the light and dark visuals with a theme preference, a
// zoom factor, and the commands a frame leaves for its window.
//
// A Context needs no window and no graphics: a headless one draws frames
// into draw lists that nobody renders (tests, the control channel's
// replies). Coordinates are points: physical pixels divided by
// `pixels_per_point()`.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/click_count.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/input.h"
#include "ui/toolkit/memory.h"
#include "ui/toolkit/repaint.h"
#include "ui/toolkit/visuals.h"
#include "ui/toolkit/widget_map.h"

struct ImGuiContext;
struct ImDrawData;
struct ImFont;
struct ImFontAtlas;

namespace calvix::ui::toolkit {

// What a frame asks of its window; the window layer carries it out after
// the frame and clears it (`take_commands`).
struct ViewportCommands {
    std::optional<std::string> title;
    // Close the window through the same road as the user's close button.
    bool close = false;
    // This frame's close request is refused.
    bool cancel_close = false;
    bool focus = false;
    std::optional<std::pair<float, float>> inner_size;
    // Start moving the window with the pointer (a drag on the title bar).
    bool start_drag = false;
    // Maximize (true) or restore (false) the window.
    std::optional<bool> maximized;
    // Keep drawing while the window is hidden or minimised.
    bool paint_while_hidden = false;
    // Capture the drawn frame; answered by a ScreenshotEvent next frame.
    bool screenshot = false;
};

class Context {
  public:
    // A context whose screen is `width` × `height` points until a frame's
    // input says otherwise. No window, no graphics.
    explicit Context(float width = 1440, float height = 900);
    // A context for another window that draws with the fonts of `fonts_of`:
    // one atlas (and so one texture) for both, built by `fonts_of` alone,
    // which must outlive this context. Glyphs asked for here are baked
    // there; installing fonts here changes nothing.
    Context(Context& fonts_of, float width, float height);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    ImGuiContext* imgui() const noexcept { return imgui_; }
    // Makes this the toolkit's current context (every call below does).
    void make_current() const;
    // The context whose ImGui context is current; none outside of any.
    static Context* current() noexcept;

    // The named widgets' places: this frame's being noted, the last frame's
    // complete (see widget_map.h).
    WidgetMap& widgets() noexcept { return widgets_; }
    const WidgetMap& widgets() const noexcept { return widgets_; }

    Memory& memory() noexcept { return memory_; }
    const Memory& memory() const noexcept { return memory_; }
    // The main window's context: this one, or the one whose fonts it draws
    // with. What belongs to the program rather than to one of its windows
    // is kept in its memory.
    Context& main_context() noexcept { return atlas_owner_ ? *atlas_owner_ : *this; }
    const Context& main_context() const noexcept { return atlas_owner_ ? *atlas_owner_ : *this; }
    Repaint& repaint() noexcept { return repaint_; }

    // -- Frames ---------------------------------------------------------------

    // Starts a frame: takes the input's events behind those still waiting,
    // applies them up to the second button or key transition (which waits
    // for the next frame), and begins the ImGui frame.
    void begin_frame(RawInput input);
    // Ends the frame; the draw data lives until the next begin_frame.
    // Throws std::bad_alloc when the drawing library was refused memory
    // during the frame (see allocator.h); the frame is then still open.
    ImDrawData* end_frame();
    // Ends a frame that was cut short (its work threw): the windows, IDs and
    // styles it left open are closed and nothing of it is drawn. Does
    // nothing outside a frame; where closing the frame finds no memory, the
    // frame stays open and the next begin_frame tries again (and throws
    // std::bad_alloc when it fails again).
    void abandon_frame() noexcept;
    bool in_frame() const noexcept { return in_frame_; }
    // Frames begun so far (the current frame's number while one runs).
    std::uint64_t frame_number() const noexcept { return frame_number_; }
    // This frame's raw input as delivered (viewport state; its events list
    // holds what was delivered, not what was applied).
    const RawInput& frame_input() const noexcept { return frame_input_; }
    // Events applied in this frame, in order, with copy, cut and paste
    // events after the shortcut keys that made them. Widgets remove what
    // they handle.
    std::vector<InputEvent>& events() noexcept { return events_; }
    // Removes the first press of `key` with exactly these modifiers (the
    // command flag is ignored); true when there was one.
    bool consume_key(Key key, Modifiers modifiers = {});
    // Input events waiting for a later frame.
    std::size_t pending_input() const noexcept { return pending_.size(); }
    // Hover texts wait after a button press or a key press until the
    // pointer moves on: what a click or a key opened (a dialog, a menu)
    // is then in front, and the text of the control under the resting
    // pointer would stay drawn over it.
    bool hover_texts_paused() const noexcept { return hover_pause_.has_value(); }

    // -- Theme ----------------------------------------------------------------

    void set_visuals(Theme theme, Visuals visuals);
    const Visuals& visuals(Theme theme) const noexcept;
    ThemePreference theme_preference() const noexcept { return preference_; }
    void set_theme_preference(ThemePreference preference) noexcept { preference_ = preference; }
    // The system's theme as the window layer reports it; none when unknown.
    std::optional<Theme> system_theme() const noexcept { return system_theme_; }
    void set_system_theme(std::optional<Theme> theme) noexcept { system_theme_ = theme; }
    Theme fallback_theme() const noexcept { return fallback_theme_; }
    void set_fallback_theme(Theme theme) noexcept { fallback_theme_ = theme; }
    // The theme in force: the preference, or for System the system's theme
    // and without one the fallback.
    Theme theme() const noexcept;
    const Visuals& current_visuals() const noexcept { return visuals(theme()); }

    // -- Scale ----------------------------------------------------------------

    float zoom_factor() const noexcept { return zoom_; }
    // Clamped to the toolkit's range; a change asks for a repaint. Each
    // window's context follows the main one's zoom before its own frame.
    void set_zoom_factor(float zoom);
    // Ctrl+Plus, Ctrl+Minus and Ctrl+0 change the zoom factor while on.
    bool keyboard_zoom() const noexcept { return keyboard_zoom_; }
    void set_keyboard_zoom(bool on) noexcept { keyboard_zoom_ = on; }
    // Physical pixels per point: the window's native value times the zoom.
    float pixels_per_point() const noexcept;

    // -- Window ---------------------------------------------------------------

    ViewportCommands& commands() noexcept { return commands_; }
    ViewportCommands take_commands();
    // The window was asked to close in this frame and no one refused.
    bool close_requested() const noexcept;

    // -- Clipboard and fonts --------------------------------------------------

    void set_clipboard(std::function<std::optional<std::string>()> get,
                       std::function<void(const std::string&)> set);
    std::optional<std::string> clipboard_text() const;
    void set_clipboard_text(const std::string& text) const;
    // Installs the toolkit's default font and builds the atlas (during a
    // frame: when the next frame begins); the renderer uploads it again
    // when `take_fonts_changed` says so.
    void install_default_fonts();
    // Installs `fonts` the same way; the context keeps them (and so the
    // font bytes) while the atlas uses them.
    void install_fonts(FontDefinitions fonts);
    const FontDefinitions& fonts() const noexcept {
        return atlas_owner_ ? atlas_owner_->fonts() : fonts_;
    }
    bool take_fonts_changed() noexcept { return std::exchange(fonts_changed_, false); }
    // Builds the atlas that fonts installed, or glyphs asked for, during the
    // last frame need, before the next frame begins (a frame that begins
    // with the request pending builds it itself): the renderer can then
    // upload it before that frame draws with it. A frame drawn with the old
    // texture and the new atlas's places shows black.
    void build_requested_fonts();
    // Adds the characters of `text` that the atlas was not built with to the
    // characters to bake and rebuilds the atlas before the next frame (the
    // text shows in full from then on). Cheap when nothing is missing.
    void need_glyphs(std::string_view text);
    // Whether the atlas was built with `c` (baked or asked for).
    bool glyph_requested(char32_t c) const noexcept;
    // The baked font of a family (the proportional one for a family the
    // fonts do not name); null before the first atlas is built.
    ImFont* font(const FontFamily& family) const noexcept;
    // Whether the family's faces have a glyph for `c` in the current atlas.
    bool has_glyph(const FontFamily& family, char32_t c) const noexcept;
    // Bytes of the atlas texture as the renderer uploads it (RGBA, 8 bits a
    // channel).
    std::size_t atlas_bytes() const noexcept;

  private:
    Context(Context* fonts_of, float width, float height);
    void apply(const InputEvent& event);
    bool is_transition(const InputEvent& event) const;
    void apply_keyboard_zoom();
    void apply_click_counts();

    ImGuiContext* imgui_ = nullptr;
    // The context whose atlas this one shares; none: its own atlas.
    Context* atlas_owner_ = nullptr;
    Memory memory_;
    Repaint repaint_;
    WidgetMap widgets_;
    RawInput frame_input_;
    Rect default_screen_;
    std::deque<InputEvent> pending_;
    std::vector<InputEvent> events_;
    ClickCounter clicks_;
    // Where the pointer was when hover texts were paused.
    std::optional<std::pair<float, float>> hover_pause_;
    // A button changed in the last frame: this one takes no transition.
    bool settle_after_button_ = false;
    // The click count of a stamped press applied this frame, by button: it
    // replaces the one Dear ImGui works out from its frame times.
    std::array<std::optional<int>, 3> frame_clicks_;
    std::uint64_t frame_number_ = 0;
    bool in_frame_ = false;
    std::optional<double> last_time_;
    Visuals light_, dark_;
    ThemePreference preference_ = ThemePreference::Light;
    std::optional<Theme> system_theme_;
    Theme fallback_theme_ = Theme::Light;
    float zoom_ = 1.0f;
    bool keyboard_zoom_ = true;
    ViewportCommands commands_;
    Modifiers modifiers_;
    std::function<std::optional<std::string>()> clipboard_get_;
    std::function<void(const std::string&)> clipboard_set_;
    std::string clipboard_buffer_;
    void build_font_atlas();
    // Hands the faces' bytes the atlas borrows back to baked_fonts_ before
    // the atlas is cleared or destroyed (see font_atlas.cpp).
    void disown_font_data(ImFontAtlas& atlas) const noexcept;

    bool fonts_changed_ = false;
    bool fonts_requested_ = false;
    FontDefinitions fonts_ = FontDefinitions::toolkit_default();
    // The definitions the atlas was built from: their bytes stay alive until
    // the next build, even when other fonts were installed meanwhile.
    FontDefinitions baked_fonts_;
    std::map<FontFamily, ImFont*> family_fonts_;
    // Characters baked beyond the base set, sorted.
    std::vector<char32_t> extra_glyphs_;
    std::vector<std::uint16_t> glyph_ranges_;
};

}  // namespace calvix::ui::toolkit
