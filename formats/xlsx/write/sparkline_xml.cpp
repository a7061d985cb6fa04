// formats/xlsx/write/sparkline_xml.cpp — sparkline groups.
#include "formats/xlsx/write/sparkline_xml.h"

#include "core/sheet_name.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/style_elements.h"
#include "model/objects/sparkline.h"

namespace calvix::xlsx {

// Appends one extension entry that holds a group for each sparkline of the sheet, in list order,
// each with a single sparkline in it. The x14 and xm prefixes are declared on the wrapping
// elements, so the text stands on its own wherever the extension list is placed.
void write_sparkline_extension(std::string& out, const model::Sheet& sheet) {
    if (sheet.sparklines->empty()) return;
    out +=
        "<ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\" "
        "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\">"
        "<x14:sparklineGroups xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\">";
    for (const model::Sparkline& line : *sheet.sparklines) {
        out += "<x14:sparklineGroup displayEmptyCellsAs=\"gap\"";
        // A line sparkline gets no type attribute, because line is the format's default; win/loss
        // is called "stacked" in the file.
        if (line.kind == model::SparklineKind::Column) out += " type=\"column\"";
        if (line.kind == model::SparklineKind::WinLoss) out += " type=\"stacked\"";
        if (line.markers) out += " markers=\"1\"";
        out += "><x14:colorSeries ";
        // An automatic colour is replaced by a fixed blue, so colorSeries always has a colour.
        out += line.color.is_auto() ? std::string("rgb=\"FF376092\"") : color_attrs_xml(line.color);
        out += "/><x14:sparklines><x14:sparkline><xm:f>";
        // A source without "!" is taken as lying on this sheet and gets its name in front: A1:A5
        // on Data becomes Data!A1:A5. One that has a "!" is written as it stands.
        const std::string source = line.source.find('!') != std::string::npos
                                       ? line.source
                                       : quote_sheet_name(sheet.name) + "!" + line.source;
        // Escaping comes last, as the sheet name may hold "&" or "<".
        out += escape_xml_text(source);
        out += "</xm:f><xm:sqref>";
        push_cell_ref(out, line.cell.row, line.cell.col);
        out += "</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>";
    }
    out += "</x14:sparklineGroups></ext>";
}

}  // namespace calvix::xlsx
