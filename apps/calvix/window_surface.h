// apps/calvix/window_surface.h — GlfwWindowSurface: the OS windows of the
// document windows other than the main one. Each is a GLFW window of its
// own with its own toolkit context and renderer state; its GL context shares
// objects with the main window's, so the one font atlas (baked by the main
// window's context) and the picture textures serve every window, and its
// callbacks reach its own GlfwInput through the
// window's user pointer, so no callback depends on the toolkit's current
// context.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/calvix/glfw_input.h"
#include "ui/app/document_windows.h"
#include "ui/host/graphics_choice.h"
#include "ui/toolkit/input.h"

struct GLFWwindow;

namespace calvix::app {

// The frame's view of a GLFW window: its rectangles, state, close request
// and the input that arrived since its last frame.
ui::toolkit::RawInput window_input(GLFWwindow* window, GlfwInput& input, int max_texture_side);

// What the window layer reports of a GLFW window now.
ui::ViewportReport window_report(GLFWwindow* window);

struct SurfaceSettings {
    ui::GraphicsBackend backend = ui::GraphicsBackend::OpenGL3;
    ui::GlContextRequest gl;
    int max_texture_side = 0;
    // Wakes the event loop from another thread.
    void (*wake)() = nullptr;
};

class GlfwWindowSurface : public ui::WindowSurface {
  public:
    GlfwWindowSurface(GLFWwindow* root_window, GlfwInput& root_input, ui::toolkit::Context& root,
                      SurfaceSettings settings);
    GlfwWindowSurface(const GlfwWindowSurface&) = delete;
    GlfwWindowSurface& operator=(const GlfwWindowSurface&) = delete;
    ~GlfwWindowSurface() override;

    ui::toolkit::Context& root() override { return root_; }
    std::vector<std::string> take_root_dropped() override;
    ui::ViewportReport root_report() override;
    void move_root(ostrel::window::Point outer_position) override;
    void show_root(bool visible) override;
    ui::ViewportReport show_viewport(std::uint64_t viewport,
                                     const ostrel::window::ViewportBuilder& builder,
                                     const ui::ViewportBody& body) override;
    void focus_viewport(std::uint64_t viewport) override;
    void place_window(std::optional<std::uint64_t> viewport,
                      ostrel::window::WindowRect outer) override;

    // The loop's part: whether a window other than the main one needs a
    // frame, how long the loop may sleep for them, and the end of a frame
    // (windows not shown in it close).
    bool frame_due(double now_ms);
    std::optional<double> wait_timeout_ms(double now_ms) const;
    void end_frame();
    std::size_t window_count() const noexcept { return windows_.size(); }

  private:
    struct Extra;
    Extra* make_window(const ostrel::window::ViewportBuilder& builder);
    void destroy(Extra& extra);
    void make_root_current();

    GLFWwindow* root_window_;
    GlfwInput& root_input_;
    ui::toolkit::Context& root_;
    SurfaceSettings settings_;
    std::map<std::uint64_t, std::unique_ptr<Extra>> windows_;
};

}  // namespace calvix::app
