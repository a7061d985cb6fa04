// ostrel-libs/print/pdf/lay_copies.cpp — the copies' page tree, its shared
// Resources objects and the size estimate that stops runaway growth.
#include "ostrel-libs/print/pdf/lay_copies.h"

#include <map>
#include <vector>

namespace ostrel::print {

namespace {

// Builds the copies in two stages: each page dictionary is completed and serialised once, then
// that text is written once per copy under fresh object numbers. lay_copies first refuses
// documents it can't repeat, before anything is changed. It then takes the tree's number, prepares
// the pages, and writes the page objects, the tree node and last the catalog. The shared state is
// update, next and placed. A later return other than CopiesLaid can leave all three partly
// changed, so the caller can't treat them as untouched.
const std::string kTooMany = "the copies can't be written: too many objects";

// The highest value is never handed out, so next can't wrap to 0: 0xFFFFFFFE is still given, and
// the call after it fails with out unchanged.
bool take_number(std::uint32_t& next, std::uint32_t& out) {
    if (next == 0xFFFF'FFFFu) return false;
    out = next++;
    return true;
}

// copies × sum + shared within the budget; an overflow counts as over.
bool within_budget(std::uint64_t copies, std::uint64_t sum, std::uint64_t shared) {
    // For example, 100 copies of 600,000 bytes plus 7,200,000 shared bytes make 67,200,000, which
    // is over 67,108,864.
    const unsigned __int128 total = static_cast<unsigned __int128>(copies) * sum + shared;
    return total <= kCopiesBudget;
}

// A value already on the page wins. An explicit null counts as missing and is removed first, so
// that the key doesn't appear twice.
void keep_or_set(PdfDictionary& d, std::string_view key, PdfObject value) {
    const PdfObject* first = dict_get(d, key);
    if (first && first->kind != PdfKind::Null) return;
    dict_remove(d, key);
    dict_append(d, std::string(key), std::move(value));
}

}  // namespace

LayCopiesResult lay_copies(const PrintPdf& pdf,
                           std::unordered_map<std::uint64_t, PdfDictionary>& placed,
                           std::uint32_t copies, Sides sides, IncrementalUpdate& update,
                           std::uint32_t& next) {
    // Strings and streams of an encrypted document must be encrypted too, and the writers used
    // here take no key.
    if (dict_get(pdf.trailer, "Encrypt")) return CopiesNotLaid{};
    for (const PrintPdfPage& page : pdf.pages)
        if (page.has_annotations) return CopiesNotLaid{};
    // The new catalog is written under the old one's object id, so Root has to be a reference.
    const PdfObject* root = dict_get(pdf.trailer, "Root");
    if (!root || root->kind != PdfKind::Reference) return CopiesNotLaid{};
    const std::uint64_t count = pdf.pages.size();
    // The blank makes the next copy start on a front side. The last copy needs none: 3 pages in 2
    // copies give (3 + 1) × 2 - 1 = 7.
    const std::uint64_t pad = sides == Sides::TwoSided && count % 2 == 1 ? 1 : 0;
    const unsigned __int128 total128 = static_cast<unsigned __int128>(count + pad) * copies;
    // With zero copies and a pad, the subtraction would wrap below zero, so that case is refused
    // first.
    if (total128 < pad || total128 - pad > kMaxLaidPages) return CopiesNotLaid{};
    const std::uint64_t total = static_cast<std::uint64_t>(total128) - pad;

    // Taken before the pages are built, because each names this node as its Parent long before the
    // node is written.
    std::uint32_t tree = 0;
    if (!take_number(next, tree)) return kTooMany;
    const PdfObject parent = PdfObject::make_reference({tree, 0});

    // Keyed by address: pages that hold the same inherited object share one written copy of it.
    std::map<const PdfObject*, PdfObject> shared_resources;
    std::vector<std::string> serialised;
    serialised.reserve(count + pad);
    std::uint64_t sum = 0, shared = 0;
    PdfDictionary last;
    for (std::uint64_t k = 0; k < count; ++k) {
        const PrintPdfPage& page = pdf.pages[k];
        PdfDictionary d;
        // A placed dictionary stands in for the page's own and is taken out of the map.
        if (auto it = placed.find(k); it != placed.end()) {
            d = std::move(it->second);
            placed.erase(it);
        } else {
            d = page.dictionary;
        }
        dict_remove(d, "Parent");
        // A link that never prints would be shared by every copy of its page.
        if (page.only_unprinted_links) dict_remove(d, "Annots");
        // The new tree node carries no inheritable values, so what a page had from its old
        // ancestors must stand on the page itself.
        keep_or_set(d, "MediaBox", pdf_number_array(page.media_box));
        keep_or_set(d, "CropBox", pdf_number_array(page.crop_box));
        keep_or_set(d, "Rotate", PdfObject::number(std::to_string(page.rotation)));
        if (page.inherited_resources) {
            PdfObject reference;
            if (page.inherited_resources->kind == PdfKind::Reference) {
                reference = *page.inherited_resources;
            } else if (auto it = shared_resources.find(page.inherited_resources.get());
                       it != shared_resources.end()) {
                reference = it->second;
            } else {
                std::uint32_t n = 0;
                if (!take_number(next, n)) return kTooMany;
                const std::size_t before = update.output.size();
                write_object_header(update, n, 0);
                write_pdf_object(update.output, *page.inherited_resources);
                update.output += "\nendobj\n";
                shared += update.output.size() - before;
                if (!within_budget(copies, sum, shared)) return CopiesNotLaid{};
                reference = PdfObject::make_reference({n, 0});
                shared_resources.emplace(page.inherited_resources.get(), reference);
            }
            // Unlike keep_or_set, this replaces whatever Resources entry the dictionary holds.
            dict_remove(d, "Resources");
            dict_append(d, "Resources", reference);
        }
        dict_append(d, "Parent", parent);
        std::string bytes;
        write_pdf_dictionary(bytes, d);
        // sum is the estimate for one copy, so it is multiplied by copies, while shared counts
        // once. Checking inside the loop stops before any page object is written.
        sum += bytes.size() + 64;
        if (!within_budget(copies, sum, shared)) return CopiesNotLaid{};
        serialised.push_back(std::move(bytes));
        last = std::move(d);
    }
    if (pad) {
        // The blank has no Contents and takes its boxes and rotation from the last page, so its
        // sheet matches that page.
        PdfDictionary blank;
        dict_append(blank, "Type", PdfObject::name("Page"));
        dict_append(blank, "Parent", parent);
        dict_append(blank, "Resources", PdfObject::make_dictionary({}));
        for (const std::string_view key : {"MediaBox", "CropBox", "Rotate"})
            if (const PdfObject* v = dict_get(last, key)) dict_append(blank, std::string(key), *v);
        std::string bytes;
        write_pdf_dictionary(bytes, blank);
        serialised.push_back(std::move(bytes));
    }

    std::vector<PdfObject> kids;
    kids.reserve(static_cast<std::size_t>(total));
    for (std::uint64_t i = 0; i < total; ++i) {
        std::uint32_t m = 0;
        if (!take_number(next, m)) return kTooMany;
        write_object_header(update, m, 0);
        // With 3 pages, a blank and 2 copies, i runs from 0 to 6 and picks 0, 1, 2, blank, 0, 1,
        // 2. An empty list is never divided by, since total is then 0.
        update.output += serialised[i % serialised.size()];
        update.output += "\nendobj\n";
        kids.push_back(PdfObject::make_reference({m, 0}));
    }
    PdfDictionary node;
    dict_append(node, "Type", PdfObject::name("Pages"));
    dict_append(node, "Kids", PdfObject::make_array(std::move(kids)));
    dict_append(node, "Count", PdfObject::number(std::to_string(total)));
    write_dictionary_object(update, {tree, 0}, node);

    PdfDictionary catalog = pdf.catalog;
    // Page labels count pages by index and an open action can point at an old page, so neither
    // fits the new tree.
    for (const std::string_view key : {"PageLabels", "OpenAction", "Pages"})
        dict_remove(catalog, key);
    dict_append(catalog, "Pages", parent);
    write_dictionary_object(update, root->reference, catalog);
    return CopiesLaid{};
}

}  // namespace ostrel::print
