// apps/calvix/main.cpp — the process entry of the Tessary program.
#include <string>
#include <vector>

#include "apps/calvix/run_app.h"
#include "engine/cmd/macros/macro_runtime.h"
#include "engine/macros/run/macro_run_entry.h"
#include "xlsx/write/register_xlsx_files.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // Saving as .xlsx, .xlsm, .xltx and .xltm goes through the package
    // writer, which sits above the engine.
    calvix::xlsx::register_xlsx_files();
    calvix::engine::register_macro_runtime(&calvix::engine::tessary_macro_runtime());
    return calvix::app::run_app(args);
}
