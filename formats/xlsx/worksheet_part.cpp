// formats/xlsx/worksheet_part.cpp — the worksheet part reader.
#include "formats/xlsx/worksheet_part.h"

#include "core/unicode.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/auto_filter_reader.h"
#include "formats/xlsx/comments_reader.h"
#include "formats/xlsx/cond_format_reader.h"
#include "formats/xlsx/drawing/drawing_reader.h"
#include "formats/xlsx/hyperlink_reader.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/page_setup_reader.h"
#include "formats/xlsx/protection_reader.h"
#include "formats/xlsx/sheet_data_reader.h"
#include "formats/xlsx/sheet_extensions.h"
#include "formats/xlsx/sheet_layout.h"
#include "formats/xlsx/sheet_row_stream.h"
#include "formats/xlsx/table_part_reader.h"
#include "formats/xlsx/validation_reader.h"

namespace calvix::xlsx {

// Builds one sheet from its part in two passes. The rows come first, streamed straight into the
// sheet and a local SheetCellsState; what is left of the XML tree, the root with its other
// children, is then walked once and each known element goes to its own reader. Errors take two
// ways out: a read error or a limit ends the import of the sheet, while broken XML, which leaves
// no root, costs the settings but keeps the rows and adds a note. Relationships are loaded up
// front because hyperlinks, tables, drawings and comments all resolve through them.
calvix::Expected<model::Sheet, XlsxError> read_worksheet_part(
    XlsxReadContext& ctx, std::string_view part_name, std::string_view sheet_name,
    std::optional<ImpliedIntersectionNeed>* implied) {
    if (!ctx.package.has_part(part_name)) {
        return std::unexpected(XlsxError::invalid("missing part " + std::string(part_name)));
    }
    auto rels = relationships_of(ctx.package, part_name);
    if (!rels) return std::unexpected(std::move(rels.error()));

    model::Sheet sheet{std::string(sheet_name)};
    SheetCellsState state;
    // The part inflates piece by piece straight into the parser, so neither
    // its bytes nor its rows are ever held whole. An error of the inflation
    // itself is an error reading the part, not damage in its XML.
    SheetRowsEnd rows = stream_sheet_rows(ctx, part_name, sheet, state);
    if (!rows.read) return std::unexpected(std::move(rows.read.error()));
    const auto& root = rows.root;
    // The rows' stated heights are compared with the sheet's own default.
    if (root) {
        for (const XmlElement& e : root->children)
            if (e.name == "sheetFormatPr") read_sheet_format_pr(e, sheet);
    }
    // Runs without a root too, so that the rows kept from a damaged part are finished like any
    // others.
    finish_sheet_cells(sheet, state);
    // Only the intersections are moved out of the state; its row and drop counts are still read
    // for the notes below.
    if (implied) *implied = std::move(state.intersections);
    const std::string quoted = "sheet \"" + std::string(sheet_name) + "\"";
    if (!root) {
        ctx.note(quoted + " is damaged (" + root.error().message + "); kept " +
                 std::to_string(state.rows_seen) + " rows");
    }
    if (state.dropped != 0) {
        ctx.note(quoted + ": " + std::to_string(state.dropped) +
                 " cells or rows outside the 1,048,576 × 16,384 grid were dropped");
    }
    // The context is the caller's and may have served another sheet, so the collected extension
    // ids and the conditional format count start afresh before any element of this sheet is read.
    ctx.extension_ids.clear();
    ctx.cond_format_cells = 0;
    if (root) {
        // Both budgets live outside the loop, so a part that repeats cols or hyperlinks draws on
        // one allowance for the whole sheet instead of a new one per element.
        std::uint64_t column_budget = kMaxColumnAssignments;
        HyperlinkBudget link_budget;
        for (const XmlElement& e : root->children) {
            if (e.name == "cols") {
                if (auto r = read_cols(ctx, e, sheet, column_budget); !r) {
                    return std::unexpected(std::move(r.error()));
                }
            } else if (e.name == "sheetPr") {
                read_sheet_pr(ctx, e, sheet);
            } else if (e.name == "sheetViews") {
                read_sheet_views(e, sheet);
            } else if (e.name == "mergeCells") {
                read_merge_cells(e, sheet);
            } else if (e.name == "sheetProtection") {
                read_sheet_protection(e, sheet);
            } else if (e.name == "protectedRanges") {
                read_protected_ranges(e, sheet);
            } else if (e.name == "dataValidations") {
                append_data_validations(e, sheet);
            } else if (e.name == "conditionalFormatting") {
                read_conditional_formats(ctx, e, sheet);
            } else if (e.name == "extLst") {
                read_sheet_extensions(ctx, e, sheet);
            } else if (e.name == "autoFilter") {
                // The result is stored before it is tested: an unreadable filter leaves the sheet
                // without one, and a later autoFilter element replaces an earlier. The note quotes
                // at most 64 characters of the range, which comes from the file and may be of any
                // length.
                sheet.autofilter.write() = read_auto_filter(ctx, e);
                if (!*sheet.autofilter) {
                    ctx.note(quoted + ": an autofilter was dropped; its range \"" +
                             std::string(first_chars(e.attr("ref").value_or(""), 64)) +
                             "\" does not read");
                }
            } else if (e.name == "hyperlinks") {
                read_hyperlinks(ctx, sheet_name, e, *rels, sheet, link_budget);
            } else if (is_print_element(e.name)) {
                read_print_element(*root, e, sheet);
            } else if (e.name == "tableParts") {
                if (auto r = read_table_parts(ctx, e, *rels, sheet); !r) {
                    return std::unexpected(std::move(r.error()));
                }
            } else if (e.name == "drawing") {
                const auto id = e.attr("id");
                // A drawing with no id, an id that matches no relationship, or an external target
                // is passed over without a note; only a failure inside the drawing part stops the
                // sheet.
                const PartRelationship* rel = id ? find_relationship_by_id(*rels, *id) : nullptr;
                if (rel && !rel->external) {
                    if (auto r = read_drawing_part(ctx, rel->target, sheet); !r) {
                        return std::unexpected(std::move(r.error()));
                    }
                }
            }
        }
    }
    // Comments hang on the part's relationships and not on an element of its tree, so they are
    // read even when the XML was damaged and no root exists.
    if (auto r = read_sheet_comments(ctx, *rels, sheet); !r) {
        return std::unexpected(std::move(r.error()));
    }
    return sheet;
}

}  // namespace calvix::xlsx
