// formats/xlsx/sheet_row_scanner.cpp — reading a worksheet row from its bytes.
//
// The scan mirrors the tree builder on the forms it accepts (the steps in
// formats/shared/xml/raw_scan.h): first-match attributes by local name, references in
// character data, and the element count of a streamed element. Whatever it
// does not mirror exactly, it declines.
#include "formats/xlsx/sheet_row_scanner.h"

#include <cstdint>
#include <optional>

#include "formats/shared/xml/raw_scan.h"

namespace calvix::xlsx {

namespace {

using Step = ScanStep;
using TagEnd = ScanTagEnd;

// One row's scan over `in`, the bytes from the row's '<' on.
class RowScan {
  public:
    RowScan(std::string_view in, std::size_t max_elements, SheetRowScratch& scratch)
        : in_(in), cur_(in, 0), max_elements_(max_elements), scratch_(scratch) {}

    // The row's fields into `row` and the scratch's cells; its length.
    Step run(SheetRowFields& row);
    std::size_t length() const { return cur_.pos(); }

  private:
    Step cell();
    // A v or f child (the cursor at its '<'): its attributes to `take`, its
    // character data, references not expanded, into `body`.
    template <class Take>
    Step text_child(std::string_view name, std::string_view& body, Take&& take);
    Step count_element() { return ++elements_ > max_elements_ ? Step::Declined : Step::Ok; }
    // A text holding a reference is expanded once the row is scanned.
    void note_references(std::string_view body, bool formula) {
        if (body.find('&') != std::string_view::npos)
            scratch_.decode.emplace_back(scratch_.cells.size() - 1, formula);
    }
    // Where a view of the row's bytes lies in them (the scan is bounded by
    // kMaxScannedElementBytes, so the place fits); an empty text, which may
    // view nothing, is there all the same.
    TextSpan span_of(std::string_view v) const {
        if (v.empty()) return {0, 0};
        return {static_cast<std::uint32_t>(v.data() - in_.data()),
                static_cast<std::uint32_t>(v.size())};
    }
    // The first of a field's values counts.
    void take_first(TextSpan& field, std::string_view v) const {
        if (!field.present()) field = span_of(v);
    }

