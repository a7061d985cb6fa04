// ostrel-libs/print/pdf/xref.cpp — the cross-reference walk and object
// resolution, every step charged to the document's ParseBudget.
#include "ostrel-libs/print/pdf/xref.h"

#include <unordered_set>

#include "ostrel-libs/print/pdf/pdf_arrays.h"
#include "ostrel-libs/print/pdf/pdf_lexer.h"
#include "ostrel-libs/print/pdf/stream_decode.h"

namespace ostrel::print {

namespace {

// Object numbers are stored in 32 bits. The checks compare against this bound in 64-bit arithmetic
// before they narrow a value.
constexpr std::uint64_t kTwo32 = std::uint64_t{1} << 32;
// Bounds the walk back through /Prev, on top of the check for offsets already visited.
constexpr std::size_t kMaxSections = 256;
constexpr int kMaxLookups = 7;

const std::string kNoTable = "no cross-reference table";
const std::string kDamaged = "the cross-reference table is damaged";

// Gives none for a missing key as well as for a value `as_integer` does not accept. A reference is
// not followed here, since the location map may still be under construction.
std::optional<std::int64_t> direct_integer(const PdfDictionary& d, std::string_view key) {
    const PdfObject* v = dict_get(d, key);
    return v ? as_integer(*v) : std::nullopt;
}

// `try_emplace` leaves an existing entry alone, so the first location added for a number wins.
// Sections must therefore be added from newest to oldest. A free entry occupies its number too,
// which is how a deleted object hides its older versions.
void add_location(LocationMap& map, std::uint32_t number, ObjectLocation location) {
    map.try_emplace(number, location);
}

// A width of 0 gives 0, and the bytes 01 02 give 258. Beyond eight bytes the high ones are shifted
// out and the last eight remain. The caller must make sure that `width` bytes can be read.
std::uint64_t big_endian(const unsigned char* p, std::uint64_t width) {
    std::uint64_t v = 0;
    for (std::uint64_t i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

// An entry of a classic table, kept aside until the trailer has been read and the stream it may
// name has been added.
struct HeldEntry {
    std::uint32_t number;
    ObjectLocation location;
};

// One classic table and its trailer (and the stream of a hybrid file);
// the trailer, or none when the section is damaged.
std::optional<PdfDictionary> read_classic_section(PdfResolver& r, PdfLexer& lexer) {
    ParseBudget& budget = r.budget;
    std::vector<HeldEntry> held;
    for (;;) {
        // Subsections repeat until the trailer keyword, so a table with no subsections at all is
        // accepted.
        if (expect_keyword(lexer, "trailer")) break;
        const auto start = read_unsigned(lexer);
        const auto count = read_unsigned(lexer);
        if (!start || !count || *start >= kTwo32 || *count > kTwo32 - 1) return std::nullopt;
        // The count comes from the file, so it is charged before the loop spends time and memory
        // on that many entries.
        if (!budget.charge_entries(*count)) return std::nullopt;
        // The last number must fit 32 bits as well: start 4294967295 with count 1 passes, with
        // count 2 it does not. Both values are already bounded, so the sum cannot overflow 64
        // bits.
        if (*count > 0 && *start + *count - 1 > kTwo32 - 1) return std::nullopt;
        for (std::uint64_t i = 0; i < *count; ++i) {
            const auto offset = read_unsigned(lexer);
            const auto generation = read_unsigned(lexer);
            if (!offset || !generation) return std::nullopt;
            skip_whitespace(lexer);
            // The entry type is read as a whole word up to whitespace or a delimiter, so entries
            // need not have the fixed 20-byte layout.
            std::uint64_t end = lexer.position;
            while (end < lexer.data.size() &&
                   !pdf_is_whitespace(static_cast<unsigned char>(lexer.data[end])) &&
                   !pdf_is_delimiter(static_cast<unsigned char>(lexer.data[end])))
                ++end;
            const std::string_view type = lexer.data.substr(lexer.position, end - lexer.position);
            lexer.position = end;
            ObjectLocation location;
            // Only the exact word "n" makes an entry in use. Any other word leaves the location at
            // its default, which is Free.
            if (type == "n") {
                location.kind = ObjectLocation::Kind::InFile;
                location.offset = *offset;
            }
            held.push_back({static_cast<std::uint32_t>(*start + i), location});
        }
    }
    auto trailer = parse_object(lexer, 0);
    // The lexer keeps its own limit flag, which has to be carried over to the budget so that the
    // caller sees an exhausted budget and not merely a damaged section.
    if (lexer.exceeded) {
        budget.exceeded = true;
        return std::nullopt;
    }
    if (!budget.charge_cursor(lexer.object_count, lexer.memory_used)) return std::nullopt;
    if (!trailer || trailer->kind != PdfKind::Dictionary) return std::nullopt;

    // The stream of a hybrid file goes into the map before the held table entries. If the table
    // marks object 7 free and the stream locates it, the stream's entry must come first, or the
    // free one would hide it. An offset that leads to no stream object is passed over, but a
    // stream that fails to read fails the section.
    if (const auto at = direct_integer(trailer->dictionary, "XRefStm"); at && *at >= 0) {
        auto stream = parse_indirect_object(r.data, static_cast<std::uint64_t>(*at), budget);
        if (stream && stream->object.kind == PdfKind::Dictionary && stream->stream) {
            if (!read_xref_stream(stream->object.dictionary, *stream->stream, r.locations, budget))
                return std::nullopt;
        }
    }
    for (const HeldEntry& e : held) add_location(r.locations, e.number, e.location);
    return std::move(trailer->dictionary);
}

}  // namespace

// Adds the rows of one cross-reference stream to `map`, after checking the dictionary and charging
// the entry count. Each row holds three big-endian fields whose widths come from /W. With widths 1
// 2 1, the row 01 00 10 00 reads as kind 1, second field 16 and third field 0, an object at offset
// 16.
bool read_xref_stream(const PdfDictionary& dictionary, std::string_view data, LocationMap& map,
                      ParseBudget& budget) {
    const PdfObject* type = dict_get(dictionary, "Type");
    if (!type || !type->is_name("XRef")) return false;
    const PdfObject* w = dict_get(dictionary, "W");
    if (!w || w->kind != PdfKind::Array) return false;
    const auto widths = pdf_array_widths(w->array);
    if (!widths || widths->size() != 3) return false;
    const std::uint64_t row = (*widths)[0] + (*widths)[1] + (*widths)[2];
    // The row length is a divisor further down, so it must not be zero.
    if (row == 0) return false;
    const std::int64_t size = direct_integer(dictionary, "Size").value_or(0);

    std::vector<std::int64_t> index;
    const PdfObject* index_entry = dict_get(dictionary, "Index");
    if (index_entry && index_entry->kind == PdfKind::Array) {
        auto values = pdf_array_integers(index_entry->array);
        if (!values || values->size() % 2 != 0) return false;
        index = std::move(*values);
    } else {
        // Without an /Index array the rows cover the numbers from 0 up to /Size. A missing /Size
        // counts as 0 and gives no entries; a negative one is refused by the count check below.
        index = {0, size};
    }
    // All pairs are checked and summed before anything is decoded, so a bad /Index leaves the map
    // untouched. For example, the pairs 0 3 and 10 2 describe five rows, for the objects 0 to 2,
    // 10 and 11.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < index.size(); i += 2) {
        const std::int64_t start = index[i], count = index[i + 1];
        if (start < 0 || count < 0 || static_cast<std::uint64_t>(start) >= kTwo32 ||
            static_cast<std::uint64_t>(count) >= kTwo32)
            return false;
        if (count > 0 && static_cast<std::uint64_t>(start + count - 1) > kTwo32 - 1) return false;
        // An unsigned sum that wraps comes out smaller than before, which would let a huge total
        // slip under the entry charge.
        if (total + static_cast<std::uint64_t>(count) < total) return false;
        total += static_cast<std::uint64_t>(count);
    }
    if (!budget.charge_entries(total)) return false;
    const auto decoded = decode_stream(dictionary, data, budget);
    if (!decoded) return false;

    const auto* bytes = reinterpret_cast<const unsigned char*>(decoded->data());
    // The division drops an incomplete row at the end, so every row read below lies fully inside
    // the decoded data.
    const std::uint64_t rows = decoded->size() / row;
    std::uint64_t next_row = 0;
    for (std::size_t i = 0; i < index.size(); i += 2) {
        const auto start = static_cast<std::uint64_t>(index[i]);
        const auto count = static_cast<std::uint64_t>(index[i + 1]);
        for (std::uint64_t k = 0; k < count; ++k) {
            // Data that ends before /Index does is accepted, and the objects without a row get no
            // entry from this section.
            if (next_row >= rows) return true;
            const unsigned char* p = bytes + next_row * row;
            ++next_row;
            // When the type field has width 0, the row counts as kind 1, an object in the file.
            const std::uint64_t kind = (*widths)[0] == 0 ? 1 : big_endian(p, (*widths)[0]);
            const std::uint64_t f2 = big_endian(p + (*widths)[0], (*widths)[1]);
            const std::uint64_t f3 = big_endian(p + (*widths)[0] + (*widths)[1], (*widths)[2]);
            ObjectLocation location;
            if (kind == 0) {
                location.kind = ObjectLocation::Kind::Free;
            } else if (kind == 1) {
                location.kind = ObjectLocation::Kind::InFile;
                location.offset = f2;
            } else if (kind == 2) {
                // Both fields are narrowed to 32 bits just below, so larger values are refused
                // instead of being cut to another number.
                if (f2 >= kTwo32 || f3 >= kTwo32) return false;
                location.kind = ObjectLocation::Kind::InStream;
                location.stream_number = static_cast<std::uint32_t>(f2);
                location.index = static_cast<std::uint32_t>(f3);
            } else {
                // An unknown kind uses up its row and its object number but adds nothing, so an
                // older section can still locate the object.
                continue;
            }
            add_location(map, static_cast<std::uint32_t>(start + k), location);
        }
    }
    return true;
}

// Walks the sections from the offset after the last "startxref" back through /Prev, filling
// `r.locations` on the way. The trailer returned is the newest one; older trailers serve only for
// their /Prev.
calvix::Expected<XrefSections, std::string> read_xref_sections(PdfResolver& r) {
    const std::size_t at = r.data.rfind("startxref");
    if (at == std::string_view::npos) return std::unexpected(kNoTable);
    PdfLexer lexer;
    lexer.data = r.data;
    // Steps over the nine characters of "startxref".
    lexer.position = at + 9;
    const auto newest = read_unsigned(lexer);
    if (!newest) return std::unexpected(kNoTable);

    XrefSections sections;
    sections.startxref_offset = *newest;
    bool have_trailer = false;
    std::unordered_set<std::uint64_t> visited;
    std::uint64_t offset = *newest;
    for (;;) {
        // An offset seen before means the /Prev chain loops. That and the section limit end the
        // walk without an error. The first pass cannot stop here, so a trailer is in hand whenever
        // this is reached.
        if (!visited.insert(offset).second || visited.size() > kMaxSections) break;
        std::optional<PdfDictionary> trailer;
        bool is_stream = false;
        if (offset <= r.data.size()) {
            PdfLexer section = PdfLexer::over(r.data, offset, r.budget);
            // A section that does not open with "xref" is tried as an indirect object holding a
            // cross-reference stream.
            if (!r.budget.exceeded && expect_keyword(section, "xref")) {
                trailer = read_classic_section(r, section);
            } else if (!r.budget.exceeded) {
                auto object = parse_indirect_object(r.data, offset, r.budget);
                if (object && object->object.kind == PdfKind::Dictionary && object->stream &&
                    read_xref_stream(object->object.dictionary, *object->stream, r.locations,
                                     r.budget)) {
                    trailer = std::move(object->object.dictionary);
                    is_stream = true;
                }
            }
        }
        // Once the newest section has been read, a damaged older one only ends the walk and what
        // was gathered is used. An exhausted budget fails in every case, even when this section
        // did yield a trailer.
        if (!trailer || r.budget.exceeded) {
            if (!have_trailer || r.budget.exceeded) return std::unexpected(kDamaged);
            break;
        }
        // /Prev has to be read before the trailer is moved into the result.
        const auto prev = direct_integer(*trailer, "Prev");
        if (!have_trailer) {
            sections.trailer = std::move(*trailer);
            sections.xref_is_stream = is_stream;
            have_trailer = true;
        }
        if (!prev || *prev < 0) break;
        offset = static_cast<std::uint64_t>(*prev);
    }
    return sections;
}

namespace {

// Decodes an object stream on first use and caches its header, so many objects in one stream cost
// one decode. The returned reference stays valid as the map grows, because the index lives behind
// a `unique_ptr`.
ObjectStreamIndex& object_stream(PdfResolver& r, std::uint32_t number) {
    auto& slot = r.object_streams[number];
    if (slot) return *slot;
    slot = std::make_unique<ObjectStreamIndex>();
    ObjectStreamIndex& index = *slot;
    // Set before any check, so each early return below leaves a cached failure and later lookups
    // do not repeat the work or its charges.
    index.failed = true;
    const auto it = r.locations.find(number);
    // The container must lie directly in the file. An object stream inside another is refused,
    // which also keeps this function from recursing.
    if (it == r.locations.end() || it->second.kind != ObjectLocation::Kind::InFile) return index;
    auto object = parse_indirect_object(r.data, it->second.offset, r.budget);
    if (!object || object->number != number || object->object.kind != PdfKind::Dictionary ||
        !object->stream)
        return index;
    const PdfDictionary& d = object->object.dictionary;
    const PdfObject* type = dict_get(d, "Type");
    const auto n = direct_integer(d, "N");
    if (!type || !type->is_name("ObjStm") || !n || *n < 0) return index;
    if (!r.budget.charge_entries(static_cast<std::uint64_t>(*n))) return index;
    auto decoded = decode_stream(d, *object->stream, r.budget);
    if (!decoded) return index;
    const auto first = direct_integer(d, "First");
    if (!first || *first < 0) return index;
    // The text must reach its final place before the lexer views it, because parsed nodes slice
    // this string for as long as the resolver lives.
    index.decoded = std::move(*decoded);
    PdfLexer header;
    header.data = index.decoded;
    for (std::int64_t i = 0; i < *n; ++i) {
        const auto object_number = read_unsigned(header);
        // A broken header ends the list but keeps the pairs read so far, so those objects can
        // still be resolved.
        if (!object_number || *object_number > kTwo32 - 1) break;
        const auto offset = read_unsigned(header);
        if (!offset || *offset > UINT64_MAX - static_cast<std::uint64_t>(*first)) break;
        // Header offsets count from /First. With /First 12, the header 11 0 12 25 gives object 11
        // at 12 and object 12 at 37.
        index.pairs.emplace_back(static_cast<std::uint32_t>(*object_number),
                                 static_cast<std::uint64_t>(*first) + *offset);
    }
    index.failed = false;
    return index;
}

// Performs one step of resolution: finds the object by number and parses it into the arena. The
// result may itself be a reference, which `resolve_node` follows.
std::optional<PdfNode> lookup(PdfResolver& r, std::uint32_t number) {
    if (r.budget.exceeded || r.locations.empty()) return std::nullopt;
    const auto it = r.locations.find(number);
    if (it == r.locations.end()) return std::nullopt;
    const ObjectLocation location = it->second;
    switch (location.kind) {
        case ObjectLocation::Kind::Free:
            return std::nullopt;
        case ObjectLocation::Kind::InFile: {
            auto object = parse_indirect_node(r.data, location.offset, r.budget, r.arena);
            // The number in the object's header must match the one asked for; otherwise the
            // table's offset leads to some other object.
            if (!object || object->number != number) return std::nullopt;
            return object->object;
        }
        case ObjectLocation::Kind::InStream: {
            ObjectStreamIndex& index = object_stream(r, location.stream_number);
            // The index within the stream comes from the cross-reference entry, so it is checked
            // against the header's length and then against the object number found there.
            if (index.failed || location.index >= index.pairs.size() ||
                index.pairs[location.index].first != number)
                return std::nullopt;
            PdfLexer lexer =
                PdfLexer::over(index.decoded, index.pairs[location.index].second, r.budget);
            if (lexer.position > lexer.data.size()) return std::nullopt;
            PdfNode object;
            const bool parsed = parse_node(lexer, 0, r.arena, object);
            if (lexer.exceeded) {
                r.budget.exceeded = true;
                return std::nullopt;
            }
            // The charge comes before the test of `parsed`, so an attempt that fails is paid for
            // too.
            if (!r.budget.charge_cursor(lexer.object_count, lexer.memory_used)) return std::nullopt;
            if (!parsed) return std::nullopt;
            return object;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PdfNode> resolve_node(PdfResolver& r, const PdfNode& node) {
    if (node.kind != PdfKind::Reference) return node;
    std::uint32_t number = node.reference().number;
    // The fixed number of lookups also ends reference cycles: if 5 leads to 6 and 6 back to 5, the
    // result is none after seven steps.
    for (int i = 0; i < kMaxLookups; ++i) {
        auto found = lookup(r, number);
        if (!found) return std::nullopt;
        if (found->kind != PdfKind::Reference) return found;
        number = found->reference().number;
    }
    return std::nullopt;
}

std::optional<PdfObject> resolve(PdfResolver& r, const PdfObject& object) {
    // A direct object is returned without touching the arena or the budget.
    if (object.kind != PdfKind::Reference) return object;
    const auto node = resolve_node(r, to_node(object, r.arena));
    if (!node) return std::nullopt;
    return to_object(*node);
}

// Gives the larger of the highest known number plus one and the trailer's /Size. With 41 as the
// highest, /Size 40 gives 42 and /Size 50 gives 50. Free entries count as known numbers.
std::uint32_t next_object_number(const LocationMap& map, const PdfDictionary& trailer) {
    std::uint64_t next = 0;
    if (!map.empty()) {
        std::uint32_t largest = 0;
        for (const auto& [number, location] : map) largest = std::max(largest, number);
        // The addition is done in 64 bits, so the highest 32-bit number does not wrap round to 0.
        next = std::min<std::uint64_t>(std::uint64_t{largest} + 1, 0xFFFF'FFFFu);
    }
    // A /Size that is negative or too large for 32 bits is ignored.
    if (const auto size = direct_integer(trailer, "Size");
        size && *size >= 0 && *size <= 0xFFFF'FFFFll)
        next = std::max<std::uint64_t>(next, static_cast<std::uint64_t>(*size));
    return static_cast<std::uint32_t>(next);
}

}  // namespace ostrel::print
