// ui/control/control_failure.cpp — the reply to a request whose handling threw.
#include "ui/control/control_failure.h"

#include <exception>
#include <string>

#include "core/out_of_memory.h"
#include "engine/command_kit/command_error.h"
#include "ui/control/control_reply.h"

namespace calvix::ui::control {

nlohmann::json control_failure_reply(std::string_view method, const nlohmann::json& params) {
    if (out_of_memory_in_flight()) {
        std::string_view what = method;
        if (method == "command" && params.is_object()) {
            const auto id = params.find("command");
            if (id != params.end() && id->is_string()) what = id->get_ref<const std::string&>();
        }
        return control_error_reply(engine::CommandError::out_of_memory(what).text());
    }
    try {
        throw;
    } catch (const std::exception& error) {
        return control_error_reply("internal error in `" + std::string(method) +
                                   "`: " + error.what());
    } catch (...) {
        return control_error_reply("internal error in `" + std::string(method) + "`");
    }
}

}  // namespace calvix::ui::control
