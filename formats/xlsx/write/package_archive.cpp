// formats/xlsx/write/package_archive.cpp — content types and the archive.
#include "formats/xlsx/write/package_archive.h"

#include <algorithm>

#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// Sort key for write_archive, lowest first. Names are matched exactly, case included, and any name
// not listed falls into the middle rank 3.
int entry_rank(std::string_view name) {
    if (name == "_rels/.rels") return 0;
    if (name == "xl/_rels/workbook.xml.rels") return 1;
    if (name == "xl/workbook.xml") return 2;
    if (name.starts_with("docProps/")) return 4;
    return 3;
}

}  // namespace

// Override names already carry their leading slash from PackageParts::add, so none is added here.
// Names and types are escaped at this point because they are stored raw.
std::string content_types_xml(const PackageParts& package) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    for (const auto& [extension, type] : package.defaults()) {
        out += "<Default Extension=\"";
        out += escape_xml_attr(extension);
        out += "\" ContentType=\"";
        out += escape_xml_attr(type);
        out += "\"/>";
    }
    for (const auto& [name, type] : package.overrides()) {
        out += "<Override PartName=\"";
        out += escape_xml_attr(name);
        out += "\" ContentType=\"";
        out += escape_xml_attr(type);
        out += "\"/>";
    }
    out += "</Types>";
    return out;
}

namespace {

[[nodiscard]] calvix::Expected<std::string, XlsxError> write_archive(PackageParts&& package,
                                                                     ZipWriter&& zip) {
    // [Content_Types].xml is built apart from the stored parts, so it takes no part in the sort
    // and can be written ahead of them.
    const CompressedPart types =
        compress_part(content_types_xml(package), package.compress_threads());
    // Taking the parts waits for those still compressing, so every entry has its final bytes
    // before it is written.
    std::vector<StoredPart> parts = std::move(package).take_parts();
    // The sort must be stable: most parts share rank 3, and their order of addition has to
    // survive.
    std::stable_sort(parts.begin(), parts.end(), [](const StoredPart& a, const StoredPart& b) {
        return entry_rank(a.name) < entry_rank(b.name);
    });
    if (auto written = zip.write_entry("[Content_Types].xml", types); !written)
        return std::unexpected(std::move(written.error()));
    for (StoredPart& part : parts) {
        if (auto written = zip.write_entry(part.name, std::move(part.data)); !written)
            return std::unexpected(std::move(written.error()));
        // Frees each part's compressed bytes as soon as its entry is written, so the parts and the
        // growing archive are not both held whole in memory.
        std::string().swap(part.data.deflated);
    }
    return std::move(zip).finish();
}

}  // namespace

calvix::Expected<std::string, XlsxError> write_package_archive(PackageParts&& package,
                                                               std::uint64_t zip64_threshold) {
    return write_archive(std::move(package), ZipWriter(zip64_threshold));
}

// The bytes go out through the sink, so the string that finish returns is dropped and only its
// error is passed on. When an entry fails, the sink may already have received earlier bytes.
calvix::Expected<void, XlsxError> write_package_archive(
    PackageParts&& package, const std::function<void(std::string&&)>& sink,
    std::uint64_t zip64_threshold) {
    auto written = write_archive(std::move(package), ZipWriter(sink, zip64_threshold));
    if (!written) return std::unexpected(std::move(written.error()));
    return {};
}

}  // namespace calvix::xlsx
