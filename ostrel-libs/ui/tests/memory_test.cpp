// Typed toolkit memory: values are found by id and type together.
#include "ostrel-libs/ui/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::ui {
namespace {

// Exercises Memory, a store whose values are addressed by an Id and a C++ type together, so one id
// can hold a number and a string side by side. The tests cover plain insert, get and remove, then
// the calls that do several steps as one: get_or_insert_shared, exchange and insert_together. Two
// tests run threads against a single Memory and join them before looking at results. The id tests
// at the end of the first block check the keys themselves, since colliding ids would make
// unrelated values overwrite each other.
TEST(ToolkitMemory, SameIdDifferentTypesAreSeparateValues) {
    Memory memory;
    const Id id = id_of("calvix.language");
    // The explicit type matters: a bare 4 would be deduced as int and stored under another key
    // than the one read below.
    memory.insert<std::uint8_t>(id, 4);
    memory.insert<std::string>(id, "text");
    EXPECT_EQ(memory.get<std::uint8_t>(id), std::optional<std::uint8_t>(4));
    EXPECT_EQ(memory.get<std::string>(id), std::optional<std::string>("text"));
    // An int could hold the stored 4, but lookup goes by exact type and converts nothing.
    EXPECT_FALSE(memory.get<int>(id).has_value());
    EXPECT_FALSE(memory.get<std::uint8_t>(id_of("calvix.other")).has_value());

    EXPECT_TRUE(memory.remove<std::string>(id));
    // The second remove reports that nothing was there, while the number under the same id
    // survives.
    EXPECT_FALSE(memory.remove<std::string>(id));
    EXPECT_EQ(memory.get<std::uint8_t>(id), std::optional<std::uint8_t>(4));
}

TEST(ToolkitMemory, InsertReplacesAndReadersGetCopies) {
    Memory memory;
    const Id id = id_of("calvix.recent_colors");
    memory.insert(id, std::vector<std::string>{"#FF0000"});
    auto copy = memory.get<std::vector<std::string>>(id);
    ASSERT_TRUE(copy);
    copy->push_back("#00FF00");
    // The push_back above changed the caller's vector; the stored one still has its single colour.
    EXPECT_EQ(memory.get<std::vector<std::string>>(id)->size(), 1u);
    memory.insert(id, std::vector<std::string>{"#0000FF", "#FFFFFF"});
    EXPECT_EQ(memory.get<std::vector<std::string>>(id)->front(), "#0000FF");
}

// Two threads ask for the same shared entry at once. Whichever comes first runs make, and both
// must end up with the same pointer.
TEST(ToolkitMemory, SharedEntriesAreCreatedOnceForAllCallers) {
    Memory memory;
    const Id id = id_of("calvix.floating_pictures");
    int made = 0;
    const auto make = [&] {
        ++made;
        return std::make_shared<int>(7);
    };
    std::shared_ptr<int> a, b;
    std::thread t([&] { a = memory.get_or_insert_shared<int>(id, make); });
    b = memory.get_or_insert_shared<int>(id, make);
    // The join comes before a and made are read, because the other thread may still be writing
    // them until then.
    t.join();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(made, 1);
}

TEST(ToolkitMemory, ExchangeGivesTheReplacedValueOfItsTypeOnly) {
    Memory memory;
    const Id id = id_of("tabs");
    memory.insert<std::string>(id, "text");
    // A string already sits under this id, yet the exchange reports no previous value, as none of
    // type uint64 was stored.
    EXPECT_EQ(memory.exchange<std::uint64_t>(id, 1), std::nullopt);
    EXPECT_EQ(memory.exchange<std::uint64_t>(id, 2), std::optional<std::uint64_t>(1));
    EXPECT_EQ(memory.get<std::uint64_t>(id), std::optional<std::uint64_t>(2));
    EXPECT_EQ(memory.get<std::string>(id), std::optional<std::string>("text"));
}

TEST(ToolkitMemory, ConcurrentExchangesEachSeeADifferentPreviousValue) {
    // A read followed by a separate write would let two writers see the
    // same previous value; one lock for both hands every value on once.
    Memory memory;
    const Id id = id_of("tabs");
    constexpr int kThreads = 8, kEach = 2000;
    // One vector per thread, sized up front, lets each thread append to its own without a lock and
    // without the outer vector moving.
    std::vector<std::vector<std::uint64_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Keys are distinct across threads and start at 1: thread 0 writes 1 to 2000,
                // thread 7 writes 14001 to 16000.
                const std::uint64_t key = static_cast<std::uint64_t>(t) * kEach + i + 1;
                if (const auto previous = memory.exchange<std::uint64_t>(id, key))
                    seen[t].push_back(*previous);
            }
        });
    for (std::thread& t : threads) t.join();
    // The last value written was handed to no one, so it is taken from the store. With the 15999
    // previous values seen by the threads (the first exchange finds none), that makes 16000.
    std::vector<std::uint64_t> all{*memory.get<std::uint64_t>(id)};
    for (const auto& s : seen) all.insert(all.end(), s.begin(), s.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    // After sorting, the list must read 1, 2, 3 and so on; a lost or repeated value would shift
    // it.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], i + 1);
}

TEST(ToolkitMemory, IdsDependOnTextAndSalt) {
    EXPECT_EQ(id_of("me_steps"), id_of("me_steps"));
    EXPECT_NE(id_of("me_steps"), id_of("me_op"));
    // Salting an id must lead away from the parent, or a child's value would share the parent's
    // slot.
    EXPECT_NE(id_with(id_of("field"), "draft"), id_of("field"));
    EXPECT_NE(id_with(id_of("a"), "main"), id_with(id_of("a"), "arrow"));
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(ToolkitMemory, InsertTogetherStoresEveryEntryUnderItsType) {
    Memory memory;
    const Id a = id_of("a"), b = id_of("b");
    // This earlier float is there to be replaced, so the call below covers both overwriting and
    // adding.
    memory.insert<float>(a, 1);
    memory.insert_together(Memory::Entry<float>{a, 2.5f}, Memory::Entry<bool>{b, true},
                           Memory::Entry<std::uint8_t>{b, 3});
    EXPECT_EQ(memory.get<float>(a), std::optional<float>(2.5f));
    EXPECT_EQ(memory.get<bool>(b), std::optional<bool>(true));
    EXPECT_EQ(memory.get<std::uint8_t>(b), std::optional<std::uint8_t>(3));
    // Three, not four: the float under a was replaced, and b holds a bool and a number as two
    // entries.
    EXPECT_EQ(memory.size(), 3u);
}

}  // namespace
}  // namespace ostrel::ui
