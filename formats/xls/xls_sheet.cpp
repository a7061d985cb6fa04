// formats/xls/xls_sheet.cpp — the record loop of a worksheet substream: cell,
// row, column, merge, window and calculation records, and the formula
// records with their shared and array formulas resolved at the end.
#include "formats/xls/xls_sheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_set>

#include "formula/printer.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {

namespace {

// Binds the Expected to the given name and returns its error from the enclosing function, so the
// value is read afterwards as *name. It expands to a declaration plus an if, so it needs a braced
// scope: the switch cases below that use it open their own block.
#define XLS_TRY(name, expr) \
    auto name = (expr);     \
    if (!name) return std::unexpected(std::move(name.error()))

// For calls whose value is not needed. The do/while makes it a single statement, and the result
// stays in its own scope, so it can be repeated within a block.
#define XLS_CHECK(expr)                                                                          \
    do {                                                                                         \
        if (auto checked = (expr); !checked) return std::unexpected(std::move(checked.error())); \
    } while (0)

// A complete sentence, pushed as it stands. The three reasons below are fragments instead: run()
// puts them between "Some formulas use " and a closing clause, so a new one has to read well in
// that place.
constexpr std::string_view kMissingStringsNote =
    "Some cells refer to missing shared strings and were left empty.";
constexpr std::string_view kParseReason = "syntax Tessary can't parse yet";
constexpr std::string_view kMissingSharedReason = "a shared formula that is missing from the file";
constexpr std::string_view kExpansionReason =
    "more shared formulas than the expansion cap; some formulas kept their values";

// The records that only leave a note.
std::optional<std::string_view> feature_note(std::uint16_t type) {
    // The returned views point at string literals and so stay valid. handle() asks here for types
    // it does not read itself; nullopt means the record is passed over without a note.
    switch (type) {
        case 0x001C:
            return "Cell comments in .xls files are not imported yet.";
        case 0x00B0:
            return "PivotTables in .xls files are not imported yet; their values were kept.";
        case 0x00EC:
            return "Pictures, charts and shapes in .xls files are not imported yet.";
        case 0x01B0:
        case 0x0879:
            return "Conditional formatting in .xls files is not imported yet.";
        case 0x01B2:
            return "Data validation in .xls files is not imported yet.";
        case 0x01B8:
            return "Hyperlinks in .xls files are not imported yet.";
        case 0x0236:
            return "What-if data tables are not supported; their values were kept.";
        default:
            return std::nullopt;
    }
}

// Infinity and NaN are #NUM!; negative zero is 0.
Value number_value(double x) {
    // An exponent field of all ones covers both infinities and every NaN in one test, whatever the
    // sign or payload.
    if ((std::bit_cast<std::uint64_t>(x) & 0x7FF0000000000000ull) == 0x7FF0000000000000ull)
        return Value::error(ErrorKind::Num);
    // -0.0 compares equal to 0, so it takes the literal 0.0 and loses its sign.
    return Value::number(x == 0 ? 0.0 : x);
}

// Unpacks a 4-byte number. Bit 1 picks a signed 30-bit integer over the top 30 bits of a double,
// and bit 0 divides by 100. So 0xC0E7 is 12345 with both bits set and gives 123.45, while
// 0x3FF00000 gives 1.0. The shift is done on a signed type so that negative integers keep their
// sign.
double rk_number(std::uint32_t rk) {
    double x = 0;
    if ((rk & 2) != 0)
        x = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    else
        x = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    // The division comes after either decoding, since bit 0 applies to integers and doubles alike.
    if ((rk & 1) != 0) x /= 100;
    return x;
}

// A twip is a twentieth of a point, and a point is 4/3 of a pixel at 96 dpi: 300 twips are 15
// points, or 20 pixels. Heights above 409.5 points are cut there, which is 546 pixels.
float twips_to_pixels(std::uint32_t twips) {
    const double points = std::min(twips / 20.0, 409.5);
    const auto pixels = static_cast<float>(points * 4.0 / 3.0);
    return std::isfinite(pixels) ? pixels : 0.0f;
}

// The width comes in 1/256 of a character, at 7 pixels a character. 2340 becomes (2340 + 18) / 256
// * 7 = 64.47, cut to 64. Widths above 255 characters are cut to 255, giving 1785 pixels.
float width_to_pixels(std::uint32_t width) {
    const double chars = width / 256.0;
    if (chars == 0) return 0.0f;
    return static_cast<float>(std::trunc(((std::min(chars, 255.0) * 256 + 18) / 256) * 7));
}

// Gives no style both for an XF index past the table and for one that maps to style 0, so a line
// with the default look carries no style and can still count as empty.
std::optional<std::uint32_t> line_style(const XlsSheetReader& r, std::uint32_t xf) {
    if (xf >= r.globals.style_ids.size() || r.globals.style_ids[xf] == 0) return std::nullopt;
    return r.globals.style_ids[xf];
}

// Tells whether a row or column says nothing beyond the sheet's defaults. Such lines are not
// stored, which keeps the line maps down to those that differ.
bool is_empty_line(const model::LineInfo& info) {
    return !info.size && !info.style && !info.hidden && !info.collapsed && !info.custom &&
           info.outline == 0;
}

// Splits the rest of a record into the token bytes, whose length comes first as 16 bits, and the
// extra data after them. With a length of 5 and 9 bytes left, 5 are tokens and 4 are extra. Cell,
// array and shared formula records all end in this field, so the cursor must already stand on the
// length.
calvix::Expected<std::pair<std::string, std::string>, XlsxError> read_formula_field(
    RecordCursor& c) {
    XLS_TRY(length, c.read_u16());
    std::string rest = c.read_rest();
    if (rest.size() < *length)
        return std::unexpected(xls_error("formula runs past the end of its record"));
    // Copied out before the resize below cuts these bytes off. A length equal to the size is fine
    // and gives an empty extra.
    std::string extra = rest.substr(*length);
    rest.resize(*length);
    return std::pair{std::move(rest), std::move(extra)};
}

// Reads one worksheet substream. Records fill reader_ in stream order, while formulas that refer
// to a shared or array formula are only noted and are settled after the last record. One object
// serves one run(), since run() moves the sheet, the cells and the merges out.
class SheetLoop {
  public:
    SheetLoop(std::string_view stream, const XlsBoundSheet& entry, const XlsGlobals& globals,
              XlsImportBudget& budget, ImportNotes& notes)
        : stream_(stream), entry_(entry), reader_(entry.name, globals, budget), notes_(notes) {}

