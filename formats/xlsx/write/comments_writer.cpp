// formats/xlsx/write/comments_writer.cpp — comments, threaded comments and note boxes.
#include "formats/xlsx/write/comments_writer.h"

#include <algorithm>
#include <limits>

#include "core/limits.h"
#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/doc_parts_xml.h"
#include "model/objects/comment.h"

namespace calvix::xlsx {

namespace {

// Ends in a line feed, so the root element of each part starts on a line of its own.
constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string cell_text(const CellRef& at) {
    std::string out;
    push_cell_ref(out, at.row, at.col);
    return out;
}

// The one test of whether a cell has a thread; null means a plain note. The pointer leads into
// `ids`, so it holds only while that map is left unchanged.
const std::string* first_id(const ThreadIds& ids, const CellRef& at) {
    const auto found = ids.find(at);
    return found == ids.end() || found->second.empty() ? nullptr : &found->second.front();
}

// A threaded comment is listed under "tc=" and its thread id in place of its author's name, the
// mark by which Excel ties the legacy note to the thread. Since ids are unique, each such comment
// has an author entry of its own.
std::string legacy_author(const ThreadIds& ids, const CellRef& at, const model::Comment& c) {
    if (const std::string* id = first_id(ids, at)) return "tc=" + *id;
    return c.author;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// yyyy-mm-ddThh:mm:ss followed only by digits and + - . : Z, 19 to 40 long.
bool is_timestamp(std::string_view text) {
    if (text.size() < 19 || text.size() > 40) return false;
    // In the pattern `d` stands for any digit and every other character for itself. Only the shape
    // is tested, so month 99 passes, while a date without a time fails on length.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == 'd' ? !is_digit(text[i]) : text[i] != kShape[i]) return false;
    }
    return std::all_of(text.begin() + 19, text.end(), [](char c) {
        return is_digit(c) || c == '+' || c == '-' || c == '.' || c == ':' || c == 'Z';
    });
}

// The position in `persons` is the person's identity, and equal names share one. Entries may be
// appended but not moved, because parts already written hold ids made from these positions.
std::size_t person_index(std::vector<std::string>& persons, const std::string& name) {
    const auto found = std::find(persons.begin(), persons.end(), name);
    if (found != persons.end()) return static_cast<std::size_t>(found - persons.begin());
    persons.push_back(name);
    return persons.size() - 1;
}

// Writes one corner of a note's anchor: column, pixels into it, row, pixels into it. The corner's
// column and row are offsets from the comment's cell, so a box keeps its place relative to that
// cell.
void push_corner(std::string& out, const CellRef& at, const model::NoteCorner& corner) {
    // Two clamps do two jobs: the inner one holds the offset within 2^40 either way so that the
    // sum cannot overflow, the outer one keeps the result on the sheet. An offset of -3 from
    // column 1 gives -2, which becomes 0. The final value is never negative, so the cast to
    // unsigned below loses nothing.
    const std::int64_t col =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(at.col) +
                                     std::clamp<std::int64_t>(corner.col, -(1ll << 40), 1ll << 40),
                                 0, kLastCol);
    const std::int64_t row =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(at.row) +
                                     std::clamp<std::int64_t>(corner.row, -(1ll << 40), 1ll << 40),
                                 0, kLastRow);
    push_decimal(out, static_cast<std::uint64_t>(col));
    out += ", ";
    push_decimal(out, corner.col_px);
    out += ", ";
    push_decimal(out, static_cast<std::uint64_t>(row));
    out += ", ";
    push_decimal(out, corner.row_px);
}

// The box for a comment that has none of its own. Its corners are offsets, so one default serves
// every cell.
model::NoteBox default_note_box() {
    model::NoteBox box;
    box.from = model::NoteCorner{1, 15, 0, 2};
    box.to = model::NoteCorner{3, 15, 4, 16};
    return box;
}

}  // namespace

// Plain notes get no entry, so an empty result means a sheet without threads, and the other
// writers rely on that. Build the map once per save and pass the same one to both comment parts,
// since the legacy note and the thread must carry equal ids.
ThreadIds thread_ids(const model::Sheet& sheet, std::size_t sheet_index) {
    ThreadIds out;
    // Runs across the whole sheet and does not restart at each cell. A first thread with two
    // replies takes 1 to 3 and the next thread starts at 4; on the sheet with index 2 the first id
    // is {00000002-0000-4000-8001-000000000001}.
    std::uint64_t counter = 0;
    for (const auto& [at, comment] : *sheet.comments) {
        if (!comment.threaded) continue;
        std::vector<std::string>& ids = out[at];
        // The bound is inclusive: one id for the comment itself plus one for each reply.
        for (std::size_t k = 0; k <= comment.replies.size(); ++k) {
            ++counter;
            std::string id = "{";
            push_hex_digits(id, static_cast<std::uint32_t>(sheet_index), 8);
            id += "-0000-4000-8001-";
            push_hex_digits(id, counter, 12);
            id += '}';
            ids.push_back(std::move(id));
        }
    }
    return out;
}

