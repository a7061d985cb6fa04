// formats/xlsx/write/cell_pictures_writer.cpp — the rich-value chain of pictures in
// cells.
#include "formats/xlsx/write/cell_pictures_writer.h"

#include <string>
#include <string_view>
#include <vector>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/drawing/picture_types.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

// Writes the chain of parts that leads from a cell to its picture, each link being a position in
// the next list. A cell's vm picks a record of valueMetadata, that record picks a futureMetadata
// block, the block a rich value, the rich value an entry of richValueRel.xml, and that entry's
// relationship the image file. All these lists are filled in the order of the package's picture
// list, so changing the order of one breaks the others. The pictures are checked as a whole before
// the first part is added.
constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRichDataNs =
    "http://schemas.microsoft.com/office/spreadsheetml/2017/richdata";
constexpr std::string_view kRichValueRelNs =
    "http://schemas.microsoft.com/office/spreadsheetml/2022/richvaluerel";
constexpr std::string_view kDynamicArrayNs =
    "http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray";
constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Shared by both metadata types; the leading blank lets it follow the name attribute directly.
constexpr std::string_view kMetadataTypeActions =
    " minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" "
    "splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" clearComments=\"1\" assign=\"1\"";

// The result points into the picture's own data and owns nothing, so it must not outlive the
// picture.
std::string_view bytes_of(const model::CellPicture& pic) {
    const auto view = pic.data.view();
    return {reinterpret_cast<const char*>(view.data()), view.size()};
}

// Every picture checked before anything is added; the kind of each.
[[nodiscard]] calvix::Expected<std::vector<ImageKind>, XlsxError> check_pictures(
    const std::vector<model::CellPicturePtr>& pictures) {
    if (pictures.size() > kMaxCellPictures)
        return std::unexpected(XlsxError::too_large("too many cell pictures"));
    std::vector<ImageKind> kinds;
    std::uint64_t total = 0;
    for (const model::CellPicturePtr& pic : pictures) {
        const std::uint64_t size = pic->data.size();
        // The sum is tested after each picture, so the check stops at the one that crosses the
        // limit. With the limits named in the message, eight pictures of exactly 16 MiB pass and a
        // ninth of any size above zero fails. Sizes are compared before the image is examined, so
        // an oversized one is never sniffed.
        total += size;
        if (size > kMaxCellPictureBytes || total > kMaxCellPictureTotalBytes)
            return std::unexpected(XlsxError::too_large(
                "cell pictures exceed the 16 MiB image or 128 MiB workbook limit"));
        // The kind comes from the bytes themselves; it later decides the file's extension and
        // content type.
        const std::optional<ImageKind> kind = sniff_cell_image(bytes_of(*pic));
        if (!kind)
            return std::unexpected(
                XlsxError::invalid("cell pictures must be PNG/JPEG with at most 8192 pixels per "
                                   "side and 16 million pixels"));
        kinds.push_back(*kind);
    }
    return kinds;
}

// In the records below, t counts the metadata types from 1 and v counts the blocks of that type's
// futureMetadata from 0. The dynamic-array type is listed first when present, which moves the rich
// value type from 1 to 2.
std::string metadata_xml(std::size_t count, bool dynamic) {
    std::string out(kDeclaration);
    out += "<metadata";
    push_attr(out, "xmlns", kMainNs);
    push_attr(out, "xmlns:rv", kRichDataNs);
    push_attr(out, "xmlns:xda", kDynamicArrayNs);
    out += "><metadataTypes count=\"";
    // Must equal the number of metadataType elements that follow: the rich value type, plus the
    // dynamic-array type when asked for.
    out += dynamic ? '2' : '1';
    out += "\">";
    if (dynamic) {
        out += "<metadataType name=\"XLDAPR\"";
        out += kMetadataTypeActions;
        out += " coerce=\"1\" cellMeta=\"1\"/>";
    }
    out += "<metadataType name=\"XLRICHVALUE\"";
    out += kMetadataTypeActions;
    out += " cellMeta=\"0\"/></metadataTypes>";
    if (dynamic)
        out +=
            "<futureMetadata name=\"XLDAPR\" count=\"1\"><bk><extLst><ext "
            "uri=\"{BDBB8CDC-FA1E-496E-A857-3C3F30C029C3}\"><xda:dynamicArrayProperties "
            "fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk></futureMetadata>";
    out += "<futureMetadata name=\"XLRICHVALUE\" count=\"";
    push_decimal(out, count);
    out += "\">";
    // Block k names rich value k, in the order write_cell_pictures appends them to
    // rdrichvalue.xml.
    for (std::size_t k = 0; k < count; ++k) {
        out += "<bk><extLst><ext uri=\"{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}\"><rv:rvb i=\"";
        push_decimal(out, k);
        out += "\"/></ext></extLst></bk>";
    }
    out += "</futureMetadata>";
    // One record is enough for all dynamic-array cells, as they share the same properties: type 1,
    // block 0.
    if (dynamic) out += "<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata>";
    out += "<valueMetadata count=\"";
    push_decimal(out, count);
    out += "\">";
    // With the dynamic-array type and two pictures the records are t 2, v 0 and t 2, v 1. A cell's
    // vm counts from 1, so vm 2 takes the second record, block 1, and so picture 1 of the list.
    for (std::size_t k = 0; k < count; ++k) {
        out += "<bk><rc t=\"";
        out += dynamic ? '2' : '1';
        out += "\" v=\"";
        push_decimal(out, k);
        out += "\"/></bk>";
    }
    out += "</valueMetadata></metadata>";
    return out;
}

}  // namespace

