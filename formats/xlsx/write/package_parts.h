// formats/xlsx/write/package_parts.h — PackageParts: the state of one xlsx package
// being written, and RelationshipList: the relationships of one source part.
//
// Every part writer of a save receives the same PackageParts. A part is
// compressed the moment it is added and only its compressed bytes are kept,
// so a workbook's XML is never held whole beside the archive. A large part
// compresses on threads of its own while the save goes on to the next part
// (at most kPartsCompressing at once, each holding its text until done);
// the parts are complete when read or taken. Parts are never removed or
// replaced; the callers choose unique names.
//
// Adding parts, Defaults, relationships and shared strings cannot fail; only
// the archive step (package_archive.h) can.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/flat_table.h"
#include "formats/shared/limits.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/write/deflate_slices.h"
#include "formats/xlsx/write/dxf_list.h"
#include "model/cells/cell_picture.h"

namespace calvix::xlsx {

// The relationships of one source part in order of addition; Ids run rId1,
// rId2, … (a new relationship's number is the list length plus one).
struct RelationshipList {
    std::vector<Relationship> items;

    bool empty() const noexcept { return items.empty(); }
    std::size_t size() const noexcept { return items.size(); }
};

// Internal relationship whose Type is derived from `kind`: "vbaProject" and
// "core-properties" have their own URIs, every other kind follows the
// officeDocument relationships namespace. Returns the new Id.
std::string add_relationship(RelationshipList& list, std::string_view kind,
                             std::string_view target);
// External relationship (TargetMode="External") of an officeDocument kind.
std::string add_external_relationship(RelationshipList& list, std::string_view kind,
                                      std::string_view target);
// Internal relationship with the Type URI given whole.
std::string add_relationship_by_uri(RelationshipList& list, std::string_view type_uri,
                                    std::string_view target);
// A relationship kept from an opened package; its Type is stored escaped.
std::string add_kept_relationship(RelationshipList& list, std::string_view type_uri,
                                  std::string_view target, bool external);

// The text of a .rels part: Id and Type as stored, Target escaped.
std::string relationships_xml(const RelationshipList& list);

// The distinct pictures in cells, in first-use order, found by identity (the
// same shared picture object).
class CellPictureList {
  public:
    // The 1-based position of the picture, appending it when new.
    std::uint32_t intern(const model::CellPicturePtr& picture);
    const std::vector<model::CellPicturePtr>& items() const noexcept { return items_; }
    bool empty() const noexcept { return items_.empty(); }

  private:
    std::vector<model::CellPicturePtr> items_;
    std::unordered_map<const model::CellPicture*, std::uint32_t> index_;
};

// The shared-string table: texts in first-use order, found by exact bytes.
class SharedStringTable {
  public:
    // The text's position (added when new); every call counts one reference.
    std::uint32_t intern(std::string_view text);
    // The texts in table order.
    const std::vector<std::string>& texts() const noexcept { return texts_; }
    std::size_t unique_count() const noexcept { return texts_.size(); }
    std::uint64_t reference_count() const noexcept { return references_; }

  private:
    // Eight-byte slots pointing into `texts_`; a probe compares the hash
    // before it reads a text.
    struct Slot {
        std::uint32_t tag = 0;    // high bits of the text's hash
        std::uint32_t index = 0;  // position in texts_ plus one; 0: free
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    struct Query {
        std::string_view text;
        std::uint32_t tag;
        const std::string* texts;
    };
    struct Slots {
        static constexpr std::size_t kMinCapacity = 64;
        static Slot free_key() noexcept { return Slot{}; }
        static bool is_free(const Slot& slot) noexcept { return slot.index == 0; }
        static std::size_t home(const Slot& slot, std::size_t capacity) noexcept {
            return scale_hash(std::uint64_t{slot.tag} << 32, capacity);
        }
        static std::size_t home(const Query& query, std::size_t capacity) noexcept {
            return scale_hash(std::uint64_t{query.tag} << 32, capacity);
        }
        static bool equal(const Slot& slot, const Query& query) noexcept {
            return slot.tag == query.tag && query.texts[slot.index - 1] == query.text;
        }
    };

