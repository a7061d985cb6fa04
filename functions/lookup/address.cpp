// functions/lookup/address.cpp — ADDRESS and its sheet quoting.
#include "functions/lookup/address.h"

#include <cmath>
#include <cstdint>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Only `a` is folded to lower case, so `b` must already be lower case, as the callers' "true" and
// "false" are. Letters outside ASCII are compared byte for byte.
bool ascii_iequals(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// A book name of letters, digits, "." and "_" (Unicode letters and digits
// included); invalid UTF-8 is none of them.
bool is_plain_book(std::string_view book) noexcept {
    for (std::size_t pos = 0; pos < book.size();) {
        const Utf8Char c = decode_utf8_at(book, pos);
        pos += c.length;
        if (!c.valid) return false;
        if (c.cp == '.' || c.cp == '_' || is_alphanumeric(c.cp)) continue;
        return false;
    }
    return true;
}

// Bob's becomes 'Bob''s': the apostrophe inside is doubled so that it does not end the quoted
// name.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char ch : text) {
        out += ch;
        if (ch == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// One part of an R1C1 address: the number bare when absolute, in brackets
// when relative.
void append_r1c1_part(std::string& out, char letter, std::int64_t number, bool absolute) {
    out += letter;
    if (!absolute) out += '[';
    out += std::to_string(number);
    if (!absolute) out += ']';
}

// The arguments are read in order and the first one that fails gives the result. The range tests
// come after the first four, and the sheet text is read last, so a row of 0 gives #VALUE! even
// when the sheet argument is an error.
FnResult address(Args args) {
    const auto row_read = arg_number(args, 0);
    if (!row_read) return row_read.error();
    // Truncated before the range test: 1.9 is row 1, while 0.9 becomes 0 and is refused. The value
    // stays a double until that test has passed, because converting a NaN or a huge double to an
    // integer is undefined.
    const double row = std::trunc(*row_read);
    const auto col_read = arg_number(args, 1);
    if (!col_read) return col_read.error();
    const double col = std::trunc(*col_read);
    std::int64_t abs_num = 1;
    if (!arg_omitted(args, 2)) {
        const auto read = arg_int(args, 2);
        if (!read) return read.error();
        abs_num = *read;
    }
    bool a1 = true;
    if (!arg_omitted(args, 3)) {
        const auto read = args[3].value.to_scalar().to_bool();
        if (!read) return read.error();
        a1 = *read;
    }
    // Written so that a NaN fails each range test.
    if (!(row >= 1 && row <= kMaxRows) || !(col >= 1 && col <= kMaxCols)) return ErrorKind::Value;
    if (abs_num < 1 || abs_num > 4) return ErrorKind::Value;
    // abs_num 1 fixes both parts, 2 the row, 3 the column and 4 neither: row 1, column 1 gives
    // $A$1, A$1, $A1 and A1.
    const bool row_absolute = abs_num <= 2;
    const bool col_absolute = abs_num == 1 || abs_num == 3;
    const auto r = static_cast<std::int64_t>(row);
    const auto c = static_cast<std::int64_t>(col);

    std::string text;
    if (a1) {
        if (col_absolute) text += '$';
        // column_letters counts from 0, hence the 1 taken off: column 28 is passed as 27 and gives
        // AB.
        text += column_letters(static_cast<std::uint32_t>(c - 1));
        if (row_absolute) text += '$';
        text += std::to_string(r);
    } else {
        // A relative part holds the number as given, not an offset from some cell: row 2, column 3
        // with abs_num 2 gives R2C[3].
        append_r1c1_part(text, 'R', r, row_absolute);
        append_r1c1_part(text, 'C', c, col_absolute);
    }
    if (arg_omitted(args, 4)) return Value::text_from_string(std::move(text));
    const auto sheet = arg_text(args, 4);
    if (!sheet) return sheet.error();
    // An empty sheet text differs from an omitted one: it still writes the "!", as in !$A$1, and
    // is kept from being quoted.
    std::string out = sheet->empty() ? std::string() : quote_address_sheet(*sheet);
    out += '!';
    out += text;
    return Value::text_from_string(std::move(out));
}

}  // namespace

bool address_sheet_is_plain(std::string_view text) noexcept {
    if (ascii_iequals(text, "true") || ascii_iequals(text, "false")) return true;
    return !sheet_name_needs_quotes(text);
}

std::string quote_address_sheet(std::string_view sheet) {
    if (sheet.starts_with('[')) {
        // The first ']' ends the book part. Without one the text is judged as a plain sheet name
        // below.
        const std::size_t close = sheet.find(']', 1);
        if (close != std::string_view::npos) {
            // is_plain_book accepts an empty name, so "[]" is caught by the position of its
            // bracket. "[My book]Data" is quoted for the space in its book part.
            if (close == 1 || !is_plain_book(sheet.substr(1, close - 1))) return quoted(sheet);
            return address_sheet_is_plain(sheet.substr(close + 1)) ? std::string(sheet)
                                                                   : quoted(sheet);
        }
    }
    return address_sheet_is_plain(sheet) ? std::string(sheet) : quoted(sheet);
}

Value fn_address(Args args, EvalContext&) {
    return finish_result(address(args));
}

}  // namespace calvix::functions
