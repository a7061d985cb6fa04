// formats/xlsb/xlsb_parts.cpp — records of the workbook, shared-string and
// worksheet parts.
#include "formats/xlsb/xlsb_parts.h"

#include <bit>
#include <cmath>

#include "formats/shared/binary_error_code.h"
#include "formats/shared/ordered_cells.h"
#include "formats/xlsb/xlsb_records.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Record types.
constexpr std::uint16_t kRowHdr = 0, kCellBlank = 1, kCellRk = 2, kCellError = 3, kCellBool = 4,
                        kCellReal = 5, kCellSt = 6, kCellIsst = 7, kFmlaString = 8, kFmlaNum = 9,
                        kFmlaBool = 10, kFmlaError = 11, kSstItem = 19, kCellRString = 62,
                        kBeginSheet = 129, kEndSheet = 130, kBeginBook = 131, kEndBook = 132,
                        kBeginBundleShs = 143, kEndBundleShs = 144, kBeginSheetData = 145,
                        kEndSheetData = 146, kWbProp = 153, kBundleSh = 156, kBeginSst = 159,
                        kEndSst = 160, kMergeCell = 176;

// Runs `expr` (an expected) and returns its error from the enclosing function.
#define XLSB_TRY(var, expr) \
    auto var = (expr);      \
    if (!var) return std::unexpected(std::move(var.error()))

// Adds to the running total and fails once it passes the limit. The sum saturates at UINT64_MAX
// instead of wrapping, so a huge total can't come back as a small one and slip under the limit. A
// total exactly equal to the limit still passes.
calvix::Expected<void, XlsxError> count_text(XlsbImportBudget& budget, std::size_t bytes) {
    budget.text_bytes =
        budget.text_bytes > UINT64_MAX - bytes ? UINT64_MAX : budget.text_bytes + bytes;
    if (budget.text_bytes > budget.max_text_bytes)
        return std::unexpected(XlsxError::too_large("XLSB decoded text exceeds 64 MiB"));
    return {};
}

// A code that binary_error_kind does not know fails the import; no substitute error value is put
// in the cell.
calvix::Expected<ErrorKind, XlsxError> error_code(std::uint8_t code) {
    if (const std::optional<ErrorKind> kind = binary_error_kind(code)) return *kind;
    return std::unexpected(xlsb_error("unknown cell error code"));
}

calvix::Expected<bool, XlsxError> boolean_byte(XlsbCursor& c) {
    XLSB_TRY(b, c.u8());
    // Only 0 and 1 are accepted. A byte such as 2 is an error, not another spelling of true.
    if (*b > 1) return std::unexpected(xlsb_error("invalid boolean value"));
    return *b == 1;
}

// Steps over what follows the cached result in a formula record: two flag bytes, a length-prefixed
// token block and a second length-prefixed block. Nothing is kept, but the walk has to be exact,
// because the caller's finish() rejects the record if a single byte is left over.
calvix::Expected<void, XlsxError> skip_formula_tail(XlsbCursor& c) {
    XLSB_TRY(flags, c.u16());
    XLSB_TRY(tokens, c.u32());
    // A formula needs at least one token byte, so zero is an error. The second length has no limit
    // of its own and may be zero; bytes() fails if it runs past the payload.
    if (*tokens < 1 || *tokens > kMaxXlsbFormulaTokens)
        return std::unexpected(xlsb_error("invalid formula token length"));
    XLSB_TRY(token_bytes, c.bytes(*tokens));
    XLSB_TRY(extra, c.u32());
    XLSB_TRY(extra_bytes, c.bytes(*extra));
    return {};
}

