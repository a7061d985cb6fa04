// ui/grid_cell/texture.h — textures the grid draws pictures with, made
// through the loader the window's renderer installs in the toolkit memory.
//
// A texture lives as long as a handle to it: the loader's release runs when
// the last handle goes. Without a renderer (a headless context) no loader is
// installed and a loaded texture has no toolkit id; it is kept and counted
// like any other, and drawing it draws nothing.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

struct TextureOptions {
    bool linear = true;  // linear filtering for magnification and minification
    bool clamp = true;   // clamp at the edges
    bool mipmaps = false;
};

struct Texture {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ImTextureID id = nullptr;  // none: nothing to draw
    std::function<void()> release;

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture() {
        if (release) release();
    }
};
using TextureHandle = std::shared_ptr<const Texture>;

// Makes textures from straight-alpha RGBA pixels (width × height × 4 bytes).
class TextureLoader {
  public:
    virtual ~TextureLoader() = default;
    virtual TextureHandle load(std::string_view name, std::uint32_t width, std::uint32_t height,
                               std::span<const std::uint8_t> rgba,
                               const TextureOptions& options) = 0;
};

void install_texture_loader(toolkit::Context& context, std::shared_ptr<TextureLoader> loader);
// A loader that makes OpenGL textures in the current GL context (the
// program's renderer installs it).
std::shared_ptr<TextureLoader> gl_texture_loader();

// A texture of the pixels, through the installed loader, or one without a
// toolkit id when none is installed. `rgba` must hold width × height × 4
// bytes; otherwise nothing is made.
TextureHandle load_texture(toolkit::Context& context, std::string_view name, std::uint32_t width,
                           std::uint32_t height, std::span<const std::uint8_t> rgba,
                           const TextureOptions& options = {});

}  // namespace calvix::ui::grid
