// engine/json_format/workbook_file.cpp — the workbook record and the file
// entry points.
#include "engine/json_format/workbook_file.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "core/base64.h"
#include "core/json_value.h"
#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_io.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/style_records.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/workbook_records.h"
#include "engine/json_format/workbook_sheets.h"
#include "engine/limits.h"
#include "model/defined_name.h"
#include "model/limits.h"
#include "model/macros/macro.h"
#include "model/phonetic.h"
#include "model/saturating.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Reads a whole workbook from JSON text and writes it back in pieces. On reading, each field goes
// by its number to read_workbook_field, which fills the book, while ReadState carries what a later
// field or the final scope check needs. Macro entries are checked but stay in the book as text for
// a later loader. On writing, macros are checked first, then the fields are visited in declared or
// byte order and the text goes to a sink. The numbers of WorkbookField must match the key table,
// since both directions index by them.
std::string_view workbook_key_of(keys::WorkbookField field) noexcept {
    return keys::kWorkbook.keys[field].key;
}

// --- reading -------------------------------------------------------------------

JsonResult<std::vector<std::pair<std::string, model::Style>>> read_cell_styles(JsonReader& reader) {
    // Each entry is a two-element array, the name first and then its style, and the list keeps the
    // order of the file. write_cell_styles produces the same form.
    return read_list<std::pair<std::string, model::Style>>(
        reader, [&]() -> JsonResult<std::pair<std::string, model::Style>> {
            std::pair<std::string, model::Style> named;
            auto status = read_pair(
                reader, [&] { return assign(named.first, reader.read_text()); },
                [&] { return assign(named.second, read_style(reader)); });
            return finish_record(std::move(status), std::move(named));
        });
}

JsonResult<model::SharedBytes> read_vba_bytes(JsonReader& reader) {
    auto text = reader.read_text_view();
    if (!text) return std::unexpected(std::move(text.error()));
    auto bytes = base64_decode_bytes(*text);
    // Base64 that does not decode fails the whole read; no workbook is returned with its project
    // dropped. A null never gets here, because the caller reads this field as optional.
    if (!bytes) return std::unexpected(reader.error("invalid base64"));
    return model::SharedBytes(std::move(*bytes));
}

// One entry of "macros" at the reader: its text as the file holds it, or
// none (the reader past it) for an entry larger than a definition may be.
// The entry is built once, within the size a definition may have, to check
// it as the rest of the file is checked, and let go: the macro loader builds
// the entries one at a time, so a list of them never stands as values at
// once. Its containers count against the nesting budget whatever its size.
JsonResult<std::optional<std::string>> read_macro_entry(JsonReader& reader) {
    const std::size_t start = reader.position();
    // The trial reader does the building, so `reader` itself stays at the start of the entry. That
    // lets a failed attempt be followed by a skip over the same entry.
    JsonReader trial = reader.fork_at(start);
    JsonValueBudget budget{model::kMacroJsonValues, model::kMacroJsonTextBytes};
    auto value = read_json_value(trial, &budget);
    if (value) {
        // The main reader catches up with the trial one, and the characters between the two
        // positions are copied unchanged, so spacing and key order inside the entry survive.
        reader.seek(trial.position());
        return std::string(reader.input().substr(start, trial.position() - start));
    }
    // Two failures are told apart here. Malformed JSON is an error for the whole file, whereas an
    // entry that only ran over the budget is passed over and reported as nullopt.
    if (!budget.exceeded) return std::unexpected(std::move(value.error()));
    if (auto skipped = reader.skip_value(true); !skipped)
        return std::unexpected(std::move(skipped.error()));
    return std::nullopt;
}

