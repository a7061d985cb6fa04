// fuzz/json_workbook_fuzz.cpp — the JSON workbook file and the JSON values
// commands carry. Any bytes read as a workbook give a workbook or one error
// with a position, never a crash; a workbook that reads is written again,
// and that text reads back to a workbook that writes the same text. The same
// bytes parsed as a JSON value and read as a style or as a macro definition
// give the record or an error; a style that reads writes back to a value
// that reads as an equal style.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json_parse.h"
#include "engine/json_format/macro_records.h"
#include "engine/json_format/style_values.h"
#include "engine/json_format/workbook_file.h"
#include "fuzz/settled_input.h"
#include "model/workbook.h"

namespace {

void workbook_path(std::string_view input) {
    auto book = calvix::engine::workbook_from_json(input);
    if (!book) {
        if (book.error().line == 0) std::abort();  // file errors always say where
        return;
    }
    // Cells written from the reader's own model: a save may still fail (a
    // float too large for its field, say), but one that succeeds reads back.
    auto first = calvix::engine::workbook_to_json(*book);
    if (!first) return;
    const std::string text = first->joined();
    auto again = calvix::engine::workbook_from_json(text);
    if (!again) std::abort();
    auto second = calvix::engine::workbook_to_json(*again);
    if (!second || second->joined() != text) std::abort();
}

void value_paths(std::string_view input) {
    // Values reach these readers only through the bounded parse.
    auto parsed = calvix::parse_json_within_depth(input);
    if (!parsed) return;
    nlohmann::json& value = *parsed;
    if (auto style = calvix::engine::style_from_json_value(value)) {
        auto back =
            calvix::engine::style_from_json_value(calvix::engine::style_to_json_value(*style));
        if (!back || !back->eq(*style)) std::abort();
    }
    if (auto macro = calvix::engine::macro_from_json_value(value)) {
        auto back = calvix::engine::macro_from_json_value(calvix::engine::to_json_value(*macro));
        if (!back || !(*back == *macro)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    workbook_path(input);
    value_paths(input);
    return 0;
}