    // Has three outcomes: an error, which import_xls_workbook turns into a failed import;
    // XlsSheetSkipped, which drops this sheet alone; or the finished sheet with its calculation
    // settings.
    calvix::Expected<XlsSheetResult, XlsxError> run() {
        if (entry_.position >= stream_.size())
            return std::unexpected(
                xls_error("sheet '" + entry_.name + "' points outside the Workbook stream"));
        BiffStream records(stream_, entry_.position);
        BiffRecord record;
        XLS_TRY(first, records.read_record(record));
        // No record at the position, a BOF of another version or a substream that is not a
        // worksheet skips the sheet. A BOF that read_bof rejects is an error instead.
        if (!*first) return XlsSheetSkipped{};
        XLS_TRY(bof, read_bof(record));
        if (bof->version != kBiff8Version || bof->substream != kBofWorksheet)
            return XlsSheetSkipped{};
        // Counts open substreams, with the sheet's own BOF already read. A chart embedded in the
        // sheet takes it from 1 to 2 and back to 1, so the chart's EOF does not end the sheet.
        std::uint32_t depth = 1;
        while (depth > 0) {
            XLS_TRY(got, records.read_record(record));
            // A stream that ends without the closing EOF still yields the sheet, with the records
            // read so far.
            if (!*got) break;
            // Nested records count too, as this comes before the depth test. The budget is shared
            // by the whole import, so a sheet starts with what the globals and earlier sheets have
            // left of it.
            XLS_CHECK(count_biff_record(reader_.budget));
            const std::uint16_t type = record.record_type;
            if (type == kBiffBof) {
                ++depth;
                continue;
            }
            if (type == kBiffEof) {
                --depth;
                continue;
            }
            // The records after it are encrypted, at any depth: the sheet is
            // refused as a workbook whose globals declare it.
            if (type == 0x002F) {
                RecordCursor c(record);
                return std::unexpected(xls_error(xls_encryption_refusal(c)));
            }
            // Records of nested substreams are ignored, or their cells would land in this sheet.
            // The test has to stay below the BOF and EOF handling, which keeps the depth right.
            if (depth > 1) continue;
            // A text result waits for a STRING record, and just these four types may come between
            // without cancelling the wait: STRING itself, ARRAY, the data table record and
            // SHRFMLA. After anything else, a late STRING finds nothing pending and is ignored
            // instead of overwriting an unrelated cell.
            if (type != 0x0207 && type != 0x0221 && type != 0x0236 && type != 0x04BC)
                reader_.pending_string.reset();
            RecordCursor c(record);
            if (type == 0x0081) {
                XLS_TRY(flags, c.read_u8());
                // This bit marks a dialog sheet. Whatever was read of it before this record is
                // thrown away with the reader.
                if ((*flags & 0x10) != 0) return XlsSheetSkipped{};
                continue;
            }
            XLS_CHECK(handle(type, c));
        }
        // The order matters. Resolving puts the array formulas on their base cells, and clearing
        // then looks for them there. Both work on reader_.cells, so they come before the cells are
        // moved into the sheet, and resolving can still add problems to the notes below.
        reader_.resolve_shared_formulas();
        reader_.clear_array_interiors();
        if (reader_.outside_cells != 0)
            push_import_note_owned(notes_, std::to_string(reader_.outside_cells) +
                                               " cells outside the grid were skipped.");
        for (const std::string& reason : reader_.formula_problems)
            push_import_note_owned(notes_, "Some formulas use " + reason +
                                               "; their saved results were kept as values.");
        reader_.sheet.replace_cells(std::move(reader_.cells));
        if (!merges_.empty()) reader_.sheet.merges.write() = std::move(merges_);
        // The settings travel with the sheet because the format stores them per sheet;
        // import_xls_workbook applies those of the first worksheet it reads.
        return XlsSheetRead{std::move(reader_.sheet), reader_.calc};
    }

