// ui/toolkit/screenshot.h — drawing a frame into an offscreen render target
// and reading it back as RGBA: what answers a frame's screenshot command.
// Needs a current OpenGL context (3.3 core, or 2.1 with framebuffer
// objects).
#pragma once

#include <functional>
#include <string>

#include "core/expected.h"
#include "ui/toolkit/input.h"

struct ImDrawData;

namespace calvix::ui::toolkit {

// Draws `draw_data` with `render` (the renderer's draw call, which draws
// into whatever framebuffer is bound) into a new `width` × `height` pixel
// target cleared to `clear_rgba`, reads it back top row first and restores
// the previous framebuffer and viewport. Sizes above the renderer's limit
// or not positive are refused.
[[nodiscard]] calvix::Expected<RgbaImage, std::string> render_offscreen(
    ImDrawData* draw_data, int width, int height, const float (&clear_rgba)[4],
    const std::function<void(ImDrawData*)>& render);

}  // namespace calvix::ui::toolkit
