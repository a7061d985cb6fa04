// apps/calvix/main.cpp — the process entry of the Tessary program.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "apps/calvix/run_app.h"
#include "apps/calvix/startup_memory.h"
#include "core/time_slices.h"
#include "engine/command_families/macros/macro_runtime.h"
#include "engine/macros/run/macro_run_entry.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "ostrel-libs/update/src/self_update.h"

int main(int argc, char** argv) {
    // Before any thread starts: the allocator's reservations per thread.
    calvix::app::fit_allocator_to_address_limit();
    calvix::ask_for_short_time_slices();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // The update helper: a copy of this program that replaces the
    // installation once the copy that scheduled the update has exited.
    if (!args.empty() && args[0] == "--finish-update") {
        auto request = ostrel::update::parse_finish_arguments(std::span(args).subspan(1));
        auto done = request ? ostrel::update::finish_update(*request)
                            : calvix::Expected<void, std::string>(std::unexpected(request.error()));
        if (!done) std::fprintf(stderr, "%s\n", done.error().c_str());
        return done ? 0 : 1;
    }
    // Saving as .xlsx, .xlsm, .xltx and .xltm goes through the package
    // writer, which sits above the engine.
    calvix::xlsx::register_xlsx_files();
    calvix::engine::register_macro_runtime(&calvix::engine::tessary_macro_runtime());
    return calvix::app::run_app(args);
}
