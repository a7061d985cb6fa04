// ui/grid_cell/tests/image_samples.h — pictures made in the test (the files
// themselves come from the engine's picture samples) and a texture loader
// that records what it was asked to make.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/tests/picture_samples.h"
#include "ui/grid_cell/texture.h"

namespace calvix::ui::grid::testing {

using engine::testing::Bytes;
using engine::testing::gif_file;
using engine::testing::jpeg_file;
using engine::testing::jpeg_header_only;
using engine::testing::png_file;
using engine::testing::png_header_only;

struct RecordingLoader final : TextureLoader {
    struct Load {
        std::string name;
        std::uint32_t width, height;
        TextureOptions options;
    };
    std::vector<Load> loads;
    // Outlives the loader: cached textures may be released after it goes.
    std::shared_ptr<int> released = std::make_shared<int>(0);

    TextureHandle load(std::string_view name, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t>, const TextureOptions& options) override {
        loads.push_back({std::string(name), width, height, options});
        auto t = std::make_shared<Texture>();
        t->name = std::string(name);
        t->width = width;
        t->height = height;
        t->id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(loads.size()));
        t->release = [count = released] { ++*count; };
        return t;
    }
};

}  // namespace calvix::ui::grid::testing
