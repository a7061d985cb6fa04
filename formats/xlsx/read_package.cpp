// formats/xlsx/read_package.cpp — the reading order of a package.
#include "formats/xlsx/read_package.h"

#include <string_view>
#include <unordered_map>

#include "core/background_release.h"
#include "formats/shared/content_types.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/array_use/implied_intersection.h"
#include "formats/xlsx/cell_pictures.h"
#include "formats/xlsx/doc_parts.h"
#include "formats/xlsx/feature_property_bags.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/passthrough/sheet_passthrough.h"
#include "formats/xlsx/passthrough/workbook_passthrough.h"
#include "formats/xlsx/pivot/read/pivot_table_reader.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/shared_strings.h"
#include "formats/xlsx/shared_strings_ahead.h"
#include "formats/xlsx/styles_part.h"
#include "formats/xlsx/theme_part.h"
#include "formats/xlsx/workbook_settings.h"
#include "formats/xlsx/worksheet_part.h"

namespace calvix::xlsx {

namespace {

// Opens a package, finds its workbook part and reads the other parts in order of need: theme,
// styles, shared strings, sheets, then names, properties and the VBA project. One context carries
// what the earlier steps learn, such as the style map and the palette, to the later ones. Errors
// that end the read travel up as values to the entry point, while lesser problems become import
// notes. The shared strings may be read on a thread of their own beside the sheets; when that
// attempt does not stand, the whole package is read again in turn.
constexpr std::string_view kDefaultWorkbookPart = "xl/workbook.xml";

// `name` is the part the root really came from, after any fallback, since the workbook's
// relationships and extras are looked up by it.
struct WorkbookPart {
    std::string name;
    XmlElement root;
};

// Takes the target of the officeDocument relationship, or the usual name without one, and tries
// the usual name once more if that target yields nothing.
[[nodiscard]] calvix::Expected<WorkbookPart, XlsxError> locate_workbook_part(
    XlsxReadContext& ctx, std::span<const PartRelationship> package_rels) {
    const PartRelationship* office = find_relationship(package_rels, "officeDocument");
    std::string name = office ? office->target : std::string(kDefaultWorkbookPart);
    // The result has two levels: an error ends the read, while an empty value only means that
    // there was no such part to parse.
    auto root = ctx.package.read_xml_part(name);
    if (!root) return std::unexpected(std::move(root.error()));
    // Comparing the names avoids a second try of the same part. If the relationship names
    // "xl/book.xml", which is absent, and "xl/workbook.xml" exists, the latter is read and becomes
    // `name`.
    if (!*root && name != kDefaultWorkbookPart && ctx.package.has_part(kDefaultWorkbookPart)) {
        name = std::string(kDefaultWorkbookPart);
        root = ctx.package.read_xml_part(name);
        if (!root) return std::unexpected(std::move(root.error()));
    }
    if (!*root) {
        // The read fails either way; a content.xml part only selects a message that tells the user
        // what kind of file this is.
        if (ctx.package.has_part("content.xml")) {
            return std::unexpected(XlsxError::invalid("this is an OpenDocument file, not XLSX"));
        }
        return std::unexpected(XlsxError::invalid("no workbook part"));
    }
    return WorkbookPart{std::move(name), std::move(**root)};
}

// The checkbox flags of the feature property bags part; empty without one.
[[nodiscard]] calvix::Expected<CheckboxFlags, XlsxError> read_checkbox_flags(
    XlsxReadContext& ctx, std::span<const PartRelationship> rels) {
    const PartRelationship* rel = find_relationship(rels, "FeaturePropertyBag");
    if (!rel) return CheckboxFlags{};
    auto root = read_optional_xml_part(ctx, rel->target);
    if (!root) return std::unexpected(std::move(root.error()));
    if (!*root) return CheckboxFlags{};
    return read_feature_property_bags(**root);
}

// The theme part, when the workbook names one; the default theme otherwise.
[[nodiscard]] calvix::Expected<void, XlsxError> read_theme(XlsxReadContext& ctx,
                                                           model::Workbook& workbook,
                                                           std::span<const PartRelationship> rels) {
    // A workbook without a theme relationship, or whose theme part yields nothing, keeps the theme
    // it was created with; neither case fails the read.
    const PartRelationship* rel = find_relationship(rels, "theme");
    if (!rel) return {};
    auto root = read_optional_xml_part(ctx, rel->target);
    if (!root) return std::unexpected(std::move(root.error()));
    if (*root) workbook.theme.write() = read_theme_part(**root);
    return {};
}

// Fills the context's style tables and the workbook's cell styles. Without a styles part the
// context's defaults stay in force, and a missing relationship also leaves a note. The theme must
// be read before, as its minor font goes into the reading.
[[nodiscard]] calvix::Expected<void, XlsxError> read_styles(XlsxReadContext& ctx,
                                                            model::Workbook& workbook,
                                                            std::span<const PartRelationship> rels,
                                                            const CheckboxFlags& checkbox_flags) {
    const PartRelationship* rel = find_relationship(rels, "styles");
    if (!rel) {
        ctx.note("no styles part");
        return {};
    }
    auto root = read_optional_xml_part(ctx, rel->target);
    if (!root) return std::unexpected(std::move(root.error()));
    if (!*root) return {};
    StylesPart styles = read_styles_part(**root, checkbox_flags, workbook.theme->minor_font);
    if (!styles.cell_formats.empty()) {
        // The first cell format becomes the base style of a new table, at index 0, so its map
        // entry is written by hand and the loop starts at 1. One entry is pushed per format, which
        // keeps position i of `style_map` the answer for cell format i, whatever index `intern`
        // returns.
        ctx.styles = model::StyleTable::with_style(styles.cell_formats[0]);
        ctx.style_map.assign(1, 0);
        for (std::size_t i = 1; i < styles.cell_formats.size(); ++i) {
            ctx.style_map.push_back(ctx.styles.intern(std::move(styles.cell_formats[i])));
        }
    }
    // These are taken over even when the part lists no cell formats; the palette replaces the
    // default one as a whole.
    ctx.dxfs = std::move(styles.dxfs);
    ctx.palette = std::move(styles.palette);
    ctx.number_formats = std::move(styles.number_formats);
    workbook.cell_styles.write() = std::move(styles.cell_styles);
    return {};
}

// The comparison is exact, so a missing state, "visible" and any unknown text all give Visible.
model::SheetVisibility visibility(std::optional<std::string_view> state) {
    if (state == "veryHidden") return model::SheetVisibility::VeryHidden;
    if (state == "hidden") return model::SheetVisibility::Hidden;
    return model::SheetVisibility::Visible;
}

// The id attribute of an element, whatever its prefix (r:id).
std::optional<std::string_view> relationship_id(const XmlElement& e) {
    return e.attr("id");
}

// Returns one entry per sheet element of the file: the index the sheet got in the workbook, or
// none if it was not added. A worksheet, a chart sheet and another worksheet give 0, none, 1.
// Later steps need this to turn the file's sheet positions into workbook indices.
[[nodiscard]] calvix::Expected<SheetPositionMap, XlsxError> read_sheets(
    XlsxReadContext& ctx, ContentTypes& types, model::Workbook& workbook, const XmlElement& root,
    std::span<const PartRelationship> rels) {
    SheetPositionMap positions;
    PivotCacheIndex pivot_caches;
    pivot_caches.cache_parts = read_pivot_cache_ids(root, rels);
    const XmlElement* sheets = root.child("sheets");
    // The empty map is no error here; the caller then finds no sheets and adds one.
    if (!sheets) return positions;
    // Every sheet names its part by Id: one map instead of a search per sheet
    // (the first of equal Ids counts).
    std::unordered_map<std::string_view, const PartRelationship*> by_id;
    by_id.reserve(rels.size());
    for (const PartRelationship& r : rels) by_id.try_emplace(r.id, &r);
    std::size_t p = 0;
    for (const XmlElement& e : sheets->children) {
        if (e.name != "sheet") continue;
        // The position is counted and an empty entry added before any check, so each `continue`
        // below leaves a none in place and later sheets keep their positions.
        const std::size_t position = p++;
        positions.emplace_back();
        const std::string given(e.attr("name").value_or(""));
        const auto id = relationship_id(e);
        const auto found = id ? by_id.find(*id) : by_id.end();
        const PartRelationship* rel = found != by_id.end() ? found->second : nullptr;
        if (!rel) {
            ctx.note("sheet \"" + given + "\" has no part; skipped");
            continue;
        }
        if (rel->kind == "chartsheet") continue;  // kept by the workbook pass-through
        if (rel->kind != "worksheet") {
            ctx.note("sheet \"" + given + "\" is a " + rel->kind + " and was skipped");
            continue;
        }
        // From here on the unique name is used, in notes as well; the skipped sheets above are
        // noted under the name the file gives.
        const std::string name = make_unique_sheet_name(workbook, given, position);
        std::optional<ImpliedIntersectionNeed> implied;
        auto sheet = read_worksheet_part(ctx, rel->target, name, &implied);
        if (!sheet) {
            // Only an exceeded size limit ends the whole read. Any other failure costs this sheet
            // its content but not its place: an empty sheet of the same name stands in, so the
            // indices of later sheets do not move.
            if (sheet.error().kind == XlsxError::Kind::TooLarge) {
                return std::unexpected(std::move(sheet.error()));
            }
            ctx.note("sheet \"" + name + "\" could not be read: " + sheet.error().display());
            sheet = model::Sheet(name);
        }
        // PivotTables are read apart from the cells, so damage in them leaves the sheet itself
        // intact, again with the size limit as the exception.
        auto pivots = read_pivot_parts(ctx, pivot_caches, rel->target, name);
        if (!pivots) {
            if (pivots.error().kind == XlsxError::Kind::TooLarge) {
                return std::unexpected(std::move(pivots.error()));
            }
            ctx.note("PivotTables on sheet \"" + name +
                     "\" could not be read: " + pivots.error().display());
        } else if (!pivots->empty()) {
            sheet->pivots.write() = std::move(*pivots);
        }
        sheet->kept_parts = read_sheet_extras(types, ctx, rel->target, name);
        sheet->read_sheet_id = e.attr_u32("sheetId").value_or(0);
        sheet->visibility = visibility(e.attr("state"));
        // `sheet` is moved from here, so everything it carries has to be set above this line.
        auto added = workbook.add_sheet(model::SheetPtr::make(std::move(*sheet)));
        if (!added) {
            ctx.note("sheet \"" + name + "\" could not be added: " + added.error());
            continue;
        }
        // The last entry is the one this turn of the loop added, as nothing else appends to
        // `positions`.
        positions.back() = *added;
        if (implied) {
            // The list is indexed by workbook sheet and grows only when needed: index 2 on an
            // empty list makes three entries, of which 0 and 1 stay none.
            if (ctx.implied_needs.size() <= *added) ctx.implied_needs.resize(*added + 1);
            ctx.implied_needs[*added] = std::move(implied);
        }
    }
    return positions;
}

// The reading after the shared strings, into `workbook`.
[[nodiscard]] calvix::Expected<void, XlsxError> read_after_strings(
    XlsxReadContext& ctx, ContentTypes& types, model::Workbook& workbook, const WorkbookPart& part,
    std::span<const PartRelationship> package_rels, std::span<const PartRelationship> rels) {
    const XmlElement& root = part.root;
    read_persons(ctx, rels);
    auto pictures = read_cell_pictures(ctx, rels);
    if (!pictures) return std::unexpected(std::move(pictures.error()));
    // Must be in place before `read_sheets`, which hands this context to the sheet readers.
    ctx.cell_pictures = std::move(*pictures);
    read_workbook_settings(ctx, workbook, root);
    std::uint32_t active_tab = 0;
    if (const XmlElement* view = root.child_at_path({"bookViews", "workbookView"})) {
        active_tab = view->attr_u32("activeTab").value_or(0);
    }

    auto positions = read_sheets(ctx, types, workbook, root, rels);
    if (!positions) return std::unexpected(std::move(positions.error()));
    // Keeps the workbook from ending without a sheet, for instance when the file holds only chart
    // sheets; the active index 0 below then has a sheet to name.
    if (workbook.sheets.size() == 0) {
        ctx.note("the workbook has no worksheets; added an empty sheet");
        (void)workbook.add_sheet("Sheet1");
    }
    std::uint64_t active = 0;
    // activeTab counts the file's sheet elements, not the workbook's sheets. With positions 0,
    // none, 1, tab 2 activates sheet 1, while tab 1 or a tab past the end falls back to sheet 0.
    if (active_tab < positions->size() && (*positions)[active_tab])
        active = *(*positions)[active_tab];
    workbook.active_sheet.set(active);

    read_defined_names(ctx, workbook, root, *positions, ctx.chart_names);
    // Charts come in with their sheets, before the defined names are read, so names that stand for
    // series references can be replaced only now.
    resolve_chart_names(workbook, ctx.chart_names);
    read_document_properties(ctx, package_rels, workbook);
    if (auto r = read_vba_project(ctx, types, rels, workbook); !r) {
        return std::unexpected(std::move(r.error()));
    }
    workbook.kept_parts = read_workbook_extras(types, ctx, part.name, root, *positions);
    // The style table leaves the context here, after the readers that take the context; the steps
    // below work on the workbook alone.
    workbook.styles.write() = std::move(ctx.styles);
    // A plain formula of the file keeps the single-cell meaning its program
    // gave it; names and tables are read by now.
    apply_implied_intersections(workbook, ctx.implied_needs);
    workbook.respell_lambda_calls();
    return {};
}

// The reading of a package, its shared strings read ahead on a thread of
// their own when `strings_ahead` allows and they are large, or in turn.
// None when the reading ahead does not stand (shared_strings_ahead.h).
std::optional<calvix::Expected<XlsxReadResult, XlsxError>> read_package(std::string_view bytes,
                                                                        const PackageLimits& limits,
                                                                        bool strings_ahead) {
    using Failed = std::unexpected<XlsxError>;
    auto package = Package::open(bytes, limits);
    if (!package) return Failed(std::move(package.error()));
    XlsxReadContext ctx(std::move(*package));

    // The empty part name asks for the relationships of the package itself, which lead to the
    // workbook part.
    auto package_rels = relationships_of(ctx.package, "");
    if (!package_rels) return Failed(std::move(package_rels.error()));
    auto part = locate_workbook_part(ctx, *package_rels);
    if (!part) return Failed(std::move(part.error()));
    if (part->root.name != "workbook") {
        return Failed(XlsxError::invalid("unexpected root element <" + part->root.name +
                                         "> in workbook part"));
    }
    auto rels = relationships_of(ctx.package, part->name);
    if (!rels) return Failed(std::move(rels.error()));
    ContentTypes types = read_content_types(ctx.package);

    // Starting without sheets lets the first sheet read take index 0.
    model::Workbook workbook = model::Workbook::without_sheets();
    // The styles name the theme's fonts: the theme is read first.
    if (auto r = read_theme(ctx, workbook, *rels); !r) return Failed(std::move(r.error()));
    auto checkbox_flags = read_checkbox_flags(ctx, *rels);
    if (!checkbox_flags) return Failed(std::move(checkbox_flags.error()));
    if (auto r = read_styles(ctx, workbook, *rels, *checkbox_flags); !r)
        return Failed(std::move(r.error()));
    // Joined before the context goes, whatever ends the reading.
    SharedStringsAhead ahead;
    // With `strings_ahead` false, `start` is not even called. Whenever the thread is not started,
    // the strings are read here in full before any sheet.
    if (!strings_ahead || !ahead.start(ctx, *rels)) {
        if (auto r = read_shared_strings(ctx, *rels); !r) return Failed(std::move(r.error()));
    }
    // The result is kept and not checked yet, because the thread must be finished first. An
    // attempt that does not stand is discarded together with any error in `rest`, and a failure of
    // the strings is reported before one of the sheets, as when they are read in turn.
    auto rest = read_after_strings(ctx, types, workbook, *part, *package_rels, *rels);
    if (ahead.started()) {
        auto stands = ahead.finish(ctx);
        if (!stands) return Failed(std::move(stands.error()));
        if (!*stands) return std::nullopt;
    }
    if (!rest) return Failed(std::move(rest.error()));
    // The readings come from the shared strings, so with a thread they are taken only after
    // `finish`.
    workbook.phonetics.write() = std::move(ctx.phonetics);
    // A table of millions of texts takes a while to let go of, text by
    // text; the workbook shares the texts and needs the table no more.
    release_value_in_background(std::move(ctx.shared_strings));
    return XlsxReadResult{std::move(workbook), std::move(ctx.notes), ctx.macros_dropped};
}

}  // namespace

calvix::Expected<XlsxReadResult, XlsxError> read_xlsx_package(std::string_view bytes,
                                                              const PackageLimits& limits) {
    if (auto read = read_package(bytes, limits, true)) return std::move(*read);
    // The second attempt starts again from the bytes with a new context and workbook, so no notes
    // of the first are repeated. It starts no thread and so cannot reach the return of none, which
    // is why the result is dereferenced unchecked.
    return std::move(*read_package(bytes, limits, false));
}

}  // namespace calvix::xlsx
