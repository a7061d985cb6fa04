// ostrel-libs/print/pdf/stream_decode.cpp — FlateDecode through zlib with an
// output cap (the buffer doubles up to the cap) and the PNG predictors.
#include "ostrel-libs/print/pdf/stream_decode.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ostrel-libs/print/pdf/pdf_arrays.h"

namespace ostrel::print {

namespace {

// Decodes one PDF stream under two bounds, the cap for a single stream and what is left of the
// shared ParseBudget. decode_stream picks the filter, has inflate_limited unpack the data and
// hands the bytes to apply_png_predictor under the same cap. The zlib state belongs to a scope
// guard, so each return path releases it. The budget is charged only once a stream has been fully
// accepted, and after it is marked exceeded later calls fail at once.
struct Inflater {
    z_stream stream{};
    bool ready = false;
    explicit Inflater(bool zlib_header) {
        // Window bits of 15 make zlib expect its header and checksum; the negative value reads
        // bare deflate data with neither.
        ready = inflateInit2(&stream, zlib_header ? 15 : -15) == Z_OK;
    }
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

// A missing dictionary, a missing key and a value that as_integer rejects all give none, so
// callers can't tell them apart and fall back to the default.
std::optional<std::int64_t> direct_integer(const PdfDictionary* d, std::string_view key) {
    if (!d) return std::nullopt;
    const PdfObject* v = dict_get(*d, key);
    return v ? as_integer(*v) : std::nullopt;
}

// Picks the neighbour closest to left + up - upper_left. With 10, 20 and 15 the estimate is 15,
// the distances are 5, 5 and 0, and 15 is returned. Ties go to left, then up; the PNG format fixes
// that order, so the comparisons can't be swapped.
std::uint8_t paeth(int left, int up, int upper_left) {
    const int p = left + up - upper_left;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upper_left);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
    if (pb <= pc) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(upper_left);
}

}  // namespace

InflateResult inflate_limited(std::string_view input, bool zlib_header, std::uint64_t limit) {
    InflateResult result;
    Inflater inflater(zlib_header);
    if (!inflater.ready) return result;
    z_stream& z = inflater.stream;
    // zlib counts in 32-bit units; the caps here are far below that.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size(), 0xFFFF'FFFFu));
    std::string& out = result.bytes;
    // The first guess is twice the input but at least 64 bytes, and never above the limit: 10
    // bytes of input start with 64, 100 with 200.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
        limit, std::max<std::uint64_t>(64, 2 * std::uint64_t{input.size()}))));
    std::size_t produced = 0;
    for (;;) {
        // Set anew on every round, since growing the string may move its buffer.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(out.size() - produced);
        const int ret = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
        if (ret == Z_STREAM_END) {
            out.resize(produced);
            result.status = InflateResult::Status::Ok;
            return result;
        }
        // A full buffer only means that more room is needed. If room is left and the stream still
        // hasn't ended, the input is damaged or cut short and the loop gives up.
        if ((ret == Z_OK || ret == Z_BUF_ERROR) && z.avail_out == 0) {
            if (out.size() >= limit) {
                // At the cap: one more byte of output means the stream is
                // larger than allowed.
                unsigned char probe = 0;
                z.next_out = &probe;
                z.avail_out = 1;
                // Output that exactly fills the cap may still have its end mark and checksum
                // unread. This call lets zlib consume them: no further byte and a stream end is
                // Ok, one further byte is LimitReached.
                const int end = inflate(&z, Z_NO_FLUSH);
                if (z.avail_out == 0) {
                    out.clear();
                    result.status = InflateResult::Status::LimitReached;
                    return result;
                }
                out.resize(produced);
                result.status =
                    end == Z_STREAM_END ? InflateResult::Status::Ok : InflateResult::Status::Error;
                return result;
            }
            out.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(limit, 2 * std::uint64_t{out.size()})));
            continue;
        }
        // A bad header or data, a checksum mismatch or input that ended early.
        out.resize(produced);
        // What was unpacked so far stays in the result, and decode_stream goes on with it unless
        // it is empty.
        result.status = InflateResult::Status::Error;
        return result;
    }
}