// "macros": null gives none, an array its elements, any other value a list
// of that one value. Entries past the most a workbook holds are skipped
// unbuilt, and they, entries too large and entries past the bound of the
// texts together count as passed over.
JsonStatus read_macro_list(JsonReader& reader, model::Workbook& book) {
    // Both the list and the count start afresh, since the limit below is measured against their
    // sum.
    std::vector<std::string>& texts = book.pending_macros;
    texts.clear();
    book.pending_macros_dropped = 0;
    // Never exceeds model::kMaxKeptTextsBytes, because a text is added only if it fits in what is
    // left. The subtraction in the size test therefore cannot wrap below zero.
    std::size_t taken_bytes = 0;
    const auto take = [&]() -> JsonStatus {
        // Kept and dropped entries together are the entries met so far, so the limit counts
        // entries and not successes. If it were 3, with one kept and two dropped, the fourth would
        // be skipped without being built.
        if (texts.size() + book.pending_macros_dropped >= kWorkbookMacrosMax) {
            if (auto skipped = reader.skip_value(true); !skipped) return skipped;
            book.pending_macros_dropped = model::saturating_add(book.pending_macros_dropped, 1);
            return {};
        }
        auto entry = read_macro_entry(reader);
        if (!entry) return std::unexpected(std::move(entry.error()));
        // An entry that does not fit is dropped, but the list goes on, and a smaller one after it
        // may still be kept. With a bound of 100 and 90 taken, 11 bytes are passed over and a
        // following 10 are accepted.
        if (*entry && (*entry)->size() <= model::kMaxKeptTextsBytes - taken_bytes) {
            taken_bytes += (*entry)->size();
            texts.push_back(std::move(**entry));
        } else {
            book.pending_macros_dropped = model::saturating_add(book.pending_macros_dropped, 1);
        }
        return {};
    };
    // Without a bracket there is no list to open. take_null consumes a null and ends with no
    // macros; if it finds none, the value still stands at the reader and take() treats it as the
    // only entry.
    if (reader.peek() != '[') {
        auto null = reader.take_null();
        if (!null) return std::unexpected(std::move(null.error()));
        return *null ? JsonStatus{} : take();
    }
    if (auto ok = reader.open(); !ok) return ok;
    for (bool first = true;; first = false) {
        auto more = reader.next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        if (auto ok = take(); !ok) return ok;
    }
    reader.close();
    return {};
}

// What reading the workbook record keeps beside the workbook.
struct ReadState {
    // Where the "names" value ends, for an error about a name's scope.
    std::size_t names_end = 0;
    // The sheets need the size of the style table, which in the declared
    // order comes after them: their cells' style indexes are noted while
    // they are read and checked once the styles are known.
    std::optional<PendingStyleIndexes> pending_styles;
    // Chooses how the sheets' style indexes are checked: against the table at once if it has been
    // read, or from the notes in pending_styles once it arrives.
    bool styles_read = false;
};

