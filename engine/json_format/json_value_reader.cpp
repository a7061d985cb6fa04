// engine/json_format/json_value_reader.cpp — fields from in-memory JSON values.
#include "engine/json_format/json_value_reader.h"

#include <bitset>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/limits.h"

namespace calvix::engine {

// Checks in-memory JSON values against the types, enumerations and record shapes the format
// expects, giving a C++ value or an error without a position. The scalar readers test the stored
// kind before they read; a mismatch goes through value_wrong_type, which words what was found with
// describe_json. Records are walked by one template behind both the mutable and the const
// overload: it matches keys to indexes of the shape and leaves each value to the caller's
// callback.
std::string describe_json(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return describe_bool(value.get<bool>());
        case nlohmann::json::value_t::number_unsigned:
            return describe_unsigned(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_integer:
            return describe_signed(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_float:
            return describe_float(value.get<double>());
        case nlohmann::json::value_t::string:
            return describe_string(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

JsonError value_error(std::string message) {
    return JsonError{std::move(message), 0, 0};
}

JsonError value_wrong_type(const nlohmann::json& found, std::string_view expected) {
    return value_error(invalid_type(describe_json(found), expected));
}

JsonResult<std::string> value_text(nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(value_wrong_type(value, json_type::kString));
    // The text is moved out, not copied, which leaves the value a string of unspecified content,
    // so it can be read only once.
    return std::move(value.get_ref<std::string&>());
}

JsonResult<bool> value_bool(const nlohmann::json& value) {
    if (!value.is_boolean()) return std::unexpected(value_wrong_type(value, json_type::kBoolean));
    return value.get<bool>();
}

JsonResult<std::uint64_t> value_unsigned(const nlohmann::json& value, std::uint64_t max,
                                         std::string_view type) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // The right kind out of range is an invalid value, a wrong kind an invalid type: with max
        // 255, 300 gives the first and 7.0 the second.
        if (n > max) return std::unexpected(value_error(invalid_value(describe_json(value), type)));
        return n;
    }
    // This test also holds for unsigned numbers, so it has to come after the branch for those.
    if (value.is_number_integer()) {
        // The parser keeps non-negative integers unsigned, but a value built
        // in code (json(2)) holds a signed one.
        const auto n = value.get<std::int64_t>();
        // The sign is tested before the cast, which would turn -1 into 18446744073709551615 and
        // let it pass when max is the full 64-bit range.
        if (n < 0 || static_cast<std::uint64_t>(n) > max) {
            return std::unexpected(value_error(invalid_value(describe_json(value), type)));
        }
        return static_cast<std::uint64_t>(n);
    }
    return std::unexpected(value_wrong_type(value, type));
}

JsonResult<std::uint32_t> value_u32(const nlohmann::json& value) {
    auto n = value_unsigned(value, std::numeric_limits<std::uint32_t>::max(), json_type::kU32);
    if (!n) return std::unexpected(std::move(n.error()));
    return static_cast<std::uint32_t>(*n);
}

namespace {

JsonResult<std::size_t> name_index(const EnumShape& shape, std::string_view name) {
    // The position found is the result, and value_enum casts it straight to the enumeration, so
    // the names must stand in the order of the enumerators' values.
    for (std::size_t i = 0; i < shape.variants.size(); ++i) {
        if (shape.variants[i] == name) return i;
    }
    return std::unexpected(
        value_error(unknown_variant(name, shape.variants.data(), shape.variants.size())));
}

}  // namespace

JsonResult<std::size_t> value_unit_variant(const nlohmann::json& value, const EnumShape& shape) {
    if (value.is_string()) return name_index(shape, value.get_ref<const std::string&>());
    if (!value.is_object()) return std::unexpected(value_wrong_type(value, "string or map"));
    // This refuses an empty object too, so begin() below has an entry to point at.
    if (value.size() != 1) {
        return std::unexpected(value_error(invalid_value("map", "map with a single key")));
    }
    const auto entry = value.begin();
    auto index = name_index(shape, entry.key());
    if (!index) return index;
    if (!entry.value().is_null())
        return std::unexpected(value_wrong_type(entry.value(), "unit variant"));
    return index;
}

namespace {

// Json is the value's type, const or not.
template <class Json>
JsonStatus read_record_of(Json& value, const RecordShape& shape,
                          FunctionRef<JsonStatus(std::size_t, Json&)> read_field) {
    const std::size_t count = shape.keys.size();
    if (value.is_array()) {
        if (value.size() > count)
            return std::unexpected(value_error(too_many_elements(value.size())));
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto ok = read_field(i, value[i]); !ok) return ok;
        }
        // An array may stop short only of keys with the Default rule, while the object form
        // refuses only missing Required ones. With the rules Required, Default, [1] passes and []
        // fails at index 0.
        for (std::size_t i = value.size(); i < count; ++i) {
            if (shape.keys[i].rule != KeyRule::Default) {
                return std::unexpected(value_error(
                    invalid_length(value.size(), struct_with_elements(shape.name, count))));
            }
        }
        return {};
    }
    if (!value.is_object())
        return std::unexpected(value_wrong_type(value, struct_text(shape.name)));
    // The bitset's operator[] has no bounds check, so a shape that could index past its end is
    // stopped here.
    if (count > kMaxValueKeys) throw std::logic_error("record with too many keys");
    std::bitset<kMaxValueKeys> seen;
    // Entries come in the object's own order, which nlohmann::json sorts by key, so read_field
    // can't count on the order of the shape.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::size_t index = field_index(shape, it.key());
        if (index == count) continue;
        seen[index] = true;
        if (auto ok = read_field(index, it.value()); !ok) return ok;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // By now the keys present have been read, so a failure here can follow callbacks that
        // already stored fields. The first missing key in shape order is the one named.
        if (!seen[i] && shape.keys[i].rule == KeyRule::Required) {
            return std::unexpected(value_error(missing_field(shape.keys[i].key)));
        }
    }
    return {};
}

}  // namespace

JsonStatus read_value_record(nlohmann::json& value, const RecordShape& shape,
                             FunctionRef<JsonStatus(std::size_t, nlohmann::json&)> read_field) {
    return read_record_of(value, shape, read_field);
}

JsonStatus read_value_record(
    const nlohmann::json& value, const RecordShape& shape,
    FunctionRef<JsonStatus(std::size_t, const nlohmann::json&)> read_field) {
    return read_record_of(value, shape, read_field);
}

}  // namespace calvix::engine