    std::string_view in_;
    RawScanCursor cur_;
    std::size_t max_elements_;
    std::size_t elements_ = 0;
    SheetRowScratch& scratch_;
};

template <class Take>
Step RowScan::text_child(std::string_view name, std::string_view& body, Take&& take) {
    if (const Step s = count_element(); s != Step::Ok) return s;
    cur_.advance(1 + name.size());
    TagEnd end{};
    if (const Step s = cur_.attributes(end, take); s != Step::Ok) return s;
    body = {};
    if (end == TagEnd::Open) return cur_.text_content(name, body);
    return Step::Ok;
}

Step RowScan::cell() {
    if (const Step s = count_element(); s != Step::Ok) return s;
    cur_.advance(2);
    CellSpans& c = scratch_.cells.emplace_back();
    TagEnd end{};
    const Step s = cur_.attributes(end, [&](std::string_view key, std::string_view value) {
        // By length first: this runs for every attribute of every cell.
        TextSpan* slot = nullptr;
        if (key.size() == 1) {
            slot = key[0] == 'r'   ? &c.fields[kCellRField]
                   : key[0] == 's' ? &c.fields[kCellSField]
                   : key[0] == 't' ? &c.fields[kCellTField]
                                   : nullptr;
        } else if (key.size() == 2 && key[1] == 'm') {
            slot = key[0] == 'c'   ? &c.fields[kCmField]
                   : key[0] == 'v' ? &c.fields[kVmField]
                                   : nullptr;
        }
        if (slot) take_first(*slot, value);
    });
    if (s != Step::Ok || end == TagEnd::Empty) return s;
    // Only the first v and the first f count; the fields are written in
    // place, as a declined row's scratch is never read.
    const auto ignore = [](std::string_view, std::string_view) {};
    while (true) {
        if (const Step m = cur_.to_markup(); m != Step::Ok) return m;
        if (cur_.left() < 4) return Step::Short;
        if (cur_.peek(1) == '/') return cur_.end_tag("c");
        std::string_view body;
        if (cur_.at_tag("v")) {
            const bool first = !c.fields[kVField].present();
            if (const Step t = text_child("v", body, ignore); t != Step::Ok) return t;
            if (!first) continue;
            c.fields[kVField] = span_of(body);
            note_references(body, false);
        } else if (cur_.at_tag("f")) {
            if (c.f_text.present()) {
                if (const Step t = text_child("f", body, ignore); t != Step::Ok) return t;
                continue;
            }
            const Step t = text_child("f", body, [&](std::string_view key, std::string_view value) {
                if (key == "t") take_first(c.f_fields[kFormulaTypeField], value);
                if (key == "si") take_first(c.f_fields[kFormulaSiField], value);
                if (key == "ref") take_first(c.f_fields[kFormulaRefField], value);
            });
            if (t != Step::Ok) return t;
            c.f_text = span_of(body);
            note_references(body, true);
        } else {
            return Step::Declined;
        }
    }
}

Step RowScan::run(SheetRowFields& row) {
    cur_.advance(4);  // "<row"
    TagEnd end{};
    const Step s = cur_.attributes(end, [&](std::string_view key, std::string_view value) {
        std::optional<std::string_view>* slot = nullptr;
        if (key == "r") {
            slot = &row.r;
        } else if (key == "ht") {
            slot = &row.ht;
        } else if (key == "customHeight") {
            slot = &row.custom_height;
        } else if (key == "hidden") {
            slot = &row.hidden;
        } else if (key == "collapsed") {
            slot = &row.collapsed;
        } else if (key == "outlineLevel") {
            slot = &row.outline_level;
        } else if (key == "customFormat") {
            slot = &row.custom_format;
        } else if (key == "s") {
            slot = &row.s;
        }
        if (slot && !*slot) *slot = value;
    });
    if (s != Step::Ok || end == TagEnd::Empty) return s;
    while (true) {
        if (const Step m = cur_.to_markup(); m != Step::Ok) return m;
        if (cur_.left() < 3) return Step::Short;
        if (cur_.peek(1) == '/') return cur_.end_tag("row");
        if (!cur_.at_tag("c")) return Step::Declined;
        if (const Step c = cell(); c != Step::Ok) return c;
    }
}

}  // namespace

RawScan scan_sheet_row_fields(SheetRowScratch& scratch, std::string_view bytes,
                              const RawElementBounds& bounds, SheetRowFields& row) {
    // The row, its cells and their v and f children nest three deep.
    if (bounds.depth_left < 3 || !bytes.starts_with("<row")) return {};
    const bool window_cut = bytes.size() > kMaxScannedElementBytes;
    const std::string_view in = bytes.substr(0, kMaxScannedElementBytes);
    scratch.cells.clear();
    scratch.decode.clear();
    scratch.texts.clear();
    row.clear();
    RowScan scan(in, bounds.max_elements, scratch);
    const Step step = scan.run(row);
    if (step == Step::Short) return {window_cut ? RawScan::Declined : RawScan::Short, 0};
    if (step == Step::Declined) return {};
    // Bytes that are not UTF-8 fail character data and are replaced in names
    // and values: the tree's to handle.
    if (!scanned_bytes_are_utf8(in.substr(0, scan.length()))) return {};

    // The texts holding references, expanded, lie after the row's bytes: at
    // the row's length on, in the order they were found.
    const auto length = static_cast<std::uint32_t>(scan.length());
    for (const auto& [index, formula] : scratch.decode) {
        CellSpans& c = scratch.cells[index];
        TextSpan& text = formula ? c.f_text : c.fields[kVField];
        const std::size_t from = scratch.texts.size();
        append_expanded_text(scratch.texts, in.substr(text.at, text.size));
        text = {length + static_cast<std::uint32_t>(from),
                static_cast<std::uint32_t>(scratch.texts.size() - from)};
    }
    return {RawScan::Taken, scan.length()};
}

void read_scanned_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                      const SheetRowFields& row, std::span<const SheetCellFields> cells) {
    std::uint32_t index = 0;
    if (!read_sheet_row(ctx, sheet, state, row, index)) return;
    std::uint32_t column = 0;
    for (const SheetCellFields& c : cells) read_sheet_cell(ctx, sheet, state, c, index, column);
}

RawScan scan_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                       SheetRowScratch& scratch, std::string_view bytes,
                       const RawElementBounds& bounds) {
    SheetRowFields row;
    const RawScan scan = scan_sheet_row_fields(scratch, bytes, bounds, row);
    if (scan.kind != RawScan::Taken) return scan;
    // The spans count from the row's first byte, the expanded texts lying
    // just after the row: without any, the row's own bytes serve.
    const char* base = bytes.data();
    if (!scratch.texts.empty()) {
        scratch.joined.assign(bytes.substr(0, scan.length));
        scratch.joined.append(scratch.texts);
        base = scratch.joined.data();
    }
    scratch.fields.resize(scratch.cells.size());
    for (std::size_t i = 0; i < scratch.cells.size(); ++i)
        set_cell_texts(scratch.fields[i], base, scratch.cells[i]);
    read_scanned_row(ctx, sheet, state, row, scratch.fields);
    return scan;
}

}  // namespace calvix::xlsx