  private:
    // Handles one record of the sheet's own level. An error from here, such as a field past the
    // end of the record or a spent budget, ends the whole import, so cases that tolerate odd input
    // return {} instead.
    calvix::Expected<void, XlsxError> handle(std::uint16_t type, RecordCursor& c) {
        switch (type) {
            case 0x0201: {  // BLANK
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                return reader_.set_biff_value_cell(*row, *col, *xf, Value());
            }
            case 0x0203: {  // NUMBER
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                XLS_TRY(x, c.read_f64());
                return reader_.set_biff_value_cell(*row, *col, *xf, number_value(*x));
            }
            case 0x0204: {  // LABEL
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                XLS_TRY(text, c.read_string());
                // Text stored in the record itself is charged to the budget before it becomes a
                // cell. LABELSST charges nothing here, as its strings were read with the globals.
                XLS_CHECK(count_biff_text(reader_.budget, text->size()));
                return reader_.set_biff_value_cell(*row, *col, *xf,
                                                   Value::text_from_string(std::move(*text)));
            }
            case 0x0205: {  // BOOLERR
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                XLS_TRY(v, c.read_u8());
                XLS_TRY(is_error, c.read_u8());
                // The second byte tells how to read the first: 0 makes it a boolean, anything else
                // an error code.
                const Value value =
                    *is_error == 0 ? Value::boolean(*v != 0) : Value::error(biff_error_kind(*v));
                return reader_.set_biff_value_cell(*row, *col, *xf, value);
            }
            case 0x027E: {  // RK
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                XLS_TRY(rk, c.read_u32());
                return reader_.set_biff_value_cell(*row, *col, *xf, number_value(rk_number(*rk)));
            }
            case 0x00BD: {  // MULRK
                XLS_TRY(row, c.read_u16());
                XLS_TRY(first, c.read_u16());
                // One XF and number pair takes 6 bytes and the closing last-column field 2, so
                // fewer than 8 bytes hold no cell.
                if (c.remaining() < 8) return {};
                // The count comes from the record's length, not from the last column it states: 20
                // bytes left give (20 - 2) / 6 = 3 cells. The closing 2 bytes stay unread.
                const std::uint64_t pairs = (c.remaining() - 2) / 6;
                for (std::uint64_t i = 0; i < pairs; ++i) {
                    XLS_TRY(xf, c.read_u16());
                    XLS_TRY(rk, c.read_u32());
                    // Clamped, since a plain cast would wrap: column 65536 would become 0 and
                    // overwrite a real cell. At 65535 it is counted as outside the grid.
                    const auto col =
                        static_cast<std::uint16_t>(std::min<std::uint64_t>(*first + i, 65535));
                    XLS_CHECK(
                        reader_.set_biff_value_cell(*row, col, *xf, number_value(rk_number(*rk))));
                }
                return {};
            }
            case 0x00BE: {  // MULBLANK
                XLS_TRY(row, c.read_u16());
                XLS_TRY(first, c.read_u16());
                if (c.remaining() < 2) return {};
                // Two bytes per cell and two for the closing last column: 8 bytes left give 3
                // cells. The test above keeps the subtraction from going below zero.
                const std::uint64_t count = (c.remaining() - 2) / 2;
                for (std::uint64_t i = 0; i < count; ++i) {
                    XLS_TRY(xf, c.read_u16());
                    const auto col =
                        static_cast<std::uint16_t>(std::min<std::uint64_t>(*first + i, 65535));
                    XLS_CHECK(reader_.set_biff_value_cell(*row, col, *xf, Value()));
                }
                return {};
            }
            case 0x00FD: {  // LABELSST
                XLS_TRY(row, c.read_u16());
                XLS_TRY(col, c.read_u16());
                XLS_TRY(xf, c.read_u16());
                XLS_TRY(index, c.read_u32());
                const auto& strings = reader_.globals.shared_strings;
                // An index past the table leaves the cell out altogether, its style included, and
                // the import goes on with a note.
                if (*index >= strings.size()) {
                    push_import_note(notes_, kMissingStringsNote);
                    return {};
                }
                return reader_.set_biff_value_cell(*row, *col, *xf, strings[*index]);
            }
            case 0x0225: {  // DEFAULTROWHEIGHT
                XLS_TRY(options, c.read_u16());
                XLS_TRY(height, c.read_u16());
                // A zero height or the flag 0x0002 leaves the sheet's default as it is. row_record
                // compares against this default as it stands when the row is read.
                if ((*options & 0x0002) == 0 && *height != 0)
                    reader_.sheet.default_row_height = twips_to_pixels(*height);
                return {};
            }
            case 0x0208:
                return row_record(c);
            case 0x007D:
                return col_record(c);
            case 0x00E5:
                return merge_record(c);
            case 0x023E: {  // WINDOW2
                // A short record changes none of the view flags. Of a full one, just the first two
                // bytes are used.
                if (c.remaining() < 10) return {};
                XLS_TRY(options, c.read_u16());
                model::Sheet& s = reader_.sheet;
                s.show_formulas = (*options & 0x0001) != 0;
                s.show_gridlines = (*options & 0x0002) != 0;
                s.show_headings = (*options & 0x0004) != 0;
                s.show_zeros = (*options & 0x0010) != 0;
                s.right_to_left = (*options & 0x0040) != 0;
                return {};
            }
            case 0x000C: {  // CALCCOUNT
                XLS_TRY(v, c.read_u16());
                // Kept between 1 and 32767: a stored 0 becomes 1.
                reader_.calc.max_iterations = *v == 0 ? 1 : std::min<std::uint32_t>(*v, 32767);
                return {};
            }
            case 0x000D: {  // CALCMODE
                XLS_TRY(v, c.read_u16());
                // 0 is manual and 0xFFFF, a 16-bit -1, is automatic except tables. Other values
                // fall back to automatic.
                reader_.calc.mode = *v == 0        ? model::CalcMode::Manual
                                    : *v == 0xFFFF ? model::CalcMode::AutomaticExceptTables
                                                   : model::CalcMode::Automatic;
                return {};
            }
            case 0x0010: {  // DELTA
                XLS_TRY(v, c.read_f64());
                // A NaN or infinite threshold is ignored and the earlier setting stays; a negative
                // one loses its sign.
                if (std::isfinite(*v)) reader_.calc.max_change = std::fabs(*v);
                return {};
            }
            case 0x0011: {  // ITERATION
                XLS_TRY(v, c.read_u16());
                reader_.calc.iterative = *v == 1;
                return {};
            }
            case 0x0006:
            // The FORMULA type of BIFF4, which some writers keep for BIFF8
            // formula records of the same layout: read as FORMULA, so their
            // cells are not lost.
            case 0x0406:
                return formula_record(c);
            case 0x0207:
                return string_record(c);
            case 0x0221:
                return array_record(c);
            case 0x04BC:
                return shared_record(c);
            default:
                if (const auto note = feature_note(type)) push_import_note(notes_, *note);
                return {};
        }
    }

