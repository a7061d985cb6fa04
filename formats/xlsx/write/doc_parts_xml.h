// formats/xlsx/write/doc_parts_xml.h — the texts of the workbook-level parts whose
// form is fixed or nearly so: the document properties, the shared-string
// table, the dynamic-array metadata, the persons of threaded comments and the
// feature property bag of cell checkboxes. None of them can fail.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "formats/xlsx/write/package_parts.h"
#include "model/doc_props.h"
#include "model/phonetic.h"

namespace calvix::xlsx {

// Every XML part begins with this declaration and a line feed.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// docProps/core.xml: one element per non-empty property, no dates.
std::string core_properties_xml(const model::DocProps& props);
// docProps/app.xml: the application name and the company when set.
std::string app_properties_xml(const model::DocProps& props);
// xl/sharedStrings.xml: the table in order, each text with the phonetic
// reading of the same text when the workbook keeps one.
std::string shared_strings_xml(const SharedStringTable& table,
                               std::span<const model::PhoneticString> phonetics);
// xl/metadata.xml for dynamic arrays alone (cell metadata index 1).
std::string dynamic_array_metadata_xml();
// xl/persons/person.xml: ids {00000000-0000-4000-8002-…} by list position.
std::string persons_xml(std::span<const std::string> persons);
// The id the persons part gives the person at `index`.
std::string person_id(std::uint64_t index);
// xl/featurePropertyBag/featurePropertyBag.xml.
std::string feature_property_bag_xml();

}  // namespace calvix::xlsx
