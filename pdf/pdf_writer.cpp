// pdf/pdf_writer.cpp — the encoders (numbers, strings, run-length) and
// write_pdf: object numbering, the object bodies, the cross-reference table
// and the trailer.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/huge_pages.h"
#include "core/unicode.h"
#include "pdf/pdf_document.h"

namespace calvix::pdf {

namespace {

constexpr std::string_view kBaseFonts[12] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
};
constexpr std::string_view kCjkFontName = "STSong-Light";

void append_int(std::string& out, std::uint64_t n) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    out.append(buf, end);
}

float clamp_side(float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, 3.0f, 14'400.0f) : fallback;
}

void append_hex4(std::string& out, std::uint16_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += kHex[unit >> 12];
    out += kHex[(unit >> 8) & 15];
    out += kHex[(unit >> 4) & 15];
    out += kHex[unit & 15];
}

}  // namespace

void append_pdf_number(std::string& out, float x) {
    if (!std::isfinite(x)) x = 0;
    x = std::clamp(x, -10'000'000.0f, 10'000'000.0f);
    const float n = std::round(x * 1000.0f);
    const float r = n / 1000.0f;
    if (r == std::trunc(r)) {
        const auto whole = static_cast<std::int64_t>(r);
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, whole).ptr);
        return;
    }
    char buf[48];
    char* end;
    if (std::fabs(r) < 8'192.0f) {
        // Below 8,192 a float holds thousandths closer than half a
        // thousandth, so the rounded thousandths are `n` itself.
        const auto thousandths = static_cast<std::int64_t>(n);
        const std::uint64_t a =
            static_cast<std::uint64_t>(thousandths < 0 ? -thousandths : thousandths);
        char* p = buf;
        if (thousandths < 0) *p++ = '-';
        p = std::to_chars(p, buf + 24, a / 1000).ptr;
        *p++ = '.';
        const unsigned frac = static_cast<unsigned>(a % 1000);
        *p++ = static_cast<char>('0' + frac / 100);
        *p++ = static_cast<char>('0' + frac / 10 % 10);
        *p++ = static_cast<char>('0' + frac % 10);
        end = p;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(r), std::chars_format::fixed,
                            3)
                  .ptr;
    }
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    out.append(buf, end);
}

std::string pdf_number(float x) {
    std::string out;
    append_pdf_number(out, x);
    return out;
}

std::string pdf_literal_string(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '(';
    for (std::size_t i = 0; i < text.size();) {
        const std::uint8_t b = win_ansi_byte(next_code_point(text, i));
        if (b == '(' || b == ')' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b > 0x7E) {
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        } else {
            out += static_cast<char>(b);
        }
    }
    out += ')';
    return out;
}

std::string pdf_text_string(std::string_view text) {
    std::vector<char32_t> chars;
    bool ascii = true;
    for (std::size_t i = 0; i < text.size() && chars.size() < 1'024;) {
        const char32_t ch = next_code_point(text, i);
        chars.push_back(ch);
        ascii = ascii && ch >= 0x20 && ch <= 0x7E;
    }
    if (ascii) return pdf_literal_string(std::string(chars.begin(), chars.end()));
    std::string out = "<FEFF";
    for (const char32_t ch : chars) {
        if (ch > 0xFFFF) {
            const char32_t v = ch - 0x10000;
            append_hex4(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            append_hex4(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            append_hex4(out, static_cast<std::uint16_t>(ch));
        }
    }
    out += '>';
    return out;
}

namespace {

// The most bytes run-length encoding of `n` bytes can take: literal runs
// throughout, one length byte per 128, and the end mark.
std::size_t run_length_room(std::size_t n) {
    return n + n / 128 + 2;
}

// High bit of each byte of `v` that is zero, exactly (no borrow between bytes).
std::uint64_t zero_bytes(std::uint64_t v) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

std::uint64_t load8(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Where a literal run that began at `i` stops: at `end`, or before the
// first `j` in (i, end) starting three equal bytes. Several places are
// tried at once while enough bytes stay readable.
std::size_t literal_end(const std::uint8_t* d, std::size_t n, std::size_t i, std::size_t end) {
    std::size_t j = i + 1;
#ifdef __SSE2__
    // Sixteen places at once while eighteen bytes stay readable.
    while (j < end && j + 18 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j + 2));
        const auto triples = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c))));
        if (triples != 0)
            return std::min(end, j + static_cast<std::size_t>(std::countr_zero(triples)));
        j += 16;
    }
    if (j >= end) return end;
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (j < end && j + 10 <= n) {
            const std::uint64_t a = load8(d + j), b = load8(d + j + 1), c = load8(d + j + 2);
            const std::uint64_t triples = zero_bytes(a ^ b) & zero_bytes(b ^ c);
            if (triples != 0) return std::min(end, j + std::countr_zero(triples) / 8);
            j += 8;
        }
        if (j >= end) return end;
    }
    while (j < end && !(j + 2 < n && d[j] == d[j + 1] && d[j + 1] == d[j + 2])) ++j;
    return j;
}

