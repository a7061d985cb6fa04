// Offscreen capture with a real OpenGL context (skipped without a display;
// run under xvfb-run to exercise it).
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/toolkit/context.h"
#include "ui/toolkit/screenshot.h"

namespace calvix::ui::toolkit {
namespace {

TEST(ToolkitScreenshotGl, DrawsTheFrameIntoAnImageTopRowFirst) {
    glfwSetErrorCallback([](int, const char*) {});
    if (!glfwInit()) GTEST_SKIP() << "no display";
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(64, 48, "capture", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        GTEST_SKIP() << "no OpenGL 3.3 context";
    }
    glfwMakeContextCurrent(window);
    {
        Context context(64, 48);
        context.make_current();
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));
        ImGui_ImplOpenGL3_NewFrame();
        context.begin_frame({});
        // A red band over the top 10 rows.
        ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(64, 10),
                                                      IM_COL32(255, 0, 0, 255));
        ImDrawData* data = context.end_frame();
        const float clear[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        auto image = render_offscreen(data, 64, 48, clear,
                                      [](ImDrawData* d) { ImGui_ImplOpenGL3_RenderDrawData(d); });
        ImGui_ImplOpenGL3_Shutdown();
        ASSERT_TRUE(image) << image.error();
        ASSERT_EQ(image->width, 64);
        ASSERT_EQ(image->height, 48);
        const auto pixel = [&](int x, int y) {
            const std::uint8_t* p = image->pixels.data() + (y * 64 + x) * 4;
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(pixel(5, 2), (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(pixel(5, 40), (std::array<int, 4>{0, 0, 255, 255}));
        EXPECT_FALSE(render_offscreen(data, 1 << 20, 4, clear, [](ImDrawData*) {}));
    }
    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace
}  // namespace calvix::ui::toolkit