std::optional<std::string> apply_png_predictor(std::string data, const PdfDictionary* parameters,
                                               std::uint64_t limit) {
    const auto predictor = direct_integer(parameters, "Predictor");
    if (!predictor || *predictor == 1) return data;
    // Refuses 2, the TIFF predictor, along with the other values below 10. Those from 10 up are
    // handled alike, because each row names its own type.
    if (*predictor < 10) return std::nullopt;
    const std::int64_t colors = direct_integer(parameters, "Colors").value_or(1);
    const std::int64_t bits = direct_integer(parameters, "BitsPerComponent").value_or(8);
    const std::int64_t columns = direct_integer(parameters, "Columns").value_or(1);
    if (colors < 1 || colors > 32) return std::nullopt;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) return std::nullopt;
    if (columns < 1 || columns > 1'048'576) return std::nullopt;
    const std::uint64_t bits_per_pixel = static_cast<std::uint64_t>(colors * bits);
    // Rows are rounded up to whole bytes: 10 columns of one 1-bit colour take 2 bytes. The step is
    // the distance to the same byte of the pixel to the left, 3 for three 8-bit colours and at
    // least 1 for small pixels.
    const std::uint64_t row_bytes = (static_cast<std::uint64_t>(columns) * bits_per_pixel + 7) / 8;
    const std::uint64_t step = std::max<std::uint64_t>(1, (bits_per_pixel + 7) / 8);
    // Each row is preceded by its type byte, so rows of 4 bytes need a multiple of 5: 15 bytes are
    // three rows, 16 are refused.
    if (limit < row_bytes || data.size() % (row_bytes + 1) != 0) return std::nullopt;
    const std::uint64_t rows = data.size() / (row_bytes + 1);
    if (rows * row_bytes > limit) return std::nullopt;

    std::string out(static_cast<std::size_t>(rows * row_bytes), '\0');
    // Stands in for the row above the first one.
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(row_bytes), 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint8_t type = in[r * (row_bytes + 1)];
        const std::uint8_t* src = in + r * (row_bytes + 1) + 1;
        std::uint8_t* row = dst + r * row_bytes;
        const std::uint8_t* prev = r == 0 ? zeros.data() : dst + (r - 1) * row_bytes;
        if (type > 4) return std::nullopt;
        for (std::uint64_t j = 0; j < row_bytes; ++j) {
            // Left and up come from the decoded output, not from the input, so rows must run top
            // down and bytes left to right.
            const int left = j >= step ? row[j - step] : 0;
            const int up = prev[j];
            const int upper_left = j >= step ? prev[j - step] : 0;
            int add = 0;
            switch (type) {
                case 1:
                    add = left;
                    break;
                case 2:
                    add = up;
                    break;
                case 3:
                    // Added as int, so 200 and 100 give 150 instead of wrapping first.
                    add = (left + up) / 2;
                    break;
                case 4:
                    add = paeth(left, up, upper_left);
                    break;
                default:
                    break;
            }
            // The cast keeps the sum modulo 256, as the format requires: 250 + 10 becomes 4.
            row[j] = static_cast<std::uint8_t>(src[j] + add);
        }
    }
    return out;
}

std::optional<std::string> decode_stream(const PdfDictionary& dictionary, std::string_view raw,
                                         ParseBudget& budget) {
    if (budget.exceeded) return std::nullopt;
    if (budget.decoded_bytes >= ParseBudget::kMaxDecodedBytes) {
        budget.exceeded = true;
        return std::nullopt;
    }
    // The check above keeps this subtraction from going below zero.
    const std::uint64_t limit =
        std::min(kMaxStreamOutput, ParseBudget::kMaxDecodedBytes - budget.decoded_bytes);

    std::vector<std::string_view> filters;
    if (const PdfObject* f = dict_get(dictionary, "Filter")) {
        if (f->kind == PdfKind::Name) {
            filters.push_back(f->bytes);
        } else if (f->kind == PdfKind::Array) {
            auto names = pdf_array_names(f->array);
            if (!names) return std::nullopt;
            filters = std::move(*names);
        } else {
            return std::nullopt;
        }
    }
    // Only the first entry of an array counts, since at most one filter is accepted below. Any
    // other form leaves the pointer null, which means no predictor.
    const PdfDictionary* parameters = nullptr;
    if (const PdfObject* p = dict_get(dictionary, "DecodeParms")) {
        if (p->kind == PdfKind::Dictionary)
            parameters = &p->dictionary;
        else if (p->kind == PdfKind::Array && !p->array.empty() &&
                 p->array.front().kind == PdfKind::Dictionary)
            parameters = &p->array.front().dictionary;
    }

    std::string output;
    if (filters.empty()) {
        if (raw.size() > limit) {
            budget.exceeded = true;
            return std::nullopt;
        }
        output.assign(raw);
    } else if (filters.size() == 1 && (filters[0] == "FlateDecode" || filters[0] == "Fl")) {
        InflateResult inflated = inflate_limited(raw, true, limit);
        // Some writers leave out the zlib header. The bare reading is tried only when the first
        // attempt yielded nothing, so partial output is never thrown away for it.
        if (inflated.status == InflateResult::Status::Error && inflated.bytes.empty())
            inflated = inflate_limited(raw, false, limit);
        if (inflated.status == InflateResult::Status::LimitReached) {
            budget.exceeded = true;
            return std::nullopt;
        }
        if (inflated.status == InflateResult::Status::Error && inflated.bytes.empty())
            return std::nullopt;
        auto predicted = apply_png_predictor(std::move(inflated.bytes), parameters, limit);
        if (!predicted) return std::nullopt;
        output = std::move(*predicted);
    } else {
        return std::nullopt;
    }

    // Reaching a limit exactly still passes; for the decoded bytes, the next call is then refused
    // at the top.
    if (budget.location_entries > ParseBudget::kMaxLocationEntries ||
        budget.decoded_bytes + output.size() > ParseBudget::kMaxDecodedBytes ||
        budget.objects_parsed > ParseBudget::kMaxObjectsParsed ||
        budget.parser_memory > ParseBudget::kMaxParserMemory) {
        budget.exceeded = true;
        return std::nullopt;
    }
    budget.decoded_bytes += output.size();
    return output;
}

}  // namespace ostrel::print
