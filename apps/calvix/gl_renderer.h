// apps/calvix/gl_renderer.h — GlRenderer: the toolkit's draw data on the
// chosen OpenGL back end: the programmable-pipeline renderer for OpenGL 3.3
// core, the fixed-function one for OpenGL 2.1 (whose contexts the former
// cannot load).
#pragma once

#include "ui/host/graphics_choice.h"

struct ImDrawData;

namespace calvix::app {

class GlRenderer {
  public:
    explicit GlRenderer(ui::GraphicsBackend backend) : backend_(backend) {}

    // On the current ImGui and GL contexts; false when the renderer cannot
    // start there.
    bool init(const char* glsl_version);
    void shutdown();
    void new_frame();
    void render(ImDrawData* draw);
    // Uploads the font atlas again after the toolkit rebuilt it.
    void reload_fonts();
    // After the first frame of a renderer whose window draws with another
    // window's atlas: deletes its own upload of the atlas where the back end
    // allows (the 2.1 renderer would upload it again every frame). The
    // caller points the atlas at the shared texture again.
    void drop_fonts_texture();

  private:
    ui::GraphicsBackend backend_;
};

}  // namespace calvix::app
