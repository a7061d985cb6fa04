// engine/command_families/extra/data/json_records.cpp — records of a JSON array into rows,
// read by the pull reader with a stack of its own.
#include "engine/command_families/extra/data/json_records.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json_format/json_reader.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Pulls an array of records through one JsonReader and lays the values out in columns.
// json_records_to_rows walks the outer array and the keys of each record, and read_value builds
// each value, nested ones on an explicit stack, with number_json keeping integers apart from
// floats. The reader's position is shared, so every container opened must be closed once it
// reports no further member, before anything else is read. Columns are numbered as keys are first
// met, so the header row and the padding of short rows wait until the end. The first error stops
// the read.
nlohmann::json number_json(const JsonNumber& n) {
    switch (n.kind) {
        case JsonNumber::Kind::Unsigned:
            return Json(n.u);
        case JsonNumber::Kind::Signed:
            return Json(n.i);
        case JsonNumber::Kind::Float:
            break;
    }
    return Json(n.f);
}

// One value of any depth. Every array or object opened takes a unit of the
// reader's nesting budget, so a deep text ends in the reader's error.
JsonResult<Json> read_value(JsonReader& reader) {
    // One container still being filled. `key` holds the member name whose value is due, and
    // `first` tells the reader whether a comma must come before the next member.
    struct Frame {
        Json node;
        std::string key;
        bool first = true;
    };
    std::vector<Frame> stack;
    for (;;) {
        Json value;
        // True while `value` is complete and waits to be placed. Opening a container sets it to
        // false, as there is nothing to place yet.
        bool have = true;
        const int c = reader.peek();
        switch (c) {
            case -1:
                return std::unexpected(reader.fault(JsonFault::EofValue));
            case '[':
            case '{': {
                if (auto opened = reader.open(); !opened)
                    return std::unexpected(std::move(opened.error()));
                // The container goes on the stack empty and the loop below asks at once for its
                // first member, so "[]" and "{}" close without a special case.
                stack.push_back(Frame{c == '[' ? Json::array() : Json::object(), {}, true});
                have = false;
                break;
            }
            case '"': {
                auto s = reader.string();
                if (!s) return std::unexpected(std::move(s.error()));
                value = std::string(*s);
                break;
            }
            case 't':
            case 'f':
            case 'n': {
                const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
                if (auto done = reader.literal(word); !done)
                    return std::unexpected(std::move(done.error()));
                // For null nothing is assigned, because a fresh Json is already null.
                if (c != 'n') value = c == 't';
                break;
            }
            default: {
                if (c != '-' && (c < '0' || c > '9'))
                    return std::unexpected(reader.fault(JsonFault::Value));
                auto n = reader.number();
                if (!n) return std::unexpected(std::move(n.error()));
                value = number_json(*n);
                break;
            }
        }
        // Place the value and move to the next member due, closing every
        // container that ends on the way.
        for (;;) {
            // For [1,[2]] the 1 goes into the outer array, then the inner array is pushed and
            // takes the 2. When the inner one ends it becomes `value` and goes into the outer,
            // which ends in turn. With the stack empty, `value` is the result.
            if (have) {
                if (stack.empty()) return value;
                Frame& top = stack.back();
                if (top.node.is_array())
                    top.node.push_back(std::move(value));
                else
                    top.node[top.key] = std::move(value);
                have = false;
            }
            // The stack cannot be empty here: either a container was just pushed, or the value was
            // placed into one.
            Frame& top = stack.back();
            const bool first = std::exchange(top.first, false);
            if (top.node.is_array()) {
                auto more = reader.next_element(first);
                if (!more) return std::unexpected(std::move(more.error()));
                if (*more) break;
            } else {
                std::string_view key;
                auto more = reader.next_key(first, key);
                if (!more) return std::unexpected(std::move(more.error()));
                if (*more) {
                    // The key is copied into the frame because its value, possibly deeply nested,
                    // is read before the key is used.
                    top.key.assign(key);
                    if (auto ok = reader.colon(); !ok)
                        return std::unexpected(std::move(ok.error()));
                    break;
                }
            }
            // Reached only when the container has ended. Closing gives back its unit of the
            // nesting budget, and the node is moved out before pop_back destroys the frame.
            reader.close();
            value = std::move(top.node);
            stack.pop_back();
            have = true;
        }
    }
}

