// formats/xls/tests/xls_builder.h — writes small BIFF8 Workbook streams record by
// record, with the BOUNDSHEET positions computed, wrapped in a compound file:
// the fixtures of the .xls reader's tests.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "formats/cfb/cfb_builder.h"

namespace calvix::xlsx::xls_builder {

// Little-endian record data.
struct Data {
    // The methods append here and return the object, so calls chain in file order. Reading `.s` at
    // the end copies the bytes out before the temporary dies.
    std::string s;
    // Only the low byte is kept. A length written this way wraps silently: a name of 300
    // characters would be declared as 44.
    Data& u8(unsigned v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Data& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Data& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // The low half goes first, so 1.0 (0x3FF0000000000000) is written as six zero bytes, F0, 3F.
    Data& f64(double x) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    Data& bytes(std::initializer_list<unsigned> list) {
        for (unsigned v : list) u8(v);
        return *this;
    }
    Data& raw(const std::string& more) {
        s += more;
        return *this;
    }
    Data& zeros(std::size_t n) {
        s.append(n, '\0');
        return *this;
    }
    // An 8-bit string: u16 count, option 0, characters.
    Data& str16(const std::string& text) { return u16(text.size()).u8(0).raw(text); }
};

// The header is the type and the data length, two bytes each. Data is not split into CONTINUE
// records, and past 65,535 bytes the length would wrap, so callers must stay below that.
inline std::string record(unsigned type, const std::string& data) {
    return Data().u16(type).u16(data.size()).raw(data).s;
}
// Sixteen data bytes make the whole record 20 bytes long, a size the tests use when computing
// stream positions.
inline std::string bof(unsigned substream, unsigned version = 0x0600) {
    return record(0x0809, Data().u16(version).u16(substream).zeros(12).s);
}
inline std::string eof() {
    return record(0x000A, "");
}

inline std::string number(unsigned row, unsigned col, double x, unsigned xf = 0) {
    return record(0x0203, Data().u16(row).u16(col).u16(xf).f64(x).s);
}
// The value is written as given, so the caller passes an encoded RK number: 0x16 stands for 5, not
// 22.
inline std::string rk(unsigned row, unsigned col, std::uint32_t value, unsigned xf = 0) {
    return record(0x027E, Data().u16(row).u16(col).u16(xf).u32(value).s);
}
inline std::string label(unsigned row, unsigned col, const std::string& text) {
    return record(0x0204, Data().u16(row).u16(col).u16(0).str16(text).s);
}
// A FORMULA record with a numeric saved result.
inline std::string formula(unsigned row, unsigned col, double result, const std::string& tokens,
                           const std::string& extra = {}, unsigned xf = 0) {
    // The token count covers `tokens` only; `extra` follows the counted bytes, where data
    // belonging to the tokens goes.
    return record(0x0006, Data()
                              .u16(row)
                              .u16(col)
                              .u16(xf)
                              .f64(result)
                              .u16(0)
                              .zeros(4)
                              .u16(tokens.size())
                              .raw(tokens)
                              .raw(extra)
                              .s);
}
// A FORMULA record with a saved result of the given kind (0 text, 1
// boolean, 2 error, 3 empty text) and value byte.
inline std::string formula_special(unsigned row, unsigned col, unsigned kind, unsigned value,
                                   const std::string& tokens) {
    // FF FF in the last two of the eight result bytes marks a special result instead of a double.
    // The kind sits in the first byte and the value in the third.
    return record(0x0006, Data()
                              .u16(row)
                              .u16(col)
                              .u16(0)
                              .bytes({kind, 0, value, 0, 0, 0, 0xFF, 0xFF})
                              .u16(0)
                              .zeros(4)
                              .u16(tokens.size())
                              .raw(tokens)
                              .s);
}
// The one-token reference to a shared or array formula owned by a cell.
inline std::string shared_ref(unsigned row, unsigned col) {
    // The token holds the owner's position, not that of the cell using it, so all cells of one
    // group carry the same five bytes.
    return Data().u8(0x01).u16(row).u16(col).s;
}
inline std::string shrfmla(const std::string& tokens) {
    // The eight bytes before the token count, the range among them, stay zero, so the record does
    // not tell whose formula it is. Tests place it directly after the owner's FORMULA record.
    return record(0x04BC, Data().zeros(8).u16(tokens.size()).raw(tokens).s);
}
inline std::string array(unsigned r1, unsigned r2, unsigned c1, unsigned c2,
                         const std::string& tokens) {
    // Rows take two bytes but columns one, so a column above 255 would wrap.
    return record(0x0221,
                  Data().u16(r1).u16(r2).u8(c1).u8(c2).zeros(6).u16(tokens.size()).raw(tokens).s);
}
inline std::string string_result(const std::string& text) {
    return record(0x0207, Data().str16(text).s);
}
// A NAME record.
inline std::string name(const std::string& text, const std::string& tokens, unsigned sheet = 0,
                        unsigned options = 0) {
    // `sheet` counts from 1, with 0 for a name of the whole workbook. The text length is a single
    // byte, and the text comes before the tokens.
    return record(0x0018, Data()
                              .u16(options)
                              .u8(0)
                              .u8(text.size())
                              .u16(tokens.size())
                              .u16(0)
                              .u16(sheet)
                              .zeros(4)
                              .u8(0)
                              .raw(text)
                              .raw(tokens)
                              .s);
}

// Token helpers.
inline std::string tok_int(unsigned v) {
    return Data().u8(0x1E).u16(v).s;
}
inline std::string tok_ref(unsigned row, unsigned col, bool relative = true) {
    // The two top bits of the column field mark row and column as relative: column 0 is written as
    // 0xC000.
    return Data().u8(0x24).u16(row).u16(col | (relative ? 0xC000 : 0)).s;
}
inline std::string tok_area3d(unsigned link, unsigned r1, unsigned r2, unsigned c1, unsigned c2) {
    // `link` is an index into the entries of the EXTERNSHEET record, not a sheet number.
    return Data().u8(0x3B).u16(link).u16(r1).u16(r2).u16(c1).u16(c2).s;
}

// Tests fill this by position, so the member order matters: {"Other", {}, 0, 0, 0} sets type,
// state and then same_position_as.
struct Sheet {
    std::string name;
    std::vector<std::string> records;
    std::uint8_t type = 0;
    std::uint8_t state = 0;
    // Write this sheet's BOUNDSHEET with the position of another sheet.
    int same_position_as = -1;
};

struct Book {
    std::vector<std::string> globals;
    std::vector<Sheet> sheets;