// Stores one field in the book. Fields may depend on each other, as sheets do on styles, so
// nothing here may assume that another field has been read unless `state` says so.
JsonStatus read_workbook_field(JsonReader& reader, model::Workbook& book, std::size_t field,
                               ReadState& state) {
    switch (static_cast<keys::WorkbookField>(field)) {
        case keys::kSheets: {
            SheetReadContext context{.style_count = book.styles->styles.size()};
            // The notes live in `state`, which read_workbook keeps until the record is finished,
            // so the pointer in the context stays good while the sheets are read.
            if (!state.styles_read) context.pending_styles = &state.pending_styles.emplace();
            return read_workbook_sheets(reader, book, context);
        }
        case keys::kNames: {
            auto names =
                read_list<model::DefinedName>(reader, [&] { return read_defined_name(reader); });
            if (!names) return std::unexpected(std::move(names.error()));
            book.names.set(std::move(*names));
            // Taken directly after the list, because the scopes can be judged only when the sheets
            // are known, and by then the reader has moved on.
            state.names_end = reader.position();
            return {};
        }
        case keys::kStyles: {
            auto styles = read_style_table(reader);
            if (!styles) return std::unexpected(std::move(styles.error()));
            book.styles.set(std::move(*styles));
            state.styles_read = true;
            // No notes means that the sheets have not been read yet; they will see styles_read as
            // true and use the real table size.
            if (!state.pending_styles) return {};
            // The check is given the reader and may move it, so the place after the styles is
            // saved and restored. Without this the record would continue from some other point in
            // the text.
            const std::size_t resume = reader.position();
            if (auto ok = state.pending_styles->check(reader, book.styles->styles.size()); !ok)
                return ok;
            reader.seek(resume);
            return {};
        }
        case keys::kTheme: {
            auto theme = read_theme(reader);
            if (!theme) return std::unexpected(std::move(theme.error()));
            book.theme.set(std::move(*theme));
            return {};
        }
        case keys::kDateSystem:
            return assign(book.date_system, read_enum<model::DateSystem>(reader));
        case keys::kCalc:
            return assign(book.calc, read_calc_settings(reader));
        case keys::kShowObjects:
            return assign(book.show_objects, read_enum<model::ShowObjects>(reader));
        case keys::kActiveSheet: {
            auto index = reader.read_index();
            if (!index) return std::unexpected(std::move(index.error()));
            book.active_sheet.set(*index);
            return {};
        }
        case keys::kProps: {
            auto props = read_doc_props(reader);
            if (!props) return std::unexpected(std::move(props.error()));
            book.props.set(std::move(*props));
            return {};
        }
        case keys::kProtectedStructure:
            return assign(book.protected_structure, reader.read_bool());
        case keys::kStructurePassword:
            return read_structure_password(reader, book);
        case keys::kCustomLists: {
            auto lists = read_custom_lists(reader);
            if (!lists) return std::unexpected(std::move(lists.error()));
            book.custom_lists.set(std::move(*lists));
            return {};
        }
        case keys::kCellStyles: {
            auto styles = read_cell_styles(reader);
            if (!styles) return std::unexpected(std::move(styles.error()));
            book.cell_styles.set(std::move(*styles));
            return {};
        }
        case keys::kPhonetics: {
            auto list = read_list<model::PhoneticString>(
                reader, [&] { return read_phonetic_string(reader); });
            if (!list) return std::unexpected(std::move(list.error()));
            book.phonetics.set(std::move(*list));
            return {};
        }
        case keys::kVbaProject:
            return read_optional(reader, book.vba_project, [&] { return read_vba_bytes(reader); });
        case keys::kCsvDelimiter:
            return read_optional(reader, book.csv_delimiter, [&] { return reader.read_u8(); });
        case keys::kMacros:
            return read_macro_list(reader, book);
    }
    return {};
}

// A name local to a sheet the workbook lacks would point nowhere (and could
// not be written to other formats), so the file is refused rather than the
// name changed.
JsonStatus check_name_scopes(JsonReader& reader, const model::Workbook& book,
                             std::size_t names_end) {
    if (book.sheets.empty()) return {};  // the loader replaces such a workbook
    for (const model::DefinedName& name : *book.names) {
        // Scopes count from 0: with three sheets, 0 to 2 are accepted and 3 is refused. A name
        // without a scope belongs to the whole workbook and is not tested.
        if (name.scope && *name.scope >= book.sheets.size()) {
            // An error takes its position from where the reader stands. It is moved to the end of
            // the names to build the message, then put back.
            const std::size_t here = reader.position();
            reader.seek(names_end);
            JsonError error =
                reader.error("the name `" + name.name + "` is local to sheet " +
                             std::to_string(*name.scope) + ", which the workbook does not have");
            reader.seek(here);
            return std::unexpected(std::move(error));
        }
    }
    return {};
}

// --- writing ---------------------------------------------------------------------

void write_cell_styles(JsonWriter& writer,
                       const std::vector<std::pair<std::string, model::Style>>& styles) {
    writer.begin_array();
    for (const auto& [name, style] : styles) {
        writer.begin_array();
        writer.string(name);
        write_style(writer, style);
        writer.end_array();
    }
    writer.end_array();
}

void write_phonetics(JsonWriter& writer, const std::vector<model::PhoneticString>& list) {
    writer.begin_array();
    for (const model::PhoneticString& phonetic : list) write_phonetic_string(writer, phonetic);
    writer.end_array();
}

void write_vba_project(JsonWriter& writer, const std::optional<model::SharedBytes>& bytes) {
    // The key has already been written by the time this runs, so a missing project needs an
    // explicit null to keep the object well formed.
    if (!bytes) {
        writer.null();
        return;
    }
    writer.string(base64_encode_bytes(bytes->view()));
}

}  // namespace

