// model/objects/shape.h — Shape (a drawn shape, text box, icon or ink stroke) and
// ShapeFormat, the formatting of its text and outline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/enum_text.h"
#include "model/objects/anchor.h"
#include "model/styles/color.h"
#include "model/styles/shared_text.h"

namespace calvix::model {

enum class ShapeKind : std::uint8_t {
    Rectangle,
    RoundedRectangle,
    Ellipse,
    Triangle,
    Line,
    Arrow,
    TextBox,
    Icon,
    Ink,
};
constexpr EnumNames<9> enum_names(ShapeKind) noexcept {
    return {"Rectangle", "RoundedRectangle", "Ellipse", "Triangle", "Line",
            "Arrow",     "TextBox",          "Icon",    "Ink"};
}
static_assert(names_cover(ShapeKind::Ink));

// Horizontal alignment of a shape's text.
enum class ShapeTextAlign : std::uint8_t { Left, Center, Right };
constexpr EnumNames<3> enum_names(ShapeTextAlign) noexcept {
    return {"Left", "Center", "Right"};
}
static_assert(names_cover(ShapeTextAlign::Right));

// Vertical placement of a shape's text.
enum class ShapeTextAnchor : std::uint8_t { Top, Middle, Bottom };
constexpr EnumNames<3> enum_names(ShapeTextAnchor) noexcept {
    return {"Top", "Middle", "Bottom"};
}
static_assert(names_cover(ShapeTextAnchor::Bottom));

// Optional fields are absent unless set; a default-constructed format sets
// nothing and has every flag false.
struct ShapeFormat {
    bool no_line = false;  // no outline is drawn
    std::optional<float> font_size;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> font;
    std::optional<Color> text_color;
    std::optional<std::pair<Color, float>> text_outline;  // colour and width
    std::optional<ShapeTextAlign> align;
    std::optional<ShapeTextAnchor> anchor;
    bool rtl = false;  // the text runs right to left

    friend bool operator==(const ShapeFormat&, const ShapeFormat&) = default;
};

struct Shape {
    std::uint32_t id = 0;  // same id space as pictures, charts, tables, slicers
    ShapeKind kind = ShapeKind::Rectangle;
    Anchor anchor;
    Color fill;
    Color line;  // the outline; for Line and Arrow the line itself
    // The text drawn inside; a TextBox's content, an Icon's name ("check"),
    // an Ink shape's encoded stroke (which can be long: hence shared).
    SharedText text;
    std::optional<ShapeFormat> format;

    friend bool operator==(const Shape&, const Shape&) = default;
};

}  // namespace calvix::model