// How many of the first `most` bytes at `d` (at least one) equal the first.
std::size_t repeat_length(const std::uint8_t* d, std::size_t most) {
    if (most < 2 || d[1] != d[0]) return 1;
    std::size_t run = 2;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(static_cast<char>(d[0]));
    while (run + 16 <= most) {
        const auto equal = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + run)), first)));
        if (equal != 0xFFFF) return run + static_cast<std::size_t>(std::countr_one(equal));
        run += 16;
    }
#endif
    while (run < most && d[run] == d[0]) ++run;
    return run;
}

// Encodes the runs of `in` that start in [i, stop) into `o`; returns where
// the next run starts (a run may reach up to 127 bytes past `stop`). Every
// run depends only on where it starts, so encoding in steps gives the bytes
// of encoding at once.
std::size_t run_length_encode_runs(std::span<const std::uint8_t> in, std::size_t i,
                                   std::size_t stop, char*& o) {
    const std::size_t n = in.size();
    const std::uint8_t* d = in.data();
    stop = std::min(stop, n);
    while (i < stop) {
        const std::size_t run = repeat_length(d + i, std::min<std::size_t>(128, n - i));
        if (run >= 2) {
            *o++ = static_cast<char>(257 - run);
            *o++ = static_cast<char>(d[i]);
            i += run;
            continue;
        }
        // A literal run stops before three equal bytes in a row.
        const std::size_t j = literal_end(d, n, i, std::min(n, i + 128));
        *o++ = static_cast<char>(j - i - 1);
        std::memcpy(o, d + i, j - i);
        o += j - i;
        i = j;
    }
    return i;
}

// Encodes `in` into `o`, which has run_length_room(in.size()) bytes; returns
// the bytes written.
std::size_t run_length_encode_to(std::span<const std::uint8_t> in, char* o) {
    char* const start = o;
    run_length_encode_runs(in, 0, in.size(), o);
    *o++ = static_cast<char>(128);
    return static_cast<std::size_t>(o - start);
}

}  // namespace

std::string run_length_encode(std::span<const std::uint8_t> in) {
    // The room is written before it is read, so it is not cleared first.
    std::string out;
    out.resize_and_overwrite(run_length_room(in.size()),
                             [&](char* o, std::size_t) { return run_length_encode_to(in, o); });
    return out;
}

PdfPage& PdfDocument::add_page(float width, float height) {
    PdfPage& page = pages.emplace_back(clamp_side(width, 612), clamp_side(height, 792));
    page.record = record;
    return page;
}

namespace {

// Faults in the file's memory a few MiB ahead of the writing. A file of
// hundreds of megabytes lands in new memory, where a page fault every 4 KiB
// costs more than the writing itself; asking for the pages in larger steps
// halves that. Never more than kAhead past what is about to be written is
// asked for, so a size bound far above the file commits nothing extra.
class PrefaultAhead {
  public:
    // Bytes [0, end) of the buffer at `base` (of `capacity` bytes) are about
    // to be written.
    void until(const char* base, std::size_t capacity, std::size_t end) {
        if (end <= done_ || done_ >= capacity) return;
        const std::size_t to = std::min(capacity, end + kAhead);
        prefault_for_writing(base + done_, to - done_);
        done_ = to;
    }

  private:
    static constexpr std::size_t kAhead = std::size_t{4} << 20;
    std::size_t done_ = 0;
};

// Pixels are encoded this many at a time, each step's room faulted in first.
constexpr std::size_t kEncodeStep = std::size_t{1} << 20;

// The file as it is written: each object goes out as soon as it is whole,
// in any order, and the cross-reference table gives every object's offset.
// Numbers are handed out first, so objects may name ones not yet written.
class FileWriter {
  public:
    FileWriter() : offsets_(4, 0) {}
    std::size_t reserve() {
        offsets_.push_back(0);
        return offsets_.size() - 1;
    }
    std::size_t count() const { return offsets_.size(); }
    std::string& out() { return out_; }
    // About `bytes` more are to be appended to out().
    void expect(std::size_t bytes) {
        prefault_.until(out_.data(), out_.capacity(), out_.size() + bytes);
    }