// The value of a cell record, after its column and style fields.
calvix::Expected<Value, XlsxError> cell_value(std::uint16_t type, XlsbCursor& c,
                                              const std::vector<Value>& shared,
                                              XlsbImportBudget& budget) {
    // Plain and formula records of the same kind share a case because the value is laid out alike
    // in both. The formula bytes that follow are left in the cursor for skip_formula_tail.
    switch (type) {
        case kCellBlank:
            return Value();
        case kCellRk: {
            XLSB_TRY(rk, c.u32());
            const std::optional<double> n = decode_rk(*rk);
            if (!n) return std::unexpected(xlsb_error("nonfinite RK number"));
            return Value::number(*n);
        }
        case kCellError:
        case kFmlaError: {
            XLSB_TRY(code, c.u8());
            XLSB_TRY(kind, error_code(*code));
            return Value::error(*kind);
        }
        case kCellBool:
        case kFmlaBool: {
            XLSB_TRY(b, boolean_byte(c));
            return Value::boolean(*b);
        }
        case kCellReal:
        case kFmlaNum: {
            XLSB_TRY(x, c.f64());
            if (!std::isfinite(*x)) return std::unexpected(xlsb_error("nonfinite numeric value"));
            return Value::number(*x);
        }
        case kCellSt:
        case kFmlaString:
        case kCellRString: {
            // Only the rich record starts with a flags byte, so the two readers are not
            // interchangeable: wide_text would take that byte as part of the length.
            auto text = type == kCellRString ? c.rich_string() : c.wide_text(kMaxXlsbRichText);
            if (!text) return std::unexpected(std::move(text.error()));
            // The size counted is that of the decoded UTF-8, not of the bytes in the file. The
            // unit 0x20AC takes two bytes in the record and adds three to the budget.
            if (auto counted = count_text(budget, text->size()); !counted)
                return std::unexpected(std::move(counted.error()));
            return Value::text_from_string(std::move(*text));
        }
        // The text was charged to the budget when the shared table was read, so it is not counted
        // again for each cell that points at it.
        case kCellIsst: {
            XLSB_TRY(index, c.u32());
            // Indexes are zero-based: with 5 shared strings, 4 is the last valid index and 5
            // fails. An empty table rejects every index.
            if (*index >= shared.size())
                return std::unexpected(xlsb_error("shared-string index is out of bounds"));
            return shared[*index];
        }
        default:
            return Value();
    }
}

// Relies on the cell types being contiguous from kCellBlank (1) to kFmlaError (11), with
// kCellRString (62) apart. Type 0, the row header, must stay outside the range. A type added here
// also needs a case in cell_value, whose default gives an empty value.
bool is_cell_record(std::uint16_t type) {
    return (type >= kCellBlank && type <= kFmlaError) || type == kCellRString;
}

}  // namespace

// Bit 1 selects a 30-bit signed integer over a shortened double, and bit 0 asks for division by
// 100. For example, 0xC0E7 is 49383: both bits are set, 49383 >> 2 is 12345, and the result is
// 123.45.
std::optional<double> decode_rk(std::uint32_t rk) noexcept {
    double n;
    if (rk & 2) {
        // The cast to a signed type comes before the shift so that the sign is carried down:
        // 0xFFFFFFFE is -2, and -2 >> 2 gives -1. Shifting the unsigned value would give a large
        // positive number.
        n = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The upper 30 bits are the top of an IEEE double whose other bits are zero. The two flag
        // bits are masked off first, so 0x3FF00000 gives 1.0 and 0x3FF00001 gives 0.01 after the
        // division.
        n = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    }
    if (rk & 1) n /= 100;
    // Only the double form can be infinite or NaN, as with 0x7FF00000. Dividing by 100 leaves such
    // a value nonfinite, so one test at the end covers both paths.
    if (!std::isfinite(n)) return std::nullopt;
    return n;
}

// Walks the records once and returns the sheets in file order. The date system is stored as soon
// as its record is read, so a later error can leave the workbook already changed; without that
// record it is left alone.
calvix::Expected<std::vector<XlsbSheetEntry>, XlsxError> read_xlsb_workbook_part(
    std::string_view bytes, model::Workbook& workbook, ImportNotes& notes) {
    XlsbRecordReader reader(bytes);
    XLSB_TRY(first, reader.next_record(notes));
    // An empty part yields no record at all, so that is tested before the record is dereferenced.
    if (!*first || (*first)->type != kBeginBook || !(*first)->payload.empty())
        return std::unexpected(xlsb_error("missing part begin record"));
    std::vector<XlsbSheetEntry> entries;
    // seen stays set once the sheet list has begun, while inside is cleared at its end. Together
    // they reject a second list, an entry outside the list and a part that ends with the list
    // missing or still open.
    bool seen = false, inside = false;
    while (true) {
        XLSB_TRY(record, reader.next_record(notes));
        if (!*record) return std::unexpected(xlsb_error("missing workbook end record"));
        // Each record gets a fresh cursor, so bytes left unread in a record of an ignored type
        // cannot leak into the next one.
        XlsbCursor c{(*record)->payload};
        switch ((*record)->type) {
            case kBeginBundleShs:
                if (seen) return std::unexpected(xlsb_error("duplicate worksheet list"));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                seen = inside = true;
                break;
            case kEndBundleShs:
                if (!inside) return std::unexpected(xlsb_error("unexpected worksheet list end"));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                inside = false;
                break;
            case kBundleSh: {
                if (!inside)
                    return std::unexpected(xlsb_error("worksheet outside the worksheet list"));
                // Checked before the entry is decoded and added, so the list never grows past the
                // limit.
                if (entries.size() >= kMaxXlsbSheets)
                    return std::unexpected(XlsxError::too_large("XLSB exceeds 1024 sheets"));
                XLSB_TRY(state, c.u32());
                if (*state >= 3) return std::unexpected(xlsb_error("invalid sheet visibility"));
                // The ID is checked for the range 1 to 65535 but not stored, and duplicates are
                // not looked for.
                XLSB_TRY(tab, c.u32());
                if (*tab == 0 || *tab > 65535)
                    return std::unexpected(xlsb_error("invalid worksheet ID"));
                // The relationship ID may be the null string, which reaches the entry as an empty
                // optional. The sheet name is read with wide_text and has no null form.
                XLSB_TRY(rel, c.wide_string(255, true));
                XLSB_TRY(name, c.wide_text(31));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                entries.push_back(
                    {std::move(*name), std::move(*rel), static_cast<std::uint8_t>(*state)});
                break;
            }
            case kWbProp: {
                XLSB_TRY(flags, c.u32());
                // Bit 0 alone picks the date system; the other flag bits are ignored. The theme
                // and code name are read only so that finish() can confirm the record's length.
                workbook.date_system =
                    (*flags & 1) ? model::DateSystem::D1904 : model::DateSystem::D1900;
                XLSB_TRY(theme, c.u32());
                XLSB_TRY(code_name, c.wide_text(31));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                break;
            }
            case kEndBook:
                // A list that was opened and closed with no sheets in it passes here and gives an
                // empty result.
                if (!seen || inside)
                    return std::unexpected(xlsb_error("incomplete worksheet list"));
                if (auto end = reader.expect_end((*record)->payload.size(), notes); !end)
                    return std::unexpected(std::move(end.error()));
                return entries;
            default:
                break;
        }
    }
}

