// ui/toolkit/screenshot.cpp — offscreen capture through a framebuffer object.
#include "ui/toolkit/screenshot.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <cstring>

namespace calvix::ui::toolkit {

namespace {

// The framebuffer-object entry points, looked up at run time (they are not
// part of the GL 1.x library interface).
struct FboCalls {
    void (*gen_framebuffers)(GLsizei, GLuint*) = nullptr;
    void (*delete_framebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bind_framebuffer)(GLenum, GLuint) = nullptr;
    void (*framebuffer_texture_2d)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum (*check_framebuffer_status)(GLenum) = nullptr;

    bool load() {
        gen_framebuffers =
            reinterpret_cast<decltype(gen_framebuffers)>(glfwGetProcAddress("glGenFramebuffers"));
        delete_framebuffers = reinterpret_cast<decltype(delete_framebuffers)>(
            glfwGetProcAddress("glDeleteFramebuffers"));
        bind_framebuffer =
            reinterpret_cast<decltype(bind_framebuffer)>(glfwGetProcAddress("glBindFramebuffer"));
        framebuffer_texture_2d = reinterpret_cast<decltype(framebuffer_texture_2d)>(
            glfwGetProcAddress("glFramebufferTexture2D"));
        check_framebuffer_status = reinterpret_cast<decltype(check_framebuffer_status)>(
            glfwGetProcAddress("glCheckFramebufferStatus"));
        return gen_framebuffers && delete_framebuffers && bind_framebuffer &&
               framebuffer_texture_2d && check_framebuffer_status;
    }
};

constexpr GLenum kFramebuffer = 0x8D40;          // GL_FRAMEBUFFER
constexpr GLenum kFramebufferBinding = 0x8CA6;   // GL_FRAMEBUFFER_BINDING
constexpr GLenum kColorAttachment0 = 0x8CE0;     // GL_COLOR_ATTACHMENT0
constexpr GLenum kFramebufferComplete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

}  // namespace

calvix::Expected<RgbaImage, std::string> render_offscreen(
    ImDrawData* draw_data, int width, int height, const float (&clear_rgba)[4],
    const std::function<void(ImDrawData*)>& render) {
    if (!glfwGetCurrentContext()) return std::unexpected("no graphics context is current");
    if (width <= 0 || height <= 0) return std::unexpected("the screenshot size is empty");
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (max_side > 0 && (width > max_side || height > max_side))
        return std::unexpected("the screenshot is larger than the renderer's largest texture");
    static FboCalls calls;
    static const bool loaded = calls.load();
    if (!loaded) return std::unexpected("offscreen drawing is not supported by this renderer");

    GLint previous_fbo = 0;
    GLint previous_viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(kFramebufferBinding, &previous_fbo);
    glGetIntegerv(GL_VIEWPORT, previous_viewport);

    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    calls.gen_framebuffers(1, &fbo);
    calls.bind_framebuffer(kFramebuffer, fbo);
    calls.framebuffer_texture_2d(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, texture, 0);

    calvix::Expected<RgbaImage, std::string> result =
        std::unexpected("the offscreen target could not be created");
    if (calls.check_framebuffer_status(kFramebuffer) == kFramebufferComplete) {
        glViewport(0, 0, width, height);
        glClearColor(clear_rgba[0], clear_rgba[1], clear_rgba[2], clear_rgba[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        if (draw_data) render(draw_data);
        RgbaImage image;
        image.width = width;
        image.height = height;
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        image.pixels.resize(row * static_cast<std::size_t>(height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        // GL's first row is the bottom one.
        std::vector<std::uint8_t> swap(row);
        for (int y = 0; y < height / 2; ++y) {
            std::uint8_t* a = image.pixels.data() + row * static_cast<std::size_t>(y);
            std::uint8_t* b = image.pixels.data() + row * static_cast<std::size_t>(height - 1 - y);
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        result = std::move(image);
    }
    calls.bind_framebuffer(kFramebuffer, static_cast<GLuint>(previous_fbo));
    calls.delete_framebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    glViewport(previous_viewport[0], previous_viewport[1], previous_viewport[2],
               previous_viewport[3]);
    return result;
}

}  // namespace calvix::ui::toolkit
