// engine/json_format/json_value_io.cpp — whole JSON values in the file text.
#include "engine/json_format/json_value_io.h"

#include <nlohmann/json.hpp>

namespace calvix::engine {

namespace {

JsonResult<nlohmann::json> read_number(JsonReader& reader) {
    auto number = reader.number();
    if (!number) return std::unexpected(std::move(number.error()));
    switch (number->kind) {
        case JsonNumber::Kind::Unsigned:
            return nlohmann::json(number->u);
        case JsonNumber::Kind::Signed:
            return nlohmann::json(number->i);
        case JsonNumber::Kind::Float:
            break;
    }
    return nlohmann::json(number->f);
}

}  // namespace

// Recursion is bounded by the nesting budget: every level takes a unit.
JsonResult<nlohmann::json> read_json_value(JsonReader& reader) {
    const int c = reader.peek();
    switch (c) {
        case '[': {
            if (auto ok = reader.open(); !ok) return std::unexpected(std::move(ok.error()));
            nlohmann::json array = nlohmann::json::array();
            for (bool first = true;; first = false) {
                auto more = reader.next_element(first);
                if (!more) return std::unexpected(std::move(more.error()));
                if (!*more) break;
                auto element = read_json_value(reader);
                if (!element) return element;
                array.push_back(std::move(*element));
            }
            reader.close();
            return array;
        }
        case '{': {
            if (auto ok = reader.open(); !ok) return std::unexpected(std::move(ok.error()));
            nlohmann::json object = nlohmann::json::object();
            for (bool first = true;; first = false) {
                std::string_view key_view;
                auto more = reader.next_key(first, key_view);
                if (!more) return std::unexpected(std::move(more.error()));
                if (!*more) break;
                std::string key(key_view);
                if (object.contains(key))
                    return std::unexpected(reader.error(duplicate_field(key)));
                if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
                auto member = read_json_value(reader);
                if (!member) return member;
                object.emplace(std::move(key), std::move(*member));
            }
            reader.close();
            return object;
        }
        case '"': {
            auto text = reader.string();
            if (!text) return std::unexpected(std::move(text.error()));
            return nlohmann::json(std::string(*text));
        }
        case 't':
        case 'f': {
            const bool value = c == 't';
            if (auto ok = reader.literal(value ? "true" : "false"); !ok) {
                return std::unexpected(std::move(ok.error()));
            }
            return nlohmann::json(value);
        }
        case 'n':
            if (auto ok = reader.literal("null"); !ok)
                return std::unexpected(std::move(ok.error()));
            return nlohmann::json(nullptr);
        case -1:
            return std::unexpected(reader.fault(JsonFault::EofValue));
        default:
            if (c == '-' || (c >= '0' && c <= '9')) return read_number(reader);
            return std::unexpected(reader.fault(JsonFault::Value));
    }
}

namespace {

// Deeper values would not read back under the reader's nesting budget, and
// refusing them also bounds this recursion.
constexpr int kMaxDepth = JsonReader::kNestingBudget;

void write_value(JsonWriter& writer, const nlohmann::json& value, std::string_view record,
                 int depth) {
    if (value.is_structured() && depth >= kMaxDepth) {
        writer.fail("cannot save a value nested too deeply in " + std::string(record));
        return;
    }
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            writer.begin_object();
            for (const auto& [key, member] : value.items()) {
                writer.key(key);
                write_value(writer, member, record, depth + 1);
            }
            writer.end_object();
            return;
        case nlohmann::json::value_t::array:
            writer.begin_array();
            for (const auto& element : value) write_value(writer, element, record, depth + 1);
            writer.end_array();
            return;
        case nlohmann::json::value_t::string:
            writer.string(value.get_ref<const std::string&>());
            return;
        case nlohmann::json::value_t::boolean:
            writer.boolean(value.get<bool>());
            return;
        case nlohmann::json::value_t::number_integer:
            writer.i64(value.get<std::int64_t>());
            return;
        case nlohmann::json::value_t::number_unsigned:
            writer.u64(value.get<std::uint64_t>());
            return;
        case nlohmann::json::value_t::number_float:
            writer.number(value.get<double>(), record);
            return;
        default:
            writer.null();
            return;
    }
}

}  // namespace

void write_json_value(JsonWriter& writer, const nlohmann::json& value, std::string_view record) {
    write_value(writer, value, record, 1);
}

}  // namespace calvix::engine
