// formats/xlsx/write/package_parts.cpp — relationships, the shared-string table, the
// picture list and the part store of a package being written.
#include "formats/xlsx/write/package_parts.h"

#include <limits>

#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kOfficeRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The Id comes from the list length, so the first is rId1 and the fourth rId4. Ids stay unique
// only while items are appended and none is removed. `type` is stored as given and later written
// unescaped, so it must already be fit for an XML attribute.
std::string push_relationship(RelationshipList& list, std::string type, std::string_view target,
                              bool external) {
    std::string id = "rId";
    push_decimal(id, list.items.size() + 1);
    list.items.push_back(Relationship{id, std::move(type), std::string(target), external});
    return id;
}

}  // namespace

std::string add_relationship(RelationshipList& list, std::string_view kind,
                             std::string_view target) {
    std::string type;
    if (kind == "vbaProject") {
        type = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";
    } else if (kind == "core-properties") {
        type =
            "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
            "core-properties";
    } else {
        // The kind is simply appended to the namespace, so "worksheet" gives a Type ending in
        // "/relationships/worksheet"; an unknown kind is not refused.
        type.reserve(kOfficeRelationships.size() + kind.size());
        type += kOfficeRelationships;
        type += kind;
    }
    return push_relationship(list, std::move(type), target, false);
}

std::string add_external_relationship(RelationshipList& list, std::string_view kind,
                                      std::string_view target) {
    return push_relationship(list, std::string(kOfficeRelationships) + std::string(kind), target,
                             true);
}

std::string add_relationship_by_uri(RelationshipList& list, std::string_view type_uri,
                                    std::string_view target) {
    return push_relationship(list, std::string(type_uri), target, false);
}

std::string add_kept_relationship(RelationshipList& list, std::string_view type_uri,
                                  std::string_view target, bool external) {
    // A kept Type comes from an opened file and may hold characters such as &, so it is escaped
    // here. The target is not, because relationships_xml escapes it and would otherwise do so
    // twice.
    return push_relationship(list, escape_xml_attr(type_uri), target, external);
}

std::string relationships_xml(const RelationshipList& list) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Relationship& r : list.items) {
        out += "<Relationship Id=\"";
        out += r.id;
        out += "\" Type=\"";
        out += r.type;
        out += "\" Target=\"";
        out += escape_xml_attr(r.target);
        out += r.external ? "\" TargetMode=\"External\"/>" : "\"/>";
    }
    out += "</Relationships>";
    return out;
}

// The picture must not be null, as it is dereferenced for its address. Two equal pictures in
// separate objects get two positions. The pointer kept in items_ holds the object alive, so its
// address cannot be reused by another picture while it serves as a key.
std::uint32_t CellPictureList::intern(const model::CellPicturePtr& picture) {
    const model::CellPicture* key = &*picture;
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    items_.push_back(picture);
    const auto position = static_cast<std::uint32_t>(items_.size());
    index_.emplace(key, position);
    return position;
}

std::uint32_t SharedStringTable::intern(std::string_view text) {
    ++references_;
    const auto tag = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text) >> 32);
    // The query points at the current storage of texts_, which the emplace_back below may move, so
    // it must not be used after that.
    const Query query{text, tag, texts_.data()};
    if (const std::size_t slot = index_.slot_of(query); slot != index_.npos)
        return index_.key_at(slot).index - 1;
    texts_.emplace_back(text);
    const auto position = static_cast<std::uint32_t>(texts_.size());
    // Slots hold the position plus one because 0 marks a free slot: the first text is stored with
    // index 1 and the caller gets 0.
    index_.insert(Slot{tag, position});
    return position - 1;
}

PackageParts::PackageParts(unsigned compress_threads)
    : compress_threads_(compress_threads == 0 ? 1 : compress_threads) {}

void PackageParts::add(std::string name, std::string bytes,
                       std::optional<std::string_view> content_type) {
    // The Override and the used-name entry are made before `name` is moved into the stored part.
    if (content_type) overrides_.emplace_back("/" + name, std::string(*content_type));
    part_names.used.insert(part_key(name));
    if (bytes.size() >= kCompressAsideBytes && compress_threads_ > 1) {
        // At the limit the save waits for the oldest part, which bounds how many large texts are
        // in memory at once.
        if (compressing_.size() >= kPartsCompressing) finish_oldest();
        // An empty part holds the place, so parts_ keeps the order of the calls whichever
        // compression ends first. The task is tied to it by index, since a pointer would break
        // when parts_ grows.
        parts_.push_back(StoredPart{std::move(name), {}});
        // The task owns its text and its own copy of the thread count, so it touches nothing in
        // this object while further parts are added.
        compressing_.push_back(Compressing{
            parts_.size() - 1,
            std::async(std::launch::async,
                       [text = std::move(bytes), threads = compress_threads_]() mutable {
                           CompressedPart data = compress_part(text, threads);
                           std::string().swap(text);
                           return data;
                       })});
        return;
    }
    CompressedPart data = compress_part(bytes, compress_threads_);
    std::string().swap(bytes);
    parts_.push_back(StoredPart{std::move(name), std::move(data)});
}

// Needs at least one part compressing. The entry is erased before get, so if get rethrows a
// failure, a later finish_compressing does not ask the spent future again.
void PackageParts::finish_oldest() {
    Compressing oldest = std::move(compressing_.front());
    compressing_.erase(compressing_.begin());
    parts_[oldest.index].data = oldest.data.get();
}

void PackageParts::add_default_content_type(std::string_view extension,
                                            std::string_view content_type) {
    // The first content type given for an extension stays; later calls with another type change
    // nothing.
    defaults_.try_emplace(std::string(extension), std::string(content_type));
}

std::string PackageParts::add_media_part(std::string bytes, std::string_view extension) {
    constexpr std::string_view kFolder = "xl/media/";
    const std::string suffix = "." + std::string(extension);
    // Compressed before the search because stored parts keep only their compressed form to compare
    // with. It is done in this call, never aside, so earlier media parts added here are complete
    // when compared.
    CompressedPart data = compress_part(bytes, compress_threads_);
    std::string().swap(bytes);
    // Compression is deterministic and lossless, so equal compressed data
    // with an equal size and CRC means equal bytes.
    for (const StoredPart& part : parts_) {
        const std::string& name = part.name;
        if (name.starts_with("xl/media/image") && name.ends_with(suffix) &&
            name.size() > suffix.size() && part.data == data)
            return name.substr(kFolder.size());
    }
    if (image_counter < std::numeric_limits<std::uint32_t>::max()) ++image_counter;
    std::string file = "image";
    push_decimal(file, image_counter);
    file += suffix;
    part_names.used.insert(part_key(std::string(kFolder) + file));
    parts_.push_back(StoredPart{std::string(kFolder) + file, std::move(data)});
    return file;
}

}  // namespace calvix::xlsx
