// apps/calvix/frame_present.h — a window's frame rendered and swapped only
// when its picture differs from the one on the screen. Every document
// window's interface runs in each frame of the program, but with the
// software renderer a window's rendering costs as much as a whole frame
// does: a window whose draw lists, framebuffer size and textures are what
// they were when it was last presented keeps the picture it shows, so
// typing in one window costs one window's rendering however many are open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/grid_cell/texture.h"

struct GLFWwindow;
struct ImDrawData;

namespace calvix::app {

class GlRenderer;

// The toolkit's usual dark translucent grey, premultiplied: what a window
// shows where its interface draws nothing.
inline constexpr float kClearColour[4] = {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f};

// A value that changes when anything the frame would draw changes: the draw
// lists (vertices, indices, commands and their textures and clip
// rectangles), the display rectangle and scale, the framebuffer size and
// the textures made since the program started (a texture name may be taken
// again by a new picture).
std::uint64_t draw_signature(const ImDrawData& draw, int width, int height);

// The loader that makes the windows' textures, counted for draw_signature.
std::shared_ptr<ui::grid::TextureLoader> counted_texture_loader();

class FramePresenter {
  public:
    // Clears, renders `draw` (which may be null: an empty frame; its hidden
    // fills already trimmed, apps/calvix/hidden_fills.h) and swaps
    // `window` when the frame differs from the one this presenter showed
    // last, or when `force` (the window system asked for a repaint, the
    // font atlas changed). True when it presented.
    bool present(GLFWwindow* window, GlRenderer& renderer, ImDrawData* draw, bool force);

  private:
    std::optional<std::uint64_t> shown_;
};

}  // namespace calvix::app