    calvix::Expected<void, XlsxError> row_record(RecordCursor& c) {
        XLS_TRY(row, c.read_u16());
        // Skips the row's first and last column, which the cells themselves make unnecessary.
        XLS_CHECK(c.skip_bytes(4));
        XLS_TRY(height, c.read_u16());
        XLS_CHECK(c.skip_bytes(4));
        XLS_TRY(options, c.read_u32());
        model::LineInfo info;
        // The top bit of the height field is a flag and not part of the height, so it is masked
        // off.
        const float pixels = twips_to_pixels(*height & 0x7FFF);
        const bool custom = (*options & 0x40) != 0;
        // Without the custom flag, a height within half a pixel of the default is taken as the
        // default, so rounding alone does not give a row a size of its own.
        if (custom || std::fabs(pixels - reader_.sheet.default_row_height) > 0.5f)
            info.size = pixels;
        info.custom = custom;
        info.hidden = (*options & 0x20) != 0;
        info.collapsed = (*options & 0x10) != 0;
        info.outline = static_cast<std::uint8_t>(*options & 0x07);
        // The XF index sits in bits 16 to 27 and counts only when flag 0x80 is set. Options of
        // 0x000F01C0 mean a custom height (0x40) and a style from XF 15.
        if ((*options & 0x80) != 0) info.style = line_style(reader_, (*options >> 16) & 0x0FFF);
        if (is_empty_line(info)) return {};
        reader_.sheet.rows.write().assign(*row, info);
        return {};
    }