// Works in two passes because the author list comes before the comments that index into it. Both
// passes must get their author from legacy_author with the same ids, or the search in the second
// would miss.
std::string write_comments_part(const model::Sheet& sheet, const ThreadIds& ids) {
    std::vector<std::string> authors;
    for (const auto& [at, comment] : *sheet.comments) {
        std::string author = legacy_author(ids, at, comment);
        if (std::find(authors.begin(), authors.end(), author) == authors.end()) {
            authors.push_back(std::move(author));
        }
    }
    std::string out(kDeclaration);
    // The revision namespace is needed only for the xr:uid of threaded comments. It is marked
    // ignorable so that a reader that does not know it can skip the attribute instead of rejecting
    // the part.
    out += ids.empty()
               ? "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               : "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                 "mc:Ignorable=\"xr\" "
                 "xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\">";
    out += "<authors>";
    for (const std::string& author : authors) {
        out += "<author>";
        out += escape_xml_text(author);
        out += "</author>";
    }
    out += "</authors><commentList>";
    for (const auto& [at, comment] : *sheet.comments) {
        // A note has no replies, so they are folded into its text, one line each: "Check this"
        // answered by Ann with "Done" becomes "Check this", a line feed and "Ann: Done".
        std::string text(comment.text.view());
        for (const auto& [author, reply] : comment.replies) {
            text += '\n';
            text += author;
            text += ": ";
            text += reply.view();
        }
        const std::string author = legacy_author(ids, at, comment);
        // The first pass has listed every author, so the search finds one, and its position
        // counting from 0 is the authorId.
        const auto position = std::find(authors.begin(), authors.end(), author) - authors.begin();
        out += "<comment ref=\"";
        out += cell_text(at);
        out += "\" authorId=\"";
        push_decimal(out, static_cast<std::uint64_t>(position));
        out += '"';
        if (const std::string* id = first_id(ids, at)) {
            out += " shapeId=\"0\" xr:uid=\"";
            out += *id;
            out += '"';
        }
        out += "><text>";
        // A note shows its author's line in bold above its text; other
        // programs show only what the text holds, so the line is its first
        // run. A note read without that line is saved without it, and a blank
        // author (some programs write one) has no line.
        if (!first_id(ids, at) && comment.author_line &&
            !trim_white_space(comment.author).empty()) {
            out += "<r><rPr><b/></rPr>";
            out += text_element_xml(comment.author + ":");
            out += "</r>";
            // The line feed opens the second run, so the text starts below the bold author line
            // instead of on it.
            text.insert(0, 1, '\n');
        }
        out += "<r>";
        out += text_element_xml(text);
        out += "</r></text></comment>";
    }
    out += "</commentList></comments>";
    return out;
}

// Walks the threads rather than the comments, so plain notes are passed over. `persons` is shared
// by the caller across sheets, so an author met on an earlier sheet keeps the same person id here.
std::string write_threaded_comments_part(const model::Sheet& sheet, const ThreadIds& ids,
                                         std::vector<std::string>& persons) {
    std::string out(kDeclaration);
    out +=
        "<ThreadedComments "
        "xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
        "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const auto& [at, thread] : ids) {
        // These two guards cover an id map that does not match the sheet: a cell without a comment
        // is skipped, and the shorter of the id list and the message list sets how many messages
        // are written.
        const auto found = sheet.comments->find(at);
        if (found == sheet.comments->end()) continue;
        const model::Comment& comment = found->second;
        const std::size_t messages = std::min(thread.size(), comment.replies.size() + 1);
        for (std::size_t k = 0; k < messages; ++k) {
            // Message 0 is the comment itself and message k is reply k - 1. The dates and the
            // thread ids use the message number directly, so they sit one place ahead of the
            // replies.
            const std::string& author = k == 0 ? comment.author : comment.replies[k - 1].first;
            const std::string_view text =
                k == 0 ? comment.text.view() : comment.replies[k - 1].second.view();
            out += "<threadedComment ref=\"";
            out += cell_text(at);
            out += '"';
            // A missing or misshapen date drops only the attribute; the message itself is still
            // written.
            if (k < comment.dates.size() && is_timestamp(comment.dates[k])) {
                out += " dT=\"";
                out += escape_xml_attr(comment.dates[k]);
                out += '"';
            }
            out += " personId=\"";
            out += person_id(person_index(persons, author));
            out += "\" id=\"";
            out += thread[k];
            out += '"';
            // Replies all point at the first message, never at one another, so a thread is one
            // level deep. The resolved mark belongs to the thread as a whole and goes on that
            // first message alone.
            if (k > 0) {
                out += " parentId=\"";
                out += thread.front();
                out += '"';
            } else if (comment.resolved) {
                out += " done=\"1\"";
            }
            out += "><text>";
            out += escape_xml_text(text);
            out += "</text></threadedComment>";
        }
    }
    out += "</ThreadedComments>";
    return out;
}

