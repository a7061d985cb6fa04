// ostrel-libs/print/pdf/print_pdf.cpp — the page tree walk, inherited page
// attributes, content normalisation and the annotation rule.
#include "ostrel-libs/print/pdf/print_pdf.h"

#include <cmath>
#include <unordered_set>

#include "ostrel-libs/print/pdf/xref.h"

namespace ostrel::print {

namespace {

const std::string kPrefix = "the print-ready PDF could not be read for printing: ";

using Shared = std::shared_ptr<const PdfObject>;

struct WalkEntry {
    PdfObject node;
    Shared media_box, crop_box, rotate, resources;
    int depth = 0;
};

Shared inherited_attribute(const PdfDictionary& node, std::string_view key) {
    const PdfObject* v = dict_get(node, key);
    if (!v || v->kind == PdfKind::Null) return nullptr;
    return std::make_shared<const PdfObject>(*v);
}

std::optional<PdfBox> read_rectangle(PdfResolver& r, const PdfObject* value) {
    if (!value) return std::nullopt;
    std::optional<PdfObject> kept;
    const PdfObject* array = resolved(r, *value, kept);
    if (!array || array->kind != PdfKind::Array || array->array.size() != 4) return std::nullopt;
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        std::optional<PdfObject> element_kept;
        const PdfObject* element = resolved(r, array->array[i], element_kept);
        if (!element) return std::nullopt;
        const auto n = number_value(*element);
        if (!n || !std::isfinite(*n)) return std::nullopt;
        v[i] = *n;
    }
    return PdfBox{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                  std::max(v[1], v[3])};
}

bool has_area(const PdfBox& b) {
    return b[2] - b[0] > 0 && b[3] - b[1] > 0;
}

// A link with no appearance of its own is never printed.
bool unprinted_link(const PdfDictionary& annotation) {
    const PdfObject* subtype = dict_get(annotation, "Subtype");
    return subtype && subtype->is_name("Link") && !dict_get(annotation, "AP");
}

struct AnnotationReading {
    bool print_as_shown = true;
    bool only_links = true;
};

AnnotationReading read_annotations(PdfResolver& r, std::span<const PdfObject> elements) {
    AnnotationReading reading;
    for (const PdfObject& element : elements) {
        const auto annotation = resolve(r, element);
        if (!annotation || annotation->kind != PdfKind::Dictionary) {
            reading.print_as_shown = reading.only_links = false;
            return reading;
        }
        if (unprinted_link(annotation->dictionary)) continue;
        reading.only_links = false;
        const PdfObject* f = dict_get(annotation->dictionary, "F");
        const auto flags = f ? resolve(r, *f) : std::nullopt;
        const auto value = flags ? as_integer(*flags) : std::nullopt;
        if (!value || *value != 4) {
            reading.print_as_shown = false;
            return reading;
        }
    }
    return reading;
}

std::expected<PrintPdfPage, std::string> build_page(PdfResolver& r, PdfDictionary dictionary,
                                                    const WalkEntry& entry,
                                                    const Shared& ancestors_resources,
                                                    std::optional<PdfObjectId> id) {
    PrintPdfPage page;
    if (const PdfObject* unit = dict_get(dictionary, "UserUnit")) {
        const auto value = resolve(r, *unit);
        const auto n = value ? number_value(*value) : std::nullopt;
        if (!n || *n != 1.0)
            return std::unexpected(kPrefix + "nondefault or invalid UserUnit is not supported");
    }
    if (const PdfObject* contents = dict_get(dictionary, "Contents")) {
        const PdfObject as_written = *contents;
        const auto value = resolve(r, as_written);
        if (!value) return std::unexpected(kPrefix + "page content is missing");
        if (value->kind == PdfKind::Array) {
            for (const PdfObject& e : value->array)
                if (e.kind != PdfKind::Reference)
                    return std::unexpected(kPrefix +
                                           "a content array must contain stream references");
            remove_contents_entries(dictionary);
            dict_append(dictionary, "Contents", *value);
        } else if (value->kind == PdfKind::Null) {
            remove_contents_entries(dictionary);
        } else if (as_written.kind != PdfKind::Reference || value->kind != PdfKind::Dictionary) {
            return std::unexpected(kPrefix +
                                   "page content must be a stream or an array of streams");
        }
    }
    const auto media = read_rectangle(r, entry.media_box.get());
    page.media_box = media && has_area(*media) ? *media : PdfBox{0, 0, 612, 792};
    page.crop_box = page.media_box;
    if (const auto crop = read_rectangle(r, entry.crop_box.get())) {
        const PdfBox clipped{
            std::max((*crop)[0], page.media_box[0]), std::max((*crop)[1], page.media_box[1]),
            std::min((*crop)[2], page.media_box[2]), std::min((*crop)[3], page.media_box[3])};
        if (has_area(clipped)) page.crop_box = clipped;
    }
    if (entry.rotate) {
        const auto value = resolve(r, *entry.rotate);
        const auto degrees = value ? as_integer(*value) : std::nullopt;
        if (degrees) {
            const std::int64_t reduced = ((*degrees % 360) + 360) % 360;
            if (reduced % 90 == 0) page.rotation = static_cast<std::uint32_t>(reduced);
        }
    }
    if (const PdfObject* annots = dict_get(dictionary, "Annots");
        annots && annots->kind != PdfKind::Null) {
        const auto value = resolve(r, *annots);
        if (!value) {
            page.has_annotations = true;
            page.annotations_print_as_shown = false;
        } else if (value->kind == PdfKind::Array) {
            const AnnotationReading reading = read_annotations(r, value->array);
            page.only_unprinted_links = !value->array.empty() && reading.only_links;
            page.has_annotations = !value->array.empty() && !page.only_unprinted_links;
            page.annotations_print_as_shown = reading.print_as_shown;
        } else if (value->kind != PdfKind::Null) {
            page.has_annotations = true;
            page.annotations_print_as_shown = false;
        }
    }
    bool own_resources = false;
    if (const PdfObject* res = dict_get(dictionary, "Resources");
        res && res->kind != PdfKind::Null) {
        if (res->kind != PdfKind::Reference) {
            own_resources = true;
        } else {
            const auto it = r.locations.find(res->reference.number);
            own_resources =
                it != r.locations.end() && it->second.kind != ObjectLocation::Kind::Free;
        }
    }
    if (!own_resources) page.inherited_resources = ancestors_resources;
    page.id = id;
    page.dictionary = std::move(dictionary);
    return page;
}

}  // namespace

