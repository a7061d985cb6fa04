// functions/tests/section_rows.h — checking a catalogue section's rows against
// a table written in the test: the shared part every section test asserts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// The name, signature, help text and arity of `got` against a table row
// (any struct with those five members).
template <class Row>
void expect_row_texts(const FunctionEntry& got, const Row& want) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.signature, want.signature);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.min_args, want.min_args);
    EXPECT_EQ(got.max_args, want.max_args);
}

}  // namespace calvix::functions