JsonRowsError syntax(const JsonError& error) {
    return JsonRowsError{JsonRowsError::Kind::Syntax, error.text()};
}

}  // namespace

calvix::Expected<JsonRows, JsonRowsError> json_records_to_rows(std::string_view text,
                                                               std::size_t start,
                                                               std::size_t max_rows,
                                                               std::size_t max_width) {
    JsonReader reader(text);
    reader.seek(start);
    if (reader.peek() != '[') return std::unexpected(syntax(reader.fault(JsonFault::Value)));
    if (auto opened = reader.open(); !opened) return std::unexpected(syntax(opened.error()));

    std::vector<std::string> header;
    // Maps a key to its index in `header`; the two grow together, so a new key's column is the
    // header's size just before it is added.
    std::unordered_map<std::string, std::size_t> column_of;
    std::vector<std::pair<std::string, Json>> pairs;
    JsonRows out;
    // Row 0 is held for the header, whose keys are known only after the last record.
    out.rows.push_back(Json::array());
    for (bool first = true;; first = false) {
        auto more = reader.next_element(first);
        if (!more) return std::unexpected(syntax(more.error()));
        if (!*more) break;
        // Stays empty for an element that is not an object: its value is read only to move the
        // reader past it, and the padding at the end fills the row with nulls.
        Json row = Json::array();
        if (reader.peek() == '{') {
            // The members are placed straight into the row; only a record
            // bringing keys not met before is sorted, to add them in byte
            // order. A repeated key keeps its last value.
            if (auto opened = reader.open(); !opened)
                return std::unexpected(syntax(opened.error()));
            pairs.clear();
            bool unknown = false;
            for (bool first_key = true;; first_key = false) {
                std::string_view key;
                auto more_keys = reader.next_key(first_key, key);
                if (!more_keys) return std::unexpected(syntax(more_keys.error()));
                if (!*more_keys) break;
                std::string name(key);
                if (auto ok = reader.colon(); !ok) return std::unexpected(syntax(ok.error()));
                auto value = read_value(reader);
                if (!value) return std::unexpected(syntax(value.error()));
                unknown = unknown || !column_of.contains(name);
                pairs.emplace_back(std::move(name), std::move(*value));
            }
            reader.close();
            // A first record {"b":1,"a":2} gives columns a, b and the row [2,1]; a following
            // {"c":3,"a":4} adds c and gives [4,null,3]. The sort has to be stable so that
            // repeated keys keep their order and the last one is written last.
            if (unknown)
                std::stable_sort(pairs.begin(), pairs.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [key, value] : pairs) {
                // try_emplace leaves a known key's column as it is; the size passed in counts only
                // for a new key.
                auto [at, added] = column_of.try_emplace(key, header.size());
                if (added) {
                    if (header.size() >= max_width)
                        return std::unexpected(JsonRowsError{JsonRowsError::Kind::TooLarge, {}});
                    header.push_back(key);
                }
                while (row.size() <= at->second) row.push_back(nullptr);
                row[at->second] = std::move(value);
            }
        } else if (auto element = read_value(reader); !element) {
            return std::unexpected(syntax(element.error()));
        }
        // The header's row is counted already: with max_rows 3, two elements fit and the third is
        // TooLarge.
        if (out.rows.size() >= max_rows)
            return std::unexpected(JsonRowsError{JsonRowsError::Kind::TooLarge, {}});
        out.rows.push_back(std::move(row));
    }
    reader.close();
    // Anything but white space after the closing bracket makes the whole text an error.
    if (auto end = reader.end_of_document(); !end) return std::unexpected(syntax(end.error()));

    // Moving the strings out empties them but not the vector, so header.size() still gives the
    // width below.
    for (std::string& key : header) out.rows[0].push_back(std::move(key));
    // Without a key the import is still one column wide, of empty cells.
    out.width = std::max<std::size_t>(header.size(), 1);
    // Rows read before a later record brought new keys are shorter than the header, and are filled
    // up here.
    for (Json& row : out.rows)
        while (row.size() < out.width) row.push_back(nullptr);
    return out;
}

}  // namespace calvix::engine