    // Opens object `n`; its body is appended to out() until end().
    std::string& begin(std::size_t n) {
        expect(kSmallObject);
        offsets_[n] = out_.size();
        append_int(out_, n);
        out_ += " 0 obj\n";
        return out_;
    }
    void end() { out_ += "\nendobj\n"; }
    void object(std::size_t n, std::string_view body) {
        expect(body.size() + kSmallObject);
        begin(n) += body;
        end();
    }
    // Run-length encodes `pixels` straight into the file. The head is sized
    // for the longest encoding first; when the data comes out shorter and
    // its length has fewer digits, the data moves up to meet the head.
    void image(std::size_t n, std::uint32_t w, std::uint32_t h, std::string_view space,
               std::string_view smask, std::span<const std::uint8_t> pixels) {
        const auto head = [&](std::size_t length) {
            std::string o = "<< /Type /XObject /Subtype /Image /Width ";
            append_int(o, w);
            o += " /Height ";
            append_int(o, h);
            o += " /ColorSpace /";
            o += space;
            o += " /BitsPerComponent 8";
            o += smask;
            o += " /Filter /RunLengthDecode /Length ";
            append_int(o, length);
            o += " >>\nstream\n";
            return o;
        };
        const std::size_t room = run_length_room(pixels.size());
        const std::size_t room_head = head(room).size();
        std::string& o = begin(n);
        const std::size_t at = o.size();
        std::size_t size = 0;
        o.resize_and_overwrite(at + room_head + room, [&](char* p, std::size_t total) {
            char* const data = p + at + room_head;
            char* end = data;
            // A step's runs reach at most 127 bytes past it.
            for (std::size_t i = 0; i < pixels.size();) {
                const std::size_t stop = i + kEncodeStep;
                prefault_.until(
                    p, total, static_cast<std::size_t>(end - p) + run_length_room(stop - i + 128));
                i = run_length_encode_runs(pixels, i, stop, end);
            }
            *end++ = static_cast<char>(128);
            size = static_cast<std::size_t>(end - data);
            const std::string written = head(size);
            if (written.size() < room_head)
                std::memmove(p + at + written.size(), p + at + room_head, size);
            std::memcpy(p + at, written.data(), written.size());
            return at + written.size() + size;
        });
        o += "\nendstream";
        end();
    }
    // The cross-reference table and the trailer; returns the whole file.
    std::string finish() {
        const std::size_t n_objects = count();
        expect(n_objects * 20 + kSmallObject);
        const std::size_t xref = out_.size();
        out_ += "xref\n0 ";
        append_int(out_, n_objects);
        out_ += "\n0000000000 65535 f \n";
        for (std::size_t n = 1; n < n_objects; ++n) {
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[n]);
            out_.append(entry, 20);
        }
        out_ += "trailer\n<< /Size ";
        append_int(out_, n_objects);
        out_ += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
        append_int(out_, xref);
        out_ += "\n%%EOF\n";
        return std::move(out_);
    }

  private:
    // More than the head of any object and the trailer take.
    static constexpr std::size_t kSmallObject = 4'096;

    std::string out_;
    std::vector<std::size_t> offsets_;
    PrefaultAhead prefault_;
};

// More bytes than the file can take. Reserved memory costs nothing until it
// is written, and the file then never moves while it grows.
std::size_t file_size_bound(const PdfDocument& doc) {
    std::size_t total = 4'096;
    for (const PdfPage& page : doc.pages) {
        total += page.content.size() + 2'048;
        for (const PdfLink& link : page.links) {
            const auto* uri = std::get_if<std::string>(&link.target);
            total += 512 + (uri ? 3 * uri->size() : 0);
        }
        for (const PdfImage& image : page.images) {
            total += run_length_room(image.rgb.size()) + 512 + 64;
            if (image.alpha) total += run_length_room(image.alpha->size()) + 512;
        }
    }
    return total;
}

std::string uri_action(const std::string& uri) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : uri) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            escaped += '%';
            escaped += kHex[b >> 4];
            escaped += kHex[b & 15];
        } else {
            escaped += c;
        }
    }
    return "/A << /S /URI /URI " + pdf_literal_string(escaped) + " >>";
}

}  // namespace

