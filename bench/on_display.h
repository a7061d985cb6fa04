// bench/on_display.h — the main of a benchmark program that needs an X
// display: without DISPLAY the program runs itself again on a virtual one of
// its own (xvfb-run, with a screen of `screen`, "WxHxDepth"); without
// xvfb-run the benchmarks report that none is there.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace calvix::bench {

inline int run_benchmarks_on_a_display(int argc, char** argv, const char* screen) {
    if (!std::getenv("DISPLAY") && !std::getenv("CALVIX_BENCH_ON_XVFB")) {
        ::setenv("CALVIX_BENCH_ON_XVFB", "1", 1);
        std::string xvfb = "xvfb-run", a = "-a", s = "-s";
        std::string screen_option = std::string("-screen 0 ") + screen;
        std::vector<char*> args = {xvfb.data(), a.data(), s.data(), screen_option.data()};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace calvix::bench
