// ui/host/graphics_choice.cpp — the OpenGL back ends and the retry rule.
#include "ui/host/graphics_choice.h"

#include <cstring>
#include <string>

#include "ui/host/log.h"

namespace calvix::ui {

// Decides which OpenGL context to ask for and whether a failed start earns another attempt. The
// environment value goes through parse_graphics_override into choose_backends, whose result feeds
// gl_context_request and, after a failure, retry_backend. Nothing is remembered between calls.
std::string_view backend_name(GraphicsBackend backend) noexcept {
    return backend == GraphicsBackend::OpenGL3 ? "opengl3" : "opengl2";
}

std::string_view backend_description(GraphicsBackend backend) noexcept {
    return backend == GraphicsBackend::OpenGL3 ? "OpenGL 3.3 core" : "OpenGL 2.1";
}

// The match is exact, so "OpenGL3" or an empty value leaves the default in force.
std::optional<GraphicsBackend> parse_graphics_override(const char* value) noexcept {
    if (!value) return std::nullopt;
    const std::string_view text = value;
    if (text == "opengl3") return GraphicsBackend::OpenGL3;
    if (text == "opengl2") return GraphicsBackend::OpenGL2;
    return std::nullopt;
}

GraphicsChoice choose_backends(std::optional<GraphicsBackend> override_backend) {
    if (override_backend) {
        log_info("Tessary::graphics", std::string("graphics: ") + kGraphicsEnvVar +
                                          " override, backends " +
                                          std::string(backend_description(*override_backend)));
        // The true flag is what later makes retry_backend refuse to switch.
        return {*override_backend, true};
    }
    log_info("Tessary::graphics",
             "graphics: backends " + std::string(backend_description(GraphicsBackend::OpenGL3)));
    return {GraphicsBackend::OpenGL3, false};
}

std::optional<GraphicsBackend> retry_backend(const GraphicsChoice& choice,
                                             const StartFailure& failure) noexcept {
    // No attempts are counted here: asking again with the second back end would name the first, so
    // the caller must stop after one retry.
    if (!failure.renderer || failure.app_created || choice.overridden) return std::nullopt;
    return choice.backend == GraphicsBackend::OpenGL3 ? GraphicsBackend::OpenGL2
                                                      : GraphicsBackend::OpenGL3;
}

GlContextRequest gl_context_request(GraphicsBackend backend) noexcept {
    if (backend == GraphicsBackend::OpenGL3) return {3, 3, true, false, "#version 330 core"};
    // Core profiles exist only from OpenGL 3.2 on, so a 2.1 request must leave that flag off.
    return {2, 1, false, false, "#version 120"};
}

}  // namespace calvix::ui