    calvix::Expected<void, XlsxError> col_record(RecordCursor& c) {
        XLS_TRY(first, c.read_u16());
        XLS_TRY(last, c.read_u16());
        XLS_TRY(width, c.read_u16());
        XLS_TRY(xf, c.read_u16());
        XLS_TRY(options, c.read_u16());
        // The grid ends at column 255, but a record may run to 256 or beyond; the part outside is
        // cut off, and a range that starts outside is dropped.
        const std::uint32_t end = std::min<std::uint32_t>(*last, 255);
        if (*first > end) return {};
        model::LineInfo info;
        const float pixels = width_to_pixels(*width);
        // Unlike rows, the width is compared exactly, as width_to_pixels already cuts to whole
        // pixels.
        if ((*options & 0x0002) != 0 || pixels != reader_.sheet.default_col_width)
            info.size = pixels;
        info.hidden = (*options & 0x0001) != 0;
        // Options of 0x1201 read as hidden (bit 0), outline level 2 (bits 8 to 10) and collapsed
        // (0x1000).
        info.outline = static_cast<std::uint8_t>((*options >> 8) & 0x07);
        info.collapsed = (*options & 0x1000) != 0;
        info.style = line_style(reader_, *xf);
        if (is_empty_line(info)) return {};
        model::LineMap& cols = reader_.sheet.cols.write();
        // Both ends are included. A later record that covers the same column replaces the earlier
        // one.
        for (std::uint32_t col = *first; col <= end; ++col) cols.insert_or_assign(col, info);
        return {};
    }

    calvix::Expected<void, XlsxError> merge_record(RecordCursor& c) {
        XLS_TRY(count, c.read_u16());
        // A range takes 8 bytes, so the stated count is held to what the record has room for: a
        // count of 100 with 24 bytes left reads 3.
        const std::uint64_t n = std::min<std::uint64_t>(*count, c.remaining() / 8);
        for (std::uint64_t i = 0; i < n; ++i) {
            XLS_TRY(r1, c.read_u16());
            XLS_TRY(r2, c.read_u16());
            XLS_TRY(c1, c.read_u16());
            XLS_TRY(c2, c.read_u16());
            // Reversed ranges and those past column 255 are skipped one by one; the rest of the
            // record is still read.
            if (*r2 < *r1 || *c2 < *c1 || *c2 > 255) continue;
            // The cap covers the merges of the whole sheet, over however many records they come
            // in. Reaching it fails the import rather than dropping the rest.
            if (merges_.size() >= kMaxXlsMergesPerSheet)
                return std::unexpected(XlsxError::too_large("XLS: too many merged ranges"));
            // A merge of a single cell joins nothing.
            if (*r1 == *r2 && *c1 == *c2) continue;
            merges_.push_back(RangeRef{{*r1, *c1}, {*r2, *c2}});
        }
        return {};
    }

