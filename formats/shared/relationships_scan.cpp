// formats/shared/relationships_scan.cpp — reading a .rels part without its tree.
#include "formats/shared/relationships_scan.h"

#include "formats/shared/limits.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/raw_scan.h"

namespace calvix::xlsx {

// Reads a .rels part in one forward pass over its bytes and gives up with none at the first thing
// outside the expected form. scan_relationships_part checks the start, the root tag, each child
// and the end in turn, and hands each child's attributes to ReadRelationshipList. The tree reading
// fills the same list, so both build their entries by the same rules. None means declined, not
// empty: an open root with no children gives an empty list.
bool is_external_mode(std::optional<std::string_view> mode) {
    // The length test keeps the index inside the text and rules out longer values such as
    // "Externals".
    if (!mode || mode->size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        char c = (*mode)[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "external"[i]) return false;
    }
    return true;
}

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skip_space(std::string_view in, std::size_t at) {
    while (at < in.size() && is_space(in[at])) ++at;
    return at;
}

}  // namespace

void ReadRelationshipList::add(std::optional<std::string_view> id,
                               std::optional<std::string_view> type,
                               std::optional<std::string_view> target,
                               std::optional<std::string_view> mode) {
    if (!id || !target) return;
    const std::string_view uri = type.value_or("");
    const std::size_t slash = uri.rfind('/');
    PartRelationship r;
    r.id = std::string(*id);
    // A type ending in "/relationships/styles" gives "styles"; one without '/' is kept whole, and
    // a missing type gives an empty kind.
    r.kind = std::string(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
    r.external = is_external_mode(mode);
    if (r.external) {
        r.target = std::string(*target);
    } else {
        // Keyed by the target as written, so two spellings of one part are resolved separately to
        // the same name. The key is a view into the caller's text, not a copy.
        auto it = resolved_.find(*target);
        if (it == resolved_.end())
            it = resolved_.emplace(*target, resolve_part_target(folder_, *target)).first;
        r.target = it->second;
    }
    r.written_target = std::string(*target);
    list_.push_back(std::move(r));
}

std::optional<std::vector<PartRelationship>> scan_relationships_part(
    std::string_view bytes, std::optional<std::string_view> folder, std::size_t max_elements) {
    // A mark, UTF-16 or bytes that are not UTF-8 are the tree's to decode.
    if (bytes.empty() || bytes[0] != '<' || !scanned_bytes_are_utf8(bytes)) return std::nullopt;
    std::size_t at = 0;
    if (bytes.starts_with("<?")) {
        // The declaration, skipped whole as the tokenizer skips it.
        const std::size_t end = bytes.find("?>", 2);
        if (end == std::string_view::npos) return std::nullopt;
        // White space is passed over only after a declaration; a part that starts with white space
        // was declined above.
        at = skip_space(bytes, end + 2);
    }
    RawScanCursor cur(bytes, at);
    const auto ignore = [](std::string_view, std::string_view) {};
    if (cur.left() == 0 || !cur.at_tag("Relationships")) return std::nullopt;
    // Steps over '<' and the 13 letters of the name, leaving the cursor at the attributes.
    cur.advance(14);
    ScanTagEnd root_end{};
    // A self-closed root is declined too, so the loop below can count on an end tag.
    if (cur.attributes(root_end, ignore) != ScanStep::Ok || root_end != ScanTagEnd::Open) {
        return std::nullopt;
    }
    ReadRelationshipList list(folder);
    std::size_t count = 0;
    while (true) {
        // advance takes a distance while skip_space answers a position, hence the subtraction.
        cur.advance(skip_space(bytes, cur.pos()) - cur.pos());
        if (cur.left() < 2 || cur.peek(0) != '<') return std::nullopt;
        if (cur.peek(1) == '/') {
            if (cur.end_tag("Relationships") != ScanStep::Ok) return std::nullopt;
            break;
        }
        // The tree holds so many children below its root, and fails past it.
        if (!cur.at_tag("Relationship") || ++count > max_elements) return std::nullopt;
        cur.advance(13);
        std::optional<std::string_view> id, type, target, mode;
        // The first of each name, as the tree's attr() answers.
        const auto take = [&](std::string_view name, std::string_view value) {
            std::optional<std::string_view>* slot = name == "Id"           ? &id
                                                    : name == "Type"       ? &type
                                                    : name == "Target"     ? &target
                                                    : name == "TargetMode" ? &mode
                                                                           : nullptr;
            // Testing the slot rather than its text lets an empty first value hold its place
            // against a later repeat.
            if (slot && !*slot) *slot = value;
        };
        ScanTagEnd end{};
        // Only self-closed elements pass; a Relationship with a separate end tag sends the whole
        // part to the tree, and the entries gathered so far are dropped.
        if (cur.attributes(end, take) != ScanStep::Ok || end != ScanTagEnd::Empty) {
            return std::nullopt;
        }
        list.add(id, type, target, mode);
    }
    // Anything but white space after the root, even a comment, declines the part.
    if (skip_space(bytes, cur.pos()) != bytes.size()) return std::nullopt;
    return std::move(list).take();
}

}  // namespace calvix::xlsx