// Draws a box for every comment, threaded or not, in the order of the sheet's map. The shape block
// is declared in the idmap and is also the base of every shape id, so the two must stay the same
// number.
std::string write_vml_notes_drawing(const model::Sheet& sheet, std::uint32_t shape_block) {
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap "
        "v:ext=\"edit\" data=\"";
    push_decimal(out, shape_block);
    out +=
        "\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" "
        "o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path "
        "gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
    std::uint64_t k = 0;
    for (const auto& [at, comment] : *sheet.comments) {
        ++k;
        const model::NoteBox box = comment.note_box.value_or(default_note_box());
        // The size in points goes into the style and the corners into the anchor; each has its own
        // fallback, so a box with corners but no size still gets a width and height.
        const auto [width, height] = box.size_pt.value_or(std::pair<double, double>{108, 59.25});
        out += "<v:shape id=\"_x0000_s";
        // Each block spans 1024 ids: block 1 starts at _x0000_s1025 and block 2 at _x0000_s2049.
        // The product is taken in 64 bits because a large block number would overflow 32.
        push_decimal(out, std::uint64_t{shape_block} * 1024 + k);
        out +=
            "\" type=\"#_x0000_t202\" "
            "style=\"position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:";
        out += format_xml_number(width);
        out += "pt;height:";
        out += format_xml_number(height);
        out += "pt;z-index:";
        push_decimal(out, k);
        out += ";visibility:";
        out += comment.visible ? "visible" : "hidden";
        out +=
            "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/><v:shadow "
            "on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/><v:textbox "
            "style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox>"
            "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>";
        push_corner(out, at, box.from);
        out += ", ";
        push_corner(out, at, box.to);
        out += "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>";
        // Row and column count from 0 here, unlike the A1 text in the comments part. They tie the
        // shape to its comment.
        push_decimal(out, at.row);
        out += "</x:Row><x:Column>";
        push_decimal(out, at.col);
        out += "</x:Column>";
        // Visibility is stated twice, in the style above and in this element, and both come from
        // the same flag.
        if (comment.visible) out += "<x:Visible/>";
        out += "</x:ClientData></v:shape>";
    }
    out += "</xml>";
    return out;
}

std::optional<std::string> write_sheet_comments(const model::Sheet& sheet, std::size_t sheet_index,
                                                const SheetKeptState& kept,
                                                RelationshipList& sheet_rels,
                                                PackageParts& package) {
    if (sheet.comments->empty()) return std::nullopt;
    // The counter stops at its largest value instead of wrapping to 0. It moves only for sheets
    // with comments, and its number is shared by the names of all the parts added below.
    if (package.comments_counter < std::numeric_limits<std::uint32_t>::max()) {
        ++package.comments_counter;
    }
    const std::uint32_t m = package.comments_counter;
    const std::string number = std::to_string(m);
    const ThreadIds ids = thread_ids(sheet, sheet_index);
    const std::string comments_part = write_comments_part(sheet, ids);
    // Without threads neither the threaded part nor its relationship is written. Writing the part
    // also fills package.persons, so the list of persons is complete only once all sheets have
    // been through here.
    if (!ids.empty()) {
        package.add("xl/threadedComments/threadedComment" + number + ".xml",
                    write_threaded_comments_part(sheet, ids, package.persons),
                    "application/vnd.ms-excel.threadedcomments+xml");
        add_relationship_by_uri(
            sheet_rels, "http://schemas.microsoft.com/office/2017/10/relationships/threadedComment",
            "../threadedComments/threadedComment" + number + ".xml");
    }
    package.add("xl/comments" + number + ".xml", comments_part,
                "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml");
    package.add_default_content_type("vml",
                                     "application/vnd.openxmlformats-officedocument.vmlDrawing");
    // Starting above max_vml_block keeps the new shape ids apart from those of blocks up to it:
    // with a maximum of 3, the first sheet with comments takes block 4. The sum is made in 64 bits
    // and then capped, so it cannot wrap.
    const std::uint64_t block = std::uint64_t{m} + package.part_names.max_vml_block;
    const auto shape_block = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(block, std::numeric_limits<std::uint32_t>::max()));
    const std::string vml_name = "xl/drawings/vmlDrawing" + number + ".vml";
    package.add(vml_name, merge_kept_vml(kept, write_vml_notes_drawing(sheet, shape_block),
                                         vml_name, package));
    add_relationship(sheet_rels, "comments", "../comments" + number + ".xml");
    // This relationship's id is kept because the worksheet must name it in its legacyDrawing
    // element; the comments part is found by relationship type alone.
    const std::string id =
        add_relationship(sheet_rels, "vmlDrawing", "../drawings/vmlDrawing" + number + ".vml");
    return "<legacyDrawing r:id=\"" + escape_xml_attr(id) + "\"/>";
}

}  // namespace calvix::xlsx
