// formats/xlsx/write/doc_parts_xml.cpp — document properties and fixed parts.
#include "formats/xlsx/write/doc_parts_xml.h"

#include <unordered_map>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/xml_pieces.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// An element for a property that is set; an empty property writes none.
void push_property(std::string& out, std::string_view name, std::string_view text) {
    if (!text.empty()) push_text_element(out, name, escape_xml_text(text));
}

}  // namespace

std::string core_properties_xml(const model::DocProps& props) {
    std::string out(kXmlDeclaration);
    // The prefixes used by the child elements have to be declared here on the root, or the part is
    // not well-formed under XML namespaces.
    out +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    push_property(out, "dc:title", props.title);
    push_property(out, "dc:subject", props.subject);
    push_property(out, "dc:creator", props.author);
    // Keywords belong to the package's own cp namespace, while the other properties written here
    // are Dublin Core elements.
    push_property(out, "cp:keywords", props.keywords);
    push_property(out, "dc:description", props.description);
    out += "</cp:coreProperties>";
    return out;
}

std::string app_properties_xml(const model::DocProps& props) {
    std::string out(kXmlDeclaration);
    out +=
        "<Properties "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Tessary</Application>";
    // Company needs no prefix because it falls under the default namespace declared on the root.
    push_property(out, "Company", props.company);
    out += "</Properties>";
    return out;
}

std::string shared_strings_xml(const SharedStringTable& table,
                               std::span<const model::PhoneticString> phonetics) {
    // The map holds views of the phonetic texts and pointers to their entries, not copies, so the
    // span's data must stay unchanged until the loop below is done.
    std::unordered_map<std::string_view, const model::PhoneticString*> by_text;
    // try_emplace keeps the entry already there, so when two phonetic strings share a text the
    // first one wins.
    for (const model::PhoneticString& p : phonetics) by_text.try_emplace(p.text, &p);
    std::string out(kXmlDeclaration);
    out += "<sst xmlns=\"";
    out += kMainNamespace;
    out += "\" count=\"";
    // count is the table's number of references and uniqueCount its number of distinct texts, so a
    // text used by five cells adds five to the first and one to the second.
    push_decimal(out, table.reference_count());
    out += "\" uniqueCount=\"";
    push_decimal(out, table.unique_count());
    out += "\">";
    // Cells refer to a shared string by its zero-based position among the si elements, so each
    // text is written in table order and none may be skipped.
    for (const std::string& text : table.texts()) {
        const auto it = by_text.find(text);
        out += "<si>";
        // A text without a phonetic entry passes a null pointer, and its item is still written.
        out += string_item_xml(text, it == by_text.end() ? nullptr : it->second);
        out += "</si>";
    }
    out += "</sst>";
    return out;
}

std::string dynamic_array_metadata_xml() {
    std::string out(kXmlDeclaration);
    // The pieces refer to each other by position: in the rc record, t="1" is the one-based number
    // of the XLDAPR metadata type and v="0" the zero-based block within its futureMetadata. Adding
    // or reordering entries means adjusting these indexes and the counts.
    out +=
        "<metadata xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:xda=\"http://schemas.microsoft.com/office/spreadsheetml/2017/dynamicarray\">"
        "<metadataTypes count=\"1\"><metadataType name=\"XLDAPR\" "
        "minSupportedVersion=\"120000\" copy=\"1\" pasteAll=\"1\" pasteValues=\"1\" merge=\"1\" "
        "splitFirst=\"1\" rowColShift=\"1\" clearFormats=\"1\" clearComments=\"1\" assign=\"1\" "
        "coerce=\"1\" cellMeta=\"1\"/></metadataTypes><futureMetadata name=\"XLDAPR\" "
        "count=\"1\"><bk><extLst><ext uri=\"{bdbb8cdc-fa1e-496e-a857-3c3f30c029c3}\">"
        "<xda:dynamicArrayProperties fDynamic=\"1\" fCollapsed=\"0\"/></ext></extLst></bk>"
        "</futureMetadata><cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk>"
        "</cellMetadata></metadata>";
    return out;
}

std::string person_id(std::uint64_t index) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id = "{00000000-0000-4000-8002-";
    // Writes the low 48 bits as twelve hex digits, highest first, which fills the last group of
    // the GUID: index 26 (0x1A) ends in 00000000001A. The shift must be signed, since the loop
    // ends when it drops to -4.
    for (int shift = 44; shift >= 0; shift -= 4) id.push_back(kHex[(index >> shift) & 0xF]);
    id += '}';
    return id;
}

std::string persons_xml(std::span<const std::string> persons) {
    std::string out(kXmlDeclaration);
    out +=
        "<personList "
        "xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
        "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The id comes from the position in the list, so whatever refers to a person must use
    // person_id with the same index; reordering the list changes who an id stands for.
    for (std::size_t i = 0; i < persons.size(); ++i) {
        // The name is escaped once and serves as both displayName and userId.
        const std::string name = escape_xml_attr(persons[i]);
        out += "<person displayName=\"";
        out += name;
        out += "\" id=\"";
        out += person_id(i);
        out += "\" userId=\"";
        out += name;
        out += "\" providerId=\"None\"/>";
    }
    out += "</personList>";
    return out;
}

std::string feature_property_bag_xml() {
    std::string out(kXmlDeclaration);
    // Each bagId is the zero-based position of another bag, forming a chain: XFComplements (3)
    // points to XFComplement (2), that to XFControls (1), and that to Checkbox (0). The order of
    // the bags therefore matters, and count must equal their number.
    out +=
        "<FeaturePropertyBags "
        "xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag\" "
        "count=\"4\"><bag type=\"Checkbox\"/><bag type=\"XFControls\"><bagId "
        "k=\"CellControl\">0</bagId></bag><bag type=\"XFComplement\"><bagId "
        "k=\"XFControls\">1</bagId></bag><bag type=\"XFComplements\"><a "
        "k=\"MappedFeaturePropertyBags\"><bagId>2</bagId></a></bag></FeaturePropertyBags>";
    return out;
}

}  // namespace calvix::xlsx
