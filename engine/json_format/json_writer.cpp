// engine/json_format/json_writer.cpp — the indented text writer.
#include "engine/json_format/json_writer.h"

#include <charconv>
#include <cmath>

#include "core/unicode.h"
#include "engine/json_format/json_number.h"

namespace calvix::engine {

namespace {

// Whether a byte can be copied as it stands: printable ASCII other than the
// quote and the backslash.
constexpr bool is_plain(unsigned char c) noexcept {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

constexpr std::string_view kIndent =
    "                                                                ";  // 64 spaces

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        std::size_t run = i;
        while (run < size && is_plain(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i == size) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Char decoded = decode_utf8_at(text, i);
            if (decoded.valid) {
                out.append(text.data() + i, decoded.length);
            } else {
                out.append("\xEF\xBF\xBD");
            }
            i += decoded.length;
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\r':
                out.append("\\r");
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(escaped, 6);
            }
        }
    }
    out.push_back('"');
}

void JsonWriter::new_line() {
    out_.push_back('\n');
    std::size_t spaces = levels_.size() * 2;
    while (spaces > kIndent.size()) {
        out_.append(kIndent);
        spaces -= kIndent.size();
    }
    out_.append(kIndent.substr(0, spaces));
}

void JsonWriter::before_value() {
    if (levels_.empty() || !levels_.back().is_array) return;
    if (levels_.back().has_member) out_.push_back(',');
    levels_.back().has_member = true;
    new_line();
}

void JsonWriter::open(char bracket) {
    before_value();
    out_.push_back(bracket);
    levels_.push_back({false, bracket == '['});
}

void JsonWriter::close(char bracket) {
    const bool had_member = levels_.back().has_member;
    levels_.pop_back();
    if (had_member) new_line();
    out_.push_back(bracket);
}

void JsonWriter::begin_object() {
    open('{');
}
void JsonWriter::end_object() {
    close('}');
}
void JsonWriter::begin_array() {
    open('[');
}
void JsonWriter::end_array() {
    close(']');
}

void JsonWriter::key(std::string_view name) {
    if (levels_.back().has_member) out_.push_back(',');
    levels_.back().has_member = true;
    new_line();
    append_json_string(out_, name);
    out_.append(": ");
}

void JsonWriter::key(std::uint64_t number) {
    if (levels_.back().has_member) out_.push_back(',');
    levels_.back().has_member = true;
    new_line();
    out_.push_back('"');
    append_json_u64(out_, number);
    out_.append("\": ");
}

void JsonWriter::string(std::string_view text) {
    before_value();
    append_json_string(out_, text);
}

void JsonWriter::boolean(bool value) {
    before_value();
    out_.append(value ? "true" : "false");
}

void JsonWriter::null() {
    before_value();
    out_.append("null");
}

void JsonWriter::u64(std::uint64_t value) {
    before_value();
    append_json_u64(out_, value);
}

void JsonWriter::i64(std::int64_t value) {
    before_value();
    append_json_i64(out_, value);
}

void JsonWriter::f64(double value) {
    before_value();
    append_json_f64(out_, value);
}

void JsonWriter::f32(float value) {
    before_value();
    append_json_f32(out_, value);
}

void JsonWriter::number(double value, std::string_view record) {
    if (!std::isfinite(value)) not_finite(record);
    f64(value);
}

void JsonWriter::number(float value, std::string_view record) {
    if (!std::isfinite(value)) not_finite(record);
    f32(value);
}

void JsonWriter::not_finite(std::string_view record) {
    if (!failure_) failure_ = not_finite_message(record);
}

std::string not_finite_message(std::string_view record) {
    return "cannot save a number that is not finite in " + std::string(record);
}

}  // namespace calvix::engine
