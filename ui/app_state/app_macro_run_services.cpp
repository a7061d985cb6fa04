// ui/app_state/app_macro_run_services.cpp — the macro paths' services on the App.
#include "ui/app_state/app_macro_run_services.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/macro_run_context.h"

namespace calvix::ui {

// Forwards the macro paths' calls to the App. The completion callback captures the App by
// reference, not this object, which may be gone when the command ends. It builds new services on
// its own stack, so `done` must not keep the context it receives beyond its call.
void AppMacroRunServices::execute_command_in_slices(const std::string& id, nlohmann::json params,
                                                    SlicedDone done) const {
    app_.execute_command_in_slices(id, std::move(params),
                                   [&app = app_, done = std::move(done)](CommandOutcome outcome) {
                                       const AppMacroRunServices services(app);
                                       done(macro_run_context(app, services), std::move(outcome));
                                   });
}

double AppMacroRunServices::now_ms() const {
    return app_.now_ms();
}

}  // namespace calvix::ui
