// core/tests/small_stack.h — runs a test body on a thread with a small
// stack, so that code meant to walk deep structures without recursion
// crashes at once if it recurses after all.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <functional>

#include "core/sanitizer_build.h"

namespace calvix::testing {

// AddressSanitizer makes every frame several times larger; the stack grows
// with it. Even scaled it stays far below what one frame per level of the
// structures under test would need.
#if defined(CALVIX_ADDRESS_SANITIZER)
inline constexpr std::size_t kSmallStack = 4 * 64 * 1024;
#else
inline constexpr std::size_t kSmallStack = 64 * 1024;
#endif

// Runs `body` to its end on a new thread whose stack is kSmallStack bytes.
inline void run_on_small_stack(const std::function<void()>& body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
    pthread_t thread;
    const auto start = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, start, const_cast<std::function<void()>*>(&body)), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
}

}  // namespace calvix::testing
