// apps/calvix/frame_present.cpp — the frame's signature and the present.
#include "apps/calvix/frame_present.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <atomic>
#include <cstring>

#include "apps/calvix/gl_renderer.h"

namespace calvix::app {

namespace {

// Skips rendering a window whose picture has not changed. Each present hashes the draw data and
// framebuffer size into one 64-bit signature and compares it with the one last shown. Textures
// enter through this counter, shared by all windows: the loader wrapper raises it on every load
// and the signature mixes it in, so a new texture makes windows draw again even when their draw
// lists are the same.
std::atomic<std::uint64_t> g_textures_made{0};

// FNV-1a over 64-bit words: a bit flip anywhere changes the value.
class Signature {
  public:
    // Xor before multiply makes the result depend on the order of the words, not just on which
    // words were added.
    void add(std::uint64_t word) { value_ = (value_ ^ word) * 0x100000001b3ull; }
    void add_bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            add(word);
        }
        // The last word is added even when no bytes are left over, with the size's low byte in its
        // top byte: 20 bytes give two full words, then four bytes zero-padded and tagged 0x14.
        // Empty data is never read, so its pointer may be null.
        std::uint64_t rest = 0;
        if (size > i) std::memcpy(&rest, bytes + i, size - i);
        add(rest ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void add_value(const T& v) {
        // Hashes raw bytes, so T must have no padding; the values passed here are made of floats.
        add_bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

class CountedLoader final : public ui::grid::TextureLoader {
  public:
    explicit CountedLoader(std::shared_ptr<ui::grid::TextureLoader> inner)
        : inner_(std::move(inner)) {}
    ui::grid::TextureHandle load(std::string_view name, std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> rgba,
                                 const ui::grid::TextureOptions& options) override {
        g_textures_made.fetch_add(1, std::memory_order_relaxed);
        return inner_->load(name, width, height, rgba, options);
    }

  private:
    std::shared_ptr<ui::grid::TextureLoader> inner_;
};

}  // namespace

std::uint64_t draw_signature(const ImDrawData& draw, int width, int height) {
    Signature s;
    // The 32-bit cast keeps the height out of the width's half: 800 × 600 gives 0x320 above 0x258.
    s.add(static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height));
    s.add(g_textures_made.load(std::memory_order_relaxed));
    s.add_value(draw.DisplayPos);
    s.add_value(draw.DisplaySize);
    s.add_value(draw.FramebufferScale);
    s.add(static_cast<std::uint64_t>(draw.CmdListsCount));
    for (int i = 0; i < draw.CmdListsCount; ++i) {
        const ImDrawList& list = *draw.CmdLists[i];
        s.add_bytes(list.VtxBuffer.Data,
                    static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        s.add_bytes(list.IdxBuffer.Data,
                    static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            s.add_value(cmd.ClipRect);
            s.add(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
            s.add(static_cast<std::uint64_t>(cmd.VtxOffset) << 32 | cmd.IdxOffset);
            s.add(cmd.ElemCount);
            s.add(reinterpret_cast<std::uintptr_t>(cmd.UserCallback));
        }
    }
    return s.value();
}

std::shared_ptr<ui::grid::TextureLoader> counted_texture_loader() {
    return std::make_shared<CountedLoader>(ui::grid::gl_texture_loader());
}

bool FramePresenter::present(GLFWwindow* window, GlRenderer& renderer, ImDrawData* draw,
                             bool force) {
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    const std::uint64_t signature = draw ? draw_signature(*draw, fw, fh) : 0;
    // An empty shown_ equals no signature, so the first call presents even a null draw, whose
    // signature is 0.
    if (!force && shown_ == signature) return false;
    // The GL calls act on the current context, so the window's must already be current.
    glViewport(0, 0, fw, fh);
    glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    if (draw) renderer.render(draw);
    glfwSwapBuffers(window);
    shown_ = signature;
    return true;
}

}  // namespace calvix::app
