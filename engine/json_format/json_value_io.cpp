// engine/json_format/json_value_io.cpp — whole JSON values read from the file text.
#include "engine/json_format/json_value_io.h"

#include <nlohmann/json.hpp>

namespace calvix::engine {

namespace {

// Builds an in-memory JSON value from the file text by recursive descent: one peeked byte picks
// the branch, which takes the value through the reader and calls the same function for elements
// and members. The reader carries the position and the nesting budget through the levels, and the
// optional value budget is shared by pointer. An error returns at once through each level and
// drops what was built. Numbers keep the kind the reader found: 5 is stored unsigned, -5 signed
// and 5.0 as a double.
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

// Takes `values` values and `bytes` of text from the budget; false, with
// the budget marked, when it has not that much left.
bool spend(JsonValueBudget* budget, std::uint64_t values, std::size_t bytes) noexcept {
    // Without a budget there is no limit, and nothing is counted.
    if (!budget) return true;
    // Both amounts are tested before either is taken, so the unsigned counters can't wrap and a
    // refused charge leaves them as they were. With 2 values left, [1,2] is charged for the array
    // and the 1, then refused at the 2.
    if (budget->values < values || budget->text_bytes < bytes) {
        budget->exceeded = true;
        return false;
    }
    budget->values -= values;
    budget->text_bytes -= bytes;
    return true;
}

JsonError over_budget(const JsonReader& reader) {
    return reader.error("the value is larger than it may be");
}

}  // namespace

// Recursion is bounded by the nesting budget: every level takes a unit.
JsonResult<nlohmann::json> read_json_value(JsonReader& reader, JsonValueBudget* budget) {
    const int c = reader.peek();
    // An array or object counts as one value besides its contents, so {"ab":"cd"} costs 2 values
    // and 4 text bytes.
    if (!spend(budget, 1, 0)) return std::unexpected(over_budget(reader));
    switch (c) {
        case '[': {
            if (auto ok = reader.open(); !ok) return std::unexpected(std::move(ok.error()));
            nlohmann::json array = nlohmann::json::array();
            for (bool first = true;; first = false) {
                auto more = reader.next_element(first);
                if (!more) return std::unexpected(std::move(more.error()));
                if (!*more) break;
                auto element = read_json_value(reader, budget);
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
                if (!spend(budget, 0, key_view.size())) return std::unexpected(over_budget(reader));
                // The view lasts only until the next string is read, and reading the member may
                // read one, so the key is copied first.
                std::string key(key_view);
                // Tested here because emplace would keep the first member and silently drop the
                // second; with the colon not yet taken, the error points at the key.
                if (object.contains(key))
                    return std::unexpected(reader.error(duplicate_field(key)));
                if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
                auto member = read_json_value(reader, budget);
                if (!member) return member;
                object.emplace(std::move(key), std::move(*member));
            }
            reader.close();
            return object;
        }
        case '"': {
            auto text = reader.string();
            if (!text) return std::unexpected(std::move(text.error()));
            if (!spend(budget, 0, text->size())) return std::unexpected(over_budget(reader));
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

}  // namespace calvix::engine
