// ui/dialogs/tests/dialogs_host.h — the dialogs' context over a test's App,
// built as the installed panels build it, for calling a dialog's functions
// directly: `f(test::DialogsHost(app), ...)` lives for the whole call.
#pragma once

#include <memory>

#include "ui/app_state/app_contexts.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/tests/app_dialogs.h"

namespace calvix::ui::test {

struct DialogsHost {
    explicit DialogsHost(App& app)
        : services(make_app_dialog_services(app)), context(dialogs_context(app, *services)) {}
    DialogsHost(const DialogsHost&) = delete;
    DialogsHost& operator=(const DialogsHost&) = delete;

    operator const DialogsContext&() const { return context; }

    std::unique_ptr<const DialogServices> services;
    DialogsContext context;
};

}  // namespace calvix::ui::test
