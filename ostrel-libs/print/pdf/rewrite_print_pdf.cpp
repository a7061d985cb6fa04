// ostrel-libs/print/pdf/rewrite_print_pdf.cpp — applying the placements
// (rotation, or the fit wrapper streams and paper boxes) and handing the
// placed pages to the copy layout.
#include "ostrel-libs/print/pdf/rewrite_print_pdf.h"

#include <unordered_map>

namespace ostrel::print {

namespace {

// Turns placements into an incremental update of the input bytes. Each placement copies its page's
// dictionary and edits the copy, which then either overwrites the page's own object or, when
// copies are laid, waits in a map for lay_copies. The running object number passes through every
// step so that added objects don't reuse a number, and finish_update closes the update last. A
// failure returns before that, so no half-updated document leaves here.
const std::string kPrefix = "the print-ready PDF can't be fitted to the paper: ";

RewriteError fail(const char* reason) {
    return {kPrefix + reason};
}

// A reference under "Annots" is not followed, so it counts as annotations even if the array behind
// it is empty; only the page's only_unprinted_links flag then lets the fit go on.
bool annotations_block_fitting(const PrintPdfPage& page, const PdfDictionary& d) {
    const PdfObject* annots = dict_get(d, "Annots");
    if (!annots || annots->kind == PdfKind::Null) return false;
    if (annots->kind == PdfKind::Array && annots->array.empty()) return false;
    // Links that never print are dropped with the page's other boxes.
    return !page.only_unprinted_links;
}

}  // namespace

RewriteResult rewrite_print_pdf(const PrintPdf& pdf, std::span<const PagePlacement> placements,
                                std::uint32_t copies, Sides sides) {
    // With 3 copies and SeparatePasses this is false: the pages are rewritten in place and the
    // result holds one copy.
    const bool copies_mode = copies >= 2 && sides != Sides::SeparatePasses;
    IncrementalUpdate update;
    begin_update(update, pdf.data);
    std::uint32_t next = pdf.next_object_number;
    std::unordered_map<std::uint64_t, PdfDictionary> placed;

    for (const PagePlacement& placement : placements) {
        if (placement.page_index >= pdf.pages.size()) return fail("no such sheet");
        const PrintPdfPage& page = pdf.pages[placement.page_index];
        PdfDictionary d = page.dictionary;
        dict_remove(d, "Rotate");
        if (placement.kind == PagePlacement::Kind::Fit) {
            // The wrapper streams are added as plain text, which a reader of an encrypted file
            // would try to decrypt. Turning a page adds no stream and passes.
            if (dict_get(pdf.trailer, "Encrypt")) return fail("it is encrypted");
            if (annotations_block_fitting(page, d))
                return fail("flatten page annotations before using shrink-to-fit");
            // The transform comes before the clip rectangle, so the rectangle is given in the
            // page's own coordinates; "W n" clips to it without painting.
            std::string opening = "q";
            for (const double v : placement.transform) opening += ' ' + pdf_real_text(v);
            opening += " cm";
            for (const double v : {placement.box_origin[0], placement.box_origin[1],
                                   placement.box_size[0], placement.box_size[1]})
                opening += ' ' + pdf_real_text(v);
            opening += " re W n\n";
            std::vector<PdfObject> contents;
            std::uint32_t open_number = 0, close_number = 0;
            // Checked before each increment, so the number can't wrap round to 0.
            if (next == 0xFFFF'FFFFu) return fail("too many objects");
            open_number = next++;
            write_stream_object(update, open_number, opening);
            if (next == 0xFFFF'FFFFu) return fail("too many objects");
            close_number = next++;
            // The leading newline keeps "Q" apart from the last token of the page's content, since
            // the streams of a "Contents" array are read as one.
            write_stream_object(update, close_number, "\nQ\n");
            contents.push_back(PdfObject::make_reference({open_number, 0}));
            if (const PdfObject* c = dict_get(d, "Contents")) {
                // An array is spliced in element by element because "Contents" may not hold nested
                // arrays.
                if (c->kind == PdfKind::Array)
                    contents.insert(contents.end(), c->array.begin(), c->array.end());
                else
                    contents.push_back(*c);
            }
            contents.push_back(PdfObject::make_reference({close_number, 0}));
            // Removal has to wait until here: the old "Contents" was read through a pointer into
            // this dictionary.
            for (const std::string_view key : {"MediaBox", "CropBox", "BleedBox", "TrimBox",
                                               "ArtBox", "Rotate", "Annots", "Contents"})
                dict_remove(d, key);
            const double box[4] = {0, 0, placement.target_size[0], placement.target_size[1]};
            dict_append(d, "MediaBox", pdf_number_array(box));
            dict_append(d, "CropBox", pdf_number_array(box));
            dict_append(d, "Contents", PdfObject::make_array(std::move(contents)));
        }
        // Written even when it is 0, because a page without "Rotate" would inherit one from its
        // ancestors in the page tree.
        dict_append(d, "Rotate", PdfObject::number(std::to_string(placement.rotation)));
        if (copies_mode) {
            placed[placement.page_index] = std::move(d);
        } else {
            // A page written inline in its parent has no object number under which a new version
            // could replace it.
            if (!page.id) return fail("a page is not an object of its own");
            write_dictionary_object(update, *page.id, d);
        }
    }
    if (copies_mode) {
        LayCopiesResult laid = lay_copies(pdf, placed, copies, sides, update, next);
        if (std::holds_alternative<CopiesNotLaid>(laid)) return CopiesMustBeSeparate{};
        if (auto* error = std::get_if<std::string>(&laid)) return RewriteError{std::move(*error)};
    }
    if (update.entries.empty()) return RewrittenPdf{std::string(pdf.data)};
    auto finished =
        finish_update(update, pdf.trailer, pdf.startxref_offset, pdf.xref_is_stream, next);
    if (!finished) return RewriteError{std::move(finished.error())};
    return RewrittenPdf{std::move(*finished)};
}

}  // namespace ostrel::print
