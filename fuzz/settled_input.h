// fuzz/settled_input.h — SettledInput: held for the length of one fuzz input,
// it waits on leaving for every structure the input handed to the release
// thread (a read's shared texts, a closed document) to be destroyed.
//
// libFuzzer looks for leaks between inputs. A structure still waiting on the
// release thread then holds texts whose only references are payload words
// with their block's offset in the high bits, which the leak checker does
// not take for pointers: it would report their block as leaked.
#pragma once

#include "core/background_release.h"

namespace calvix::fuzz {

struct SettledInput {
    SettledInput() = default;
    SettledInput(const SettledInput&) = delete;
    SettledInput& operator=(const SettledInput&) = delete;
    ~SettledInput() { wait_for_background_release(); }
};

}  // namespace calvix::fuzz
