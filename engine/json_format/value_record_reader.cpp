// engine/json_format/value_record_reader.cpp — records from JSON values.
#include "engine/json_format/value_record_reader.h"

#include <bitset>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace calvix::engine {

namespace {

// Reads records, scalars and unit variants from an already parsed nlohmann::json tree.
// read_record_value matches members to a RecordShape and passes each to a callback, which can use
// the scalar readers below it to check type and range. Failures come back as JsonError results
// whose text is built from describe_value and the shared message helpers. Only a record table that
// is too large throws.
constexpr std::size_t kMaxKeys = 64;

// "integer `n`" or "floating point `x`" for a number value.
std::string describe_number(const nlohmann::json& value) {
    // Unsigned has to be tested first, because is_number_integer() is also true for unsigned
    // values. Otherwise 18446744073709551615 would be read as signed and described as -1.
    if (value.is_number_unsigned()) return describe_unsigned(value.get<std::uint64_t>());
    if (value.is_number_integer()) return describe_signed(value.get<std::int64_t>());
    return describe_float(value.get<double>());
}

}  // namespace

// The position fields are zero because a parsed value no longer knows where it stood in the text.
JsonError value_error(std::string message) {
    return JsonError{std::move(message), 0, 0};
}

std::string describe_value(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return describe_bool(value.get<bool>());
        case nlohmann::json::value_t::string:
            return describe_string(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return describe_number(value);
        // Left for nlohmann's binary and discarded types, which have no JSON notation of their
        // own.
        default:
            return "value";
    }
}

// An object is matched by key in whatever order it iterates, an array by position in shape.keys.
// Either way the callback gets the key's index in the shape, and its first error ends the read, so
// fields handled before that have already been stored.
JsonStatus read_record_value(
    const nlohmann::json& value, const RecordShape& shape,
    FunctionRef<JsonStatus(std::size_t, const nlohmann::json&)> read_field) {
    // `seen` has kMaxKeys bits, and indexing past them is undefined. Too many keys is a mistake in
    // the program's own table, not in the data, so it throws instead of returning an error.
    if (shape.keys.size() > kMaxKeys) throw std::logic_error("record with too many keys");
    if (value.is_object()) {
        std::bitset<kMaxKeys> seen;
        for (const auto& [key, member] : value.items()) {
            const std::size_t index = field_index(shape, key);
            // field_index gives the number of keys for an unknown name; such members are skipped,
            // not refused.
            if (index == shape.keys.size()) continue;
            seen[index] = true;
            if (auto ok = read_field(index, member); !ok) return ok;
        }
        // Runs after all members are read, so a bad value is reported before a missing key. Among
        // missing keys, the first in table order is named.
        for (std::size_t i = 0; i < shape.keys.size(); ++i) {
            if (!seen[i] && shape.keys[i].rule == KeyRule::Required) {
                return std::unexpected(value_error(missing_field(shape.keys[i].key)));
            }
        }
        return {};
    }
    if (value.is_array()) {
        const std::size_t count = value.size();
        for (std::size_t i = 0; i < shape.keys.size(); ++i) {
            if (i < count) {
                if (auto ok = read_field(i, value[i]); !ok) return ok;
            } else if (shape.keys[i].rule != KeyRule::Default) {
                // Stricter than the object form: here only Default keys may be left off the end.
                // With three Required keys and a one-element array, the loop stops at i = 1 and
                // reports length 1.
                return std::unexpected(value_error(
                    invalid_length(i, struct_with_elements(shape.name, shape.keys.size()))));
            }
        }
        // Checked last, so an error in a known field takes precedence over surplus elements.
        if (count > shape.keys.size()) {
            return std::unexpected(
                value_error(std::string(fault_message(JsonFault::TrailingCharacters))));
        }
        return {};
    }
    return std::unexpected(
        value_error(invalid_type(describe_value(value), struct_text(shape.name))));
}

JsonResult<std::string> text_value(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::unexpected(
            value_error(invalid_type(describe_value(value), json_type::kString)));
    }
    return value.get<std::string>();
}

JsonResult<bool> flag_value(const nlohmann::json& value) {
    if (!value.is_boolean()) {
        return std::unexpected(
            value_error(invalid_type(describe_value(value), json_type::kBoolean)));
    }
    return value.get<bool>();
}

// A whole number out of range is an invalid value, anything else an invalid type. With max 255,
// 300 gives the first error, while 2.0 gives the second because it is stored as floating point.
JsonResult<std::uint64_t> unsigned_value(const nlohmann::json& value, std::uint64_t max,
                                         std::string_view type) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= max) return n;
    } else if (value.is_number_integer()) {
        // Parsed text yields a signed integer only for negatives, but values built in code from an
        // int are signed even when positive, so both signs are handled.
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && static_cast<std::uint64_t>(n) <= max) return static_cast<std::uint64_t>(n);
    } else {
        return std::unexpected(value_error(invalid_type(describe_value(value), type)));
    }
    return std::unexpected(value_error(invalid_value(describe_number(value), type)));
}

JsonResult<std::int64_t> signed_value(const nlohmann::json& value, std::int64_t min,
                                      std::int64_t max, std::string_view type) {
    // The second test is needed because is_number_integer() also accepts unsigned values, and a
    // large one would wrap in the signed read.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto n = value.get<std::int64_t>();
        if (n >= min && n <= max) return n;
    } else if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // `max >= 0` comes first because a negative max cast to unsigned becomes huge and would
        // let every value through.
        if (max >= 0 && n <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(n);
    } else {
        return std::unexpected(value_error(invalid_type(describe_value(value), type)));
    }
    return std::unexpected(value_error(invalid_value(describe_number(value), type)));
}

JsonResult<float> f32_value(const nlohmann::json& value) {
    if (!value.is_number()) {
        return std::unexpected(value_error(invalid_type(describe_value(value), json_type::kF32)));
    }
    const auto narrowed = static_cast<float>(value.get<double>());
    // A double beyond the float range, such as 1e39, narrows to infinity under IEEE rules and is
    // refused here. Ordinary rounding to float precision is accepted.
    if (!std::isfinite(narrowed)) {
        return std::unexpected(value_error(invalid_value(describe_number(value), json_type::kF32)));
    }
    return narrowed;
}

// Accepts "Name" or {"Name": null} and returns the variant's position in shape.variants, so
// callers depend on that order.
JsonResult<std::size_t> unit_variant_value(const nlohmann::json& value, const EnumShape& shape) {
    // Points into `value` in both forms, so the name is not copied.
    const std::string* name = nullptr;
    if (value.is_string()) {
        name = &value.get_ref<const std::string&>();
    } else if (value.is_object()) {
        // Refuses an empty object too, which makes begin() below valid to dereference.
        if (value.size() != 1) {
            return std::unexpected(value_error(invalid_value("map", "map with a single key")));
        }
        const auto member = value.begin();
        if (!member.value().is_null()) {
            return std::unexpected(
                value_error(invalid_type(describe_value(member.value()), "unit variant")));
        }
        name = &member.key();
    } else {
        return std::unexpected(
            value_error(invalid_type(describe_value(value), "variant identifier")));
    }
    // Names must match exactly, including case.
    for (std::size_t i = 0; i < shape.variants.size(); ++i) {
        if (shape.variants[i] == *name) return i;
    }
    return std::unexpected(
        value_error(unknown_variant(*name, shape.variants.data(), shape.variants.size())));
}

}  // namespace calvix::engine