    // Stores the saved result first and the formula second. If the formula cannot be decoded, the
    // cell simply keeps its result as a value.
    calvix::Expected<void, XlsxError> formula_record(RecordCursor& c) {
        XLS_TRY(row, c.read_u16());
        XLS_TRY(col, c.read_u16());
        XLS_TRY(xf, c.read_u16());
        std::array<std::uint8_t, 8> result{};
        for (auto& byte : result) {
            XLS_TRY(b, c.read_u8());
            byte = *b;
        }
        XLS_TRY(options, c.read_u16());
        XLS_CHECK(c.skip_bytes(4));
        XLS_TRY(field, read_formula_field(c));
        Value value;
        bool text_result = false;
        // Two closing 0xFF bytes mark a result that is not a number. No finite double is lost to
        // this, since read as one the pattern would be a NaN. The bytes 01 00 01 00 00 00 FF FF,
        // for example, mean TRUE.
        if (result[6] != 0xFF || result[7] != 0xFF) {
            value = number_value(std::bit_cast<double>(result));
        } else {
            switch (result[0]) {
                case 0:
                    // The text itself comes in a following STRING record; until then the value
                    // stays empty.
                    text_result = true;
                    break;
                case 1:
                    value = Value::boolean(result[2] != 0);
                    break;
                case 2:
                    value = Value::error(biff_error_kind(result[2]));
                    break;
                case 3:
                    value = Value::text_from_str("");
                    break;
                default:
                    break;
            }
        }
        // Checked after the record is fully read, so a cell outside the grid is counted and leaves
        // no cell, pending text or reference behind.
        if (*col > 255) {
            ++reader_.outside_cells;
            return {};
        }
        const std::uint32_t style = reader_.style_of(*xf);
        XLS_CHECK(count_biff_cell(reader_.budget));
        // An empty result without a style makes no cell yet; set_biff_formula_cell or
        // string_record creates it once there is something to hold.
        if (!value.is_empty() || style != 0)
            reader_.cells.set(*row, *col, model::Cell{std::move(value), {}, style});
        // ARRAY and SHRFMLA records do not name their owner here: they belong to the formula cell
        // read last, and this pair is how they find it.
        reader_.last_formula_cell = std::pair<std::uint32_t, std::uint32_t>{*row, *col};
        if (text_result) reader_.pending_string = XlsSheetReader::PendingString{*row, *col, style};
        const std::string& tokens = field->first;
        // A lone 5-byte token 0x01 holds no formula but points to the base cell whose shared or
        // array formula applies. The bytes 01 04 00 02 00 point to row 4, column 2. It is queued,
        // since the record with the real tokens comes after the base cell's own FORMULA record.
        if (tokens.size() == 5 && static_cast<std::uint8_t>(tokens[0]) == 0x01) {
            const auto u16 = [&](std::size_t at) {
                return static_cast<std::uint32_t>(static_cast<std::uint8_t>(tokens[at]) |
                                                  (static_cast<std::uint8_t>(tokens[at + 1]) << 8));
            };
            reader_.pending_refs.push_back({*row, *col, u16(1), u16(3)});
            return {};
        }
        reader_.set_biff_formula_cell(*row, *col, tokens, field->second, BiffFormulaMode::Cell,
                                      std::nullopt);
        return {};
    }

    calvix::Expected<void, XlsxError> string_record(RecordCursor& c) {
        const auto pending = reader_.pending_string;
        // Cleared before the read, so one formula takes at most one STRING record; a second one
        // finds nothing pending.
        reader_.pending_string.reset();
        if (!pending) return {};
        XLS_TRY(text, c.read_string());
        XLS_CHECK(count_biff_text(reader_.budget, text->size()));
        Value value = Value::text_from_string(std::move(*text));
        // Updating in place keeps the formula that may already be on the cell. The text is moved
        // inside the lambda or in the fallback, which relies on the lambda not running when there
        // is no cell to update.
        if (!reader_.cells.update(pending->row, pending->col,
                                  [&](model::Cell& cell) { cell.value = std::move(value); })) {
            reader_.cells.set(pending->row, pending->col,
                              model::Cell{std::move(value), {}, pending->style});
        }
        return {};
    }

