// pdf/page_ops.h — PageOp: one drawing operation of a page as it was drawn,
// in the callers' units (points from the page's top-left corner, y
// downward), kept beside the content stream when a page records.
//
// A page that records keeps exactly the operations its content stream
// received, in order, after their input checks: a screen picture replayed
// from them shows what the file shows, without reading the file back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "pdf/font_metrics.h"

namespace calvix::pdf {

using PdfColor = std::uint32_t;

struct PdfStroke {
    PdfColor color = 0;
    float width = 0;  // points
};

using PdfPoint = std::pair<float, float>;

struct OpSave {};
struct OpRestore {};
// Clips what follows to the rectangle until the matching restore.
struct OpClip {
    float x = 0, y = 0, w = 0, h = 0;
};
struct OpFillRect {
    float x = 0, y = 0, w = 0, h = 0;
    PdfColor color = 0;
};
struct OpStrokeRect {
    float x = 0, y = 0, w = 0, h = 0;
    PdfStroke stroke;
};
// A line, a polyline or a polygon (closed), filled or stroked or both.
struct OpPath {
    std::vector<PdfPoint> points;
    bool closed = false;
    std::optional<PdfColor> fill;
    std::optional<PdfStroke> stroke;
    std::vector<float> dash;  // empty: solid
};
struct OpCircle {
    float cx = 0, cy = 0, r = 0;
    std::optional<PdfColor> fill;
    std::optional<PdfStroke> stroke;
};
// Text with its baseline starting at (x, y), turned clockwise by `angle`.
struct OpText {
    float x = 0, y = 0, size = 0;
    PdfStandardFont font = PdfStandardFont::Helvetica;
    PdfColor color = 0;
    std::string text;
    float angle = 0;
};
// The page's image `image` (an index into its images) filling the rectangle.
struct OpImage {
    float x = 0, y = 0, w = 0, h = 0;
    std::size_t image = 0;
};

using PageOp = std::variant<OpSave, OpRestore, OpClip, OpFillRect, OpStrokeRect, OpPath, OpCircle,
                            OpText, OpImage>;

}  // namespace calvix::pdf
