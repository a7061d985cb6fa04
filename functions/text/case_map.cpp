// functions/text/case_map.cpp — LOWER, UPPER and PROPER. ASCII text is
// mapped byte by byte; anything else goes through ICU's UTF-8 case mapping
// with the root locale, so results never depend on the machine's locale.
#include "functions/text/case_map.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <algorithm>

#include "core/unicode.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

enum class Case { Upper, Lower };

std::string map_case(std::string_view text, Case to) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (to == Case::Upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (to == Case::Lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        return out;
    }
    std::string out;
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece piece(text.data(), static_cast<std::int32_t>(text.size()));
    if (to == Case::Upper) {
        icu::CaseMap::utf8ToUpper("", 0, piece, sink, nullptr, status);
    } else {
        icu::CaseMap::utf8ToLower("", 0, piece, sink, nullptr, status);
    }
    // Mapping only fails on memory exhaustion or texts beyond 2 GiB, which
    // a cell never holds.
    if (U_FAILURE(status)) return std::string(text);
    return out;
}

// PROPER: a letter opens a word (upper-cased) or continues one
// (lower-cased, each character on its own); everything else closes it.
std::string proper_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        if (c < 0x80) {
            const bool letter = is_ascii_letter(c);
            char b = static_cast<char>(c);
            if (letter) b = in_word ? static_cast<char>(b | 0x20) : static_cast<char>(b & ~0x20);
            out.push_back(b);
            in_word = letter;
            continue;
        }
        if (!is_alphabetic(c)) {
            out.append(text.substr(start, pos - start));
            in_word = false;
            continue;
        }
        if (in_word) {
            for (char32_t m : lowercase_full(c)) append_utf8(out, m);
        } else {
            out += map_case(text.substr(start, pos - start), Case::Upper);
        }
        in_word = true;
    }
    return out;
}

// An ASCII text without a letter to change is handed back as it is.
bool ascii_unchanged(std::string_view t, Case to) noexcept {
    const char lo = to == Case::Upper ? 'a' : 'A';
    return std::all_of(t.begin(), t.end(), [lo](char c) {
        return static_cast<unsigned char>(c) < 0x80 && (c < lo || c > lo + 25);
    });
}

template <std::string (*Map)(std::string_view), Case kTo>
Value mapped(Args args) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    if (ascii_unchanged(text->view(), kTo)) return finish_result(text_piece(args, 0, text->view()));
    return finish_result(Value::text_from_string(Map(text->view())));
}

}  // namespace

std::string upper_text(std::string_view text) {
    return map_case(text, Case::Upper);
}
std::string lower_text(std::string_view text) {
    return map_case(text, Case::Lower);
}

Value fn_lower(Args args, EvalContext&) {
    return mapped<lower_text, Case::Lower>(args);
}
Value fn_upper(Args args, EvalContext&) {
    return mapped<upper_text, Case::Upper>(args);
}
Value fn_proper(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    return finish_result(Value::text_from_string(proper_text(text->view())));
}

}  // namespace calvix::functions
