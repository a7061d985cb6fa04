// ui/host/graphics_choice.h — which OpenGL back end the window starts on,
// and the one retry with the other when the renderer does not start.
//
// The window asks for OpenGL 3.3 core first; OpenGL 2.1 is the toolkit's
// other GL back end. CALVIX_GRAPHICS ("opengl3" or "opengl2") forces one and
// then no retry happens.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::ui {

inline constexpr const char* kGraphicsEnvVar = "CALVIX_GRAPHICS";

enum class GraphicsBackend : std::uint8_t { OpenGL3, OpenGL2 };

// "opengl3" / "opengl2".
std::string_view backend_name(GraphicsBackend backend) noexcept;
// "OpenGL 3.3 core" / "OpenGL 2.1", for messages.
std::string_view backend_description(GraphicsBackend backend) noexcept;

// The override from the variable's value (nullptr: unset). An unknown name
// is no override.
std::optional<GraphicsBackend> parse_graphics_override(const char* value) noexcept;

struct GraphicsChoice {
    GraphicsBackend backend = GraphicsBackend::OpenGL3;
    bool overridden = false;
};

// The override when given, else OpenGL 3.3 core; logs the choice (info,
// target "Tessary::graphics").
GraphicsChoice choose_backends(std::optional<GraphicsBackend> override_backend);

// What the renderer's failed start means.
struct StartFailure {
    bool renderer = false;     // the GL context or the renderer failed
    bool app_created = false;  // the application had been created already
};

// The back end of the one retry: the other one, when the renderer failed
// before the application was created and no override was given.
std::optional<GraphicsBackend> retry_backend(const GraphicsChoice& choice,
                                             const StartFailure& failure) noexcept;

// The context a back end asks GLFW for.
struct GlContextRequest {
    int major = 3;
    int minor = 3;
    bool core_profile = true;
    bool forward_compatible = false;
    const char* glsl_version = "#version 330 core";
};
GlContextRequest gl_context_request(GraphicsBackend backend) noexcept;

}  // namespace calvix::ui
