// ui/control/tests/control_request_test.cpp — the reply channel's state lives
// until both ends have let go of it, its lock included.
//
// Freed memory is often still mapped, so a touch after the free goes
// unseen; under an address-space limit the allocator gives the pages of a
// thread's heap back and the touch ends the process. Here the blocks a
// connection thread allocates (and, while a test asks, those of the test's
// own thread) are pages of their own, unmapped when freed: a touch after
// the free is a fault at once.
#include "ui/control/control_request.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/prctl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ui/control/control_server.h"
#include "ui/control/control_wire.h"
#include "ui/control/tests/control_client.h"

namespace {

// Blocks given pages of their own, so that freeing them unmaps them.
class UnmappedOnFree {
  public:
    static constexpr std::size_t kMost = 4'096;

    void* allocate(std::size_t bytes) noexcept {
        const std::size_t length = pages_for(bytes);
        void* p =
            ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        const std::lock_guard lock(mutex_);
        for (Block& b : blocks_)
            if (!b.start) {
                b = Block{p, length};
                return p;
            }
        ::munmap(p, length);
        return nullptr;
    }
    // Unmaps the block when it is one of these; false when it is not.
    bool free(void* p) noexcept {
        const std::lock_guard lock(mutex_);
        for (Block& b : blocks_)
            if (b.start == p) {
                ::munmap(p, b.length);
                b = Block{};
                return true;
            }
        return false;
    }

  private:
    static std::size_t pages_for(std::size_t bytes) noexcept {
        constexpr std::size_t kPage = 4'096;
        return (std::max<std::size_t>(bytes, 1) + kPage - 1) / kPage * kPage;
    }
    struct Block {
        void* start = nullptr;
        std::size_t length = 0;
    };
    std::mutex mutex_;
    std::array<Block, kMost> blocks_{};
};

constinit UnmappedOnFree g_unmapped;
// Connection threads' blocks are unmapped on free while this is set.
constinit std::atomic<bool> g_connections_unmapped{false};
// The test's own thread's blocks too, while this is set on it.
constinit thread_local bool t_unmapped = false;

bool on_connection_thread() noexcept {
    char name[16] = {};
    ::prctl(PR_GET_NAME, name, 0, 0, 0);
    return std::strcmp(name, "control-conn") == 0;
}

bool unmapped_here() noexcept {
    return t_unmapped ||
           (g_connections_unmapped.load(std::memory_order_acquire) && on_connection_thread());
}

void* allocate_for_test(std::size_t bytes) {
    if (unmapped_here())
        if (void* p = g_unmapped.allocate(bytes)) return p;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}

void release_for_test(void* p) noexcept {
    if (!p || g_unmapped.free(p)) return;
    std::free(p);
}

}  // namespace

// The program's whole allocation goes through these while the test program
// runs; only the blocks asked for above get pages of their own.
void* operator new(std::size_t bytes) {
    return allocate_for_test(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocate_for_test(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return allocate_for_test(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return allocate_for_test(bytes);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    release_for_test(p);
}
void operator delete[](void* p) noexcept {
    release_for_test(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release_for_test(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release_for_test(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release_for_test(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release_for_test(p);
}

namespace calvix::ui::control {
namespace {

using namespace std::chrono_literals;

// Unmaps the blocks of this thread (and of connection threads) on free
// while it lives.
class FreedBlocksUnmapped {
  public:
    FreedBlocksUnmapped() {
        t_unmapped = true;
        g_connections_unmapped = true;
    }
    FreedBlocksUnmapped(const FreedBlocksUnmapped&) = delete;
    FreedBlocksUnmapped& operator=(const FreedBlocksUnmapped&) = delete;
    ~FreedBlocksUnmapped() {
        t_unmapped = false;
        g_connections_unmapped = false;
    }
};

// Whichever end goes last frees the channel's state, and lets go of its lock
// before it does: after a reply, after a close without one, and with the
// receiver going first.
TEST(ReplyChannel, TheEndThatGoesLastFreesTheStateAfterItsLock) {
    const FreedBlocksUnmapped unmapped;
    {
        ReplyChannel channel = make_reply_channel();
        EXPECT_TRUE(channel.sender.send(nlohmann::json{{"ok", true}}));
        EXPECT_TRUE(channel.receiver.wait_for(0ms).has_value());
    }
    {
        ReplyChannel channel = make_reply_channel();
        channel.sender.close();
        EXPECT_FALSE(channel.receiver.wait_for(0ms).has_value());
        EXPECT_TRUE(channel.receiver.settled());
    }
    {
        ReplyChannel channel = make_reply_channel();
        ReplyReceiver gone = std::move(channel.receiver);
        { ReplyReceiver drop = std::move(gone); }
        EXPECT_FALSE(channel.sender.send(nlohmann::json{{"ok", true}}));
    }
}

const std::string kRequestTestToken = "0123456789abcdef-request-test";

// The program's start failed after its control channel began to listen: the
// App, and with it the channel's receiving end, goes while a connection
// waits for its request's reply. The waiting request is answered as never
// taken, its thread frees the reply channel it made, and the next request
// ends the connection without a reply; the request answered before went out
// whole.
TEST(ReplyChannel, AConnectionWaitingWhenTheAppGoesEndsWithoutAFault) {
    const FreedBlocksUnmapped unmapped;
    auto started = start_control_server(0, kRequestTestToken, {});
    ASSERT_TRUE(started) << started.error();
    std::optional<RequestReceiver> requests(std::move(started->requests));
    testing::Client c(started->port);
    ASSERT_TRUE(c.connected());
    c.send(R"({"method":"auth","params":{"token":")" + kRequestTestToken +
           R"("},"id":1})"
           "\n");
    EXPECT_EQ(c.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})");

    c.send(R"({"method":"first","id":2})"
           "\n");
    std::optional<ControlRequest> first;
    for (int i = 0; i < 500 && !first; ++i) {
        first = requests->try_receive();
        if (!first) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->state->try_start());
    first->reply.send(nlohmann::json{{"ok", true}, {"result", 1}});
    EXPECT_EQ(c.read_line(), R"({"id":2,"ok":true,"result":1})");

    c.send(R"({"method":"second","id":3})"
           "\n");
    std::this_thread::sleep_for(100ms);
    requests.reset();
    const auto never = c.read_line();
    ASSERT_TRUE(never);
    const nlohmann::json reply = nlohmann::json::parse(*never);
    EXPECT_EQ(reply["error"], kNeverTakenText);
    EXPECT_EQ(reply["id"], 3);
    c.send(R"({"method":"third","id":4})"
           "\n");
    EXPECT_EQ(c.read_line(), std::nullopt) << "the connection ends without a reply";
    first.reset();
}

}  // namespace
}  // namespace calvix::ui::control
