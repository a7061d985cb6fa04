// Helpers of the whole-file tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/json_format/workbook_file.h"

namespace calvix::engine::testing {

// The file text of `book`; a failed save fails the test (and gives "").
inline std::string file_of(const model::Workbook& book) {
    auto file = workbook_to_json(book);
    EXPECT_TRUE(file.has_value()) << (file ? "" : file.error());
    return file ? file->joined() : std::string();
}

}  // namespace calvix::engine::testing