    calvix::Expected<void, XlsxError> array_record(RecordCursor& c) {
        XLS_TRY(first_row, c.read_u16());
        XLS_TRY(last_row, c.read_u16());
        XLS_TRY(first_col, c.read_u8());
        XLS_TRY(last_col, c.read_u8());
        XLS_CHECK(c.skip_bytes(6));
        XLS_TRY(field, read_formula_field(c));
        if (!reader_.last_formula_cell) return {};
        const auto [row, col] = *reader_.last_formula_cell;
        // The end is held to at least the start, so a reversed range shrinks instead of turning
        // inside out: rows 5 to 3 become row 5 alone.
        const RangeRef range{{*first_row, *first_col},
                             {std::max<std::uint32_t>(*first_row, *last_row),
                              std::max<std::uint32_t>(*first_col, *last_col)}};
        // Stored under the last formula cell and not under the range's corner, because pending
        // references look it up by their base cell.
        reader_.array_formulas.insert_or_assign(
            XlsSheetReader::key(row, col),
            XlsSheetReader::ArrayFormula{std::move(field->first), std::move(field->second), range});
        return {};
    }

    calvix::Expected<void, XlsxError> shared_record(RecordCursor& c) {
        // Skips the range the record states. Which cells share the formula is decided by the
        // references queued in formula_record.
        XLS_CHECK(c.skip_bytes(8));
        XLS_TRY(field, read_formula_field(c));
        if (!reader_.last_formula_cell) return {};
        const auto [row, col] = *reader_.last_formula_cell;
        reader_.shared_formulas.insert_or_assign(
            XlsSheetReader::key(row, col),
            XlsSheetReader::SharedFormula{std::move(field->first), std::move(field->second)});
        return {};
    }

    std::string_view stream_;
    const XlsBoundSheet& entry_;
    XlsSheetReader reader_;
    ImportNotes& notes_;
    std::vector<RangeRef> merges_;
};

}  // namespace

XlsSheetReader::XlsSheetReader(std::string name, const XlsGlobals& g, XlsImportBudget& b)
    : sheet(std::move(name)), globals(g), budget(b) {}

// Keeps each reason once, in order of first appearance, so a thousand failing formulas of one kind
// still make one note.
void XlsSheetReader::add_problem(std::string_view reason) {
    if (std::ranges::find(formula_problems, reason) == formula_problems.end())
        formula_problems.emplace_back(reason);
}

// The common way in for constant cells. A column past 255 is counted and is not an error, so the
// rest of the sheet still loads.
calvix::Expected<void, XlsxError> XlsSheetReader::set_biff_value_cell(std::uint16_t row,
                                                                      std::uint16_t col,
                                                                      std::uint16_t xf,
                                                                      Value value) {
    if (col > 255) {
        ++outside_cells;
        return {};
    }
    const std::uint32_t style = style_of(xf);
    // An empty cell without a style carries nothing, so it is neither stored nor charged to the
    // budget.
    if (value.is_empty() && style == 0) return {};
    if (auto counted = count_biff_cell(budget); !counted) return counted;
    cells.set(row, col, model::Cell{std::move(value), {}, style});
    return {};
}

// Turns tokens into formula text, parses that text and attaches the result. A failure along the
// way adds a problem and returns with the cell untouched, so its saved value stays.
void XlsSheetReader::set_biff_formula_cell(std::uint32_t row, std::uint32_t col,
                                           std::string_view tokens, std::string_view extra,
                                           BiffFormulaMode mode,
                                           const std::optional<RangeRef>& array) {
    if (budget.formula_text_bytes > budget.formula_text_limit) {
        add_problem(kFormulaTextReason);
        return;
    }
    // The cell's own position goes to the decoder, so the same shared tokens can give each cell a
    // formula relative to where it stands.
    auto tree = decode_biff_formula(tokens, extra, static_cast<std::int32_t>(row), col, mode,
                                    globals.link_tables);
    if (!tree) {
        add_problem(tree.error());
        return;
    }
    std::string text;
    formula::write_formula(text, *tree);
    // Added before the test, so the total stays over the limit once crossed. With a limit of 100
    // and 90 used, a text of 20 is refused at 110, and later calls stop at the first check without
    // decoding.
    budget.formula_text_bytes += text.size();
    if (budget.formula_text_bytes > budget.formula_text_limit) {
        add_problem(kFormulaTextReason);
        return;
    }
    model::Formula formula = model::Formula::from_text(text);
    // The printed text has to parse again, so no cell ends up with a formula the program itself
    // cannot read.
    if (!formula.parsed_tree()) {
        add_problem(kParseReason);
        return;
    }
    // An array formula stays one, also over a single cell: read as a plain
    // formula it would take an implied @ on its ranges and lose the
    // element-by-element meaning its stored result comes from.
    if (array) formula.set_array(*array);
    model::FormulaPtr handle = model::FormulaPtr::make(std::move(formula));
    // The update leaves the saved value and style alone. A cell is missing here when its result
    // was empty and unstyled, so the new one starts with style 0.
    if (!cells.update(row, col, [&](model::Cell& cell) { cell.formula = std::move(handle); })) {
        cells.set(row, col, model::Cell{Value(), std::move(handle), 0});
    }
}

