// pdf/pdf_document.h — PdfDocument and PdfPage: pages drawn in memory as
// content-stream text, with their images and links, and write_pdf, which
// turns a document into the bytes of a PDF 1.7 file; with the encoders the
// writer and the drawing share.
//
// Callers work in points from a page's top-left corner, y growing
// downward; every operation flips y against the page height. Operations
// check their input and write nothing for input they cannot use (a
// non-finite number, an empty rectangle), so any input yields a valid file.
// A page's content is bounded: once it holds more than 64 MiB, further
// drawing is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pdf/font_metrics.h"
#include "pdf/page_ops.h"

namespace calvix::pdf {

// PdfColor (0xBBGGRR: red in the lowest byte; the highest byte is
// ignored), PdfStroke and PdfPoint are declared with the page operations.

struct PdfImage {
    std::vector<std::uint8_t> rgb;                   // width × height × 3, rows top to bottom
    std::optional<std::vector<std::uint8_t>> alpha;  // one byte a pixel, when not all opaque
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A position on a page of the same document: points from its top-left corner.
struct PageTarget {
    std::size_t page = 0;
    float x = 0;
    float y = 0;
};

using LinkTarget = std::variant<std::string, PageTarget>;

// A clickable rectangle in PDF coordinates (origin bottom-left, y upward).
struct PdfLink {
    LinkTarget target;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline constexpr std::size_t kMaxContentBytes = 67'108'864;
inline constexpr std::uint64_t kMaxImagePixels = 40'000'000;
inline constexpr std::size_t kMaxPageLinks = 4'096;
inline constexpr std::size_t kMaxUriBytes = 4'096;
// The font index of the CJK font, after the twelve standard fonts.
inline constexpr std::size_t kCjkFont = 12;

class PdfPage {
  public:
    PdfPage(float width, float height) : width(width), height(height) {}

    std::string content;
    std::vector<PdfImage> images;
    std::vector<PdfLink> links;
    float width;
    float height;
    std::uint32_t depth = 0;  // saved graphics states not yet restored
    std::array<bool, 13> fonts_used{};
    // When set, every operation the content receives is also kept in `ops`
    // (a preview draws the page from them).
    bool record = false;
    std::vector<PageOp> ops;

    void save();
    void restore();
    // Inside a save/restore pair: the clip lasts until the restore.
    void clip_rect(float x, float y, float w, float h);
    void fill_rect(float x, float y, float w, float h, PdfColor color);
    void stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color);
    void line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
              std::span<const float> dash = {});
    void polyline(std::span<const PdfPoint> points, float line_width, PdfColor color,
                  std::span<const float> dash = {});
    void polygon(std::span<const PdfPoint> points, std::optional<PdfColor> fill,
                 std::optional<PdfStroke> stroke);
    void circle(float cx, float cy, float r, std::optional<PdfColor> fill,
                std::optional<PdfStroke> stroke);
    // `text` (UTF-8) with its baseline starting at (x, y); characters the
    // standard fonts lack are drawn in the CJK font. A positive angle
    // (radians) turns the baseline clockwise.
    void text(float x, float y, float size, PdfStandardFont font, PdfColor color,
              std::string_view text, float angle = 0);
    // RGBA pixels, 4 bytes each, rows top to bottom, filling the rectangle.
    void draw_image(float x, float y, float w, float h, std::span<const std::uint8_t> rgba,
                    std::uint32_t pixel_width, std::uint32_t pixel_height);
    // http, https and mailto addresses only.
    void add_uri_link(float x, float y, float w, float h, std::string_view uri);
    void add_page_link(float x, float y, float w, float h, std::size_t page, float target_x,
                       float target_y);

  private:
    // Appends `op` and a line feed while the content is within its bound.
    void append(const std::string& op);
    // Keeps `op` when recording, under the same bound as the content.
    void keep(PageOp op);
    void keep_path(std::span<const PdfPoint> points, bool closed, std::optional<PdfColor> fill,
                   std::optional<PdfStroke> stroke, std::span<const float> dash);
    void append_path(std::string& out, std::span<const PdfPoint> points, bool closed) const;
    void add_link(float x, float y, float w, float h, LinkTarget target);
};

struct PdfDocument {
    std::vector<PdfPage> pages;
    std::string title;
    std::string author;
    std::string creator;  // "Tessary" when empty
    bool record = false;  // pages added record their operations

    // A new empty page; sides clamped to 3..14,400 points, a non-finite
    // width 612 and height 792. Valid until the next page is added.
    PdfPage& add_page(float width, float height);
};

// The file's bytes. Never fails; a document without pages gets one blank
// US Letter page.
std::string write_pdf(PdfDocument document);

// A coordinate, size or colour component: at most three decimals, no
// exponent, non-finite values 0, clamped to ±10,000,000.
std::string pdf_number(float x);
void append_pdf_number(std::string& out, float x);
// A literal string "( … )" of the WinAnsiEncoding bytes of UTF-8 `text`.
std::string pdf_literal_string(std::string_view text);
// A document-information text: a literal for printable ASCII, else UTF-16BE
// in hex; at most its first 1,024 characters.
std::string pdf_text_string(std::string_view text);
// The RunLengthDecode form of `bytes`.
std::string run_length_encode(std::span<const std::uint8_t> bytes);
// "r g b rg" (filling) or "r g b RG" (stroking).
std::string pdf_color_op(PdfColor color, bool stroking);
// At most 8 dash values; empty when any is not finite or none is visible.
std::string pdf_dash_array(std::span<const float> values);

}  // namespace calvix::pdf
