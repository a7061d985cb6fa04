// ostrel-libs/print/pdf/xref.h — where each object of a PDF lies: the walk
// over classic cross-reference tables, cross-reference streams and hybrid
// files from the newest section back through /Prev, and the resolution of
// references into the file and into object streams. The newest location of
// an object wins, and a free entry hides older ones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/pdf/parse_budget.h"
#include "ostrel-libs/print/pdf/pdf_node.h"
#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

struct ObjectLocation {
    enum class Kind : std::uint8_t { Free = 0, InFile = 1, InStream = 2 };
    Kind kind = Kind::Free;
    std::uint64_t offset = 0;         // InFile: the object header's byte offset
    std::uint32_t stream_number = 0;  // InStream
    std::uint32_t index = 0;          // InStream
};

using LocationMap = std::unordered_map<std::uint32_t, ObjectLocation>;

struct ObjectStreamIndex {
    bool failed = false;
    std::string decoded;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> pairs;  // number, absolute offset
};

struct XrefSections {
    PdfDictionary trailer;
    std::uint64_t startxref_offset = 0;
    bool xref_is_stream = false;
};

struct PdfResolver {
    std::string_view data;
    LocationMap locations;
    std::unordered_map<std::uint32_t, std::unique_ptr<ObjectStreamIndex>> object_streams;
    ParseBudget budget;
    // The nodes of every object resolved: they slice `data` and the decoded
    // object streams, and live as long as the resolver.
    PdfArena arena;
};

// Fills the resolver's location map; the reason on failure is "no
// cross-reference table" or "the cross-reference table is damaged".
calvix::Expected<XrefSections, std::string> read_xref_sections(PdfResolver& resolver);
bool read_xref_stream(const PdfDictionary& dictionary, std::string_view data, LocationMap& map,
                      ParseBudget& budget);
// The node itself when it is not a reference, else what the reference leads
// to (at most seven lookups), in the resolver's arena; no stream data.
std::optional<PdfNode> resolve_node(PdfResolver& resolver, const PdfNode& node);
// A deep copy of the object, or of what a reference leads to, as above.
std::optional<PdfObject> resolve(PdfResolver& resolver, const PdfObject& object);
std::uint32_t next_object_number(const LocationMap& map, const PdfDictionary& trailer);

}  // namespace ostrel::print