std::string write_pdf(PdfDocument doc) {
    if (doc.pages.empty()) doc.add_page(612, 792);
    for (PdfPage& page : doc.pages) {
        for (; page.depth > 0; --page.depth) page.content += "Q\n";
    }

    FileWriter file;
    std::string& out = file.out();
    out.reserve(file_size_bound(doc));
    out += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";

    std::array<bool, 13> used{};
    for (const PdfPage& page : doc.pages)
        for (std::size_t i = 0; i < 13; ++i) used[i] = used[i] || page.fonts_used[i];
    std::string font_resources;
    for (std::size_t i = 0; i < 13; ++i) {
        if (!used[i]) continue;
        const std::size_t n = file.reserve();
        font_resources += "/F" + std::to_string(i + 1) + " " + std::to_string(n) + " 0 R ";
        if (i < 12) {
            file.object(n, "<< /Type /Font /Subtype /Type1 /BaseFont /" +
                               std::string(kBaseFonts[i]) + " /Encoding /WinAnsiEncoding >>");
            continue;
        }
        const std::size_t cid = file.reserve();
        const std::size_t descriptor = file.reserve();
        const std::string name(kCjkFontName);
        file.object(n, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                           " /Encoding /UniGB-UTF16-H /DescendantFonts [" + std::to_string(cid) +
                           " 0 R] >>");
        file.object(cid, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + name +
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 4 "
                             ">> /FontDescriptor " +
                             std::to_string(descriptor) + " 0 R /DW 1000 >>");
        file.object(descriptor,
                    "<< /Type /FontDescriptor /FontName /" + name +
                        " /Flags 6 /FontBBox [-25 -254 1000 880] /ItalicAngle 0 /Ascent 880 "
                        "/Descent -120 /CapHeight 880 /StemV 93 >>");
    }

    struct KeptLink {
        std::size_t number;
        const PdfLink* link;
    };
    std::vector<KeptLink> kept_links;
    std::vector<std::size_t> page_numbers;
    page_numbers.reserve(doc.pages.size());
    std::string kids;
    for (PdfPage& page : doc.pages) {
        std::string xobjects;
        std::size_t k = 1;
        for (PdfImage& image : page.images) {
            const std::size_t n = file.reserve();
            std::string smask;
            if (image.alpha) {
                const std::size_t mask = file.reserve();
                file.image(mask, image.width, image.height, "DeviceGray", "", *image.alpha);
                smask = " /SMask " + std::to_string(mask) + " 0 R";
            }
            file.image(n, image.width, image.height, "DeviceRGB", smask, image.rgb);
            image = PdfImage{};  // its bytes are written; free them early
            xobjects += "/Im" + std::to_string(k++) + " " + std::to_string(n) + " 0 R ";
        }
        const std::size_t content = file.reserve();
        const std::size_t page_object = file.reserve();
        {
            file.expect(page.content.size() + 64);
            std::string& o = file.begin(content);
            o += "<< /Length ";
            append_int(o, page.content.size());
            o += " >>\nstream\n";
            o += page.content;
            o += "endstream";
            file.end();
            std::string().swap(page.content);
        }

        std::string annots;
        for (const PdfLink& link : page.links) {
            if (const auto* target = std::get_if<PageTarget>(&link.target);
                target && target->page >= doc.pages.size())
                continue;
            const std::size_t a = file.reserve();
            kept_links.push_back({a, &link});
            annots += std::to_string(a) + " 0 R ";
        }
        file.expect(font_resources.size() + xobjects.size() + annots.size());
        std::string& p = file.begin(page_object);
        p += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        append_pdf_number(p, page.width);
        p += ' ';
        append_pdf_number(p, page.height);
        p += "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC] /Font << ";
        p += font_resources;
        p += ">>";
        if (!xobjects.empty()) {
            p += " /XObject << ";
            p += xobjects;
            p += ">>";
        }
        p += " >> /Contents ";
        append_int(p, content);
        p += " 0 R";
        if (!annots.empty()) {
            p += " /Annots [";
            p += annots;
            p += "]";
        }
        p += " >>";
        file.end();
        if (!kids.empty()) kids += ' ';
        kids += std::to_string(page_object) + " 0 R";
        page_numbers.push_back(page_object);
    }
    for (const KeptLink& kept : kept_links) {
        const PdfLink& link = *kept.link;
        std::string& a = file.begin(kept.number);
        a += "<< /Type /Annot /Subtype /Link /Rect [";
        for (const float v : {link.x1, link.y1, link.x2, link.y2}) {
            append_pdf_number(a, v);
            a += ' ';
        }
        a.back() = ']';
        a += " /Border [0 0 0] ";
        if (const auto* uri = std::get_if<std::string>(&link.target)) {
            a += uri_action(*uri);
        } else {
            const PageTarget& t = std::get<PageTarget>(link.target);
            a += "/Dest [" + std::to_string(page_numbers[t.page]) + " 0 R /XYZ ";
            append_pdf_number(a, t.x);
            a += ' ';
            append_pdf_number(a, doc.pages[t.page].height - t.y);
            a += " null]";
        }
        a += " >>";
        file.end();
    }

    file.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    file.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                       std::to_string(doc.pages.size()) + " >>");
    std::string info =
        "<< /Producer " + pdf_text_string("Tessary PDF") + " /Creator " +
        pdf_text_string(doc.creator.empty() ? std::string_view("Tessary") : doc.creator);
    if (!doc.title.empty()) info += " /Title " + pdf_text_string(doc.title);
    if (!doc.author.empty()) info += " /Author " + pdf_text_string(doc.author);
    info += " >>";
    file.object(3, info);
    return file.finish();
}

}  // namespace calvix::pdf
