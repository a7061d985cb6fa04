// Helpers of the sheet-object record tests: one record through both writers
// and back, in its object form and its array form.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/json_format/tests/record_test_util.h"

namespace calvix::engine::testing {

// The message of a failed read, without its position ("ok" when it reads).
template <class Read>
std::string failure(std::string_view text, Read read) {
    const std::string status = read_status(text, read);
    return status.substr(0, status.find(" at line "));
}

// One refusal of a table of cases: the reader, the text and the message.
struct Refusal {
    std::function<std::string(std::string_view)> read;
    std::string text;
    std::string_view message;
};

// The message `read` fails with on `text`, as `failure` gives it.
template <class Read>
std::function<std::string(std::string_view)> failing(Read read) {
    return [read](std::string_view text) { return failure(text, read); };
}

inline void expect_refusals(std::span<const Refusal> cases) {
    for (const Refusal& c : cases) EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

// The record's top-level members as an array in their written order.
inline std::string as_array_form(std::string_view object_text) {
    const auto object = nlohmann::ordered_json::parse(object_text);
    auto array = nlohmann::ordered_json::array();
    for (const auto& member : object.items()) array.push_back(member.value());
    return array.dump();
}

// `record` written as file text, as a JSON value and in the array form
// reads back equal, and the file text reads back to the same text. Maps have
// no array form.
template <class Record, class Read, class Write>
void expect_round_trip(const Record& record, Read read, Write write, bool array_form = true) {
    const std::string text = written(record, write);
    const Record from_text = read_back(text, read);
    EXPECT_EQ(from_text, record) << text;
    EXPECT_EQ(written(from_text, write), text);
    const std::string value = written_value(record, write);
    EXPECT_EQ(read_back(value, read), record) << value;
    if (!array_form) return;
    const std::string array = as_array_form(text);
    EXPECT_EQ(read_back(array, read), record) << array;
}

}  // namespace calvix::engine::testing