void remove_contents_entries(PdfDictionary& page) {
    dict_remove(page, "Contents");
}

std::expected<PrintPdf, std::string> read_print_pdf(std::string_view bytes) {
    PdfResolver r;
    r.data = bytes;
    auto sections = read_xref_sections(r);
    if (!sections) return std::unexpected(kPrefix + sections.error());

    PrintPdf pdf;
    pdf.data = bytes;
    pdf.startxref_offset = sections->startxref_offset;
    pdf.xref_is_stream = sections->xref_is_stream;
    pdf.next_object_number = next_object_number(r.locations, sections->trailer);
    pdf.trailer = std::move(sections->trailer);

    const PdfObject* root = dict_get(pdf.trailer, "Root");
    auto catalog = root ? resolve(r, *root) : std::nullopt;
    if (!catalog || catalog->kind != PdfKind::Dictionary)
        return std::unexpected(kPrefix + "no document catalog");
    pdf.catalog = std::move(catalog->dictionary);
    const PdfObject* pages = dict_get(pdf.catalog, "Pages");
    if (!pages) return std::unexpected(kPrefix + "no page tree");

    std::vector<WalkEntry> stack;
    stack.push_back({*pages, nullptr, nullptr, nullptr, nullptr, 0});
    std::unordered_set<std::uint32_t> reached;
    while (!stack.empty()) {
        WalkEntry entry = std::move(stack.back());
        stack.pop_back();
        if (entry.depth > kMaxPageTreeDepth || pdf.pages.size() >= kMaxPrintPages)
            return std::unexpected(kPrefix + "the page tree is too deep or too large");
        std::optional<PdfObjectId> id;
        if (entry.node.kind == PdfKind::Reference) {
            if (!reached.insert(entry.node.reference.number).second)
                return std::unexpected(kPrefix + "the page tree loops");
            id = entry.node.reference;
        }
        auto node = resolve(r, entry.node);
        if (!node || node->kind != PdfKind::Dictionary)
            return std::unexpected(kPrefix + "a page is missing");
        PdfDictionary& d = node->dictionary;
        const Shared ancestors_resources = entry.resources;
        if (auto v = inherited_attribute(d, "MediaBox")) entry.media_box = std::move(v);
        if (auto v = inherited_attribute(d, "CropBox")) entry.crop_box = std::move(v);
        if (auto v = inherited_attribute(d, "Rotate")) entry.rotate = std::move(v);
        if (auto v = inherited_attribute(d, "Resources")) entry.resources = std::move(v);

        const PdfObject* kids_entry = dict_get(d, "Kids");
        const auto kids = kids_entry ? resolve(r, *kids_entry) : std::nullopt;
        const PdfObject* type = dict_get(d, "Type");
        const bool tree_node = type ? type->is_name("Pages") : kids.has_value();
        if (tree_node) {
            if (!kids || kids->kind != PdfKind::Array) continue;
            if (kids->array.size() + stack.size() > kMaxPrintPages)
                return std::unexpected(kPrefix + "the page tree is too large");
            for (auto it = kids->array.rbegin(); it != kids->array.rend(); ++it)
                stack.push_back({*it, entry.media_box, entry.crop_box, entry.rotate,
                                 entry.resources, entry.depth + 1});
            continue;
        }
        auto page = build_page(r, std::move(d), entry, ancestors_resources, id);
        if (!page) return std::unexpected(page.error());
        pdf.pages.push_back(std::move(*page));
    }
    if (r.budget.exceeded)
        return std::unexpected(kPrefix + "the parser memory budget was exceeded");
    if (pdf.pages.empty()) return std::unexpected(std::string("the print-ready PDF has no pages"));
    return pdf;
}

}  // namespace ostrel::print
