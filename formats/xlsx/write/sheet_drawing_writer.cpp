// formats/xlsx/write/sheet_drawing_writer.cpp — media, chart and drawing parts of a sheet.
#include "formats/xlsx/write/sheet_drawing_writer.h"

#include <limits>
#include <vector>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/drawing/picture_types.h"
#include "formats/xlsx/write/chart_part_writer.h"
#include "formats/xlsx/write/chartex_part_writer.h"
#include "formats/xlsx/write/drawing_part_writer.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Turns the pictures, charts and shapes of a worksheet into package parts and hands back the
// element that ties the drawing to the sheet. write_sheet_drawing gathers one DrawingItem per
// saved object, adding media and chart parts and their relationships as it goes, then writes the
// drawing part from that list. The package carries the state shared between sheets: the drawing
// and chart counters that number the part names, and the map that lets pictures reuse a media
// file. Relationship targets are relative to the folder of the part that owns them.
std::uint32_t raise(std::uint32_t& counter) {
    // Stops at the largest 32-bit value instead of wrapping to 0.
    if (counter < std::numeric_limits<std::uint32_t>::max()) ++counter;
    return counter;
}

std::string numbered(std::string_view head, std::uint32_t n, std::string_view tail) {
    std::string out(head);
    push_decimal(out, n);
    out += tail;
    return out;
}

// The media file of the picture's bytes: pictures sharing one storage are
// looked up by it, so their bytes are compressed once per save.
std::string media_file(const model::Image& picture, std::string_view extension,
                       PackageParts& package) {
    const std::span<const std::uint8_t> bytes = picture.data.view();
    // The extension belongs to the key, so the same storage saved under two extensions gets an
    // entry for each.
    MediaKey key{bytes.data(), bytes.size(), std::string(extension)};
    if (const auto found = package.media_by_storage.find(key);
        found != package.media_by_storage.end()) {
        return found->second;
    }
    // The length is passed along with the pointer, so zero bytes inside the picture do not cut the
    // copy short.
    std::string file = package.add_media_part(
        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), extension);
    package.media_by_storage.emplace(std::move(key), file);
    return file;
}

}  // namespace

// False does not mean the chart is dropped: write_sheet_drawing saves the chartex kinds too, as
// chartEx parts with their own style and colors parts.
bool is_written_chart(const model::Chart& chart) noexcept {
    return !is_chartex_kind(chart.kind);
}

std::optional<std::string> write_sheet_drawing(const model::Workbook& workbook,
                                               std::size_t sheet_index,
                                               RelationshipList& sheet_rels,
                                               PackageParts& package) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return std::nullopt;
    // Leaves before the drawing counter is raised, so a sheet with nothing to draw uses up no
    // number.
    if (sheet->images->empty() && sheet->charts->empty() && sheet->shapes->empty()) {
        return std::nullopt;
    }

    const std::uint32_t d = raise(package.drawing_counter);
    RelationshipList drawing_rels;
    drawing_rels.items.reserve(sheet->images->size() + sheet->charts->size());
    std::vector<DrawingItem> items;
    items.reserve(sheet->images->size() + sheet->charts->size() + sheet->shapes->size());
    for (const model::Image& picture : *sheet->images) {
        // A picture without bytes gets no media part, relationship or item.
        if (picture.data.empty()) continue;
        const std::string_view extension = picture_extension(picture.mime, picture.data.view());
        package.add_default_content_type(extension, picture_content_type(extension));
        const std::string file = media_file(picture, extension, package);
        DrawingItem item;
        item.kind = DrawingItem::Kind::Picture;
        // The item borrows the picture, as the chart and shape items below borrow theirs, so the
        // sheet must stay unchanged until write_drawing_part has run.
        item.picture = &picture;
        item.rel_id = add_relationship(drawing_rels, "image", "../media/" + file);
        items.push_back(std::move(item));
    }
    for (const model::Chart& chart : *sheet->charts) {
        // Both chart families draw from one counter. If it stands at 0, a plain chart followed by
        // a chartex one gives chart1.xml, then chartEx2.xml with style2.xml and colors2.xml.
        const std::uint32_t c = raise(package.chart_counter);
        DrawingItem item;
        item.kind = DrawingItem::Kind::Chart;
        item.chart = &chart;
        if (is_chartex_kind(chart.kind)) {
            package.add(
                numbered("xl/charts/chartEx", c, ".xml"),
                write_chartex_part(workbook, sheet_index, chart, package.chart_name_formulas),
                "application/vnd.ms-office.chartex+xml");
            package.add(numbered("xl/charts/style", c, ".xml"), write_chart_style_part(),
                        "application/vnd.ms-office.chartstyle+xml");
            package.add(numbered("xl/charts/colors", c, ".xml"), write_chart_colors_part(),
                        "application/vnd.ms-office.chartcolorstyle+xml");
            // These relationships belong to the chartEx part, which shares its folder with the
            // style and colors parts, so the targets are bare file names.
            RelationshipList chart_rels;
            add_relationship_by_uri(chart_rels,
                                    "http://schemas.microsoft.com/office/2011/relationships/"
                                    "chartStyle",
                                    numbered("style", c, ".xml"));
            add_relationship_by_uri(chart_rels,
                                    "http://schemas.microsoft.com/office/2011/relationships/"
                                    "chartColorStyle",
                                    numbered("colors", c, ".xml"));
            package.add(numbered("xl/charts/_rels/chartEx", c, ".xml.rels"),
                        relationships_xml(chart_rels));
            // This relationship is owned by the drawing part, so its target first climbs out of
            // the drawings folder.
            item.rel_id = add_relationship_by_uri(
                drawing_rels, "http://schemas.microsoft.com/office/2014/relationships/chartEx",
                numbered("../charts/chartEx", c, ".xml"));
        } else {
            package.add(numbered("xl/charts/chart", c, ".xml"),
                        write_chart_part(workbook, sheet_index, chart, package.pivot_source_name),
                        "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
            item.rel_id =
                add_relationship(drawing_rels, "chart", numbered("../charts/chart", c, ".xml"));
        }
        items.push_back(std::move(item));
    }
    // Shapes refer to no other part here, so their items keep rel_id unset.
    for (const model::Shape& shape : *sheet->shapes) {
        DrawingItem item;
        item.kind = DrawingItem::Kind::Shape;
        item.shape = &shape;
        items.push_back(std::move(item));
    }
    package.add(numbered("xl/drawings/drawing", d, ".xml"),
                write_drawing_part(*sheet, *workbook.theme, items, package.compress_threads()),
                "application/vnd.openxmlformats-officedocument.drawing+xml");
    // A drawing made up of shapes alone has no relationships and gets no rels part.
    if (!drawing_rels.empty()) {
        package.add(numbered("xl/drawings/_rels/drawing", d, ".xml.rels"),
                    relationships_xml(drawing_rels));
    }
    // The id comes from the worksheet's own list, not from drawing_rels, because the returned
    // element stands in the worksheet.
    const std::string id =
        add_relationship(sheet_rels, "drawing", numbered("../drawings/drawing", d, ".xml"));
    return "<drawing r:id=\"" + escape_xml_attr(id) + "\"/>";
}

}  // namespace calvix::xlsx
