// apps/calvix/main.cpp — the process entry of the Tessary program.
#include <string>
#include <vector>

#include "apps/calvix/run_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return calvix::app::run_app(args);
}
