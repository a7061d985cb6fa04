// ui/control/control_failure.cpp — the reply to a request whose handling threw.
#include "ui/control/control_failure.h"

#include <exception>
#include <string>

#include "core/out_of_memory.h"
#include "engine/command_kit/command_error.h"
#include "ui/control/control_reply.h"

namespace calvix::ui::control {

nlohmann::json control_failure_reply(std::string_view method, const nlohmann::json& params) {
    // Asked first, so memory running out gets its own message instead of being reported as an
    // internal error.
    if (out_of_memory_in_flight()) {
        // The methods that run a command name it in "command" (or "id").
        std::string_view what = method;
        if (params.is_object()) {
            // "command" wins over "id", and a value that is not a string is passed over:
            // {"command":5,"id":"home.bold"} names home.bold. With neither, the method's name
            // stays.
            for (const char* key : {"command", "id"}) {
                const auto id = params.find(key);
                if (id == params.end() || !id->is_string()) continue;
                what = id->get_ref<const std::string&>();
                break;
            }
        }
        return control_error_reply(engine::CommandError::out_of_memory(what).text());
    }
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this would
        // end the program.
        throw;
    } catch (const std::exception& error) {
        return control_error_reply("internal error in `" + std::string(method) +
                                   "`: " + error.what());
    } catch (...) {
        return control_error_reply("internal error in `" + std::string(method) + "`");
    }
}

}  // namespace calvix::ui::control