JsonFileText& JsonFileText::operator=(JsonFileText&& other) noexcept {
    // The old pieces are recycled before the new ones are taken. Without this test, assigning an
    // object to itself would recycle its own text and then move from what was left.
    if (this != &other) {
        recycle_text_pieces(chunks);
        chunks = std::move(other.chunks);
    }
    return *this;
}

JsonFileText::~JsonFileText() {
    recycle_text_pieces(chunks);
}

std::size_t JsonFileText::size() const noexcept {
    std::size_t total = 0;
    for (const std::string& chunk : chunks) total += chunk.size();
    return total;
}

std::string JsonFileText::joined() const {
    std::string text;
    // Adding up the sizes first lets the string be allocated once. The pieces are kept, so the
    // text stands in memory twice while both exist.
    text.reserve(size());
    for (const std::string& chunk : chunks) text += chunk;
    return text;
}

namespace {

constexpr std::size_t kWorkbookFieldCount = keys::kWorkbookKeys.size();

// The fields in byte order of their keys, for a writer that keeps objects in
// that order: written so, the sheets' text need not be moved to sort it.
constexpr std::array<keys::WorkbookField, kWorkbookFieldCount> kSortedWorkbookFields = [] {
    // Starts with the fields in table order and sorts them by key, comparing as string_view does,
    // byte by byte. For a table holding the keys "b" and "a" the result would be 1, 0.
    std::array<keys::WorkbookField, kWorkbookFieldCount> order{};
    for (std::size_t i = 0; i < kWorkbookFieldCount; ++i) order[i] = keys::WorkbookField(i);
    std::sort(order.begin(), order.end(), [](keys::WorkbookField a, keys::WorkbookField b) {
        return keys::kWorkbookKeys[a].key < keys::kWorkbookKeys[b].key;
    });
    return order;
}();

// The member of `field`, or nothing where the field is left out.
void write_workbook_field(JsonWriter& writer, const model::Workbook& book,
                          keys::WorkbookField field) {
    // Whether a field is left out has to be decided before its key is written, since a key must be
    // followed by a value. The second switch also relies on this one: it dereferences the password
    // and the delimiter without testing them again.
    switch (field) {
        case keys::kShowObjects:
            if (book.show_objects == model::ShowObjects::All) return;
            break;
        case keys::kStructurePassword:
            if (!book.structure_password) return;
            break;
        case keys::kPhonetics:
            if (book.phonetics->empty()) return;
            break;
        case keys::kCsvDelimiter:
            if (!book.csv_delimiter) return;
            break;
        // Both lists share one key, so it is left out only when neither has an entry.
        case keys::kMacros:
            if (book.macros->empty() && book.kept_macros->empty()) return;
            break;
        default:
            break;
    }
    writer.key(workbook_key_of(field));
    switch (field) {
        case keys::kSheets:
            write_workbook_sheets(writer, book);
            return;
        case keys::kNames:
            writer.begin_array();
            for (const model::DefinedName& name : *book.names) write_defined_name(writer, name);
            writer.end_array();
            return;
        case keys::kStyles:
            write_style_table(writer, *book.styles);
            return;
        case keys::kTheme:
            write_theme(writer, *book.theme);
            return;
        case keys::kDateSystem:
            write_enum(writer, book.date_system);
            return;
        case keys::kCalc:
            write_calc_settings(writer, book.calc);
            return;
        case keys::kShowObjects:
            write_enum(writer, book.show_objects);
            return;
        case keys::kActiveSheet:
            writer.u64(book.active_sheet.get());
            return;
        case keys::kProps:
            write_doc_props(writer, *book.props);
            return;
        case keys::kProtectedStructure:
            writer.boolean(book.protected_structure);
            return;
        case keys::kStructurePassword:
            write_structure_password(writer, *book.structure_password);
            return;
        case keys::kCustomLists:
            write_custom_lists(writer, *book.custom_lists);
            return;
        case keys::kCellStyles:
            write_cell_styles(writer, *book.cell_styles);
            return;
        case keys::kPhonetics:
            write_phonetics(writer, *book.phonetics);
            return;
        case keys::kVbaProject:
            write_vba_project(writer, book.vba_project);
            return;
        case keys::kCsvDelimiter:
            writer.u64(*book.csv_delimiter);
            return;
        case keys::kMacros:
            writer.begin_array();
            // The workbook's own macros come first, then the kept values, all in the one array
            // opened above. On the next read they are again entries of a single list and count
            // together against its limit.
            write_workbook_macros(writer, book);
            for (const JsonValue& kept : *book.kept_macros) write_json_value(writer, kept.get());
            writer.end_array();
            return;
    }
}

}  // namespace

