// core/tests/background_release_test.cpp — what is handed to the release
// thread is destroyed there, once, and never more than two wait.
#include "core/background_release.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace calvix {
namespace {

// Notes the thread that destroyed it and how many times it was destroyed
// (a moved-from probe notes nothing). A probe given a gate says it has begun
// and then waits for the gate before it finishes.
struct Probe {
    std::atomic<int>* destroyed = nullptr;
    std::thread::id* where = nullptr;
    std::promise<void>* begun = nullptr;
    std::shared_future<void> gate;

    Probe(std::atomic<int>& d, std::thread::id& w) : destroyed(&d), where(&w) {}
    Probe(std::atomic<int>& d, std::thread::id& w, std::promise<void>& b,
          std::shared_future<void> g)
        : destroyed(&d), where(&w), begun(&b), gate(std::move(g)) {}
    Probe(Probe&& other) noexcept
        : destroyed(std::exchange(other.destroyed, nullptr)),
          where(other.where),
          begun(other.begun),
          gate(std::move(other.gate)) {}
    Probe(const Probe&) = delete;
    ~Probe() {
        if (destroyed == nullptr) return;
        if (begun != nullptr) {
            begun->set_value();
            gate.wait();
        }
        *where = std::this_thread::get_id();
        destroyed->fetch_add(1);
    }
};

TEST(BackgroundReleaseTest, DestroysOnceOnAnotherThread) {
    std::atomic<int> destroyed{0};
    std::thread::id where;
    release_value_in_background(Probe(destroyed, where));
    wait_for_background_release();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(BackgroundReleaseTest, NoMoreThanTwoWait) {
    std::promise<void> begun;
    std::promise<void> open;
    std::atomic<int> counts[4] = {};
    std::thread::id where[4];
    // The first keeps the release thread busy until the gate opens.
    release_value_in_background(Probe(counts[0], where[0], begun, open.get_future().share()));
    begun.get_future().wait();
    release_value_in_background(Probe(counts[1], where[1]));
    release_value_in_background(Probe(counts[2], where[2]));
    // Two wait already: this one is destroyed here and now.
    release_value_in_background(Probe(counts[3], where[3]));
    EXPECT_EQ(counts[3].load(), 1);
    EXPECT_EQ(where[3], std::this_thread::get_id());
    EXPECT_EQ(counts[1].load(), 0);
    open.set_value();
    wait_for_background_release();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counts[i].load(), 1) << i;
        EXPECT_NE(where[i], std::this_thread::get_id()) << i;
    }
}

TEST(BackgroundReleaseTest, AForkedChildDestroysAtOnce) {
    // Make sure the parent's release thread exists before the fork.
    std::atomic<int> warm{0};
    std::thread::id warm_where;
    release_value_in_background(Probe(warm, warm_where));
    wait_for_background_release();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> destroyed{0};
        std::thread::id where;
        release_value_in_background(Probe(destroyed, where));
        wait_for_background_release();  // must not wait for a thread the child lacks
        ::_exit(destroyed.load() == 1 && where == std::this_thread::get_id() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace calvix
