// formats/xls/xls_globals.cpp — the record loop of the workbook globals, NAME
// records, XF styles and the failure flags of names.
#include "formats/xls/xls_globals.h"

#include <array>
#include <unordered_map>

#include "core/name_compare.h"
#include "formats/shared/builtin_number_format.h"

namespace calvix::xlsx {

namespace {

// Reads the workbook globals by pulling records off the stream, charging each to the import budget
// and dispatching on its type number to code that fills one XlsGlobals. Record order carries
// meaning: lists are appended in the order read, and an external name joins the latest supbook.
// Any reader's error abandons the whole result, while unlisted record types are skipped. Two
// further passes then work on collected lists, one turning XF formats into style ids, the other
// flagging names whose tokens do not decode.
constexpr std::string_view kShortFormatNote =
    "Some number formats were shorter than their declared length; the characters present were "
    "kept.";

// The position is the built-in code, so the order must stay: 6 is Print_Area and 7 is
// Print_Titles, as the header's constants expect.
constexpr std::array<std::string_view, 14> kBuiltinNames{
    "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
    "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
    "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};

// Expands to two statements and leaves the variable in the enclosing scope, so a case using it
// needs its own braces and it can't be the body of an unbraced if.
#define XLS_TRY(name, expr) \
    auto name = (expr);     \
    if (!name) return std::unexpected(std::move(name.error()))

calvix::Expected<void, XlsxError> read_format(RecordCursor& c, XlsGlobals& g,
                                              XlsImportBudget& budget, ImportNotes& notes) {
    XLS_TRY(index, c.read_u16());
    XLS_TRY(count, c.read_u16());
    XLS_TRY(option, c.read_u8());
    const bool wide = (*option & 1) != 0;
    // Wide characters take two bytes each: with 12 bytes left, a wide format declared as 10
    // characters is cut to 6 and noted instead of failing.
    const std::uint64_t fit = wide ? c.remaining() / 2 : c.remaining();
    std::uint32_t chars = *count;
    if (fit < chars) {
        push_import_note(notes, kShortFormatNote);
        chars = static_cast<std::uint32_t>(fit);
    }
    XLS_TRY(code, c.read_chars(chars, wide));
    if (auto counted = count_biff_text(budget, code->size()); !counted)
        return std::unexpected(std::move(counted.error()));
    // A later record with the same index replaces the earlier code.
    g.number_formats[*index] = std::move(*code);
    return {};
}

calvix::Expected<void, XlsxError> read_bound_sheet(RecordCursor& c, XlsGlobals& g) {
    XLS_TRY(position, c.read_u32());
    XLS_TRY(state, c.read_u8());
    XLS_TRY(type, c.read_u8());
    XLS_TRY(name, c.read_short_string());
    if (g.bound_sheets.size() >= kMaxXlsSheets)
        return std::unexpected(XlsxError::too_large("XLS: too many sheets"));
    // insert reports false for a position already present, so each substream belongs to one sheet
    // at most.
    if (!g.seen_positions.insert(*position).second)
        return std::unexpected(xls_error("two sheets point at the same substream"));
    // Only the low two bits count, and the value 3 is folded into 2, very hidden.
    const std::uint8_t visibility = (*state & 3) >= 2 ? 2 : (*state & 3);
    // Both lists grow together, so an index means the same sheet in each. The name is copied here
    // because the next line moves it away.
    g.link_tables.sheet_names.push_back(*name);
    g.bound_sheets.push_back({std::move(*name), *position, visibility, *type});
    return {};
}

calvix::Expected<void, XlsxError> read_extern_sheet(RecordCursor& c, XlsGlobals& g) {
    XLS_TRY(count, c.read_u16());
    // An entry is six bytes, so a declared count of 5 with 20 bytes left reads 3 entries and
    // ignores the tail.
    const std::uint64_t n = std::min<std::uint64_t>(*count, c.remaining() / 6);
    for (std::uint64_t i = 0; i < n; ++i) {
        XLS_TRY(book, c.read_u16());
        XLS_TRY(first, c.read_u16());
        XLS_TRY(last, c.read_u16());
        // The sheet numbers are reinterpreted as signed, so 0xFFFE is stored as -2.
        g.link_tables.sheet_links.push_back(
            {*book, static_cast<std::int16_t>(*first), static_cast<std::int16_t>(*last)});
    }
    return {};
}

calvix::Expected<void, XlsxError> read_extern_name(RecordCursor& c, XlsGlobals& g) {
    XLS_TRY(flags, c.read_u16());
    if (auto skipped = c.skip_bytes(4); !skipped) return skipped;
    XLS_TRY(text, c.read_short_string());
    auto& books = g.link_tables.supbooks;
    // With no supbook yet, or a full one, the name is dropped and the import goes on.
    if (!books.empty() && books.back().external_names.size() < kMaxXlsExternalNames)
        books.back().external_names.push_back(std::move(*text));
    return {};
}

}  // namespace

std::string xls_encryption_refusal(RecordCursor& c) {
    std::string_view kind = "encryption of an unknown kind";
    const auto type = c.read_u16();
    // A field that can't be read leaves the general wording in place, so this function always
    // yields a message.
    if (type && *type == 0) {
        kind = "XOR obfuscation";
    } else if (type && *type == 1) {
        const auto major = c.read_u16();
        const auto minor = c.read_u16();
        if (major && minor && *major == 1 && *minor == 1)
            kind = "RC4 encryption";
        else if (major && minor && *major >= 2 && *major <= 4 && *minor == 2)
            kind = "RC4 CryptoAPI encryption";
    }
    return "this .xls workbook is protected by " + std::string(kind) +
           ", which Tessary does not support, so it can't be opened with or without a password; "
           "remove the protection in the program that set it and try again.";
}

// Reads the fixed fields first, since the lengths of the name and the tokens stand ahead of both.
// What follows the name is split into tokens and extra data.
calvix::Expected<XlsNameRecord, XlsxError> read_name_record(RecordCursor& c) {
    XLS_TRY(options, c.read_u16());
    XLS_TRY(shortcut, c.read_u8());
    XLS_TRY(name_length, c.read_u8());
    XLS_TRY(token_length, c.read_u16());
    XLS_TRY(reserved, c.read_u16());
    XLS_TRY(sheet, c.read_u16());
    if (auto skipped = c.skip_bytes(4); !skipped)
        return std::unexpected(std::move(skipped.error()));
    XLS_TRY(option, c.read_u8());
    XLS_TRY(name, c.read_chars(*name_length, (*option & 1) != 0));
    std::string rest = c.read_rest();
    XlsNameRecord r;
    r.builtin = (*options & 0x0020) != 0;
    r.hidden = (*options & 0x0001) != 0;
    r.is_macro = (*options & 0x000A) != 0;
    constexpr std::string_view kNewerFunction = "_xlfn.";
    // substr clamps to the name's length, so names shorter than the prefix simply don't match.
    r.newer_function =
        r.is_macro && eq_ignore_ascii_case(std::string_view(*name).substr(0, kNewerFunction.size()),
                                           kNewerFunction);
    r.sheet_number = *sheet;
    // Short data is kept whole as tokens with no extra. Otherwise, with a token length of 7 and 11
    // bytes left, 7 become tokens and 4 extra, which must be copied out before the resize cuts
    // them off.
    if (rest.size() < *token_length) {
        r.tokens = std::move(rest);
    } else {
        r.extra = rest.substr(*token_length);
        rest.resize(*token_length);
        r.tokens = std::move(rest);
    }
    if (r.builtin) {
        // The code is the first character, a UTF-8 sequence for codes past 127.
        std::uint32_t code = 0;
        if (!name->empty()) {
            const auto lead = static_cast<unsigned char>((*name)[0]);
            // Undoes the UTF-8 form of one character: bytes C3 A9 give (3 << 6) | 0x29 = 233.
            // Longer sequences become 255.
            code = lead < 0x80 ? lead
                   : (lead & 0xE0) == 0xC0 && name->size() >= 2
                       ? ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>((*name)[1]) & 0x3Fu)
                       : 255;
        }
        r.builtin_index = static_cast<std::uint8_t>(std::min<std::uint32_t>(code, 255));
        // Codes past the table keep the name as read.
        if (r.builtin_index < kBuiltinNames.size())
            r.name = kBuiltinNames[r.builtin_index];
        else
            r.name = std::move(*name);
    } else {
        r.name = std::move(*name);
    }
    return r;
}

calvix::Expected<XlsGlobals, XlsxError> read_xls_globals(BiffStream& stream,
                                                         XlsImportBudget& budget,
                                                         ImportNotes& notes) {
    XlsGlobals g;
    BiffRecord record;
    while (true) {
        XLS_TRY(got, stream.read_record(record));
        if (!*got) break;
        if (auto counted = count_biff_record(budget); !counted)
            return std::unexpected(std::move(counted.error()));
        RecordCursor c(record);
        // Starts as success, so cases that don't assign it pass the check after the switch.
        calvix::Expected<void, XlsxError> done;
        switch (record.record_type) {
            case kBiffEof:
                return g;
            case 0x000E: {
                XLS_TRY(v, c.read_u16());
                // The flag is inverted: a stored zero turns on precision as displayed.
                g.precision_as_displayed = *v == 0;
                break;
            }
            case 0x0017:
                done = read_extern_sheet(c, g);
                break;
            case 0x0018: {
                // This break leaves only the switch: names past the limit are ignored while later
                // records are still read.
                if (g.name_records.size() >= kMaxXlsNameRecords) break;
                XLS_TRY(name, read_name_record(c));
                // Keeps defined_names parallel to name_records, copying the name before the record
                // is moved.
                g.link_tables.defined_names.push_back(name->name);
                g.name_records.push_back(std::move(*name));
                break;
            }
            case 0x0022: {
                XLS_TRY(v, c.read_u16());
                g.date1904 = *v == 1;
                break;
            }
            case 0x0023:
                done = read_extern_name(c, g);
                break;
            case 0x002F:
                return std::unexpected(xls_error(xls_encryption_refusal(c)));
            case 0x0085:
                done = read_bound_sheet(c, g);
                break;
            case 0x00E0: {
                if (g.xf_formats.size() >= kMaxXlsXfRecords) break;
                // Read only to reach the format index behind it.
                XLS_TRY(font, c.read_u16());
                XLS_TRY(format, c.read_u16());
                g.xf_formats.push_back(*format);
                break;
            }
            case 0x00FC: {
                XLS_TRY(strings, read_biff_shared_strings(c, budget));
                g.shared_strings = std::move(*strings);
                break;
            }
            case 0x01AE: {
                XLS_TRY(count, c.read_u16());
                XLS_TRY(second, c.read_u16());
                XlsSupBook book;
                book.internal = *second == 0x0401;
                book.add_in = *second == 0x3A01;
                // Added even when neither flag is set, so positions in the list follow the order
                // of the records.
                g.link_tables.supbooks.push_back(std::move(book));
                break;
            }
            case 0x041E:
                done = read_format(c, g, budget, notes);
                break;
            default:
                break;
        }
        if (!done) return std::unexpected(std::move(done.error()));
    }
    // Reached when the stream ends without an EOF record; what was gathered still counts as a
    // result.
    return g;
}

// The result runs parallel to xf_formats, so an XF's position finds its style id. Each distinct
// format index is resolved once and then taken from by_index.
std::vector<std::uint32_t> xf_style_ids(const std::vector<std::uint16_t>& xf_formats,
                                        const std::map<std::uint16_t, std::string>& formats,
                                        model::StyleTable& styles) {
    std::vector<std::uint32_t> ids;
    ids.reserve(xf_formats.size());
    std::unordered_map<std::uint16_t, std::uint32_t> by_index;
    for (const std::uint16_t index : xf_formats) {
        if (const auto it = by_index.find(index); it != by_index.end()) {
            ids.push_back(it->second);
            continue;
        }
        std::string_view code = "General";
        // The file's own code wins over the built-in one for the same index, and an index known to
        // neither stays General.
        if (const auto f = formats.find(index); f != formats.end())
            code = f->second;
        else if (const auto b = builtin_number_format(index))
            code = *b;
        const std::uint32_t id =
            eq_ignore_ascii_case(code, "General") ? 0 : styles.with_num_fmt_text(0, code);
        by_index.emplace(index, id);
        ids.push_back(id);
    }
    return ids;
}

// Decodes each name only to see whether it succeeds; the decoded result is discarded. A name
// without tokens is not counted as failed.
std::vector<std::uint8_t> name_failure_flags(const std::vector<XlsNameRecord>& names,
                                             const XlsLinkTables& links) {
    std::vector<std::uint8_t> flags;
    flags.reserve(names.size());
    for (const XlsNameRecord& r : names) {
        const bool failed =
            !r.tokens.empty() &&
            !decode_biff_formula(r.tokens, r.extra, 0, 0, BiffFormulaMode::DefinedName, links);
        flags.push_back(failed ? 1 : 0);
    }
    return flags;
}

#undef XLS_TRY

}  // namespace calvix::xlsx