// The writer is told that the members will come in its own key order, so the loop has to keep to
// that order. Either way each field is visited exactly once, and write_workbook_field decides
// whether it appears.
void write_workbook(JsonWriter& writer, const model::Workbook& book) {
    const bool sorted = writer.sorted();
    writer.begin_object_in_key_order();
    for (std::size_t i = 0; i < kWorkbookFieldCount; ++i)
        write_workbook_field(writer, book,
                             sorted ? kSortedWorkbookFields[i] : keys::WorkbookField(i));
    writer.end_object();
}

// Collects the pieces of the sink version below. If that fails, whatever was gathered is dropped
// with the local object and only the message is returned.
calvix::Expected<JsonFileText, std::string> workbook_to_json(const model::Workbook& book) {
    JsonFileText text;
    auto written = workbook_to_json(
        book, [&text](std::string&& piece) { text.chunks.push_back(std::move(piece)); });
    if (!written) return std::unexpected(std::move(written.error()));
    return text;
}

calvix::Expected<void, std::string> workbook_to_json(
    const model::Workbook& book, const std::function<void(std::string&&)>& sink) {
    // Done before the writer exists, so a workbook refused for its macros sends nothing to the
    // sink.
    if (auto checked = check_workbook_macros(book); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // A single kept macro switches the whole file to sorted keys; without any, the keys come in
    // the declared order.
    const bool sorted = !book.kept_macros->empty();
    JsonWriter writer(sorted ? JsonWriter::KeyOrder::Sorted : JsonWriter::KeyOrder::Declared);
    writer.use_chunks();
    writer.send_pieces_to(sink);
    write_workbook(writer, book);
    // The writing functions return nothing, so a failure shows only here, after the whole workbook
    // has been walked. The sink may have been given pieces by then, and a caller that gets an
    // error must discard what it received.
    if (writer.failure()) return std::unexpected(*writer.failure());
    // The pieces still with the writer are the end of the text, so they follow those already sent.
    // They are withheld after a failure.
    for (std::string& piece : writer.take_chunks()) sink(std::move(piece));
    return {};
}

JsonResult<model::Workbook> read_workbook(JsonReader& reader) {
    // Starts without sheets, so those in the finished book come from the file. If the file has
    // none, the list stays empty and check_name_scopes lets every name pass.
    model::Workbook book = model::Workbook::without_sheets();
    book.styles.set(model::StyleTable());
    ReadState state;
    auto status = read_record(reader, keys::kWorkbook, [&](std::size_t field) {
        return read_workbook_field(reader, book, field, state);
    });
    if (!status) return std::unexpected(std::move(status.error()));
    // Runs after the whole record, because the keys of an object may put the names before the
    // sheets.
    if (auto ok = check_name_scopes(reader, book, state.names_end); !ok) {
        return std::unexpected(std::move(ok.error()));
    }
    return book;
}

JsonResult<model::Workbook> workbook_from_json(std::string_view bytes) {
    JsonReader reader(bytes);
    auto book = read_workbook(reader);
    if (!book) return book;
    // Text left over after the workbook makes the read fail, even though the record itself was
    // complete. read_workbook leaves this check to its caller, so it can also read a record that
    // other text follows.
    if (auto ok = reader.end_of_document(); !ok) return std::unexpected(std::move(ok.error()));
    return book;
}

}  // namespace calvix::engine
