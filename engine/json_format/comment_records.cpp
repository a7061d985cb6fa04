// engine/json_format/comment_records.cpp — comments, notes and hyperlinks,
// and the address maps that hold them.
#include "engine/json_format/comment_records.h"

#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {

namespace {

// Moves comments, notes and hyperlinks between JSON and the model, one record at a time or as
// whole maps keyed by cell address. The map readers pass their record reader to read_address_map,
// which fills the result directly while the keys are in order and otherwise gathers the members
// and settles duplicates. The map writers go through write_address_map in the same way, and the
// templates below it serve both the text writer and the value writer. Unlike the tooltip, some
// empty parts of a comment leave their key out altogether.
constexpr std::string_view kNoteRecord = "a note's box";

// Column and row are signed and may be negative, while the pixel offsets are unsigned 32-bit
// numbers. write_corner uses the matching signed and unsigned calls, so each value returns as it
// was.
JsonResult<model::NoteCorner> read_note_corner(JsonReader& reader) {
    model::NoteCorner corner;
    auto status = read_record(reader, keys::kNoteCorner, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(corner.col, reader.read_i64());
            case 1:
                return assign(corner.col_px, reader.read_u32());
            case 2:
                return assign(corner.row, reader.read_i64());
            default:
                return assign(corner.row_px, reader.read_u32());
        }
    });
    return finish_record(std::move(status), std::move(corner));
}

// The size is an array of two numbers, not an object, so only position tells them apart;
// write_comment_to has to write first and second in this order.
JsonResult<std::pair<double, double>> read_size(JsonReader& reader) {
    std::pair<double, double> size;
    auto status = read_pair(
        reader, [&] { return assign(size.first, reader.read_f64()); },
        [&] { return assign(size.second, reader.read_f64()); });
    return finish_record(std::move(status), std::move(size));
}

// Both corners are read as plain records, but the size may be empty. The writer then leaves its
// key out.
JsonResult<model::NoteBox> read_note_box(JsonReader& reader) {
    model::NoteBox box;
    auto status = read_record(reader, keys::kNoteBox, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(box.from, read_note_corner(reader));
            case 1:
                return assign(box.to, read_note_corner(reader));
            default:
                return read_optional(reader, box.size_pt, [&] { return read_size(reader); });
        }
    });
    return finish_record(std::move(status), std::move(box));
}

// A reply is the array [author, text]. The author is stored through assign, while the text needs
// its own steps because it becomes a SharedText.
JsonResult<model::CommentReply> read_reply(JsonReader& reader) {
    model::CommentReply reply;
    auto status = read_pair(
        reader, [&] { return assign(reply.first, reader.read_text()); },
        [&]() -> JsonStatus {
            // The view is turned into a SharedText at once, before the reader goes on, and without
            // a std::string in between. A failed read must return first, as there is no view to
            // take then.
            auto text = reader.read_text_view();
            if (!text) return std::unexpected(std::move(text.error()));
            reply.second = model::SharedText(*text);
            return {};
        });
    return finish_record(std::move(status), std::move(reply));
}

