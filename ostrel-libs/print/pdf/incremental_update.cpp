// ostrel-libs/print/pdf/incremental_update.cpp — object framing, PDF syntax
// for PdfObject values, and the classic and stream cross-reference forms.
#include "ostrel-libs/print/pdf/incremental_update.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ostrel::print {

namespace {

void append_unsigned(std::string& out, std::uint64_t v) {
    out += std::to_string(v);
}

void append_padded(std::string& out, std::uint64_t v, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(v));
    out += text;
}

void append_big_endian(std::string& out, std::uint64_t v, int width) {
    for (int i = width - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool name_escaped(unsigned char c) {
    if (c < 0x21 || c > 0x7E) return true;
    switch (c) {
        case '#':
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

}  // namespace

void begin_update(IncrementalUpdate& update, std::string_view input) {
    update.output.reserve(input.size() + 4096);
    update.output.assign(input);
    if (update.output.empty() || update.output.back() != '\n') update.output += '\n';
    update.entries.clear();
}

void write_object_header(IncrementalUpdate& update, std::uint32_t number,
                         std::uint16_t generation) {
    update.entries.push_back({number, generation, update.output.size()});
    append_unsigned(update.output, number);
    update.output += ' ';
    append_unsigned(update.output, generation);
    update.output += " obj\n";
}

void write_stream_object(IncrementalUpdate& update, std::uint32_t number,
                         std::string_view content) {
    write_object_header(update, number, 0);
    update.output += "<</Length ";
    append_unsigned(update.output, content.size());
    update.output += ">>\nstream\n";
    update.output += content;
    update.output += "\nendstream\nendobj\n";
}

void write_dictionary_object(IncrementalUpdate& update, PdfObjectId id,
                             const PdfDictionary& dictionary) {
    write_object_header(update, id.number, id.generation);
    write_pdf_dictionary(update.output, dictionary);
    update.output += "\nendobj\n";
}

void write_pdf_name(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '/';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (name_escaped(c)) {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

void write_pdf_dictionary(std::string& out, const PdfDictionary& dictionary) {
    out += "<<";
    for (const PdfDictEntry& e : dictionary.entries) {
        write_pdf_name(out, e.key);
        out += ' ';
        write_pdf_object(out, e.value);
    }
    out += ">>";
}

void write_pdf_object(std::string& out, const PdfObject& value) {
    switch (value.kind) {
        case PdfKind::Null:
            out += "null";
            break;
        case PdfKind::Bool:
            out += value.boolean ? "true" : "false";
            break;
        case PdfKind::Number:
        case PdfKind::String:
            out += value.bytes;
            break;
        case PdfKind::Name:
            write_pdf_name(out, value.bytes);
            break;
        case PdfKind::Array:
            out += '[';
            for (std::size_t i = 0; i < value.array.size(); ++i) {
                if (i) out += ' ';
                write_pdf_object(out, value.array[i]);
            }
            out += ']';
            break;
        case PdfKind::Dictionary:
            write_pdf_dictionary(out, value.dictionary);
            break;
        case PdfKind::Reference:
            append_unsigned(out, value.reference.number);
            out += ' ';
            append_unsigned(out, value.reference.generation);
            out += " R";
            break;
    }
}

std::string pdf_real_text(double x) {
    if (!std::isfinite(x)) return "0";
    // Fixed notation never needs more than the integer digits of a double
    // (309) plus the point and four decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%.4f", x);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s.empty() || s == "-" || s == "-0") return "0";
    return s;
}

PdfObject pdf_number_array(std::span<const double> values) {
    std::vector<PdfObject> elements;
    elements.reserve(values.size());
    for (const double v : values) elements.push_back(PdfObject::number(pdf_real_text(v)));
    return PdfObject::make_array(std::move(elements));
}

calvix::Expected<std::string, std::string> finish_update(IncrementalUpdate& update,
                                                         const PdfDictionary& trailer,
                                                         std::uint64_t previous_offset,
                                                         bool stream_form,
                                                         std::uint32_t next_number) {
    std::stable_sort(update.entries.begin(), update.entries.end(),
                     [](const XrefEntry& a, const XrefEntry& b) { return a.number < b.number; });
    PdfDictionary carried;
    for (const std::string_view key : {"Root", "Info", "ID", "Encrypt"})
        if (const PdfObject* v = dict_get(trailer, key)) dict_append(carried, std::string(key), *v);
    dict_append(carried, "Prev", PdfObject::number(std::to_string(previous_offset)));
    std::string& out = update.output;

    if (!stream_form) {
        const std::uint64_t section = out.size();
        out += "xref\n";
        for (const XrefEntry& e : update.entries) {
            append_unsigned(out, e.number);
            out += " 1\n";
            append_padded(out, e.offset, 10);
            out += ' ';
            append_padded(out, e.generation, 5);
            out += " n\r\n";
        }
        dict_append(carried, "Size", PdfObject::number(std::to_string(next_number)));
        out += "trailer\n";
        write_pdf_dictionary(out, carried);
        out += "\nstartxref\n";
        append_unsigned(out, section);
        out += "\n%%EOF\n";
        return std::move(out);
    }

    if (next_number == 0xFFFF'FFFFu)
        return std::unexpected(
            std::string("the print-ready PDF can't be fitted to the paper: too many objects"));
    const std::uint32_t n = next_number;
    const std::uint64_t own_offset = out.size();
    update.entries.push_back({n, 0, own_offset});
    int k = 1;
    while (k < 8 && (own_offset >> (8 * k)) != 0) ++k;
    std::string data;
    data.reserve(update.entries.size() * static_cast<std::size_t>(3 + k));
    std::vector<PdfObject> index;
    index.reserve(2 * update.entries.size());
    for (const XrefEntry& e : update.entries) {
        data += '\x01';
        append_big_endian(data, e.offset, k);
        append_big_endian(data, e.generation, 2);
        index.push_back(PdfObject::number(std::to_string(e.number)));
        index.push_back(PdfObject::number("1"));
    }
    dict_append(carried, "Type", PdfObject::name("XRef"));
    dict_append(carried, "Size", PdfObject::number(std::to_string(std::uint64_t{n} + 1)));
    dict_append(carried, "W",
                PdfObject::make_array({PdfObject::number("1"), PdfObject::number(std::to_string(k)),
                                       PdfObject::number("2")}));
    dict_append(carried, "Index", PdfObject::make_array(std::move(index)));
    dict_append(carried, "Length", PdfObject::number(std::to_string(data.size())));
    append_unsigned(out, n);
    out += " 0 obj\n";
    write_pdf_dictionary(out, carried);
    out += "\nstream\n";
    out += data;
    out += "\nendstream\nendobj\nstartxref\n";
    append_unsigned(out, own_offset);
    out += "\n%%EOF\n";
    return std::move(out);
}

}  // namespace ostrel::print
