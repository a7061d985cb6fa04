// ostrel-libs/print/pdf/print_pdf.cpp — the page tree walk, inherited page
// attributes, content normalisation and the annotation rule.
#include "ostrel-libs/print/pdf/print_pdf.h"

#include <cmath>
#include <unordered_set>

#include "ostrel-libs/print/pdf/xref.h"

namespace ostrel::print {

namespace {

// Turns the bytes of a PDF into a flat list of pages in document order. read_print_pdf loads the
// cross-reference sections, finds the catalog through the trailer's Root and walks the page tree
// with an explicit stack, where each WalkEntry carries the attributes its ancestors set.
// build_page then makes one page from each leaf. It fails on a bad UserUnit or bad content, but
// falls back to defaults for boxes and rotation. Nodes live in the arena of the local resolver, so
// whatever the result keeps is first copied into owned objects.
const std::string kPrefix = "the print-ready PDF could not be read for printing: ";

using Shared = std::shared_ptr<const PdfObject>;

// The walk reads nodes in the resolver's arena; only what a page keeps is
// copied into the owned model.
struct WalkEntry {
    // As listed in Kids, so often still a reference; it is resolved when the entry is popped.
    PdfNode node;
    // The three pointers lead into the resolver's arena and hold the nearest value found on the
    // way down, null while no node has set one.
    const PdfNode* media_box = nullptr;
    const PdfNode* crop_box = nullptr;
    const PdfNode* rotate = nullptr;
    // An owned copy shared by all descendants, because pages keep it after the arena is gone.
    Shared resources;
    int depth = 0;
};

const PdfNode* inherited_attribute(const PdfNode& node, std::string_view key) {
    const PdfNode* v = node_get(node, key);
    // A direct null counts as absent, so the ancestor's value stays in force. A reference counts
    // as a value, since it is not followed here.
    if (!v || v->kind == PdfKind::Null) return nullptr;
    return v;
}

std::optional<PdfBox> read_rectangle(PdfResolver& r, const PdfNode* value) {
    if (!value) return std::nullopt;
    const auto array = resolve_node(r, *value);
    if (!array || array->kind != PdfKind::Array || array->size != 4) return std::nullopt;
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto element = resolve_node(r, array->elements()[i]);
        if (!element) return std::nullopt;
        const auto n = number_value(*element);
        if (!n || !std::isfinite(*n)) return std::nullopt;
        v[i] = *n;
    }
    // The corners may come in either order: 612 792 0 0 becomes 0 0 612 792, so later code can
    // rely on minimum before maximum.
    return PdfBox{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                  std::max(v[1], v[3])};
}

bool has_area(const PdfBox& b) {
    return b[2] - b[0] > 0 && b[3] - b[1] > 0;
}

// A link with no appearance of its own is never printed.
bool unprinted_link(const PdfNode& annotation) {
    const PdfNode* subtype = node_get(annotation, "Subtype");
    // Subtype must be a direct name, while AP counts by its presence alone, whatever its value.
    return subtype && subtype->is_name("Link") && !node_get(annotation, "AP");
}

// Both answers start true and are only ever lowered, so an empty list leaves them true and the
// caller has to check for that case.
struct AnnotationReading {
    bool print_as_shown = true;
    bool only_links = true;
};

AnnotationReading read_annotations(PdfResolver& r, std::span<const PdfNode> elements) {
    AnnotationReading reading;
    for (const PdfNode& element : elements) {
        const auto annotation = resolve_node(r, element);
        if (!annotation || annotation->kind != PdfKind::Dictionary) {
            // An annotation that cannot be read settles both answers for the whole list.
            reading.print_as_shown = reading.only_links = false;
            return reading;
        }
        // Such a link lowers neither answer.
        if (unprinted_link(*annotation)) continue;
        reading.only_links = false;
        const PdfNode* f = node_get(*annotation, "F");
        const auto flags = f ? resolve_node(r, *f) : std::nullopt;
        const auto value = flags ? as_integer(*flags) : std::nullopt;
        // F must equal 4 exactly, it is not tested bit by bit: 4 passes, 6 fails, and so does a
        // missing or non-integer F. Returning early loses nothing, as both answers are false by
        // now.
        if (!value || *value != 4) {
            reading.print_as_shown = false;
            return reading;
        }
    }
    return reading;
}

calvix::Expected<PrintPdfPage, std::string> build_page(PdfResolver& r, const PdfNode& node,
                                                       const WalkEntry& entry,
                                                       const Shared& ancestors_resources,
                                                       std::optional<PdfObjectId> id) {
    PrintPdfPage page;
    // A missing entry is accepted, and 1 and 1.0 both pass; an entry that is present but does not
    // resolve to a number is an error.
    if (const PdfNode* unit = node_get(node, "UserUnit")) {
        const auto value = resolve_node(r, *unit);
        const auto n = value ? number_value(*value) : std::nullopt;
        if (!n || *n != 1.0)
            return std::unexpected(kPrefix + "nondefault or invalid UserUnit is not supported");
    }
    // A deep copy, so the changes to Contents below leave the arena's nodes as they were.
    PdfObject dictionary = to_object(node);
    if (const PdfNode* contents = node_get(node, "Contents")) {
        const auto value = resolve_node(r, *contents);
        if (!value) return std::unexpected(kPrefix + "page content is missing");
        if (value->kind == PdfKind::Array) {
            // Only the kind of each element is checked; the streams themselves are not looked up
            // here.
            for (const PdfNode& e : value->elements())
                if (e.kind != PdfKind::Reference)
                    return std::unexpected(kPrefix +
                                           "a content array must contain stream references");
            // An array held in its own object is written into the page: if Contents is 7 0 R and
            // object 7 is [8 0 R 9 0 R], the page gets that array directly. Removal comes first
            // because dict_append would leave two entries with the key.
            remove_contents_entries(dictionary.dictionary);
            dict_append(dictionary.dictionary, "Contents", to_object(*value));
        } else if (value->kind == PdfKind::Null) {
            remove_contents_entries(dictionary.dictionary);
        } else if (contents->kind != PdfKind::Reference || value->kind != PdfKind::Dictionary) {
            // Reached by a dictionary written directly in the page, since a stream needs a
            // reference, and by a value that is no array, null or dictionary.
            return std::unexpected(kPrefix +
                                   "page content must be a stream or an array of streams");
        }
    }
    const auto media = read_rectangle(r, entry.media_box);
    // The media box is settled first because the crop box is clipped to it. A missing, malformed
    // or empty one is replaced, not reported.
    page.media_box = media && has_area(*media) ? *media : PdfBox{0, 0, 612, 792};
    page.crop_box = page.media_box;
    if (const auto crop = read_rectangle(r, entry.crop_box)) {
        const PdfBox clipped{
            std::max((*crop)[0], page.media_box[0]), std::max((*crop)[1], page.media_box[1]),
            std::min((*crop)[2], page.media_box[2]), std::min((*crop)[3], page.media_box[3])};
        // With media 0 0 612 792, a crop of -10 0 300 900 becomes 0 0 300 792. A crop wholly
        // outside leaves no area, and the page keeps the media box.
        if (has_area(clipped)) page.crop_box = clipped;
    }
    if (entry.rotate) {
        const auto value = resolve_node(r, *entry.rotate);
        const auto degrees = value ? as_integer(*value) : std::nullopt;
        if (degrees) {
            // The remainder of a negative number is negative in C++, hence the added 360: -90
            // gives 270, and 450 gives 90. A result such as 45 is ignored and the page keeps its
            // default rotation.
            const std::int64_t reduced = ((*degrees % 360) + 360) % 360;
            if (reduced % 90 == 0) page.rotation = static_cast<std::uint32_t>(reduced);
        }
    }
    if (const PdfNode* annots = node_get(node, "Annots"); annots && annots->kind != PdfKind::Null) {
        const auto value = resolve_node(r, *annots);
        if (!value) {
            // Annotations that cannot be resolved do not fail the page; it is marked as having
            // some that do not print as shown.
            page.has_annotations = true;
            page.annotations_print_as_shown = false;
        } else if (value->kind == PdfKind::Array) {
            const AnnotationReading reading = read_annotations(r, value->elements());
            // The size test is needed because read_annotations reports only links for an empty
            // array as well.
            page.only_unprinted_links = value->size != 0 && reading.only_links;
            page.has_annotations = value->size != 0 && !page.only_unprinted_links;
            page.annotations_print_as_shown = reading.print_as_shown;
        } else if (value->kind != PdfKind::Null) {
            page.has_annotations = true;
            page.annotations_print_as_shown = false;
        }
    }
    bool own_resources = false;
    if (const PdfNode* res = node_get(node, "Resources"); res && res->kind != PdfKind::Null) {
        if (res->kind != PdfKind::Reference) {
            own_resources = true;
        } else {
            // The reference is looked up in the cross-reference table without parsing its target:
            // a number that is absent or free means the page has no resources of its own.
            const auto it = r.locations.find(res->reference().number);
            own_resources =
                it != r.locations.end() && it->second.kind != ObjectLocation::Kind::Free;
        }
    }
    // The ancestors' value is passed apart from entry.resources, which by now may hold the page's
    // own dangling reference. It is null if no ancestor had resources.
    if (!own_resources) page.inherited_resources = ancestors_resources;
    page.id = id;
    page.dictionary = std::move(dictionary.dictionary);
    return page;
}

}  // namespace