    // The stream is laid out as globals BOF, extra globals, BOUNDSHEET records, EOF, then one
    // BOF-to-EOF body per sheet. The bodies are built first because each BOUNDSHEET holds the
    // position of its sheet's BOF.
    std::string stream() const {
        std::string head = bof(0x0005);
        for (const std::string& r : globals) head += r;
        std::size_t bound_bytes = 0;
        // A BOUNDSHEET is a 4-byte header, 8 fixed bytes and the name: 18 bytes for "Sheet1". This
        // must match the record written below, or each position would be off.
        for (const Sheet& s : sheets) bound_bytes += 4 + 8 + s.name.size();
        // The last 4 bytes are the globals' EOF. With no extra globals and one "Sheet1", the first
        // body starts at 20 + 18 + 4 = 42.
        std::size_t at = head.size() + bound_bytes + 4;
        std::vector<std::uint32_t> positions;
        std::string bodies;
        for (const Sheet& s : sheets) {
            positions.push_back(static_cast<std::uint32_t>(at + bodies.size()));
            bodies += bof(0x0010);
            for (const std::string& r : s.records) bodies += r;
            bodies += eof();
        }
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const Sheet& s = sheets[i];
            // same_position_as must be a valid index into `sheets`; a negative value selects the
            // sheet's own position.
            const std::uint32_t pos =
                s.same_position_as >= 0 ? positions[s.same_position_as] : positions[i];
            head += record(
                0x0085,
                Data().u32(pos).u8(s.state).u8(s.type).u8(s.name.size()).u8(0).raw(s.name).s);
        }
        return head + eof() + bodies;
    }
    std::string file() const { return wrap(stream()); }

    // Static and given raw bytes, so tests can also wrap streams that `stream()` would not
    // produce, under a stream name of their choice.
    static std::string wrap(const std::string& stream,
                            const std::string& stream_name = "Workbook") {
        return cfb_builder::build({{stream_name, stream}}).bytes;
    }
};

}  // namespace calvix::xlsx::xls_builder