// Builds the table that kCellIsst cells index, so it has to be complete before a sheet using it is
// read. Items keep their file order, because position is the only key. Any record type other than
// an item or the end is an error here, whereas the workbook and sheet readers ignore types they
// don't handle.
calvix::Expected<std::vector<Value>, XlsxError> read_xlsb_shared_strings(std::string_view bytes,
                                                                         XlsbImportBudget& budget,
                                                                         ImportNotes& notes) {
    XlsbRecordReader reader(bytes);
    XLSB_TRY(first, reader.next_record(notes));
    if (!*first || (*first)->type != kBeginSst)
        return std::unexpected(xlsb_error("missing shared-string begin record"));
    XlsbCursor head{(*first)->payload};
    XLSB_TRY(total, head.u32());
    XLSB_TRY(unique, head.u32());
    if (auto f = head.finish(); !f) return std::unexpected(std::move(f.error()));
    // The declared unique count can't exceed the total number of uses. Both this and the fixed
    // limit are checked before the count is used to reserve memory.
    if (*unique > *total || *unique > kMaxXlsbSharedStrings)
        return std::unexpected(XlsxError::too_large("invalid or oversized shared-string count"));
    std::vector<Value> table;
    // The count is bounded above, and each item takes at least a few bytes.
    table.reserve(std::min<std::size_t>(*unique, bytes.size() / 8));
    while (true) {
        XLSB_TRY(record, reader.next_record(notes));
        if (!*record) return std::unexpected(xlsb_error("missing shared-string end record"));
        if ((*record)->type == kSstItem) {
            // Tested before decoding, so surplus items add neither text nor budget. The matching
            // test at the end record catches too few, and a successful result holds exactly the
            // declared number.
            if (table.size() >= *unique)
                return std::unexpected(xlsb_error("too many shared-string items"));
            XlsbCursor c{(*record)->payload};
            XLSB_TRY(text, c.rich_string());
            if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
            if (auto counted = count_text(budget, text->size()); !counted)
                return std::unexpected(std::move(counted.error()));
            table.push_back(Value::text_from_string(std::move(*text)));
        } else if ((*record)->type == kEndSst) {
            if (auto end = reader.expect_end((*record)->payload.size(), notes); !end)
                return std::unexpected(std::move(end.error()));
            if (table.size() < *unique)
                return std::unexpected(xlsb_error("shared-string count does not match records"));
            return table;
        } else {
            return std::unexpected(xlsb_error("unexpected shared-string record"));
        }
    }
}

