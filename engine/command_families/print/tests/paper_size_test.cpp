// engine/command_families/print/tests/paper_size_test.cpp — the loose paper name lookup.
#include "engine/command_families/print/paper_size.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

TEST(PaperSize, NamesMatchLoosely) {
    using Size = std::optional<std::pair<float, float>>;
    // Case, outer spaces, hyphens and underscores do not matter, but the rest of the name does:
    // "B4" and "B4 (ISO)" are different sizes, and "A4 Rotated" does not fall back to "A4".
    const std::pair<std::string_view, Size> cases[] = {
        {"A4", Size{{595.28f, 841.89f}}},
        {" a4 ", Size{{595.28f, 841.89f}}},
        {"US-Letter", Size{{612, 792}}},
        {"Letter", Size{{612, 792}}},
        {"B4", Size{{728.5f, 1031.81f}}},
        {"B4 (ISO)", Size{{708.66f, 1000.63f}}},
        {"Japanese Envelope Kaku #2", Size{{680.31f, 941.1f}}},
        {"japanese_envelope_kaku_#3", Size{{612.28f, 785.2f}}},
        {"Ledger", Size{{1224, 792}}},
        {"Foolscap", std::nullopt},
        {"A4 Rotated", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(paper_size(name), want) << name;
    // 595.28 has no exact float; widening to double exposes the stored value and pins it.
    EXPECT_EQ(static_cast<double>(paper_size("A4")->first), 595.280029296875);
}

}  // namespace
}  // namespace calvix::engine
