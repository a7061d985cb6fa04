// calc/base/tests/pass_tables_test.cpp — the flat cell table against an ordered map
// under random inserts and erases (erasing shifts entries back, the fault
// most likely to lose an entry), and the memo and sets kept beside the
// formula slots, also for keys that have no formula slot.
#include "calc/base/pass_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace calvix::calc {
namespace {

TEST(CellTableTest, AgreesWithAnOrderedMapUnderRandomChurn) {
    std::mt19937_64 rng(7);
    CellTable<int> table;
    std::map<CellKey, int> model;
    for (int step = 0; step < 200'000; ++step) {
        // Few distinct keys, clustered in runs of rows, so probe runs collide.
        const CellKey key{rng() % 3, std::uint32_t(rng() % 4000), std::uint32_t(rng() % 3)};
        switch (rng() % 3) {
            case 0: {
                const int v = int(rng() % 1000);
                const bool inserted = table.insert(key, v).second;
                EXPECT_EQ(inserted, model.emplace(key, v).second);
                break;
            }
            case 1:
                EXPECT_EQ(table.erase(key), model.erase(key) == 1);
                break;
            default: {
                const int* found = table.find(key);
                const auto it = model.find(key);
                ASSERT_EQ(found != nullptr, it != model.end());
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
    }
    EXPECT_EQ(table.size(), model.size());
    std::vector<CellKey> keys;
    for (const auto& [k, v] : model) keys.push_back(k);
    EXPECT_EQ(table.sorted_keys(), keys);
    for (const auto& [k, v] : model) EXPECT_EQ(*table.find(k), v);
}

TEST(CellTableTest, SizedUpFrontItDoesNotGrow) {
    CellTable<int> table(1000);
    const std::size_t capacity = table.capacity();
    for (std::uint32_t r = 0; r < 1000; ++r) table.insert(CellKey{0, r, 0}, int(r));
    EXPECT_EQ(table.capacity(), capacity);
    EXPECT_LT(capacity, 1200u);
    for (std::uint32_t r = 0; r < 1000; ++r)
        EXPECT_EQ(table.slot_of(CellKey{0, r, 0}) != CellTable<int>::npos, true);
}

TEST(CellMemoTest, FormulaSlotsAndOtherKeys) {
    FormulaMap::Builder builder;
    builder.add(CellKey{2, 5, 0});
    builder.add(CellKey{0, 1, 1});
    const FormulaMap formulas = std::move(builder).build();
    SlotFlags flags(formulas);
    CellMemo memo(flags);
    SlotSet pending(flags, kSlotPending);
    SlotSet waiting(flags, kSlotWaiting);

    memo.insert_or_assign(CellKey{0, 1, 1}, Value::number(3));
    memo.insert_or_assign(CellKey{9, 9, 9}, Value::number(4));  // no formula slot
    EXPECT_EQ(memo.size(), 2u);
    EXPECT_EQ(memo.find(CellKey{0, 1, 1})->as_number(), 3);
    EXPECT_EQ(memo.find(CellKey{9, 9, 9})->as_number(), 4);
    EXPECT_FALSE(memo.contains(CellKey{2, 5, 0}));

    EXPECT_TRUE(pending.insert(CellKey{2, 5, 0}));
    EXPECT_FALSE(pending.insert(CellKey{2, 5, 0}));
    EXPECT_TRUE(pending.insert(CellKey{1, 0, 0}));
    EXPECT_TRUE(waiting.insert(CellKey{2, 5, 0}));
    // The sets share the flag byte without disturbing each other or the memo.
    EXPECT_TRUE(pending.erase(CellKey{2, 5, 0}));
    EXPECT_TRUE(waiting.contains(CellKey{2, 5, 0}));
    EXPECT_EQ(pending.sorted_keys(), (std::vector<CellKey>{{1, 0, 0}}));
    EXPECT_EQ(memo.size(), 2u);
    EXPECT_TRUE(memo.erase(CellKey{0, 1, 1}));
    EXPECT_FALSE(memo.contains(CellKey{0, 1, 1}));
    std::size_t seen = 0;
    memo.for_each([&](const CellKey& k, const Value&) {
        EXPECT_EQ(k, (CellKey{9, 9, 9}));
        ++seen;
    });
    EXPECT_EQ(seen, 1u);
}

// The walk from one member to the next finds exactly the slots a look at
// every slot finds, whatever the other sets hold in the same bytes and
// wherever the members fall against the eight-slot words.
TEST(SlotSetTest, NextSlotFindsWhatAWalkOverEverySlotFinds) {
    FormulaMap::Builder builder;
    for (std::uint32_t r = 0; r < 203; ++r) builder.add(CellKey{0, r, 0});
    const FormulaMap formulas = std::move(builder).build();
    SlotFlags flags(formulas);
    SlotSet pending(flags, kSlotPending);
    SlotSet waiting(flags, kSlotWaiting);
    std::mt19937_64 rng(11);
    for (std::size_t slot = 0; slot < 203; ++slot) {
        if (rng() % 9 == 0) pending.insert_slot(slot);
        if (rng() % 2 == 0) waiting.insert_slot(slot);
    }
    pending.insert_slot(7);
    pending.insert_slot(8);
    pending.insert_slot(202);
    for (std::size_t from = 0; from <= 203; ++from) {
        std::size_t expected = from;
        while (expected < 203 && !pending.contains_slot(expected)) ++expected;
        ASSERT_EQ(pending.next_slot(from), expected) << from;
    }
    SlotFlags none(formulas);
    EXPECT_EQ(SlotSet(none, kSlotPending).next_slot(0), 203u);
}

// A worker's memo keeps its values where the pass's memo keeps them: it
// takes no room of its own, finds what it gave with its own flags alone, and
// what it gave becomes the pass's value of the slot once adopted.
TEST(CellMemoTest, AMemoSharingAnothersStorageHandsOverByItsFlags) {
    FormulaMap::Builder builder;
    for (std::uint32_t r = 0; r < 100; ++r) builder.add(CellKey{0, r, 3});
    const FormulaMap formulas = std::move(builder).build();
    ASSERT_EQ(formulas.capacity(), 100u);
    SlotFlags pass_flags(formulas);
    CellMemo pass(pass_flags);
    SlotFlags worker_flags(formulas);
    CellMemo worker(worker_flags, {}, &pass);
    EXPECT_EQ(pass.bytes() - worker.bytes(), 100 * sizeof(Value));

    for (std::size_t slot = 40; slot < 60; ++slot)
        worker.assign_slot(slot, Value::number(static_cast<double>(slot)));
    EXPECT_TRUE(worker.erase_slot(45));
    EXPECT_EQ(worker.size(), 19u);
    EXPECT_TRUE(pass.empty());
    for (std::size_t slot = 0; slot < 100; ++slot) {
        ASSERT_EQ(worker.find_slot(slot) != nullptr, slot >= 40 && slot < 60 && slot != 45);
        EXPECT_EQ(pass.find_slot(slot), nullptr);
    }
    std::size_t adopted = 0;
    for (std::size_t slot = 0; slot < 100; ++slot) {
        if (worker.find_slot(slot) == nullptr) continue;
        pass.adopt_slot_uncounted(slot);
        ++adopted;
    }
    pass.count_added(adopted);
    EXPECT_EQ(pass.size(), 19u);
    EXPECT_EQ(pass.find(formulas.key_at(41))->as_number(), 41);
    std::size_t seen = 0;
    pass.for_each([&](const CellKey& k, const Value& v) {
        EXPECT_EQ(v.as_number(), static_cast<double>(formulas.slot_of(k)));
        ++seen;
    });
    EXPECT_EQ(seen, 19u);
}

}  // namespace
}  // namespace calvix::calc
