// ui/grid_cell/texture.cpp — the loader kept in the toolkit memory, and
// textures made through it.
#include "ui/grid_cell/texture.h"

#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

namespace {

// Keeps one texture loader in the context's memory under this id and passes texture requests to
// it. Installing again under the same id replaces the loader for later requests.
constexpr toolkit::Id kTextureLoader = toolkit::id_of("calvix.texture_loader");

}  // namespace

void install_texture_loader(toolkit::Context& context, std::shared_ptr<TextureLoader> loader) {
    context.memory().insert(kTextureLoader, std::move(loader));
}

TextureHandle load_texture(toolkit::Context& context, std::string_view name, std::uint32_t width,
                           std::uint32_t height, std::span<const std::uint8_t> rgba,
                           const TextureOptions& options) {
    // Widening to size_t comes before the multiplication, so the product is not formed in 32 bits.
    if (width == 0 || height == 0 || rgba.size() != std::size_t(width) * height * 4) return {};
    const auto loader = context.memory().get<std::shared_ptr<TextureLoader>>(kTextureLoader);
    // With no loader, or a null one, the caller still gets a texture with name and size.
    if (loader && *loader) return (*loader)->load(name, width, height, rgba, options);
    auto texture = std::make_shared<Texture>();
    texture->name = std::string(name);
    texture->width = width;
    texture->height = height;
    return texture;
}

}  // namespace calvix::ui::grid
