// ostrel-libs/update/tests/helper/finish_helper.cpp — the update helper's
// finishing side as a program of its own, standing in for the application
// in the whole-update test: it is what the plan copies and starts.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "ostrel-libs/update/src/self_update.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] != "--finish-update") return 2;
    auto request = ostrel::update::parse_finish_arguments(std::span(args).subspan(1));
    auto done = request ? ostrel::update::finish_update(*request)
                        : calvix::Expected<void, std::string>(std::unexpected(request.error()));
    if (!done) std::fprintf(stderr, "%s\n", done.error().c_str());
    return done ? 0 : 1;
}