// Reads one worksheet in a single pass, gathering cells and merges in locals and moving them into
// the sheet at the end record. An error on the way therefore returns no partly filled sheet. The
// budget is the caller's, so its totals carry over to other sheets read with the same one.
calvix::Expected<model::Sheet, XlsxError> read_xlsb_sheet(std::string_view bytes,
                                                          std::string_view name,
                                                          const std::vector<Value>& shared,
                                                          XlsbImportBudget& budget,
                                                          ImportNotes& notes) {
    XlsbRecordReader reader(bytes);
    XLSB_TRY(first, reader.next_record(notes));
    if (!*first || (*first)->type != kBeginSheet || !(*first)->payload.empty())
        return std::unexpected(xlsb_error("missing part begin record"));
    model::Sheet sheet{std::string(name)};
    // Rows ascend and columns ascend within a row (both checked below).
    OrderedCells cells;
    std::vector<RangeRef> merges;
    // row_seen and col_seen mark whether row and last_col hold a real position yet. Without them,
    // row 0 or column 0 coming first would fail the ascending test against the initial zeros.
    bool inside = false, data_seen = false, row_seen = false, col_seen = false;
    std::uint32_t row = 0, last_col = 0;
    while (true) {
        XLSB_TRY(record, reader.next_record(notes));
        if (!*record) return std::unexpected(xlsb_error("missing worksheet end record"));
        const std::uint16_t type = (*record)->type;
        XlsbCursor c{(*record)->payload};
        if (is_cell_record(type)) {
            if (!inside) return std::unexpected(xlsb_error("cell outside worksheet data"));
            if (!row_seen) return std::unexpected(xlsb_error("cell before row header"));
            XLSB_TRY(col, c.u32());
            // Equal columns fail as well as descending ones, so a row can't hold two records for
            // the same cell.
            if (*col > kLastCol || (col_seen && *col <= last_col))
                return std::unexpected(xlsb_error("column is out of bounds or unordered"));
            // The four style bytes are stepped over; the imported cell carries only its value.
            XLSB_TRY(style, c.bytes(4));
            XLSB_TRY(value, cell_value(type, c, shared, budget));
            if (type >= kFmlaString && type <= kFmlaError) {
                if (auto tail = skip_formula_tail(c); !tail)
                    return std::unexpected(std::move(tail.error()));
            }
            if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
            // Blank cells are neither stored nor charged to the budget, but they still move
            // last_col below and so take part in the order check.
            if (!value->is_empty()) {
                // Incremented before the comparison: with max_cells at 2, the third non-empty cell
                // fails.
                if (++budget.cells > budget.max_cells)
                    return std::unexpected(
                        XlsxError::too_large("XLSB exceeds 1 million imported cells"));
                cells.add(row, *col, model::Cell{std::move(*value), {}, 0});
            }
            last_col = *col;
            col_seen = true;
            continue;
        }
        switch (type) {
            case kBeginSheetData:
                if (data_seen) return std::unexpected(xlsb_error("duplicate worksheet data"));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                data_seen = inside = true;
                break;
            case kEndSheetData:
                if (!inside) return std::unexpected(xlsb_error("unexpected worksheet data end"));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                inside = false;
                break;
            case kRowHdr: {
                if (!inside) return std::unexpected(xlsb_error("row outside worksheet data"));
                XLSB_TRY(r, c.u32());
                if (*r > kLastRow || (row_seen && *r <= row))
                    return std::unexpected(xlsb_error("row is out of bounds or unordered"));
                // Nine bytes of row properties and then 8 bytes per span are skipped. The span
                // count is capped at 16 before it is multiplied.
                XLSB_TRY(fields, c.bytes(9));
                XLSB_TRY(spans, c.u32());
                if (*spans > 16) return std::unexpected(xlsb_error("too many row spans"));
                XLSB_TRY(span_bytes, c.bytes(8 * static_cast<std::size_t>(*spans)));
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                row = *r;
                row_seen = true;
                // Columns start over in each row, so the next cell may again be in column 0.
                col_seen = false;
                break;
            }
            case kMergeCell: {
                if (inside) return std::unexpected(xlsb_error("merge inside worksheet data"));
                XLSB_TRY(r1, c.u32());
                XLSB_TRY(r2, c.u32());
                XLSB_TRY(c1, c.u32());
                XLSB_TRY(c2, c.u32());
                // The record's length is checked before its range. A payload of the wrong size
                // fails the import, while a well-formed record with an impossible range is only
                // noted and dropped.
                if (auto f = c.finish(); !f) return std::unexpected(std::move(f.error()));
                // Testing the far corner against the sheet limits is enough, since the near corner
                // must not exceed it. A range of a single cell is accepted.
                if (*c2 > kLastCol || *r2 > kLastRow || *r1 > *r2 || *c1 > *c2) {
                    push_import_note(notes, kXlsbMergesNote);
                    break;
                }
                if (merges.size() >= kMaxXlsbMerges)
                    return std::unexpected(XlsxError::too_large("XLSB exceeds 100000 merges"));
                merges.push_back(RangeRef{{*r1, *c1}, {*r2, *c2}});
                break;
            }
            case kEndSheet:
                if (!data_seen || inside)
                    return std::unexpected(xlsb_error("incomplete worksheet data"));
                if (auto end = reader.expect_end((*record)->payload.size(), notes); !end)
                    return std::unexpected(std::move(end.error()));
                sheet.replace_cells(cells.take());
                if (!merges.empty()) sheet.merges.write() = std::move(merges);
                return sheet;
            default:
                break;
        }
    }
}

#undef XLSB_TRY

}  // namespace calvix::xlsx
