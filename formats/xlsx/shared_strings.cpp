// formats/xlsx/shared_strings.cpp — the shared-strings step.
#include "formats/xlsx/shared_strings.h"

#include <unordered_map>

#include "core/cell_text_limit.h"
#include "core/text_blocks.h"
#include "formats/shared/xml/string_item.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/import_ops.h"

namespace calvix::xlsx {

namespace {

// Parts from this size on have their text blocks made ahead.
constexpr std::uint64_t kSuppliedPartBytes = std::uint64_t{1} << 20;

struct Gathered {
    std::vector<model::PhoneticString> phonetics;
    std::size_t dropped_runs = 0;
    // Some item's text was longer than a cell holds and was cut.
    bool cut = false;
};

// The sink of the streamed si elements.
void read_shared_string_item(SharedTexts& table, TextBlocks& blocks, Gathered& gathered,
                             const XmlElement& si) {
    std::string text = string_item_text(si);
    // Cut before the readings, which must lie within the text kept.
    gathered.cut = cut_to_cell_text_limit(text) || gathered.cut;
    std::size_t rph = 0;
    for (const XmlElement& c : si.children) {
        if (c.name == "rPh") ++rph;
    }
    PhoneticReading reading = read_phonetic_runs(si, text);
    if (rph > reading.runs.size()) gathered.dropped_runs += rph - reading.runs.size();
    if (!reading.runs.empty() || reading.props) {
        gathered.phonetics.push_back({text, std::move(reading.runs), std::move(reading.props)});
    }
    table.push(blocks.text(text));
}

// One reading per text: the first wins; a later different one is counted.
std::vector<model::PhoneticString> keep_first_readings(std::vector<model::PhoneticString>&& all,
                                                       std::size_t& conflicts) {
    std::vector<model::PhoneticString> kept;
    std::unordered_map<std::string, std::size_t> by_text;
    for (model::PhoneticString& p : all) {
        const auto it = by_text.find(p.text);
        if (it == by_text.end()) {
            by_text.emplace(p.text, kept.size());
            kept.push_back(std::move(p));
        } else if (!(kept[it->second] == p)) {
            ++conflicts;
        }
    }
    return kept;
}

}  // namespace

calvix::Expected<void, XlsxError> read_shared_strings_part(
    Package& package, std::string_view name, SharedTexts& table, ImportNotes& notes,
    std::vector<model::PhoneticString>& phonetics, const std::atomic<bool>& stop) {
    Gathered gathered;
    // The texts are laid out in shared blocks, not an allocation each: a
    // table of short distinct texts (codes, identifiers) is mostly their
    // allocations, and the cells of the workbook share them to the end.
    TextBlocks blocks;
    // A large part's texts take megabytes of fresh blocks, whose pages are
    // better mapped on another core than on this one, which the sheets'
    // readers wait for. The size is the archive's word, only a hint.
    if (package.declared_size(name).value_or(0) >= kSuppliedPartBytes) blocks.supply_ahead();
    const std::string_view names[] = {"si"};
    auto sink = [&](XmlElement&& si) -> calvix::Expected<void, XlsxError> {
        read_shared_string_item(table, blocks, gathered, si);
        return {};
    };
    // Items stream from the inflating part: only the current one is a tree,
    // and plain ones are read from the bytes without one.
    std::string raw;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        std::string_view text;
        const RawScan scan = scan_string_item(bytes, bounds, raw, text);
        if (scan.kind == RawScan::Taken) {
            const std::string_view kept = within_cell_text_limit(text);
            gathered.cut = kept.size() != text.size() || gathered.cut;
            table.push(blocks.text(kept));
        }
        return scan;
    };
    XmlStreamParser parser(names, sink, scanner);
    auto read =
        package.stream_part(name, package.limits().max_part_bytes, [&](std::string_view piece) {
            return !stop.load(std::memory_order_relaxed) && parser.feed(piece);
        });
    if (!read) return std::unexpected(std::move(read.error()));
    auto root = parser.finish();
    if (!root) {
        push_import_note_owned(notes, "shared strings are damaged (" + root.error().message +
                                          "); kept " + std::to_string(table.size()) + " strings");
    }
    if (gathered.cut) push_import_note(notes, kCellTextCutNote);
    if (gathered.dropped_runs > 0) {
        push_import_note_owned(notes, "shared strings: " + std::to_string(gathered.dropped_runs) +
                                          " phonetic runs were dropped (bad sb/eb or no reading)");
    }
    std::size_t conflicts = 0;
    phonetics = keep_first_readings(std::move(gathered.phonetics), conflicts);
    if (conflicts > 0) {
        push_import_note_owned(
            notes, "shared strings: " + std::to_string(conflicts) +
                       " phonetic readings were dropped because another <si> with the same text "
                       "already had one");
    }
    return {};
}

calvix::Expected<void, XlsxError> read_shared_strings(
    XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels) {
    const PartRelationship* rel = find_relationship(workbook_rels, "sharedStrings");
    if (!rel) return {};
    if (!ctx.package.has_part(rel->target)) {
        ctx.note("missing part " + rel->target);
        return {};
    }
    const std::atomic<bool> going_on{false};
    return read_shared_strings_part(ctx.package, rel->target, ctx.shared_strings, ctx.notes,
                                    ctx.phonetics, going_on);
}

}  // namespace calvix::xlsx
