// core/json_text.cpp — the JSON string escaper and the indented text of a
// JSON value.
#include "core/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/json_plain.h"
#include "core/unicode.h"

namespace calvix {

namespace {

using Json = nlohmann::json;

// U+FFFD, written for bytes that are not UTF-8.
constexpr char kReplacement[3] = {'\xEF', '\xBF', '\xBD'};

void indent(std::string& out, int level) {
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// A float in its shortest round-trip digits: plain with at least one digit
// after the point while 1e-5 <= |v| < 1e16, else "d.ddde±x" without a plus
// sign; the zeros keep their sign; a number that is not finite is null.
void write_float(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {
        out += std::signbit(v) ? "-0.0" : "0.0";
        return;
    }
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e_at = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e_at))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    std::string_view exp_text = text.substr(e_at + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    if (v < 0) out += '-';
    const double magnitude = std::abs(v);
    if (magnitude >= 1e-5 && magnitude < 1e16) {
        // `point` digits come before the decimal point.
        const int point = exponent + 1;
        const int n = static_cast<int>(digits.size());
        if (point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out += digits;
        } else if (point >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(point - n), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(point));
            out += '.';
            out.append(digits, static_cast<std::size_t>(point));
        }
        return;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(exponent);
}

void write_value(std::string& out, const Json& v, int level) {
    switch (v.type()) {
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            write_float(out, v.get<double>());
            return;
        case Json::value_t::string:
            append_json_string(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                out += '\n';
                indent(out, level + 1);
                write_value(out, v[i], level + 1);
                if (i + 1 < v.size()) out += ',';
            }
            out += '\n';
            indent(out, level);
            out += ']';
            return;
        }
        case Json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            // The object's map keeps its members ordered by name, byte by byte.
            out += '{';
            std::size_t i = 0;
            for (const auto& [name, member] : v.items()) {
                out += '\n';
                indent(out, level + 1);
                append_json_string(out, name);
                out += ": ";
                write_value(out, member, level + 1);
                if (++i < v.size()) out += ',';
            }
            out += '\n';
            indent(out, level);
            out += '}';
            return;
        }
        default:
            out += "null";
            return;
    }
}

}  // namespace

char* write_json_text(char* out, std::string_view text, std::size_t& at,
                      std::size_t stop) noexcept {
    std::size_t i = at;
    const std::size_t size = text.size();
    while (i < stop) {
        const std::size_t run = plain_json_run(text.data() + i, stop - i);
        std::memcpy(out, text.data() + i, run);
        out += run;
        i += run;
        if (i >= stop) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Char decoded = decode_utf8_at(text, i);
            if (decoded.valid) {
                std::memcpy(out, text.data() + i, decoded.length);
                out += decoded.length;
            } else {
                std::memcpy(out, kReplacement, 3);
                out += 3;
            }
            i += decoded.length;
            continue;
        }
        ++i;
        *out++ = '\\';
        switch (c) {
            case '"':
            case '\\':
                *out++ = static_cast<char>(c);
                break;
            case '\b':
                *out++ = 'b';
                break;
            case '\t':
                *out++ = 't';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\f':
                *out++ = 'f';
                break;
            case '\r':
                *out++ = 'r';
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                std::memcpy(out, escaped, 5);
                out += 5;
            }
        }
    }
    at = std::min(i, size);
    return out;
}

void append_json_string(std::string& out, std::string_view text) {
    // Keys and most texts need no escaping: copied whole, a short one with
    // its test for escapes made in the words it is copied with.
    if (text.size() <= 16) {
        const std::size_t used = out.size();
        const std::size_t total = used + text.size() + 2;
        bool plain = true;
        out.resize_and_overwrite(used + 18, [&](char* data, std::size_t) {
            data[used] = '"';
            plain = copy_short_plain(data + used + 1, text.data(), text.size());
            data[total - 1] = '"';
            return plain ? total : used;
        });
        if (plain) return;
    } else if (text.size() <= 4096 && plain_json_run(text.data(), text.size()) == text.size()) {
        // (The size handed to the callback is not used: GCC 12 hands it the
        // new capacity when the string grows.)
        const std::size_t used = out.size();
        const std::size_t total = used + text.size() + 2;
        out.resize_and_overwrite(total, [&](char* data, std::size_t) {
            data[used] = '"';
            if (!text.empty()) std::memcpy(data + used + 1, text.data(), text.size());
            data[total - 1] = '"';
            return total;
        });
        return;
    }
    out.push_back('"');
    // A block at a time, each written in place with room for its longest
    // text, so a long string never asks for six times its size at once.
    constexpr std::size_t kBlock = 4096;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t stop = std::min(text.size(), i + kBlock);
        const std::size_t used = out.size();
        out.resize_and_overwrite(used + json_text_room(stop - i), [&](char* data, std::size_t) {
            return static_cast<std::size_t>(write_json_text(data + used, text, i, stop) - data);
        });
    }
    out.push_back('"');
}

std::string pretty_json_text(const Json& value) {
    std::string out;
    write_value(out, value, 0);
    return out;
}

}  // namespace calvix
