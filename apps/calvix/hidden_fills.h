// apps/calvix/hidden_fills.h — trim_hidden_fills: the parts of large flat
// fills that later opaque fills paint over are taken out of a frame's draw
// data before it is drawn.
//
// The interface stacks flat layers (the window's background, each panel's,
// the grid's white sheet), so on a software renderer a frame shades most
// pixels two or three times. A fill of one colour drawn earlier and painted
// over later adds nothing to the picture: trimming it to what stays visible
// leaves every pixel as it was and saves its shading.
#pragma once

#include <imgui.h>

namespace calvix::app {

// Where the draw data goes: the framebuffer's size, and the font atlas and
// its white pixel, where a fill of one colour samples plain white.
struct FillTarget {
    int width = 0, height = 0;
    ImTextureID atlas{};
    ImVec2 white_uv;
};

// Cuts, in place, each flat rectangle of `draw` (one colour, one texture
// coordinate, axis-aligned on whole pixels) down to the parts no later opaque
// flat rectangle covers, drops it when nothing of it stays, and leaves all
// other geometry as it is. Only draw data that fills the framebuffer at one
// pixel per point from 0,0 is trimmed, where the scissor and the pixel grid
// agree.
void trim_hidden_fills(ImDrawData& draw, const FillTarget& target);
// The same on the current ImGui context's font atlas.
void trim_hidden_fills(ImDrawData& draw, int framebuffer_width, int framebuffer_height);

}  // namespace calvix::app
