// model/tests/leaf_buffers_test.cpp — a buffer given back goes only to a later
// request of the very same size. Each test runs on a thread of its own, so it
// starts with no buffers kept.
#include "model/cells/leaf_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/sanitizer_build.h"

namespace calvix::model::detail {
namespace {

#if defined(CALVIX_ADDRESS_SANITIZER)
constexpr bool kKeeps = false;  // every buffer is freed at once there
#else
constexpr bool kKeeps = true;
#endif

template <class F>
void on_fresh_thread(F&& body) {
    std::thread thread(std::forward<F>(body));
    thread.join();
}

TEST(LeafBuffers, AGivenBackBufferServesOnlyARequestOfItsOwnSize) {
    on_fresh_thread([] {
        void* small = take_leaf_buffer(2048);
        std::memset(small, 1, 2048);
        give_leaf_buffer(small, 2048);
        // A larger request never gets the smaller buffer (it would overrun it).
        void* large = take_leaf_buffer(4096);
        EXPECT_NE(large, small);
        std::memset(large, 2, 4096);
        void* again = take_leaf_buffer(2048);
        if (kKeeps) EXPECT_EQ(again, small);
        give_leaf_buffer(again, 2048);
        give_leaf_buffer(large, 4096);
        // The thread ends with buffers kept: its list frees them.
    });
}

TEST(LeafBuffers, MoreBuffersThanAreKeptAllComeBackWhole) {
    on_fresh_thread([] {
        // Given back past the list's room, each buffer is kept or freed, and
        // every one taken afterwards is whole and distinct.
        constexpr int kCount = 20;
        void* buffers[kCount];
        for (void*& b : buffers) b = take_leaf_buffer(1024);
        for (void* b : buffers) give_leaf_buffer(b, 1024);
        void* again[kCount];
        for (int i = 0; i < kCount; ++i) {
            again[i] = take_leaf_buffer(1024);
            std::memset(again[i], i, 1024);
            for (int j = 0; j < i; ++j) EXPECT_NE(again[i], again[j]);
        }
        for (void* b : again) give_leaf_buffer(b, 1024);
    });
}

}  // namespace
}  // namespace calvix::model::detail