calvix::Expected<void, XlsxError> write_cell_pictures(PackageParts& package,
                                                      RelationshipList& workbook_rels) {
    const std::vector<model::CellPicturePtr>& pictures = package.cell_picture_list.items();
    const auto kinds = check_pictures(pictures);
    // Leaving here, before the first call that changes the package or the relationships, is what
    // keeps a failed save from holding half of the parts.
    if (!kinds) return std::unexpected(kinds.error());
    const std::size_t n = pictures.size();

    RelationshipList image_rels;
    std::string values(kDeclaration);
    values += "<rvData";
    push_attr(values, "xmlns", kRichDataNs);
    push_attr(values, "count", std::to_string(n));
    values += '>';
    std::string refs(kDeclaration);
    refs += "<richValueRels";
    push_attr(refs, "xmlns", kRichValueRelNs);
    push_attr(refs, "xmlns:r", kRelationshipsNs);
    refs += '>';
    // Each turn extends all the lists by one entry, which keeps their positions equal. The second
    // picture, a PNG say, has k 1: its file is cellImage2 with the PNG extension, its rich value
    // holds 1, and its rel element is the second in refs.
    for (std::size_t k = 0; k < n; ++k) {
        const ImageKind& kind = (*kinds)[k];
        std::string media = "cellImage" + std::to_string(k + 1) + ".";
        media += kind.extension;
        package.add_default_content_type(kind.extension, kind.mime);
        package.add("xl/media/" + media, std::string(bytes_of(*pictures[k])));
        // The target is relative to xl/richData, where the part owning these relationships lies,
        // hence the step up to reach xl/media.
        const std::string id = add_relationship(image_rels, "image", "../media/" + media);
        // The three values stand in the order of the keys in the structure part below: the index
        // into the rel list, CalcOrigin, and the alternative text. The s 0 names the only
        // structure there, so the two must change together.
        values += "<rv s=\"0\"><v>";
        push_decimal(values, k);
        values += "</v><v>5</v><v>" + escape_xml_text(pictures[k]->alt) + "</v></rv>";
        refs += "<rel r:id=\"" + id + "\"/>";
    }
    values += "</rvData>";
    refs += "</richValueRels>";
    std::string structures(kDeclaration);
    structures += "<rvStructures";
    push_attr(structures, "xmlns", kRichDataNs);
    structures +=
        " count=\"1\"><s t=\"_localImage\"><k n=\"_rvRel:LocalImageIdentifier\" t=\"i\"/>"
        "<k n=\"CalcOrigin\" t=\"i\"/><k n=\"Text\" t=\"s\"/></s></rvStructures>";

    // Refers to the strings built above without copying them; the loop below moves each text into
    // the package, after which those strings must not be read again.
    struct RichPart {
        std::string_view file;
        std::string& text;
        std::string_view content_type;
        std::string_view relationship;
    };
    RichPart parts[] = {
        {"rdrichvalue.xml", values, "application/vnd.ms-excel.rdRichValue+xml",
         "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValue"},
        {"rdrichvaluestructure.xml", structures,
         "application/vnd.ms-excel.rdRichValueStructure+xml",
         "http://schemas.microsoft.com/office/2017/06/relationships/rdRichValueStructure"},
        {"richValueRel.xml", refs, "application/vnd.ms-excel.richvaluerel+xml",
         "http://schemas.microsoft.com/office/2022/10/relationships/richValueRel"},
    };
    for (RichPart& part : parts) {
        const std::string name = "richData/" + std::string(part.file);
        package.add("xl/" + name, std::move(part.text), part.content_type);
        // Targets in the workbook's relationships are relative to xl, so the name goes in without
        // the prefix used for the part itself.
        add_relationship_by_uri(workbook_rels, part.relationship, name);
    }
    package.add("xl/richData/_rels/richValueRel.xml.rels", relationships_xml(image_rels));
    package.add("xl/metadata.xml", metadata_xml(n, package.dynamic_array_metadata_flag),
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml");
    add_relationship(workbook_rels, "sheetMetadata", "metadata.xml");
    return {};
}

}  // namespace calvix::xlsx
