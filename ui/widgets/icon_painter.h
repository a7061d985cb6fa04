// ui/widgets/icon_painter.h — the interface's vector icons: the `Icon` codes,
// the ten icon colours taken from the palette, and `paint_icon`, which paints
// one icon as shapes on a draw list. Nothing is cached: an icon is a handful
// of shapes each frame, so it stays sharp at every size and scale.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ui/theme/palette.h"

namespace calvix::ui {

// The 131 icons, codes 0 to 130; no other value exists.
enum class Icon : std::uint8_t {
    Paste,
    Cut,
    Copy,
    FormatPainter,
    Bold,
    Italic,
    Underline,
    Strikethrough,
    BorderBottom,
    BorderAll,
    BorderNone,
    BorderOutside,
    BorderThickOutside,
    FillColor,
    FontColor,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    AlignLeft,
    AlignCenter,
    AlignRight,
    TextOrientation,
    IndentDecrease,
    IndentIncrease,
    WrapText,
    MergeCenter,
    Accounting,
    Percent,
    Comma,
    DecimalIncrease,
    DecimalDecrease,
    ConditionalFormat,
    FormatAsTable,
    CellStyles,
    InsertCells,
    DeleteCells,
    FormatCells,
    Sum,
    FillDown,
    Eraser,
    SortFilter,
    Find,
    Undo,
    Redo,
    Save,
    Home,
    More,
    ChevronDown,
    ChevronUp,
    Close,
    Check,
    FormulaFx,
    Plus,
    ChevronLeft,
    ChevronRight,
    ViewNormal,
    ViewPageLayout,
    PageBreak,
    Minus,
    Table,
    PivotTable,
    Chart,
    ChartType,
    LineChart,
    PieChart,
    Scatter,
    Picture,
    Shapes,
    Link,
    Comment,
    Note,
    Text,
    Symbol,
    Sparkline,
    Checkbox,
    Function,
    Name,
    Trace,
    Calculator,
    Filter,
    SortAscending,
    SortDescending,
    RemoveDuplicates,
    TextToColumns,
    Validation,
    Group,
    Ungroup,
    Subtotal,
    Lock,
    Spelling,
    FreezePanes,
    Zoom,
    Grid,
    Theme,
    Margins,
    PageOrientation,
    RightToLeft,
    PaperSize,
    PrintArea,
    Console,
    Pen,
    Share,
    Search,
    Settings,
    DarkMode,
    SheetGrid,
    List,
    Book,
    Folder,
    GoToHeader,
    GoToFooter,
    PageNumber,
    PageCount,
    CurrentDate,
    CurrentTime,
    FileName,
    Back,
    NewDocument,
    Open,
    Info,
    Print,
    Macro,
    Record,
    MoveBox,
    CollapseEditor,
    ExpandEditor,
    Run,
    Step,
    Continue,
    RunToHere,
    Stop,
};

inline constexpr int kIconCount = 131;
static_assert(static_cast<int>(Icon::Stop) + 1 == kIconCount);

// The colours an icon draws with besides its main colour, from the palette.
struct IconColors {
    theme::Color blue, green, orange, red, purple, teal, gold, slate, paper, alert;
};
IconColors icon_colors(const theme::Palette& palette) noexcept;

// The named icons of the icon library and of icons placed on a sheet, in
// the picker's order.
struct NamedIcon {
    std::string_view name;
    Icon icon;
};
std::span<const NamedIcon> named_icons() noexcept;
std::optional<Icon> icon_by_name(std::string_view name) noexcept;

// Paints `icon` into the square centred in [min, max] (the smaller side),
// with `color` as its main colour.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const IconColors& colors);
// The same with the icon colours taken from `palette`.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const theme::Palette& palette);
// The icon of a code kept as a number (sheet shapes, chart kinds, tables of
// the grid), or none past the last icon.
std::optional<Icon> icon_from_code(std::uint8_t code) noexcept;
// Paints the icon of `code`; a code past the last icon paints nothing.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette);

}  // namespace calvix::ui