    std::vector<std::string> texts_;
    FlatTable<Slot, NoValue, Slots> index_;
    std::uint64_t references_ = 0;
};

// The names of the parts in the package being written, for names given to
// kept parts; the running counter of new names; the largest VML shape-id
// block that kept legacy drawings use.
struct PartNames {
    std::set<std::string> used;  // lower-cased part names
    std::uint32_t counter = 0;   // stops at its maximum
    std::uint32_t max_vml_block = 0;
};

// A picture's bytes by their shared storage and the extension they are
// written with.
struct MediaKey {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::string extension;

    friend auto operator<=>(const MediaKey&, const MediaKey&) = default;
};

// One part of the package: its name (no leading slash) and its bytes as the
// archive stores them.
struct StoredPart {
    std::string name;
    CompressedPart data;
};

class PackageParts {
  public:
    // `compress_threads` workers compress each large part in parallel
    // slices; the bytes do not depend on the number.
    explicit PackageParts(unsigned compress_threads = default_compress_threads());

    // A part of at least this many bytes compresses while the save goes on
    // (with more than one compression thread).
    static constexpr std::size_t kCompressAsideBytes = kDeflateSliceBytes / 4;
    // The most parts compressing aside at once.
    static constexpr std::size_t kPartsCompressing = 2;

    // Appends the part, compressed now (the uncompressed bytes are dropped);
    // with a content type, also an Override "/" + name.
    void add(std::string name, std::string bytes,
             std::optional<std::string_view> content_type = std::nullopt);
    // Registers a Default unless the extension already has one.
    void add_default_content_type(std::string_view extension, std::string_view content_type);
    // "xl/media/image{n}.{ext}" unless an equal media part with that extension
    // exists; returns the file name after "xl/media/". The caller registers
    // the extension's Default and the relationship "../media/" + name.
    std::string add_media_part(std::string bytes, std::string_view extension);
    // The shared-string index of `text`, counting one reference.
    std::uint32_t intern_shared_string(std::string_view text) {
        return shared_strings.intern(text);
    }

    // The parts added so far, once those compressing are done.
    const std::vector<StoredPart>& parts() {
        finish_compressing();
        return parts_;
    }
    // Overrides in order of addition: ("/" + part name, content type).
    const std::vector<std::pair<std::string, std::string>>& overrides() const noexcept {
        return overrides_;
    }
    // Defaults by extension, in byte order of the extension.
    const std::map<std::string, std::string>& defaults() const noexcept { return defaults_; }
    unsigned compress_threads() const noexcept { return compress_threads_; }
    // Moves the parts out, for the archive.
    std::vector<StoredPart> take_parts() && {
        finish_compressing();
        return std::move(parts_);
    }

    DxfList dxfs;
    SharedStringTable shared_strings;
    // The workbook name that pivot chart sources use.
    std::string pivot_source_name;
    // Formulas of the hidden chart names "_xlchart.v1." + index.
    std::vector<std::string> chart_name_formulas;
    // Display names of the authors of threaded comments.
    std::vector<std::string> persons;
    CellPictureList cell_picture_list;
    // Media files of the drawings' pictures already written, by storage.
    std::map<MediaKey, std::string> media_by_storage;
    // Root relationships kept from the opened package, for _rels/.rels.
    std::vector<Relationship> kept_root_relationships;
    PartNames part_names;
    // Running numbers, all starting at 0.
    std::uint32_t image_counter = 0;
    std::uint32_t drawing_counter = 0;
    std::uint32_t chart_counter = 0;
    std::uint32_t comments_counter = 0;
    std::uint32_t table_part_counter = 0;
    std::uint32_t table_id_counter = 0;
    // A cell refers to the dynamic-array metadata.
    bool dynamic_array_metadata_flag = false;
    // A formula cell was written without a cached value.
    bool full_calc_on_load_flag = false;
    // The visits of spill cells left to the save's spilled values.
    std::uint64_t spill_cells_left = kMaxSpillCellsSaved;

  private:
    // A part whose compressed bytes are still being made, by its index.
    struct Compressing {
        std::size_t index;
        std::future<CompressedPart> data;
    };
    // Waits for the oldest part compressing aside (all of them) and stores
    // its bytes; rethrows what its compression threw.
    void finish_oldest();
    void finish_compressing() {
        while (!compressing_.empty()) finish_oldest();
    }

    unsigned compress_threads_;
    std::vector<StoredPart> parts_;
    std::vector<Compressing> compressing_;  // oldest first
    std::vector<std::pair<std::string, std::string>> overrides_;
    std::map<std::string, std::string> defaults_;
};

}  // namespace calvix::xlsx