// The members of an address map by their key text (a key given twice keeps
// the later value), then each key read as a cell; the later key text in byte
// order wins a cell named twice.
template <class Record, class Read>
JsonResult<std::map<CellRef, Record>> read_address_map(JsonReader& reader, Read read) {
    // Tested before opening, so that an array or a number in this place is reported as a wrong
    // type with a map expected.
    if (reader.peek() != '{') return std::unexpected(reader.wrong_type(json_type::kMap));
    if (auto opened = reader.open(); !opened) return std::unexpected(std::move(opened.error()));
    struct Entry {
        std::string text;
        std::optional<CellRef> cell;
        Record record;
    };
    // As written, every key is a cell and the cells come in ascending order:
    // then the rules above give the records in the order read, and each goes
    // straight into the map. Only the key texts are kept aside, for the first
    // key that breaks that order: from there on the members are gathered and
    // the rules applied to all of them.
    std::map<CellRef, Record> by_cell;
    // Runs parallel to by_cell: texts[i] is the key of the i-th record in the map. That holds
    // because a record is added only at the map's end, and each addition pushes one text.
    std::vector<std::string> texts;
    std::vector<Entry> entries;
    bool in_order = true;
    // The flag is cleared in the loop header, so the continue on the ordered path clears it too.
    for (bool first = true;; first = false) {
        std::string_view key_view;
        auto more = reader.next_key(first, key_view);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        // The key is needed after the record has been read, so it gets its own copy here and does
        // not rest on a view from the reader.
        std::string key(key_view);
        if (auto ok = reader.colon(); !ok) return std::unexpected(std::move(ok.error()));
        auto record = read();
        if (!record) return std::unexpected(std::move(record.error()));
        // A key that is no cell does not stop the loop; it only ends the ordered path. The error
        // comes after the closing brace, so a malformed record further on is reported before a bad
        // key.
        const std::optional<CellRef> cell = parse_cell_ref(key);
        if (in_order) {
            // The comparison is strict, so a repeated cell leaves the ordered path as well. With
            // "A1" followed by "a1" the second cell is equal, not greater, and both records go to
            // the general rules.
            if (cell && (by_cell.empty() || std::prev(by_cell.end())->first < *cell)) {
                // The new cell is greater than all others, so the end is the exact place for it
                // and the hint spares the search.
                by_cell.emplace_hint(by_cell.end(), *cell, std::move(*record));
                texts.push_back(std::move(key));
                continue;
            }
            // Happens once. After "A1" and "C3", the key "B2" leads here: the two kept records
            // move into entries with their texts, and "B2" follows below. Later members go
            // straight to entries, even if they are in order again.
            in_order = false;
            entries.reserve(texts.size() + 1);
            std::size_t i = 0;
            for (auto& [at, kept] : by_cell)
                entries.push_back({std::move(texts[i++]), at, std::move(kept)});
            // The records have been moved out, so the map must be emptied before it is built again
            // from by_text.
            by_cell.clear();
        }
        entries.push_back({std::move(key), cell, std::move(*record)});
    }
    reader.close();
    if (in_order) return by_cell;
    // Sorting by key text does two jobs: equal texts meet in one slot, and the loop after it runs
    // in byte order whatever the order of the file.
    std::map<std::string, Record, std::less<>> by_text;
    // Entries are still in the order read, so insert_or_assign leaves the later record for a text
    // given twice.
    for (Entry& entry : entries)
        by_text.insert_or_assign(std::move(entry.text), std::move(entry.record));
    // For "a1", "A1" and "$A$1" the byte order is "$A$1", "A1", "a1". Each overwrites the one
    // before, so the record of "a1" stays, wherever it stood in the input. With several bad keys,
    // the first in byte order is the one named in the error.
    for (auto& [text, record] : by_text) {
        const auto cell = parse_cell_ref(text);
        if (!cell) return std::unexpected(reader.error("invalid cell reference `" + text + "`"));
        by_cell.insert_or_assign(*cell, std::move(record));
    }
    return by_cell;
}

template <class Writer>
void write_corner(Writer& writer, const model::NoteCorner& corner) {
    writer.begin_object();
    writer.key("col");
    writer.i64(corner.col);
    writer.key("col_px");
    writer.u64(corner.col_px);
    writer.key("row");
    writer.i64(corner.row);
    writer.key("row_px");
    writer.u64(corner.row_px);
    writer.end_object();
}

// The keys up to visible are written for every comment. The four conditional ones, dates,
// note_box, size_pt and author_line, appear only when they have something to say.
template <class Writer>
void write_comment_to(Writer& writer, const model::Comment& comment) {
    writer.begin_object();
    writer.key("author");
    writer.string(comment.author);
    writer.key("text");
    writer.string(comment.text.view());
    writer.key("replies");
    writer.begin_array();
    // Each reply becomes a two-element array, author first, which is the order read_reply relies
    // on.
    for (const auto& [author, text] : comment.replies) {
        writer.begin_array();
        writer.string(author);
        writer.string(text.view());
        writer.end_array();
    }
    writer.end_array();
    writer.key("threaded");
    writer.boolean(comment.threaded);
    writer.key("resolved");
    writer.boolean(comment.resolved);
    writer.key("visible");
    writer.boolean(comment.visible);
    // An empty list of dates writes no key at all, unlike replies, which are written as an empty
    // array.
    if (!comment.dates.empty()) {
        writer.key("dates");
        writer.begin_array();
        for (const std::string& date : comment.dates) writer.string(date);
        writer.end_array();
    }
    if (comment.note_box) {
        const model::NoteBox& box = *comment.note_box;
        writer.key("note_box");
        writer.begin_object();
        writer.key("from");
        write_corner(writer, box.from);
        writer.key("to");
        write_corner(writer, box.to);
        if (box.size_pt) {
            writer.key("size_pt");
            writer.begin_array();
            writer.number(box.size_pt->first, kNoteRecord);
            writer.number(box.size_pt->second, kNoteRecord);
            writer.end_array();
        }
        writer.end_object();
    }
    // Only false is written; a comment without this key stands for true. Writing it when true
    // would add the key to nearly unchanged records.
    if (!comment.author_line) {
        writer.key("author_line");
        writer.boolean(false);
    }
    writer.end_object();
}

