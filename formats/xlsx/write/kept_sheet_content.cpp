// formats/xlsx/write/kept_sheet_content.cpp — writing a sheet's kept content.
#include "formats/xlsx/write/kept_sheet_content.h"

#include <array>

#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_utf8.h"
#include "formats/xlsx/passthrough/relationship_ids.h"
#include "formats/xlsx/passthrough/vml_text.h"
#include "formats/xlsx/write/kept_part_names.h"

namespace calvix::xlsx {

namespace {

// Writes one sheet's kept content back in steps that share a SheetKeptState. sheet_kept_state has
// to run first, since it copies the parts and fills the name and id maps the later steps read;
// without kept content its kept pointer stays null and they add nothing of their own. A kept VML
// drawing goes either into a part of its own, through write_kept_vml_drawing, or into the
// generated note shapes, through merge_kept_vml. absolute_path_parts is independent of that state
// and splits a Windows path into a root and its components.
constexpr std::string_view kVmlType = "application/vnd.openxmlformats-officedocument.vmlDrawing";

std::optional<std::string> mapped(const SheetKeptState& state, std::string_view id) {
    const auto it = state.relationship_ids.find(std::string(id));
    if (it == state.relationship_ids.end()) return std::nullopt;
    return it->second;
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

SheetKeptState sheet_kept_state(const model::Sheet& sheet, RelationshipList& sheet_rels,
                                PackageParts& package) {
    SheetKeptState state;
    const KeptContent* kept = kept_content_of(sheet.kept_parts);
    if (!kept) return state;
    // Parts come before relationships, because an internal relationship is added only if its
    // target already has a new name in this map.
    state.part_names = copy_kept_parts(package, kept->parts);
    state.relationship_ids =
        readd_kept_relationships(sheet_rels, kept->relationships, state.part_names);
    // A borrowed pointer into the sheet's kept content, so the state must not outlive that
    // content.
    state.kept = kept;
    return state;
}

std::optional<std::string> kept_page_setup_rel_id(const SheetKeptState& state) {
    if (!state.kept) return std::nullopt;
    // For pageSetup the entry's xml is itself looked up as the old relationship id, not searched
    // as markup. The first such entry decides, even when its id has no new one.
    for (const KeptElement& e : state.kept->elements)
        if (e.name == "pageSetup") return mapped(state, e.xml);
    return std::nullopt;
}

std::string kept_sheet_elements_xml(const SheetKeptState& state) {
    std::string out;
    if (!state.kept) return out;
    const auto map = [&](std::string_view id) { return mapped(state, id); };
    // The worksheet schema fixes the sequence of its child elements, so they are written in this
    // order whatever order they were kept in.
    constexpr std::array<std::string_view, 4> kOrder = {"legacyDrawingHF", "picture", "oleObjects",
                                                        "controls"};
    for (std::string_view name : kOrder) {
        for (const KeptElement& e : state.kept->elements) {
            if (e.name != name) continue;
            if (auto xml = rewrite_relationship_ids(e.xml, map)) out += *xml;
        }
    }
    return out;
}

void write_kept_relationships(const SheetKeptState& state,
                              std::span<const Relationship> relationships,
                              std::string_view part_name, PackageParts& package) {
    // Without relationships no relationships part is added at all.
    if (relationships.empty()) return;
    package.add(rels_part_name(part_name), kept_relationships_xml(relationships, state.part_names));
}

std::optional<std::string> write_kept_vml_drawing(const SheetKeptState& state,
                                                  RelationshipList& sheet_rels,
                                                  PackageParts& package) {
    if (!state.kept || !state.kept->vml_drawing) return std::nullopt;
    const KeptPart& vml = *state.kept->vml_drawing;
    // The name is claimed first because it may differ from the kept one, and both the
    // relationships part and the sheet's target are derived from it.
    const std::string name = claim_part_name(package.part_names, vml.name);
    package.add(name, std::string(vml.bytes()), kVmlType);
    write_kept_relationships(state, vml.relationships, name, package);
    return add_relationship(sheet_rels, "vmlDrawing", "/" + name);
}

std::string merge_kept_vml(const SheetKeptState& state, std::string_view generated,
                           std::string_view notes_part_name, PackageParts& package) {
    if (!state.kept || !state.kept->vml_drawing) return std::string(generated);
    const KeptPart& vml = *state.kept->vml_drawing;
    // The merged text is returned for the notes part, so the kept drawing's relationships are
    // written beside that part and not under the drawing's old name. Their ids are unchanged,
    // which keeps references in the kept markup matching.
    write_kept_relationships(state, vml.relationships, notes_part_name, package);
    return merge_note_shapes(lossy_utf8(vml.bytes()), generated);
}

// Returns none for a path that is not absolute. For "C:\a\.\b\..\c.xlsx" the root is "C:\"; a is
// pushed, "." skipped, b pushed and removed again by "..", and c.xlsx pushed, leaving a, c.xlsx.
std::optional<std::pair<std::string, std::vector<std::string>>> absolute_path_parts(
    std::string_view path) {
    std::string root;
    std::size_t i = 0;
    // Tested before the UNC case, which would otherwise match these prefixes too, as they also
    // begin with two separators. For "\\?\C:\x" the search from index 4 stops at 6, so the root is
    // "\\?\C:" before its closing backslash is added.
    if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) {
        // Verbatim or device prefix: the prefix runs to the next separator.
        const std::size_t end = path.find('\\', 4);
        if (end == std::string_view::npos) return std::nullopt;
        root.append(path.substr(0, end));
        i = end;
    } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        // UNC: \\server\share
        const std::size_t server_end = path.find_first_of("\\/", 2);
        // A missing or empty server name makes the path unusable; the share is checked likewise
        // below.
        if (server_end == std::string_view::npos || server_end == 2) return std::nullopt;
        std::size_t share_end = path.find_first_of("\\/", server_end + 1);
        // The share may end the path: "\\srv\docs" gives the root "\\srv\docs\" and no parts.
        if (share_end == std::string_view::npos) share_end = path.size();
        if (share_end == server_end + 1) return std::nullopt;
        root.append(path.substr(0, share_end));
        i = share_end;
    } else if (path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':') {
        root.append(path.substr(0, 2));
        i = 2;
    } else {
        return std::nullopt;
    }
    // "C:" and "C:x" end up here and give none, since a drive without a separator is relative to
    // that drive's current folder.
    if (i >= path.size() || !is_separator(path[i])) {
        // A UNC share is rooted by itself; a drive or verbatim prefix needs a root.
        if (!(root.size() >= 2 && is_separator(root[0]) && is_separator(root[1]) &&
              !root.starts_with("\\\\?\\") && !root.starts_with("\\\\.\\")))
            return std::nullopt;
    }
    root += '\\';
    std::vector<std::string> parts;
    while (i < path.size()) {
        while (i < path.size() && is_separator(path[i])) ++i;
        std::size_t end = i;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view part = path.substr(i, end - i);
        i = end;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to remove, so a surplus ".." is ignored and the result
            // cannot climb above it.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(lossy_utf8(part));
    }
    return std::pair(std::move(root), std::move(parts));
}

}  // namespace calvix::xlsx
