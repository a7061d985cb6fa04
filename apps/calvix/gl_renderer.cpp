// apps/calvix/gl_renderer.cpp — the two OpenGL renderers of the toolkit.
#include "apps/calvix/gl_renderer.h"

#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

namespace calvix::app {

// Forwards each step to the ImGui back end picked at construction, testing that choice in every
// call. init must succeed before the others run, and new_frame comes before the frame that render
// draws. Only the OpenGL 3 back end takes the GLSL version; the other ignores it.
bool GlRenderer::init(const char* glsl_version) {
    return backend_ == ui::GraphicsBackend::OpenGL3 ? ImGui_ImplOpenGL3_Init(glsl_version)
                                                    : ImGui_ImplOpenGL2_Init();
}

void GlRenderer::shutdown() {
    if (backend_ == ui::GraphicsBackend::OpenGL3)
        ImGui_ImplOpenGL3_Shutdown();
    else
        ImGui_ImplOpenGL2_Shutdown();
}

void GlRenderer::new_frame() {
    if (backend_ == ui::GraphicsBackend::OpenGL3)
        ImGui_ImplOpenGL3_NewFrame();
    else
        ImGui_ImplOpenGL2_NewFrame();
}

void GlRenderer::render(ImDrawData* draw) {
    if (backend_ == ui::GraphicsBackend::OpenGL3)
        ImGui_ImplOpenGL3_RenderDrawData(draw);
    else
        ImGui_ImplOpenGL2_RenderDrawData(draw);
}

void GlRenderer::reload_fonts() {
    if (backend_ == ui::GraphicsBackend::OpenGL3) {
        // Destroying comes first: creating stores a new texture name over the old one, which could
        // then no longer be freed.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    } else {
        ImGui_ImplOpenGL2_DestroyFontsTexture();
        ImGui_ImplOpenGL2_CreateFontsTexture();
    }
}

}  // namespace calvix::app

namespace calvix::app {

void GlRenderer::drop_fonts_texture() {
    // Destroying also clears the atlas's texture id, which is why the caller has to set it again.
    if (backend_ == ui::GraphicsBackend::OpenGL3) ImGui_ImplOpenGL3_DestroyFontsTexture();
}

}  // namespace calvix::app
