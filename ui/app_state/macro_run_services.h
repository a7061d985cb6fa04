// ui/app_state/macro_run_services.h — MacroRunServices: the two things the macro
// paths ask of the program beyond running commands and reading its parts.
//
// A macro run or a debugger step may outlast a frame, so it goes on over
// frames through the App's sliced command road; and the toast after a run
// or a recording is stamped with the App's clock. This interface names
// exactly those. The program's implementation over the App is
// `AppMacroRunServices` (ui/app_state/app_macro_run_services.h).
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct MacroRunContext;

class MacroRunServices {
  public:
    // What follows a command run over frames once it has ended, given the
    // macro paths as they are then (the context of the call that started it
    // may be gone by that time) and the command's outcome.
    using SlicedDone = std::function<void(const MacroRunContext&, CommandOutcome)>;

    virtual ~MacroRunServices() = default;

    // Runs the command through the interface's guards a slice per frame
    // (Esc stops it); `done` follows its end, at once when it ends in its
    // first slice or is refused before it starts.
    virtual void execute_command_in_slices(const std::string& id, nlohmann::json params,
                                           SlicedDone done) const = 0;
    // The App's monotonic clock in milliseconds, as toasts are stamped.
    virtual double now_ms() const = 0;
};

}  // namespace calvix::ui
