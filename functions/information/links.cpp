// functions/information/links.cpp — HYPERLINK, ENCODEURL.
#include "functions/information/links.h"

#include "functions/information/is_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Takes an unsigned char so that the bytes of a multi-byte UTF-8 character, all 0x80 or above,
// fall outside each range. The ranges are spelled out, so the C locale has no say in what counts
// as a letter.
bool passes_unencoded(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

Value fn_hyperlink(Args args, EvalContext&) {
    // With a friendly name the link location is not looked at, so an error there does not show.
    if (!arg_omitted(args, 1)) {
        // A friendly name shows as a cell would: blank is 0.
        Value shown = first_element(args[1].value);
        if (shown.is_empty()) return finish_result(0.0);
        return finish_result(std::move(shown));
    }
    return finish_result(args.empty() ? Value() : first_element(args[0].value));
}

std::string encode_url(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (passes_unencoded(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first: the byte 0xC3 gives index 12, 'C', then index 3, '3', so "%C3".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

Value fn_encodeurl(Args args, EvalContext&) {
    calvix::Expected<std::string, ErrorKind> text = arg_text(args, 0);
    if (!text) return finish_result(text.error());
    return finish_result(Value::text_from_string(encode_url(*text)));
}

}  // namespace calvix::functions