// Runs once the records are read, when the base formulas are known. An array formula is looked up
// before a shared one. The expansion count starts at 0 for each sheet.
void XlsSheetReader::resolve_shared_formulas() {
    std::unordered_set<std::uint64_t> failed;
    std::uint64_t expanded = 0;
    bool left_undecoded = false;
    for (const PendingRef& ref : pending_refs) {
        const std::uint64_t base = key(ref.base_row, ref.base_col);
        if (const auto a = array_formulas.find(base); a != array_formulas.end()) {
            // Only the base cell gets the array formula; the other cells of the array are left for
            // clear_array_interiors.
            if (ref.row == ref.base_row && ref.col == ref.base_col)
                set_biff_formula_cell(ref.row, ref.col, a->second.tokens, a->second.extra,
                                      BiffFormulaMode::Cell, a->second.range);
            continue;
        }
        const auto s = shared_formulas.find(base);
        if (s == shared_formulas.end()) {
            add_problem(kMissingSharedReason);
            continue;
        }
        // Once a base has failed, its remaining cells keep their saved values without another
        // costly attempt.
        if (failed.contains(base)) continue;
        if (expanded >= budget.shared_instance_limit) {
            left_undecoded = true;
            continue;
        }
        set_biff_formula_cell(ref.row, ref.col, s->second.tokens, s->second.extra,
                              BiffFormulaMode::SharedInstance, std::nullopt);
        ++expanded;
        model::CellPtr cell = cells.get(ref.row, ref.col);
        // Looks at the cell to learn whether the formula took hold. One with overlong text stays
        // on this cell, but its base is not expanded further.
        if (!cell || !cell->formula || cell->formula->text().size() > kMaxXlsSharedFormulaChars)
            failed.insert(base);
    }
    // Only when some cell really kept its saved result for the cap.
    if (left_undecoded) add_problem(kExpansionReason);
}

// Empties the cells an array formula covers besides its base, so their saved results do not stand
// as constants in the array's way. Must run after resolve_shared_formulas.
void XlsSheetReader::clear_array_interiors() {
    for (const PendingRef& ref : pending_refs) {
        if (ref.row == ref.base_row && ref.col == ref.base_col) continue;
        model::CellPtr base = cells.get(ref.base_row, ref.base_col);
        // When the array formula could not be set, the saved results of its cells are all there
        // is, so they stay.
        if (!base || !base->formula || !base->formula->array()) continue;
        const RangeRef& range = *base->formula->array();
        if (ref.row < range.start.row || ref.row > range.end.row || ref.col < range.start.col ||
            ref.col > range.end.col)
            continue;
        // The emptied cell keeps its look: its own style if it exists, else that of its row, else
        // that of its column, else 0.
        std::uint32_t style = 0;
        if (model::CellPtr own = cells.get(ref.row, ref.col)) {
            style = own->style;
        } else if (const auto r = sheet.rows->find(ref.row);
                   r != sheet.rows->end() && r->second.style) {
            style = *r->second.style;
        } else if (const auto c = sheet.cols->find(ref.col);
                   c != sheet.cols->end() && c->second.style) {
            style = *c->second.style;
        }
        cells.set(ref.row, ref.col, model::Cell{Value(), {}, style});
    }
}

// Builds a fresh SheetLoop per call, so cells, merges and pending formulas do not carry over
// between sheets, while the budget and notes do.
calvix::Expected<XlsSheetResult, XlsxError> read_xls_sheet(std::string_view stream,
                                                           const XlsBoundSheet& entry,
                                                           const XlsGlobals& globals,
                                                           XlsImportBudget& budget,
                                                           ImportNotes& notes) {
    return SheetLoop(stream, entry, globals, budget, notes).run();
}

#undef XLS_CHECK
#undef XLS_TRY

}  // namespace calvix::xlsx
