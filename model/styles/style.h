// model/styles/style.h — Style: the whole formatting of a cell (font, fill, borders,
// alignment, number format, protection, differential-format flags) and the
// small records and enumerations it is made of.
//
// Cells, rows and columns never hold a Style; they hold an index into the
// workbook's StyleTable. A default-constructed Style is the default style,
// style 0 of every new table. Enumerations keep their declared order: their
// numbers are the ones files and the JSON form use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/enum_text.h"
#include "model/styles/color.h"
#include "model/styles/shared_text.h"

namespace calvix::model {

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
constexpr EnumNames<5> enum_names(Underline) noexcept {
    return {"None", "Single", "Double", "SingleAccounting", "DoubleAccounting"};
}
static_assert(names_cover(Underline::DoubleAccounting));

enum class VertAlign : std::uint8_t { Baseline, Superscript, Subscript };
constexpr EnumNames<3> enum_names(VertAlign) noexcept {
    return {"Baseline", "Superscript", "Subscript"};
}
static_assert(names_cover(VertAlign::Subscript));

enum class PatternType : std::uint8_t {
    None,
    Solid,
    Gray50,
    Gray75,
    Gray25,
    Gray125,
    Gray0625,
    DarkHorizontal,
    DarkVertical,
    DarkDown,
    DarkUp,
    DarkGrid,
    DarkTrellis,
    LightHorizontal,
    LightVertical,
    LightDown,
    LightUp,
    LightGrid,
    LightTrellis,
};
constexpr EnumNames<19> enum_names(PatternType) noexcept {
    return {"None",      "Solid",    "Gray50",         "Gray75",          "Gray25",
            "Gray125",   "Gray0625", "DarkHorizontal", "DarkVertical",    "DarkDown",
            "DarkUp",    "DarkGrid", "DarkTrellis",    "LightHorizontal", "LightVertical",
            "LightDown", "LightUp",  "LightGrid",      "LightTrellis"};
}
static_assert(names_cover(PatternType::LightTrellis));

enum class BorderStyle : std::uint8_t {
    None,
    Thin,
    Medium,
    Thick,
    Dashed,
    Dotted,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot,
};
constexpr EnumNames<14> enum_names(BorderStyle) noexcept {
    return {"None",
            "Thin",
            "Medium",
            "Thick",
            "Dashed",
            "Dotted",
            "Double",
            "Hair",
            "MediumDashed",
            "DashDot",
            "MediumDashDot",
            "DashDotDot",
            "MediumDashDotDot",
            "SlantDashDot"};
}
static_assert(names_cover(BorderStyle::SlantDashDot));

enum class HAlign : std::uint8_t {
    General,
    Left,
    Center,
    Right,
    Fill,
    Justify,
    CenterAcross,
    Distributed
};
constexpr EnumNames<8> enum_names(HAlign) noexcept {
    return {"General", "Left", "Center", "Right", "Fill", "Justify", "CenterAcross", "Distributed"};
}
static_assert(names_cover(HAlign::Distributed));

enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };
constexpr EnumNames<5> enum_names(VAlign) noexcept {
    return {"Top", "Center", "Bottom", "Justify", "Distributed"};
}
static_assert(names_cover(VAlign::Distributed));

struct Font {
    std::string name = "Calibri";
    float size = 11.0f;  // points
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    Color color;  // Auto: the automatic text colour
    VertAlign vert = VertAlign::Baseline;
    std::optional<std::uint8_t> charset;  // as read from a file
    std::optional<std::uint8_t> family;   // as read from a file
    bool minor = true;                    // the theme's body font (Theme::minor_font)
};

struct Fill {
    PatternType pattern = PatternType::None;
    Color fg;  // the pattern's foreground: the whole colour of a Solid fill
    Color bg;  // the pattern's background
};

// A line with style None draws nothing, whatever its colour.
struct BorderLine {
    BorderStyle style = BorderStyle::None;
    Color color;
};

struct Borders {
    BorderLine left;
    BorderLine right;
    BorderLine top;
    BorderLine bottom;
    BorderLine diag_down;  // top left to bottom right
    BorderLine diag_up;    // bottom left to top right
};

struct Alignment {
    HAlign h = HAlign::General;
    VAlign v = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    std::uint8_t indent = 0;
    std::int16_t rotation = 0;  // as read from and written to files
};

// Both flags take effect only while the sheet is protected.
struct Protection {
    bool locked = true;
    bool hidden = false;
};

// Which properties a differential format (conditional formats, table styles)
// states; a whole cell style states none of them.
struct DxfStated {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
    bool size = false;
    bool name = false;
    std::optional<std::string> scheme;  // the font scheme the format states, as read
    bool protection = false;

    bool eq(const DxfStated& other) const noexcept;
    friend bool operator==(const DxfStated& a, const DxfStated& b) noexcept { return a.eq(b); }
};

// The number-format code of the default style, one storage shared by all.
SharedText general_format_code();

struct Style {
    Font font;
    Fill fill;
    Borders borders;
    Alignment align;
    SharedText num_fmt = general_format_code();
    Protection protection;
    DxfStated dxf_stated;

    // The default style (the same as a default-constructed Style).
    static Style default_style() { return Style(); }

    // Every field equal; colours by Color::eq, the font size as a float (any
    // two NaN sizes count as equal so that equality stays reflexive).
    bool eq(const Style& other) const noexcept;
    friend bool operator==(const Style& a, const Style& b) noexcept { return a.eq(b); }

    // A hash consistent with eq: equal styles hash alike.
    std::uint64_t hash() const noexcept;
};

}  // namespace calvix::model
