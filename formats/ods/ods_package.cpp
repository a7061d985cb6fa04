// formats/ods/ods_package.cpp — the OpenDocument spreadsheet test.
#include "formats/ods/ods_package.h"

#include "formats/shared/package.h"
#include "formats/shared/xml/ns_xml_reader.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// Whether the manifest's entry for the whole package ("/") gives the
// spreadsheet type. Malformed XML answers false.
bool manifest_names_spreadsheet(std::string_view manifest) {
    NsXmlReader reader(manifest);
    while (true) {
        auto event = reader.next();
        if (!event || *event == NsXmlReader::Event::NeedMore || *event == NsXmlReader::Event::Done)
            return false;
        if (*event != NsXmlReader::Event::Start || reader.uri() != kManifestNs ||
            reader.local() != "file-entry")
            continue;
        const NsXmlReader::Attribute* path = reader.attribute(kManifestNs, "full-path");
        const NsXmlReader::Attribute* type = reader.attribute(kManifestNs, "media-type");
        if (path && path->value == "/") return type && type->value == kOdsMimeType;
    }
}

}  // namespace

bool is_ods_package(std::string_view bytes) noexcept {
    try {
        auto package = Package::open(bytes);
        if (!package) return false;
        // Parts are found in any case; this entry's name must be exact.
        const std::optional<std::size_t> entry = package->entry_of("mimetype");
        if (!entry) {
            // The entry is optional in the format: the manifest then names
            // the package's type.
            auto manifest = package->read_part("META-INF/manifest.xml", kMaxOdsManifestSniffBytes);
            return manifest && *manifest && manifest_names_spreadsheet(**manifest);
        }
        const ZipEntry& zip_entry = package->archive().entry(*entry);
        if (zip_entry.name != "mimetype" || zip_entry.uncompressed_size != kOdsMimeType.size())
            return false;
        auto text = package->read_part("mimetype", kOdsMimeType.size() + 1);
        return text && *text && **text == kOdsMimeType;
    } catch (...) {
        return false;
    }
}

}  // namespace calvix::xlsx
