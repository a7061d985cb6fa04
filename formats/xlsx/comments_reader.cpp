// formats/xlsx/comments_reader.cpp — notes, threaded comments and note boxes.
#include "formats/xlsx/comments_reader.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "formats/shared/text_lists.h"
#include "formats/shared/xml/string_item.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/style_length.h"
#include "model/objects/comment.h"

namespace calvix::xlsx {

namespace {

// The note box every note gets when nothing places it: relative to the
// note's cell, (columns, px, rows, px) of the two corners, and its size.
constexpr model::NoteCorner kDefaultFrom{1, 15, 0, 2};
constexpr model::NoteCorner kDefaultTo{3, 15, 4, 16};
// Width, then height, in points. read_anchor compares it exactly, so a box whose style gives no
// size does not count as the default one.
constexpr std::pair<double, double> kDefaultSize{108.0, 59.25};

// None when ref is missing or does not parse; both readers then skip the comment.
std::optional<CellRef> comment_cell(const XmlElement& e) {
    const auto ref = e.attr("ref");
    return ref ? parse_cell_ref(*ref) : std::nullopt;
}

// An empty author is refused, as it would otherwise match every text that begins with a colon.
bool has_author_prefix(std::string_view text, std::string_view author) {
    return !author.empty() && text.starts_with(author) &&
           text.substr(author.size()).starts_with(':');
}

// The text without "{author}:" at its start and one line feed after it.
std::string without_author_prefix(std::string text, std::string_view author) {
    if (!has_author_prefix(text, author)) return text;
    // For author "AB" and text "AB:\nCheck", cut is 3, then 4 past the line feed, leaving "Check".
    // Only one line feed goes, and a space after the colon stays in the text.
    std::size_t cut = author.size() + 1;
    if (cut < text.size() && text[cut] == '\n') ++cut;
    return text.substr(cut);
}

// A reply held back until the whole part is read, since it may stand before its parent; parent is
// the id of the comment it answers.
struct PendingReply {
    std::string parent;
    std::string author;
    std::string text;
    std::string date;
};

std::optional<std::uint32_t> child_number(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child(name);
    return child ? parse_u32_text(child->text) : std::nullopt;
}

// The box an Anchor element gives a note at `cell`; none when the anchor
// does not read, lies off the grid, or is the default box.
std::optional<model::NoteBox> read_anchor(const XmlElement& shape, const XmlElement& anchor,
                                          CellRef cell) {
    // Eight numbers: column, pixels, row, pixels for the first corner, then the same four for the
    // second.
    const auto numbers = parse_u32_list(anchor.text, ',');
    if (!numbers || numbers->size() != 8) return std::nullopt;
    const auto& n = *numbers;
    if (std::max(n[0], n[4]) > kLastCol || std::max(n[2], n[6]) > kLastRow) return std::nullopt;
    // Corners are stored relative to the note's cell and may be negative: an anchor at column 3
    // for a cell in column 5 gives -2. The casts to a signed type make that possible.
    const auto corner = [&](std::size_t i) {
        return model::NoteCorner{static_cast<std::int64_t>(n[i]) - cell.col, n[i + 1],
                                 static_cast<std::int64_t>(n[i + 2]) - cell.row, n[i + 3]};
    };
    model::NoteBox box{corner(0), corner(4), std::nullopt};
    const std::string_view style = shape.attr("style").value_or("");
    const auto width = style_length_pt(style, "width");
    const auto height = style_length_pt(style, "height");
    // The size is kept only when both lengths read; a width alone leaves it unset.
    if (width && height) box.size_pt = {{*width, *height}};
    // All three parts must match. A default box is stored as none, just like that of a note that
    // nothing places.
    if (box.from == kDefaultFrom && box.to == kDefaultTo && box.size_pt == kDefaultSize) {
        return std::nullopt;
    }
    return box;
}

// Changes a comment already in the map and never adds one, so the comment parts have to be read
// before the drawing.
void apply_note_shape(const XmlElement& shape, model::Sheet& sheet) {
    const XmlElement* data = shape.child("ClientData");
    if (!data || data->attr("ObjectType") != "Note") return;
    const auto row = child_number(*data, "Row");
    const auto col = child_number(*data, "Column");
    if (!row || !col) return;
    const CellRef cell{*row, *col};
    const auto found = sheet.comments->find(cell);
    if (found == sheet.comments->end()) return;
    // The presence of a Visible element counts, its text is not looked at. Threaded comments are
    // not shown this way, though an anchor still applies to them.
    const bool visible = data->child("Visible") && !found->second.threaded;
    const XmlElement* anchor = data->child("Anchor");
    // Leaves before write() when the shape has nothing to change.
    if (!visible && !anchor) return;
    model::Comment& comment = sheet.comments.write().at(cell);
    if (visible) comment.visible = true;
    // Assigns even when read_anchor gives none, so a box from an earlier shape is cleared.
    if (anchor) comment.note_box = read_anchor(shape, *anchor, cell);
}

}  // namespace

void read_comments_part(const XmlElement& root, model::Sheet& sheet) {
    std::vector<std::string_view> authors;
    if (const XmlElement* list = root.child("authors")) {
        for (const XmlElement& a : list->children) {
            // authorId is a position in this list, so empty names must be kept too. The views
            // point into root's text and are valid only as long as root is.
            if (a.name == "author") authors.push_back(a.text);
        }
    }
    const XmlElement* list = root.child("commentList");
    if (!list) return;
    for (const XmlElement& e : list->children) {
        if (e.name != "comment") continue;
        const auto cell = comment_cell(e);
        if (!cell) continue;
        model::Comment note;
        // With a missing or out-of-range authorId the author stays empty, and the text then keeps
        // any prefix it has.
        if (const auto id = e.attr_u32("authorId"); id && *id < authors.size()) {
            note.author = std::string(authors[*id]);
        }
        const XmlElement* text = e.child("text");
        std::string read = text ? string_item_text(*text) : std::string();
        // Needs the author set above, and must run before read is moved from on the next line.
        note.author_line = has_author_prefix(read, note.author);
        note.text = model::SharedText(without_author_prefix(std::move(read), note.author));
        sheet.comments.write()[*cell] = std::move(note);
    }
}

void read_threaded_comments(const XlsxReadContext& ctx, const XmlElement& root,
                            model::Sheet& sheet) {
    // Holds the ids of top-level comments only, so a reply that names another reply as its parent
    // finds no cell and is dropped.
    std::map<std::string, CellRef, std::less<>> cells_by_id;
    std::vector<PendingReply> replies;
    for (const XmlElement& e : root.children) {
        if (e.name != "threadedComment") continue;
        const auto cell = comment_cell(e);
        if (!cell) continue;
        std::string author;
        if (const auto person = e.attr("personId")) {
            if (const auto found = ctx.persons.find(std::string(*person));
                found != ctx.persons.end()) {
                author = found->second;
            }
        }
        const XmlElement* text_element = e.child("text");
        std::string text = text_element ? text_element->text : std::string();
        std::string date(e.attr("dT").value_or(""));
        // A reply needs a readable ref to get this far, but it is attached by parent id, not by
        // its own cell.
        if (const auto parent = e.attr("parentId")) {
            replies.push_back(
                {std::string(*parent), std::move(author), std::move(text), std::move(date)});
            continue;
        }
        if (const auto id = e.attr("id")) cells_by_id.insert_or_assign(std::string(*id), *cell);
        model::Comment comment;
        comment.author = std::move(author);
        comment.text = model::SharedText(text);
        comment.threaded = true;
        comment.resolved = e.attr_bool("done") == true;
        if (!date.empty()) comment.dates.push_back(std::move(date));
        // Replaces the whole entry, including a legacy note read earlier for the same cell. When
        // two top-level comments share a cell, the later one stays.
        sheet.comments.write()[*cell] = std::move(comment);
    }
    // Replies are appended in document order. Ids lead to cells, so replies to a comment that was
    // replaced in its cell join the one that replaced it.
    for (PendingReply& reply : replies) {
        const auto at = cells_by_id.find(reply.parent);
        if (at == cells_by_id.end() || !sheet.comments->contains(at->second)) continue;
        model::Comment& comment = sheet.comments.write().at(at->second);
        if (!reply.date.empty()) {
            // dates[0] belongs to the comment and dates[i + 1] to reply i, so gaps are filled with
            // empty dates. If the comment and its first reply have none and the second reply has
            // one, dates grows to 2 and the new date lands at index 2. This has to happen before
            // the reply is appended, while replies.size() is still its index.
            if (comment.dates.size() < comment.replies.size() + 1) {
                comment.dates.resize(comment.replies.size() + 1);
            }
            comment.dates.push_back(std::move(reply.date));
        }
        comment.replies.emplace_back(std::move(reply.author), model::SharedText(reply.text));
    }
}

// Looks through groups and other elements for shapes, but does not descend into a shape. The depth
// limit bounds the recursion.
void read_vml_note_anchors(const XmlElement& element, model::Sheet& sheet, std::size_t depth) {
    if (depth > kMaxXmlDepth) return;
    for (const XmlElement& child : element.children) {
        if (child.name == "shape") {
            apply_note_shape(child, sheet);
        } else {
            read_vml_note_anchors(child, sheet, depth + 1);
        }
    }
}

calvix::Expected<void, XlsxError> read_sheet_comments(XlsxReadContext& ctx,
                                                      std::span<const PartRelationship> rels,
                                                      model::Sheet& sheet) {
    // The outer loop runs over the kinds, so notes are read before threaded comments whatever the
    // order of the relationships; with the order reversed, a note would replace the threaded
    // comment in its cell.
    for (const std::string_view kind : {"comments", "threadedComment"}) {
        for (const PartRelationship& rel : rels) {
            if (rel.kind != kind) continue;
            auto root = read_optional_xml_part(ctx, rel.target);
            if (!root) return std::unexpected(std::move(root.error()));
            if (!*root) continue;
            if (kind == "comments") {
                read_comments_part(**root, sheet);
            } else {
                read_threaded_comments(ctx, **root, sheet);
            }
        }
    }
    // Note shapes only alter existing comments, so without any the drawings need not be read.
    if (sheet.comments->empty()) return {};
    for (const PartRelationship& rel : rels) {
        if (rel.kind != "vmlDrawing") continue;
        auto root = ctx.package.read_xml_part(rel.target);
        if (root && *root) read_vml_note_anchors(**root, sheet);
    }
    return {};
}

}  // namespace calvix::xlsx
