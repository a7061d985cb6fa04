// engine/json_format/json_value_writer.cpp — building JSON values through the
// writer calls.
#include "engine/json_format/json_value_writer.h"

#include <cmath>
#include <utility>

#include "core/unicode.h"
#include "engine/json_format/json_writer.h"

namespace calvix::engine {

// ASCII bytes are copied directly; at any other byte append_well_formed_at appends to `out` and
// returns how far to advance. The reserve is only a starting size, since U+FFFD takes three bytes:
// "a", 0xFF, "b" grows from 3 bytes to 5.
std::string well_formed_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(text[i++]);
        } else {
            i += append_well_formed_at(out, text, i);
        }
    }
    return out;
}

// With nothing open the value becomes the root, replacing an earlier one. In an object it goes
// under key_, so a repeated key overwrites. key_ is not restored when a nested object ends, so
// each member needs its own key() call first.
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

void JsonValueWriter::open(nlohmann::json container) {
    put(std::move(container));
    nlohmann::json* slot = &root_;
    if (!open_.empty()) {
        nlohmann::json& parent = *open_.back();
        // key_ is unchanged since put(), so this lookup finds the member just stored.
        slot = parent.is_array() ? &parent.back() : &parent[key_];
    }
    // An array's push_back may move its elements, but only the innermost container receives
    // values, so this pointer holds until its own container is popped.
    open_.push_back(slot);
}

void JsonValueWriter::begin_object() {
    open(nlohmann::json::object());
}

void JsonValueWriter::begin_array() {
    open(nlohmann::json::array());
}

void JsonValueWriter::end_object() {
    // The container already sits in the tree, so closing only drops the pointer to it. An
    // unmatched end is ignored.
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
    // A NaN or infinity is stored as null.
    put(std::isfinite(value) ? nlohmann::json(value) : nlohmann::json());
}

void JsonValueWriter::f32(float value) {
    f64(static_cast<double>(value));
}

void JsonValueWriter::number(double value, std::string_view record) {
    // Only the first failure is kept. The value is still written, as null, so the structure stays
    // complete and the caller must check failure().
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

namespace {

void write_scalar(JsonWriter& writer, const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            writer.boolean(value.get<bool>());
            break;
        // Unsigned values have their own case because those above the signed 64-bit maximum, such
        // as 18446744073709551615, would not fit i64.
        case nlohmann::json::value_t::number_unsigned:
            writer.u64(value.get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::number_integer:
            writer.i64(value.get<std::int64_t>());
            break;
        case nlohmann::json::value_t::number_float:
            writer.number(value.get<double>(), "a JSON value");
            break;
        case nlohmann::json::value_t::string:
            writer.string(value.get_ref<const std::string&>());
            break;
        default:
            writer.null();
    }
}

}  // namespace

// For {"a":[1,2]} the calls are begin_object, key a, begin_array, 1, 2, end_array, end_object.
void write_json_value(JsonWriter& writer, const nlohmann::json& value) {
    // One entry per open container: the container and the next member.
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open;
    const nlohmann::json* current = &value;
    for (;;) {
        if (current->is_object()) {
            writer.begin_object();
            open.push_back({current, current->cbegin()});
        } else if (current->is_array()) {
            writer.begin_array();
            open.push_back({current, current->cbegin()});
        } else {
            write_scalar(writer, *current);
        }
        current = nullptr;
        // Closes each exhausted container in turn until one yields a next value or none is left
        // open.
        while (!open.empty() && current == nullptr) {
            Open& top = open.back();
            if (top.next == top.container->cend()) {
                if (top.container->is_object()) {
                    writer.end_object();
                } else {
                    writer.end_array();
                }
                open.pop_back();
                continue;
            }
            // Only object iterators have a key; calling key() on an array's iterator throws.
            if (top.container->is_object()) writer.key(top.next.key());
            current = &*top.next;
            // Advanced before the child is visited, because pushing the child may reallocate
            // `open` and invalidate `top`.
            ++top.next;
        }
        if (current == nullptr) return;
    }
}

void write_json_value(JsonValueWriter& writer, const nlohmann::json& value) {
    writer.value(value);
}

}  // namespace calvix::engine
