// fuzz/devices_fuzz.cpp — libFuzzer target of the speed devices against the
// plain evaluation: the input's bytes are the choices of the generator of
// calc/tests/device_workbooks.h (three bytes a choice, then a sequence
// seeded by them once they are spent), which builds a workbook over whole
// columns and rows and rounds of edits, undo and redo; the workbook is
// recalculated round by round with the devices on and with them off
// (core/plain_evaluation.h), and after each round of edits recalculated whole
// as well.
//
// Every cell must come out the same all ways, bit for bit, error kinds
// included; a difference is printed with the script that made it, and the
// run stops.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/base/eval_thread.h"
#include "calc/tests/device_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calvix::calc::device_testing;
    // The evaluation's stack guard counts on the stack every evaluating
    // thread of the program gets.
    const auto ran = calvix::calc::run_on_eval_stack([&] {
        Choices choices(data, size);
        const Script script = generated(choices);
        // CALVIX_DEVICE_SHOW prints each input's script before it runs.
        if (std::getenv("CALVIX_DEVICE_SHOW") != nullptr)
            std::fprintf(stderr, "%s", script_text(script).c_str());
        const std::string difference = compare(script);
        if (difference.empty()) return;
        std::fprintf(stderr, "%s\n%s", difference.c_str(), script_text(script).c_str());
        std::abort();
    });
    if (!ran) std::abort();
    return 0;
}