void remove_contents_entries(PdfDictionary& page) {
    // A page without the key is left unchanged.
    dict_remove(page, "Contents");
}

calvix::Expected<PrintPdf, std::string> read_print_pdf(std::string_view bytes) {
    PdfResolver r;
    r.data = bytes;
    auto sections = read_xref_sections(r);
    if (!sections) return std::unexpected(kPrefix + sections.error());

    PrintPdf pdf;
    pdf.data = bytes;
    pdf.startxref_offset = sections->startxref_offset;
    pdf.xref_is_stream = sections->xref_is_stream;
    // Has to run before the next statement moves the trailer away.
    pdf.next_object_number = next_object_number(r.locations, sections->trailer);
    pdf.trailer = std::move(sections->trailer);

    const PdfObject* root = dict_get(pdf.trailer, "Root");
    // The trailer is in owned form, so Root is first copied into the arena as a node that
    // resolve_node can take.
    const auto catalog = root ? resolve_node(r, to_node(*root, r.arena)) : std::nullopt;
    if (!catalog || catalog->kind != PdfKind::Dictionary)
        return std::unexpected(kPrefix + "no document catalog");
    pdf.catalog = std::move(to_object(*catalog).dictionary);
    const PdfNode* pages = node_get(*catalog, "Pages");
    if (!pages) return std::unexpected(kPrefix + "no page tree");

    std::vector<WalkEntry> stack;
    stack.push_back({*pages, nullptr, nullptr, nullptr, nullptr, 0});
    std::unordered_set<std::uint32_t> reached;
    while (!stack.empty()) {
        // Taken out of the stack by value, since the push_back below may reallocate it.
        WalkEntry entry = std::move(stack.back());
        stack.pop_back();
        // Tested with an entry still in hand, so a document of exactly kMaxPrintPages pages passes
        // as long as nothing is left on the stack after the last one.
        if (entry.depth > kMaxPageTreeDepth || pdf.pages.size() >= kMaxPrintPages)
            return std::unexpected(kPrefix + "the page tree is too deep or too large");
        std::optional<PdfObjectId> id;
        if (entry.node.kind == PdfKind::Reference) {
            // Numbers are compared without their generation. A second visit is refused even
            // without a cycle, so a page listed twice in Kids also ends here.
            if (!reached.insert(entry.node.reference().number).second)
                return std::unexpected(kPrefix + "the page tree loops");
            id = entry.node.reference();
        }
        const auto node = resolve_node(r, entry.node);
        if (!node || node->kind != PdfKind::Dictionary)
            return std::unexpected(kPrefix + "a page is missing");
        const PdfNode& d = *node;
        // Has to be taken before this node's own Resources replace the inherited ones below.
        const Shared ancestors_resources = entry.resources;
        if (auto v = inherited_attribute(d, "MediaBox")) entry.media_box = v;
        if (auto v = inherited_attribute(d, "CropBox")) entry.crop_box = v;
        if (auto v = inherited_attribute(d, "Rotate")) entry.rotate = v;
        // If the value is a reference, the copy holds just the reference, not the object it names.
        if (auto v = inherited_attribute(d, "Resources"))
            entry.resources = std::make_shared<const PdfObject>(to_object(*v));

        const PdfNode* kids_entry = node_get(d, "Kids");
        const auto kids = kids_entry ? resolve_node(r, *kids_entry) : std::nullopt;
        const PdfNode* type = node_get(d, "Type");
        // Type decides when it is there; without it, a Kids entry that resolves makes this a tree
        // node. A node with another Type is a page even if it has Kids.
        const bool tree_node = type ? type->is_name("Pages") : kids.has_value();
        if (tree_node) {
            // A tree node without a Kids array adds no pages and is no error.
            if (!kids || kids->kind != PdfKind::Array) continue;
            // Bounds the stack before the children are pushed, so one huge Kids array cannot swell
            // it.
            if (kids->size + stack.size() > kMaxPrintPages)
                return std::unexpected(kPrefix + "the page tree is too large");
            const auto elements = kids->elements();
            // Pushed last to first because the stack pops the newest entry: for Kids A, B, C, A
            // comes off first and its whole subtree is done before B.
            for (auto it = elements.rbegin(); it != elements.rend(); ++it)
                stack.push_back({*it, entry.media_box, entry.crop_box, entry.rotate,
                                 entry.resources, entry.depth + 1});
            continue;
        }
        auto page = build_page(r, d, entry, ancestors_resources, id);
        if (!page) return std::unexpected(page.error());
        pdf.pages.push_back(std::move(*page));
    }
    // Several lookups above fall back to a default when nothing resolves, so the flag is tested
    // before any pages are returned, and ahead of the complaint about an empty document.
    if (r.budget.exceeded)
        return std::unexpected(kPrefix + "the parser memory budget was exceeded");
    if (pdf.pages.empty()) return std::unexpected(std::string("the print-ready PDF has no pages"));
    return pdf;
}

}  // namespace ostrel::print
