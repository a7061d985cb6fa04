// model/tests/enum_names_check.h — one check that an enumeration's variants
// have exactly the given names, numbered 0, 1, … in the given order, both
// ways round.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "model/enum_text.h"

namespace calvix::model::testing {

template <NamedEnum E>
void expect_enum_names(std::initializer_list<std::string_view> expected) {
    ASSERT_EQ(enum_count<E>(), expected.size());
    std::size_t i = 0;
    for (const std::string_view name : expected) {
        const E e = static_cast<E>(i);
        EXPECT_EQ(enum_text(e), name) << "number " << i;
        EXPECT_EQ(enum_from_text<E>(name), std::optional<E>(e)) << name;
        EXPECT_EQ(enum_from_index<E>(i), std::optional<E>(e)) << name;
        ++i;
    }
    EXPECT_EQ(enum_from_index<E>(expected.size()), std::nullopt);
    EXPECT_EQ(enum_text(static_cast<E>(expected.size())), "");
}

}  // namespace calvix::model::testing