template <class Writer>
void write_hyperlink_to(Writer& writer, const model::Hyperlink& link) {
    writer.begin_object();
    writer.key("target");
    writer.string(link.target);
    writer.key("tooltip");
    if (link.tooltip) {
        writer.string(*link.tooltip);
    } else {
        writer.null();
    }
    writer.key("external");
    writer.boolean(link.external);
    writer.end_object();
}

// Takes the record writer as a parameter, so comments and hyperlinks share the key handling. The
// map yields its cells in ascending order, which is what lets read_address_map stay on its direct
// path when the text is read back.
template <class Writer, class Record, class Write>
void write_address_map(Writer& writer, const std::map<CellRef, Record>& map, Write write) {
    writer.begin_object();
    for (const auto& [cell, record] : map) {
        writer.key(cell.to_a1());
        write(writer, record);
    }
    writer.end_object();
}

}  // namespace

// Cases follow the positions in keys::kComment. A reply list, a note box and its corners are read
// by the helpers above, and an error in one of them ends the comment.
JsonResult<model::Comment> read_comment(JsonReader& reader) {
    model::Comment comment;
    auto status = read_record(reader, keys::kComment, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(comment.author, reader.read_text());
            case 1: {
                auto text = reader.read_text_view();
                if (!text) return std::unexpected(std::move(text.error()));
                comment.text = model::SharedText(*text);
                return {};
            }
            case 2:
                return assign(comment.replies, read_list<model::CommentReply>(
                                                   reader, [&] { return read_reply(reader); }));
            case 3:
                return assign(comment.threaded, reader.read_bool());
            case 4:
                return assign(comment.resolved, reader.read_bool());
            case 5:
                return assign(comment.visible, reader.read_bool());
            case 6:
                return assign(comment.dates,
                              read_list<std::string>(reader, [&] { return reader.read_text(); }));
            case 7:
                return read_optional(reader, comment.note_box,
                                     [&] { return read_note_box(reader); });
            default:
                return assign(comment.author_line, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(comment));
}

JsonResult<model::Hyperlink> read_hyperlink(JsonReader& reader) {
    model::Hyperlink link;
    auto status = read_record(reader, keys::kHyperlink, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(link.target, reader.read_text());
            case 1:
                return read_optional(reader, link.tooltip, [&] { return reader.read_text(); });
            default:
                return assign(link.external, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(link));
}

// The record type is named explicitly because read_address_map cannot deduce it from the callback
// alone.
JsonResult<model::CommentMap> read_comment_map(JsonReader& reader) {
    return read_address_map<model::Comment>(reader, [&] { return read_comment(reader); });
}

JsonResult<model::HyperlinkMap> read_hyperlink_map(JsonReader& reader) {
    return read_address_map<model::Hyperlink>(reader, [&] { return read_hyperlink(reader); });
}

// The generic lambda lets write_address_map hand on whichever writer it was given, so this body is
// the same for both overloads.
void write_comment_map(JsonWriter& writer, const model::CommentMap& comments) {
    write_address_map(writer, comments, [](auto& w, const auto& c) { write_comment_to(w, c); });
}
void write_comment_map(JsonValueWriter& writer, const model::CommentMap& comments) {
    write_address_map(writer, comments, [](auto& w, const auto& c) { write_comment_to(w, c); });
}
void write_hyperlink_map(JsonWriter& writer, const model::HyperlinkMap& links) {
    write_address_map(writer, links, [](auto& w, const auto& l) { write_hyperlink_to(w, l); });
}
void write_hyperlink_map(JsonValueWriter& writer, const model::HyperlinkMap& links) {
    write_address_map(writer, links, [](auto& w, const auto& l) { write_hyperlink_to(w, l); });
}

// Runs the map's own record writer on a fresh JsonValueWriter and takes the finished value out of
// it, so a single comment has the same keys as one inside a map.
nlohmann::json comment_to_json_value(const model::Comment& comment) {
    JsonValueWriter writer;
    write_comment_to(writer, comment);
    return writer.take();
}

nlohmann::json hyperlink_to_json_value(const model::Hyperlink& link) {
    JsonValueWriter writer;
    write_hyperlink_to(writer, link);
    return writer.take();
}

}  // namespace calvix::engine
