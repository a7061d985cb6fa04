// ui/grid_cell/gl_texture_loader.cpp — textures in the window's OpenGL
// context: RGBA8 pixels uploaded once, released when the last handle goes.
//
// Only OpenGL 1.1 entry points are used, so the same code serves the 3.3
// core and the 2.1 contexts the program may run with. The toolkit's OpenGL
// renderer takes a texture name as its texture id.
#include <GL/gl.h>

#include <cstdint>

#include "ui/grid_cell/texture.h"

namespace calvix::ui::grid {

namespace {

class GlTextureLoader final : public TextureLoader {
  public:
    TextureHandle load(std::string_view name, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> rgba, const TextureOptions& options) override {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint id = 0;
        glGenTextures(1, &id);
        if (id == 0) return {};
        glBindTexture(GL_TEXTURE_2D, id);
        const GLint filter = options.linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = options.clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &id);
            return {};
        }
        auto texture = std::make_shared<Texture>();
        texture->name = std::string(name);
        texture->width = width;
        texture->height = height;
        texture->id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
        texture->release = [id] { glDeleteTextures(1, &id); };
        return texture;
    }
};

}  // namespace

std::shared_ptr<TextureLoader> gl_texture_loader() {
    return std::make_shared<GlTextureLoader>();
}

}  // namespace calvix::ui::grid
