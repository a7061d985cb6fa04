// engine/json_format/json_value_writer.cpp — building JSON values through the
// writer calls.
#include "engine/json_format/json_value_writer.h"

#include <cmath>
#include <utility>

#include "core/unicode.h"
#include "engine/json_format/json_writer.h"

namespace calvix::engine {

std::string well_formed_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        const Utf8Char decoded = decode_utf8_at(text, i);
        if (decoded.valid) {
            out.append(text.data() + i, decoded.length);
        } else {
            out.append("\xEF\xBF\xBD");
        }
        i += decoded.length;
    }
    return out;
}

void JsonValueWriter::put(nlohmann::json value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return;
    }
    nlohmann::json& parent = *open_.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
    } else {
        parent[key_] = std::move(value);
    }
}

void JsonValueWriter::begin_object() {
    put(nlohmann::json::object());
    nlohmann::json* slot = &root_;
    if (!open_.empty()) {
        nlohmann::json& parent = *open_.back();
        slot = parent.is_array() ? &parent.back() : &parent[key_];
    }
    open_.push_back(slot);
}

void JsonValueWriter::begin_array() {
    put(nlohmann::json::array());
    nlohmann::json* slot = &root_;
    if (!open_.empty()) {
        nlohmann::json& parent = *open_.back();
        slot = parent.is_array() ? &parent.back() : &parent[key_];
    }
    open_.push_back(slot);
}

void JsonValueWriter::end_object() {
    if (!open_.empty()) open_.pop_back();
}

void JsonValueWriter::end_array() {
    if (!open_.empty()) open_.pop_back();
}

void JsonValueWriter::key(std::string_view name) {
    key_ = well_formed_utf8(name);
}

void JsonValueWriter::key(std::uint64_t number) {
    key_ = std::to_string(number);
}

void JsonValueWriter::string(std::string_view text) {
    put(well_formed_utf8(text));
}

void JsonValueWriter::boolean(bool value) {
    put(value);
}

void JsonValueWriter::null() {
    put(nullptr);
}

void JsonValueWriter::u64(std::uint64_t value) {
    put(value);
}

void JsonValueWriter::i64(std::int64_t value) {
    put(value);
}

void JsonValueWriter::f64(double value) {
    put(std::isfinite(value) ? nlohmann::json(value) : nlohmann::json());
}

void JsonValueWriter::f32(float value) {
    f64(static_cast<double>(value));
}

void JsonValueWriter::number(double value, std::string_view record) {
    if (!std::isfinite(value) && !failure_) {
        failure_ = not_finite_message(record);
    }
    f64(value);
}

void JsonValueWriter::number(float value, std::string_view record) {
    number(static_cast<double>(value), record);
}

void JsonValueWriter::value(nlohmann::json value) {
    put(std::move(value));
}

}  // namespace calvix::engine
